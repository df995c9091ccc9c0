#pragma once

#include "FuzzSupport.hpp"
#include "engine/Engine.hpp"
#include "engine/backend/headless/NullRenderer.hpp"
#include "engine/io/FileUtils.hpp"
#include "engine/render/SpriteFrameCache.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/LayoutReader.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace spotdiff::fuzzing {

// A director running an empty scene with a recording renderer, an empty asset root (so every image
// file a layout names is missing) and in-memory frames under a few of the names the real layouts use.
class LayoutWorld {
public:
    LayoutWorld() : m_folder("layout") {
        for (const char* name :
             {"pic/star3.png", "pic/btn_unfinish.png", "ui/level_item.png", "ui/btn_start.png"}) {
            auto texture = stage::render::Texture::create(
                16, 8, std::vector<std::uint8_t>(std::size_t{16} * 8 * 4, 255), name);
            m_frames.push_back(stage::render::SpriteFrame::createWithTexture(texture));
        }
    }

    // Puts the asset root, the frames and a running scene in the live engine.
    stage::scene::Scene& enter() {
        stage::io::FileUtils& files = stage::io::FileUtils::getInstance();
        files.setAssetRoot(m_folder.path().string());
        files.setSearchPaths({"ui"});
        for (const auto& frame : m_frames) {
            stage::render::SpriteFrameCache::getInstance().addSpriteFrame(frame, frame->getName());
        }
        stage::scene::Director& director = stage::scene::Director::getInstance();
        director.runWithScene(stage::scene::Scene::create());
        director.setRenderer(&m_renderer);
        return *director.getRunningScene();
    }
    stage::backend::headless::NullRenderer& renderer() { return m_renderer; }

private:
    TempFolder m_folder;
    std::vector<stage::RefPtr<stage::render::SpriteFrame>> m_frames;
    stage::backend::headless::NullRenderer m_renderer;
};

// Depth of the tree below `node` (a leaf is 1).
inline int treeDepth(const stage::scene::Node& node) {
    int deepest = 0;
    for (const auto& child : node.getChildren()) {
        deepest = std::max(deepest, treeDepth(*child));
    }
    return deepest + 1;
}

} // namespace spotdiff::fuzzing

// Builds a node tree from arbitrary text as a layout file, then shows it for a frame. Whatever the
// text, the tree is no deeper than the reader's limit, a root without a name of its own is named after
// the file, and drawing it keeps the renderer's clips balanced.
inline int fuzzLayout(const std::uint8_t* data, std::size_t size) {
    using namespace spotdiff::fuzzing;
    static LayoutWorld world;
    const stage::Engine engine;
    stage::scene::Scene& scene = world.enter();
    const stage::RefPtr<stage::scene::Node> root =
        stage::ui::LayoutReader::createNodeFromText(asText(data, size), "ui/FuzzLayer.csb");
    if (!root) {
        return 0;
    }
    require(treeDepth(*root) <= stage::ui::LayoutReader::kMaxDepth, "layout trees stop at the depth limit");
    require(!root->getName().empty(), "the root has a name");
    scene.addChild(root.get());
    stage::scene::Director::getInstance().drawScene();
    require(world.renderer().unbalancedClips() == 0, "every clip a layout opens is closed");
    root->removeFromParent();
    return 0;
}
