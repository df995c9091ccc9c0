#pragma once

// The engine and game services a controller test runs on: a fresh engine per case with the real image
// decoder and packaged assets, a virtual clock, recording audio, a counting host, a temporary store
// and captured logs. Fixtures that build screens derive from it.

#include "core/RandomSource.hpp"
#include "data/GameData.hpp"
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
#include "platform/SoundManager.hpp"
#include "support/FreshEngine.hpp"
#include "support/GameTables.hpp"
#include "support/LogCapture.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace testsupport {

class GameServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        setUpEngine();
        spotdiff::platform::SoundManager::destroyInstance();
        spotdiff::data::GameData::destroyInstance();
        spotdiff::platform::AdHost::install(&m_host);
        stage::setClock(&m_clock);
        spotdiff::core::RandomSource::setFixedSeed(seed());
    }

    void TearDown() override {
        spotdiff::core::RandomSource::clearFixedSeed();
        spotdiff::data::LevelData::getInstance()->clear();
        stage::setClock(nullptr);
        spotdiff::platform::AdHost::install(nullptr);
        spotdiff::platform::SoundManager::destroyInstance();
        spotdiff::data::GameData::destroyInstance();
    }

    // For a table whose cases each start from a new launch: a fresh engine, set up as before, on the
    // same store file.
    void relaunch() {
        m_engine.relaunch();
        setUpEngine();
    }

    // The base seed of the game's random draws in each case.
    virtual std::uint32_t seed() const = 0;

    // Replaces the level table; empty text loads the packaged one. Screens read it when built.
    static void useTable(const std::string& json) {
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
    stage::backend::headless::VirtualClock m_clock;
    stage::backend::headless::RecordingAudio* m_audio = nullptr;
    TestHost m_host;
};

} // namespace testsupport
