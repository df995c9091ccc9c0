/*
 * Turns lines of text into input and frame steps for the running game and prints results as JSON.
 * Each line that run reads goes to execute, which drops the comment, splits the words and picks a
 * branch by the first word and, except for quit, the word count. Input branches send events to the
 * director's dispatcher and then step the game through frames, so the game reacts before the next
 * command. A failing command goes through fail, which sets m_error and lets the script continue; a
 * false from execute therefore means stop, and the exit status comes from m_error alone.
 */
#include "host/desktop/ScriptDriver.hpp"

#include "engine/events/EventDispatcher.hpp"
#include "engine/io/UserDefault.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"
#include "host/desktop/Options.hpp"
#include "host/desktop/TreeDump.hpp"
#include "platform/Advertisement.hpp"

#include <charconv>
#include <cmath>
#include <sstream>
#include <vector>

namespace spotdiff::desktop {

using stage::scene::Director;
using stage::scene::Node;

namespace {

// Frames a scripted pinch or drag moves over.
constexpr int kGestureFrames = 10;

// The words are views into the line, so they are valid only as long as its text lives. Runs of
// blanks give no empty words, and a carriage return counts as a blank, so "tap  10 20" with a
// Windows line ending still gives three words.
std::vector<std::string_view> split(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) {
            ++i;
        }
        std::size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') {
            ++j;
        }
        if (j > i) {
            words.push_back(line.substr(i, j - i));
        }
        i = j;
    }
    return words;
}

// The whole word must be a finite number: "12px" fails because parsing stops at the p, and "nan"
// or an overflowing "1e99" fails the isfinite test. The output is written even on failure, so
// callers use it only after true.
bool parseFloat(std::string_view text, float& out) {
    // from_chars for floats is not in every standard library this builds with; strtof needs a string.
    const std::string s(text);
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    return end && *end == '\0' && !s.empty() && std::isfinite(out);
}

// Tests a child, then everything below it, before moving to the next sibling. A deep match under
// the first child therefore wins over a direct second child of the same name. The start node
// itself is not tested.
Node* findBelow(Node* node, std::string_view name) {
    for (const auto& child : node->getChildren()) {
        if (child->getName() == name) {
            return child.get();
        }
        if (Node* found = findBelow(child.get(), name)) {
            return found;
        }
    }
    return nullptr;
}

std::string userDataJson() {
    std::string json = "{";
    bool first = true;
    for (const auto& e : stage::io::UserDefault::getInstance().getAllEntries()) {
        if (!first) {
            json += ", ";
        }
        first = false;
        json += JsonLines::quote(e.key) + ": ";
        switch (e.type) {
        // The text of these values goes in without quotes, so a reader gets a number or true/false
        // rather than a string.
        case stage::io::UserDefault::Type::Integer:
        case stage::io::UserDefault::Type::Boolean:
            json += e.value;
            break;
        case stage::io::UserDefault::Type::Text:
            json += JsonLines::quote(e.value);
            break;
        }
    }
    return json + "}";
}

} // namespace

// The output and the ad host are kept as references and must outlive the driver.
ScriptDriver::ScriptDriver(JsonLines& out, AutomationAdHost& host, Hooks hooks)
    : m_out(out), m_host(host), m_hooks(std::move(hooks)) {
}

int ScriptDriver::run(std::istream& in) {
    std::string line;
    while (std::getline(in, line)) {
        if (!execute(line)) {
            break;
        }
    }
    return m_error ? 1 : 0;
}

void ScriptDriver::fail(const std::string& message) {
    m_error = true;
    m_out.text("error", message);
}

// The end of the game is tested before each step, so a long wait stops as soon as the director has
// ended.
void ScriptDriver::frames(int count) {
    for (int i = 0; i < count && !Director::getInstance().isEnded(); ++i) {
        m_hooks.frame();
    }
}

// Any phase other than "down" and "move" lifts the touch.
void ScriptDriver::touch(std::string_view phase, float x, float y) {
    auto& dispatcher = Director::getInstance().getEventDispatcher();
    if (phase == "down") {
        dispatcher.touchBegan(0, {x, y});
    } else if (phase == "move") {
        dispatcher.touchMoved(0, {x, y});
    } else {
        dispatcher.touchEnded(0, {x, y});
    }
    frames(1);
}

void ScriptDriver::pinch(stage::Vec2 centre, float from, float to) {
    // Touches 1 and 2, the mouse's touch 0 left alone.
    auto& dispatcher = Director::getInstance().getEventDispatcher();
    // Each touch sits half the spread from the centre: about x 300 with a spread of 100, they are
    // at 250 and 350.
    auto at = [&](int side, float spread) { return centre + stage::Vec2{side * spread * 0.5f, 0.f}; };
    dispatcher.touchBegan(1, at(-1, from));
    dispatcher.touchBegan(2, at(1, from));
    // Counting from 1 skips the starting position, which the touches already have, and makes the
    // last step land on the final spread. From 100 to 200 the steps are 110, 120 and so on up to
    // 200.
    for (int i = 1; i <= kGestureFrames; ++i) {
        const float spread = from + (to - from) * static_cast<float>(i) / kGestureFrames;
        dispatcher.touchMoved(1, at(-1, spread));
        dispatcher.touchMoved(2, at(1, spread));
        frames(1);
    }
    dispatcher.touchEnded(1, at(-1, to));
    dispatcher.touchEnded(2, at(1, to));
    frames(1);
}

// No frame runs between the touch down and the first move, so the first frame already sees the
// touch a tenth of the way along.
void ScriptDriver::drag(stage::Vec2 from, stage::Vec2 to) {
    auto& dispatcher = Director::getInstance().getEventDispatcher();
    dispatcher.touchBegan(0, from);
    for (int i = 1; i <= kGestureFrames; ++i) {
        dispatcher.touchMoved(0, from + (to - from) * (static_cast<float>(i) / kGestureFrames));
        frames(1);
    }
    dispatcher.touchEnded(0, to);
    frames(1);
}

// A path may skip tree levels, since each name is searched at any depth below the node before it.
// There is no going back: if the first "menu" found has no "play" below it, "menu/play" gives null
// even when another "menu" has one. Empty names are skipped, so an empty path gives the root, and
// a null root gives null.
Node* ScriptDriver::findPath(Node* root, std::string_view path) {
    Node* node = root;
    while (node && !path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (!name.empty()) {
            node = findBelow(node, name);
        }
    }
    return node;
}

bool ScriptDriver::execute(std::string_view line) {
    // The cut applies anywhere in the line, so a node path or file name in a script cannot contain
    // "#".
    if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) {
        line = line.substr(0, hash);
    }
    const std::vector<std::string_view> w = split(line);
    if (w.empty()) {
        return true;
    }
    const std::string_view cmd = w[0];
    Director& director = Director::getInstance();
    const std::string text(line);

    if (cmd == "quit") {
        return false;
    }
    if (cmd == "wait" && w.size() == 2) {
        float seconds = 0;
        if (!parseFloat(w[1], seconds) || seconds < 0 || seconds > 1e6f) {
            fail("bad duration: " + text);
        } else {
            // Rounds to the nearest frame: 0.5 s gives 30 frames, 0.01 s gives 1 and 0.005 s gives
            // none. The upper limit on seconds keeps the count at 60 million, well within int.
            frames(static_cast<int>(std::llround(static_cast<double>(seconds) * 60.0)));
        }
    } else if ((cmd == "tap" || cmd == "down" || cmd == "move" || cmd == "up") && w.size() == 3) {
        float x = 0, y = 0;
        if (!parseFloat(w[1], x) || !parseFloat(w[2], y)) {
            fail("bad point: " + text);
        } else if (cmd == "tap") {
            touch("down", x, y);
            touch("up", x, y);
        } else {
            touch(cmd, x, y);
        }
    } else if (cmd == "pinch" && w.size() == 5) {
        float x = 0, y = 0, from = 0, to = 0;
        if (!parseFloat(w[1], x) || !parseFloat(w[2], y) || !parseFloat(w[3], from) ||
            !parseFloat(w[4], to) || from <= 0 || to <= 0) {
            fail("bad pinch: " + text);
        } else {
            pinch({x, y}, from, to);
        }
    } else if (cmd == "drag" && w.size() == 5) {
        float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        if (!parseFloat(w[1], x1) || !parseFloat(w[2], y1) || !parseFloat(w[3], x2) ||
            !parseFloat(w[4], y2)) {
            fail("bad drag: " + text);
        } else {
            drag({x1, y1}, {x2, y2});
        }
    } else if (cmd == "wheel" && w.size() == 4) {
        float x = 0, y = 0, notches = 0;
        if (!parseFloat(w[1], x) || !parseFloat(w[2], y) || !parseFloat(w[3], notches) ||
            std::abs(notches) > 100.f) {
            fail("bad wheel: " + text);
        } else {
            director.getEventDispatcher().mouseScrolled({x, y}, notches);
            frames(1);
        }
    } else if (cmd == "click" && w.size() == 2) {
        // Without a running scene the search starts from null and ends in the same error as an
        // unknown name.
        Node* node = findPath(director.getRunningScene(), w[1]);
        if (!node) {
            fail("no node at " + std::string(w[1]));
        } else {
            // The centre is taken once, before the touch. The frame after the touch down may move
            // or remove the node, so the node is not used again and the lift goes to the same
            // point.
            const stage::Rect box = node->getWorldBoundingBox();
            const float x = box.origin.x + box.size.width * 0.5f;
            const float y = box.origin.y + box.size.height * 0.5f;
            touch("down", x, y);
            touch("up", x, y);
        }
    } else if (cmd == "key" && w.size() == 2 && w[1] == "back") {
        director.getEventDispatcher().keyReleased(stage::events::KeyCode::Back);
        frames(1);
    } else if (cmd == "video" && w.size() == 2 && w[1] == "closed") {
        platform::Advertisement::onCloseVideoAd();
        frames(1);
    } else if (cmd == "host" && w.size() == 3 && (w[1] == "video" || w[1] == "selfad") &&
               (w[2] == "on" || w[2] == "off")) {
        // No frame runs here; a script that wants the game to go on after the change has to wait.
        const bool on = w[2] == "on";
        if (w[1] == "video") {
            m_host.setVideoAvailable(on);
        } else {
            m_host.setSelfAdAllowed(on);
        }
    } else if (cmd == "dump" && w.size() <= 2) {
        Node* node = w.size() == 2 ? findPath(director.getRunningScene(), w[1]) : director.getRunningScene();
        if (!node) {
            fail(w.size() == 2 ? "no node at " + std::string(w[1]) : std::string("no running scene"));
        } else {
            m_out.raw("dump", TreeDump::toJson(*node));
        }
    } else if (cmd == "userdata" && w.size() == 1) {
        m_out.raw("userdata", userDataJson());
    } else if (cmd == "screenshot" && w.size() == 2) {
        // A hook may be left unset, and calling an empty std::function throws, so a missing one is
        // reported as a failure.
        if (!m_hooks.screenshot || !m_hooks.screenshot(std::string(w[1]))) {
            fail("screenshot failed: " + std::string(w[1]));
        }
    } else if (cmd == "frame" && w.size() == 2) {
        const auto size = Options::parseFrame(w[1]);
        if (!size) {
            fail("bad frame size: " + text);
        } else if (!m_hooks.frameSize || !m_hooks.frameSize(*size)) {
            fail("frame change failed: " + text);
        } else {
            frames(1);
        }
    } else {
        // A known command with the wrong number of words ends here too, for example "tap 10".
        fail("unknown command: " + text);
    }
    // Asked after the command, because the frames it ran may have ended the game.
    return !director.isEnded();
}

} // namespace spotdiff::desktop
