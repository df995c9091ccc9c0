#include "game/LevelSprite.hpp"

#include <cstdio>

namespace spotdiff::game {

stage::RefPtr<LevelSprite> LevelSprite::create() {
    return stage::makeInit<LevelSprite>();
}

stage::RefPtr<LevelSprite> LevelSprite::create(int /*level*/, int picId, Location location) {
    stage::RefPtr<LevelSprite> sprite = create();
    if (sprite) {
        sprite->setTexture(fileName(picId, location));
    }
    return sprite;
}

void LevelSprite::setLevelPic(int /*level*/, int picId, Location location) {
    setTexture(fileName(picId, location));
}

std::string LevelSprite::fileName(int picId, Location location) {
    // "1-" + at most 11 characters of a 32-bit int + "a.jpg" + NUL is 19 bytes, so the buffer always
    // holds the whole name; snprintf bounds the write regardless.
    char buffer[20];
    const char* pattern = location == Location::TOP ? "1-%d.jpg" : "1-%da.jpg";
    const int written = std::snprintf(buffer, sizeof buffer, pattern, picId);
    if (written < 0) {
        return {};
    }
    return buffer;
}

} // namespace spotdiff::game
