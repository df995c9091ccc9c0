#pragma once

// The engine and game services a controller test runs on: a fresh engine per case with the real image
// decoder and packaged assets, a virtual clock, recording audio, a counting host, a temporary store,
// captured logs and fresh game services. Fixtures that build screens derive from it.

#include "core/RandomSource.hpp"
#include "data/LevelData.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/backend/headless/RecordingAudio.hpp"
#include "engine/backend/headless/VirtualClock.hpp"
#include "engine/backend/sdl/SdlImageDecoder.hpp"
#include "engine/base/Clock.hpp"
#include "engine/io/FileUtils.hpp"
#include "engine/render/SpriteFrameCache.hpp"
#include "engine/scene/Director.hpp"
#include "platform/AdHost.hpp"
#include "services/Services.hpp"
#include "support/FreshEngine.hpp"
#include "support/GameTables.hpp"
#include "support/LogCapture.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace testsupport {

class GameServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        setUpEngine();
        spotdiff::platform::AdHost::install(&m_host);
        stage::setClock(&m_clock);
        spotdiff::core::RandomSource::setFixedSeed(seed());
        m_services.emplace();
    }

    void TearDown() override {
        m_services.reset();
        spotdiff::core::RandomSource::clearFixedSeed();
        stage::setClock(nullptr);
        spotdiff::platform::AdHost::install(nullptr);
    }

    // For a table whose cases each start from a new launch: the game's services go, then the engine;
    // a fresh engine, set up as before, on the same store file, and fresh game services on it. The
    // new game data and sound manager read what the cases stored, and the level table is read again.
    void relaunch() {
        m_services.reset();
        m_engine.relaunch();
        setUpEngine();
        m_services.emplace();
        if (m_table) {
            useTable(*m_table);
        }
    }

    // The base seed of the game's random draws in each case.
    virtual std::uint32_t seed() const = 0;

    // Replaces the level table; empty text loads the packaged one. Screens read it when built.
    void useTable(const std::string& json) {
        m_table = json;
        auto* table = spotdiff::data::LevelData::getInstance();
        table->clear();
        if (json.empty()) {
            table->parseJsonFile();
        } else {
            table->parseJsonString(json);
        }
    }

    void setUpEngine() {
        stage::backend::sdl::SdlImageDecoder::install();
        auto& files = stage::io::FileUtils::getInstance();
        files.setAssetRoot(SPOTDIFF_ASSET_ROOT);
        files.setSearchPaths({"music", "ad", "level", "pic", "ui"});
        stage::render::SpriteFrameCache::getInstance().addSpriteFramesWithFile("all_image.plist");
        auto audio = std::make_unique<stage::backend::headless::RecordingAudio>();
        m_audio = audio.get();
        stage::audio::AudioEngine::setInstance(std::move(audio));
    }

    // How often `file` was played as an effect.
    int effectCount(const std::string& file) const {
        int n = 0;
        for (const auto& name : m_audio->namesOf(stage::backend::headless::RecordingAudio::Op::PlayEffect)) {
            n += name == file ? 1 : 0;
        }
        return n;
    }

    spotdiff::testing::FreshEngine m_engine;
    spotdiff::testing::LogCapture m_log;
    std::optional<spotdiff::Services> m_services;
    // The table text useTable() was last given, if it was.
    std::optional<std::string> m_table;
    stage::backend::headless::VirtualClock m_clock;
    stage::backend::headless::RecordingAudio* m_audio = nullptr;
    TestHost m_host;
};

} // namespace testsupport
