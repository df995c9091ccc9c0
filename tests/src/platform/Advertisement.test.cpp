/*
 * Checks the path of ad requests from Advertisement to the installed AdHost, the pacing of
 * interstitial ads and the events thrown when a video closes. A recording host and the log sink
 * write to one trace, so a test can compare calls and log lines in a single order. A clock set by
 * hand supplies the time, and the time of the last paced request is kept in AdClock. A new
 * Services object stands for a new launch.
 */
#include "platform/Advertisement.hpp"

#include "core/EnumGameEvent.hpp"
#include "core/GameEvent.hpp"
#include "data/UserData.hpp"
#include "engine/base/Clock.hpp"
#include "engine/base/Log.hpp"
#include "engine/io/UserDefault.hpp"
#include "platform/AdClock.hpp"
#include "platform/AdHost.hpp"
#include "services/Services.hpp"
#include "support/FreshEngine.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace spotdiff::platform {
namespace {

// Wall-clock and frame time the test sets by hand.
class VirtualClock final : public stage::Clock {
public:
    // Both kinds of time come from the same field, so setting m_seconds moves them together.
    double monotonicSeconds() const override { return static_cast<double>(m_seconds); }
    stage::TimeOfDay timeOfDay() const override { return {m_seconds, 0}; }

    std::int64_t m_seconds = 0;
};

// Records every host call into the shared trace, in order with the log lines.
class RecordingAdHost final : public AdHost {
public:
    // Keeps a reference, so the vector has to exist before the host and outlive it.
    explicit RecordingAdHost(std::vector<std::string>& trace) : m_trace(trace) {}

    void showInterAd() override { m_trace.push_back("showInterAd"); }
    bool isShowSelfAd() override {
        m_trace.push_back("isShowSelfAd");
        return m_selfAd;
    }
    bool hasVideoAd() override {
        m_trace.push_back("hasVideoAd");
        return m_video;
    }
    void playVideoAd() override { m_trace.push_back("playVideoAd"); }

    bool m_selfAd = false;
    bool m_video = false;

private:
    std::vector<std::string>& m_trace;
};

// The wall-clock second of launch: far from 0, as the first pacing check of a run sees it.
constexpr std::int64_t kLaunch = 1'700'000'000;

class AdvertisementTest : public ::testing::Test {
protected:
    // The clock, the log sink and the host are in place before the services are created, so
    // anything these do while starting already meets the test's versions.
    void SetUp() override {
        m_clock.m_seconds = kLaunch;
        stage::setClock(&m_clock);
        stage::setLogSink([this](std::string_view, std::string_view line) { m_trace.emplace_back(line); });
        AdHost::install(&m_host);
        m_services.emplace();
    }

    void TearDown() override {
        // The services go first, while the clock, sink and host they may use are still installed.
        // The globals are then cleared, since they point at members of this fixture that are about
        // to be destroyed.
        m_services.reset();
        AdHost::install(nullptr);
        stage::setLogSink({});
        stage::setClock(nullptr);
    }

    spotdiff::testing::FreshEngine m_engine;
    // Declared before m_host, which is built with a reference to it; members are created in this
    // order and destroyed in reverse.
    std::vector<std::string> m_trace;
    RecordingAdHost m_host{m_trace};
    VirtualClock m_clock;
    std::optional<Services> m_services;
};

TEST_F(AdvertisementTest, RequestsAndQueriesGoToTheInstalledHost) {
    for (const bool answer : {false, true}) {
        m_trace.clear();
        m_host.m_selfAd = answer;
        // The two answers are always opposite, so a query passed on to the wrong host method would
        // return the wrong value.
        m_host.m_video = !answer;
        Advertisement::showIntersAd();
        EXPECT_EQ(Advertisement::isShowSelfAd(), answer);
        EXPECT_EQ(Advertisement::hasAwardRedeo(), !answer);
        Advertisement::showAwardRedeo();
        EXPECT_EQ(m_trace,
                  (std::vector<std::string>{"showInterAd", "isShowSelfAd", "hasVideoAd", "playVideoAd"}));
    }
}

TEST_F(AdvertisementTest, WithoutAHostQueriesAnswerFalseAndEveryCallIsLogged) {
    // Installing null removes the host. Each of the four calls then leaves one log line in the
    // trace, and the two queries fall back to false.
    AdHost::install(nullptr);
    Advertisement::showIntersAd();
    EXPECT_FALSE(Advertisement::isShowSelfAd());
    EXPECT_FALSE(Advertisement::hasAwardRedeo());
    Advertisement::showAwardRedeo();
    ASSERT_EQ(m_trace.size(), 4u);
    for (const std::string& line : m_trace) {
        EXPECT_NE(line.find("no host installed"), std::string::npos) << line;
    }
}

// The two lists run in parallel: entry i of the second is the expected answer to the check made at
// second i of the first.
struct PacingCase {
    const char* name;
    std::vector<std::int64_t> checksAfterLaunch;
    std::vector<bool> requested;
};

TEST_F(AdvertisementTest, PacedRequestsGoOutOnlyAfterMoreThanFortySeconds) {
    // The gap must be more than 40 seconds and counts from the last request that went out. With
    // checks at 0, 30 and 41, the refused one at 30 changes nothing, so 41 - 0 = 41 passes. With
    // 0, 41, 81 and 82, the third has 81 - 41 = 40 and is refused, while 82 - 41 = 41 passes.
    const std::vector<PacingCase> cases = {
        {"the first check of a launch", {0}, {true}},
        {"40 s apart", {0, 40}, {true, false}},
        {"41 s apart", {0, 41}, {true, true}},
        {"a paced-out check does not restart the interval", {0, 30, 41}, {true, false, true}},
        {"the interval restarts at the last request", {0, 41, 81, 82}, {true, true, false, true}},
    };
    for (const PacingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case is a launch of its own.
        m_services.reset();
        m_services.emplace();
        // A new launch starts with a last request of 0. The first check therefore sees a gap of
        // 1700000000 seconds and passes without a special case.
        long last = 0;
        for (std::size_t i = 0; i < c.checksAfterLaunch.size(); ++i) {
            m_trace.clear();
            m_clock.m_seconds = kLaunch + c.checksAfterLaunch[i];
            const long now = static_cast<long>(m_clock.m_seconds);
            EXPECT_EQ(Advertisement::showPacedIntersAd(), c.requested[i]) << "check " << i;
            // The gap is logged on every check, before any request, and is measured against the
            // old time; that is why `last` is updated after this line is built.
            std::vector<std::string> expected = {stage::format("adtime-->%ld", now - last)};
            if (c.requested[i]) {
                expected.push_back("showInterAd");
                last = now;
            }
            EXPECT_EQ(m_trace, expected) << "check " << i;
            EXPECT_EQ(AdClock::getInstance()->lastRequest(), last) << "check " << i;
        }
    }
}

TEST_F(AdvertisementTest, AnUnpacedRequestGoesOutFirstOnEveryCheck) {
    // With this option one request goes out whatever the gap. At launch the paced one follows as
    // well, which makes two.
    EXPECT_TRUE(Advertisement::showPacedIntersAd(Advertisement::UnpacedRequest::Before));
    EXPECT_EQ(m_trace, (std::vector<std::string>{stage::format("adtime-->%ld", static_cast<long>(kLaunch)),
                                                 "showInterAd", "showInterAd"}));

    m_trace.clear();
    m_clock.m_seconds = kLaunch + 10;
    // Ten seconds later the unpaced request still goes out, but the result is false because it
    // reports on the paced one. The stored time stays at the launch, so unpaced requests do not
    // push back the next paced one.
    EXPECT_FALSE(Advertisement::showPacedIntersAd(Advertisement::UnpacedRequest::Before));
    EXPECT_EQ(m_trace, (std::vector<std::string>{"adtime-->10", "showInterAd"}));
    EXPECT_EQ(AdClock::getInstance()->lastRequest(), static_cast<long>(kLaunch));
}

struct CloseCase {
    int videoType;
    int closes;
    int updateVideoEvents;
    int reliveEvents;
};

TEST_F(AdvertisementTest, AClosedVideoThrowsTheEventOfItsStoredType) {
    int updates = 0;
    int relives = 0;
    const auto updateListener = core::GameEvent::regEvent(core::EnumGameEvent::EVENT_GAME_UPDATE_VEDIO,
                                                          [&](stage::events::EventCustom*) { ++updates; });
    const auto reliveListener = core::GameEvent::regEvent(core::EnumGameEvent::EVENT_GAME_RELIVE,
                                                          [&](stage::events::EventCustom*) { ++relives; });
    // Type 1 throws the update event and type 2 the relive event; 0, 3 and -1 throw neither. Two
    // closes with type 2 give two relive events, because closing does not reset the stored type.
    const std::vector<CloseCase> cases = {
        {0, 1, 0, 0}, {1, 1, 1, 0}, {2, 1, 0, 1}, {2, 2, 0, 2}, {3, 1, 0, 0}, {-1, 1, 0, 0},
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "video type " << c.videoType << ", " << c.closes << " closes");
        updates = 0;
        relives = 0;
        m_trace.clear();
        // onCloseVideoAd takes no argument and learns from this stored value what the video was
        // for, so it must be set before the close.
        data::UserData::setVideoType(c.videoType);
        for (int i = 0; i < c.closes; ++i) {
            Advertisement::onCloseVideoAd();
        }
        EXPECT_EQ(updates, c.updateVideoEvents);
        EXPECT_EQ(relives, c.reliveEvents);
        EXPECT_EQ(data::UserData::getVideoType(), c.videoType);
        // This line is logged once for every close, including those whose type throws no event.
        EXPECT_EQ(std::count(m_trace.begin(), m_trace.end(), "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"), c.closes);
    }
    // Both listeners change local counters by reference, so they must be gone before the test
    // ends.
    core::GameEvent::unregEvent(updateListener.get());
    core::GameEvent::unregEvent(reliveListener.get());
}

} // namespace
} // namespace spotdiff::platform
