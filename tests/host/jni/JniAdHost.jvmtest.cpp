#include "host/jni/JniAdHost.hpp"
#include "core/EnumGameEvent.hpp"
#include "core/GameEvent.hpp"
#include "data/UserData.hpp"
#include "engine/base/Log.hpp"
#include "engine/io/UserDefault.hpp"
#include "engine/scene/Director.hpp"
#include "platform/AdHost.hpp"
#include "platform/Advertisement.hpp"
#include "tests/support/ScopedTempDir.hpp"

#include <gtest/gtest.h>
#include <jni.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace spotdiff::jni {
namespace {

using platform::Advertisement;

struct LogLine {
    std::string tag;
    std::string text;
};

// The one Java VM of this process, with the bridge loaded the way the activity loads it.
struct Vm {
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    std::string classPath;
    std::vector<LogLine> log;
    // What was logged while the host class loaded the bridge.
    std::vector<LogLine> loadLog;
    testing::ScopedTempDir store;
};

// Built on first use and kept until the process ends, so the log sink, which captures nothing, can
// reach it at any time.
Vm& theVm() {
    static Vm vm;
    return vm;
}

bool logged(const std::string& part, const char* tag = nullptr) {
    const auto& lines = theVm().log;
    return std::any_of(lines.begin(), lines.end(), [&](const LogLine& l) {
        return l.text.find(part) != std::string::npos && (!tag || l.tag == tag);
    });
}

// Reads and sets the static fields of the Java host class, and calls its methods, checking each
// step so a test fails with a message instead of running on with a pending exception.
class HostClass {
public:
    // FindClass gives null when the class is not on the class path; startVm checks get() for that
    // before it calls anything.
    explicit HostClass(JNIEnv* env) : m_env(env), m_class(env->FindClass(JniAdHost::kHostClass)) {}
    // The test thread does not return into Java, which would free its local references, so the
    // reference is deleted here.
    ~HostClass() {
        if (m_class) {
            m_env->DeleteLocalRef(m_class);
        }
    }
    // A copy would delete the same local reference a second time.
    HostClass(const HostClass&) = delete;
    HostClass& operator=(const HostClass&) = delete;

    jclass get() const { return m_class; }

    int intField(const char* name) const { return m_env->GetStaticIntField(m_class, field(name, "I")); }
    void setBool(const char* name, bool value) const {
        m_env->SetStaticBooleanField(m_class, field(name, "Z"), value ? JNI_TRUE : JNI_FALSE);
    }
    void setString(const char* name, const char* value) const {
        jstring text = m_env->NewStringUTF(value);
        m_env->SetStaticObjectField(m_class, field(name, "Ljava/lang/String;"), text);
        m_env->DeleteLocalRef(text);
    }
    std::string stringField(const char* name) const {
        auto text =
            static_cast<jstring>(m_env->GetStaticObjectField(m_class, field(name, "Ljava/lang/String;")));
        const char* chars = m_env->GetStringUTFChars(text, nullptr);
        std::string result(chars);
        m_env->ReleaseStringUTFChars(text, chars);
        m_env->DeleteLocalRef(text);
        return result;
    }
    // Only static methods without arguments or result fit the signature ()V; setSafeArea takes two
    // ints and is called through the environment instead.
    void call(const char* name) const {
        const jmethodID method = m_env->GetStaticMethodID(m_class, name, "()V");
        EXPECT_NE(method, nullptr) << name;
        if (method) {
            m_env->CallStaticVoidMethod(m_class, method);
        }
        EXPECT_FALSE(m_env->ExceptionCheck()) << name << " threw";
        // Few JNI functions may be called with an exception pending, so it is cleared after being
        // reported. A failed method lookup leaves one as well.
        m_env->ExceptionClear();
    }

private:
    jfieldID field(const char* name, const char* signature) const {
        const jfieldID id = m_env->GetStaticFieldID(m_class, name, signature);
        EXPECT_NE(id, nullptr) << "no static field " << name;
        return id;
    }

    JNIEnv* m_env;
    jclass m_class;
};

// Starts the VM on `classPath` once per process; the host class's static initialiser then loads
// the bridge. A second class path in the same process cannot work, since a VM cannot be recreated.
void startVm(const char* classPath) {
    Vm& vm = theVm();
    if (vm.vm) {
        ASSERT_EQ(vm.classPath, classPath) << "one class-path variant per process: "
                                              "run with --gtest_filter=Suite.*";
        return;
    }
    stage::setLogSink([](std::string_view tag, std::string_view line) {
        theVm().log.push_back({std::string(tag), std::string(line)});
    });
    // Loading the bridge makes its engine and the game's services, which read the store at once: its
    // default folder is made to lie in the test's own.
    ::setenv("XDG_DATA_HOME", vm.store.path().c_str(), 1);
    std::string classPathOption = std::string("-Djava.class.path=") + classPath;
    std::string bridgeOption = std::string("-Dspotdiff.bridge=") + SPOTDIFF_JNI_BRIDGE;
    std::vector<JavaVMOption> options = {
        {classPathOption.data(), nullptr},
        {bridgeOption.data(), nullptr},
        {const_cast<char*>("-Xcheck:jni"), nullptr},
    };
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(options.size());
    args.options = options.data();
    args.ignoreUnrecognized = JNI_FALSE;
    void* env = nullptr;
    ASSERT_EQ(JNI_CreateJavaVM(&vm.vm, &env, &args), JNI_OK);
    vm.env = static_cast<JNIEnv*>(env);
    vm.classPath = classPath;

    ASSERT_FALSE(logged("", "main")) << "the bridge must not be loaded before the host class";
    const HostClass host(vm.env);
    ASSERT_NE(host.get(), nullptr) << "host class not on " << classPath;
    host.call("reset");
    vm.loadLog = vm.log;
}

class FullHostClass : public ::testing::Test {
protected:
    // Runs before any fixture object is built, so the m_env initialiser below reads the
    // environment of a started VM.
    static void SetUpTestSuite() { startVm(SPOTDIFF_JNI_CLASSES_FULL); }

    void SetUp() override {
        ASSERT_NE(theVm().env, nullptr);
        m_host.call("reset");
        theVm().log.clear();
    }

    JNIEnv* m_env = theVm().env;
    HostClass m_host{m_env};
};

TEST_F(FullHostClass, LoadingTheLibraryInstallsTheActivityAsHostAndLogsUnderMain) {
    EXPECT_NE(dynamic_cast<JniAdHost*>(&platform::AdHost::installed()), nullptr);
    const auto& lines = theVm().loadLog;
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const LogLine& l) { return l.tag == "main"; }), 1);
}

TEST_F(FullHostClass, QueriesReturnTheActivitysAnswers) {
    for (const bool selfAd : {false, true}) {
        for (const bool video : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "selfAd " << selfAd << ", video " << video);
            m_host.setBool("selfAdAnswer", selfAd);
            m_host.setBool("videoAdAnswer", video);
            EXPECT_EQ(Advertisement::isShowSelfAd(), selfAd);
            EXPECT_EQ(Advertisement::hasAwardRedeo(), video);
        }
    }
    // Two switches with two values each make four rounds, and four calls show that each query asks
    // Java again instead of keeping an earlier answer.
    EXPECT_EQ(m_host.intField("selfAdCalls"), 4);
    EXPECT_EQ(m_host.intField("videoAdCalls"), 4);
}

TEST_F(FullHostClass, RequestsRunTheActivitysMethodsOnTheCallingThread) {
    Advertisement::showIntersAd();
    Advertisement::showAwardRedeo();
    Advertisement::showAwardRedeo();
    EXPECT_EQ(m_host.intField("interAdCalls"), 1);
    EXPECT_EQ(m_host.intField("playVideoCalls"), 2);
    // Java names the thread that created the VM "main".
    EXPECT_EQ(m_host.stringField("lastCallThread"), "main");
    EXPECT_FALSE(m_env->ExceptionCheck());
}

TEST_F(FullHostClass, AThreadUnknownToTheVmIsAttachedForTheCallOnly) {
    jint statusAfterCall = JNI_OK;
    std::thread worker([&] {
        Advertisement::showIntersAd();
        void* env = nullptr;
        statusAfterCall = theVm().vm->GetEnv(&env, JNI_VERSION_1_6);
    });
    // The join orders the worker's writes before the reads below. m_env belongs to this thread, so
    // the Java fields are read here and not in the worker.
    worker.join();
    EXPECT_EQ(m_host.intField("interAdCalls"), 1);
    EXPECT_NE(m_host.stringField("lastCallThread"), "main");
    EXPECT_EQ(statusAfterCall, JNI_EDETACHED);
}

TEST_F(FullHostClass, AThrowingJavaMethodAnswersFalseAndLeavesNoPendingException) {
    struct Case {
        const char* method;
        bool (*run)();
    };
    // The two requests return nothing, so their lambdas yield false themselves; for them the
    // pending exception and the log line are the real checks.
    const std::vector<Case> cases = {
        {"showInterAd", [] { return (Advertisement::showIntersAd(), false); }},
        {"isShowSelfAd", [] { return Advertisement::isShowSelfAd(); }},
        {"hasVideoAd", [] { return Advertisement::hasAwardRedeo(); }},
        {"playVideoAd", [] { return (Advertisement::showAwardRedeo(), false); }},
    };
    // Both preset answers are true, so a false from a query has to come from the exception.
    m_host.setBool("selfAdAnswer", true);
    m_host.setBool("videoAdAnswer", true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        theVm().log.clear();
        m_host.setString("throwingMethod", c.method);
        EXPECT_FALSE(c.run());
        EXPECT_FALSE(m_env->ExceptionCheck());
        EXPECT_TRUE(logged(std::string(c.method) + " raised java.lang.IllegalStateException"));
    }
    // The bridge keeps working after each exception.
    m_host.setString("throwingMethod", "");
    EXPECT_TRUE(Advertisement::isShowSelfAd());
    // One call that threw inside the loop and the one just above: a throwing call is counted too.
    EXPECT_EQ(m_host.intField("selfAdCalls"), 2);
    EXPECT_EQ(m_host.intField("interAdCalls"), 1);
}

TEST_F(FullHostClass, TheActivityReportingAClosedVideoThrowsTheStoredTypesEvent) {
    int updates = 0;
    int relives = 0;
    const auto updateListener = core::GameEvent::regEvent(core::EnumGameEvent::EVENT_GAME_UPDATE_VEDIO,
                                                          [&](stage::events::EventCustom*) { ++updates; });
    const auto reliveListener = core::GameEvent::regEvent(core::EnumGameEvent::EVENT_GAME_RELIVE,
                                                          [&](stage::events::EventCustom*) { ++relives; });
    struct Case {
        int videoType;
        int closes;
        int updates;
        int relives;
    };
    // Type 0 throws neither event, type 1 the update and type 2 the relive. The last row closes
    // twice after one setVideoType and gets two events, so reporting a close does not use up the
    // type.
    for (const Case& c : std::vector<Case>{{0, 1, 0, 0}, {1, 1, 1, 0}, {2, 1, 0, 1}, {2, 2, 0, 2}}) {
        SCOPED_TRACE(::testing::Message() << "video type " << c.videoType << ", " << c.closes << " closes");
        updates = 0;
        relives = 0;
        data::UserData::setVideoType(c.videoType);
        for (int i = 0; i < c.closes; ++i) {
            m_host.call("reportVideoClosed");
        }
        EXPECT_EQ(updates, c.updates);
        EXPECT_EQ(relives, c.relives);
    }
    EXPECT_TRUE(logged("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"));
    // The listeners refer to counters on this stack frame, so they are removed before the test
    // returns.
    core::GameEvent::unregEvent(updateListener.get());
    core::GameEvent::unregEvent(reliveListener.get());
}

TEST_F(FullHostClass, TheActivitysSafeAreaReachesTheDirectorInDesignPoints) {
    auto& director = stage::scene::Director::getInstance();
    director.setFrameSize({1170.f, 2532.f});
    // The design height keeps the frame's shape, so one factor fits both axes: 141 pixels become
    // 90.385 points and 102 become 65.385.
    director.setDesignResolutionSize(750.f, 2532.f * 750.f / 1170.f, stage::scene::ResolutionPolicy::ShowAll);
    const jmethodID method = m_env->GetStaticMethodID(m_host.get(), "setSafeArea", "(II)V");
    ASSERT_NE(method, nullptr);
    struct Case {
        jint top, bottom;
        float designTop, designBottom;
    };
    // 750 / 1170 design points a pixel; a negative inset counts as none.
    for (const Case& c : {Case{141, 102, 90.385f, 65.385f}, Case{-5, 0, 0.f, 0.f}}) {
        m_env->CallStaticVoidMethod(m_host.get(), method, c.top, c.bottom);
        ASSERT_FALSE(m_env->ExceptionCheck());
        // The second row follows the first without a reset, so a zero inset has to replace the
        // earlier 90.385.
        EXPECT_NEAR(director.getSafeAreaInsets().top, c.designTop, 0.01f) << c.top;
        EXPECT_NEAR(director.getSafeAreaInsets().bottom, c.designBottom, 0.01f) << c.bottom;
    }
}

TEST_F(FullHostClass, TheActivitysPointersAreTouchesOfTheirOwnInDesignPoints) {
    auto& director = stage::scene::Director::getInstance();
    director.setFrameSize({1500.f, 2668.f});
    director.setDesignResolutionSize(750.f, 1334.f, stage::scene::ResolutionPolicy::ShowAll);
    std::vector<std::string> seen;
    auto listener = stage::events::EventListenerTouchOneByOne::create();
    listener->setMultiTouch(true);
    auto note = [&seen](const char* phase, stage::events::Touch* t) {
        seen.push_back(
            stage::format("%s %d %.0f,%.0f", phase, t->getId(), t->getLocation().x, t->getLocation().y));
    };
    listener->onTouchBegan = [&](stage::events::Touch* t, stage::events::Event*) {
        note("began", t);
        return true;
    };
    listener->onTouchMoved = [&](stage::events::Touch* t, stage::events::Event*) { note("moved", t); };
    listener->onTouchEnded = [&](stage::events::Touch* t, stage::events::Event*) { note("ended", t); };
    listener->onTouchCancelled = [&](stage::events::Touch* t, stage::events::Event*) {
        note("cancelled", t);
    };
    director.getEventDispatcher().addEventListenerWithFixedPriority(listener, 1);

    const jmethodID method = m_env->GetStaticMethodID(m_host.get(), "touch", "(IIFF)V");
    ASSERT_NE(method, nullptr);
    const struct {
        jint action, pointer;
        float x, y;
    } calls[] = {{0, 0, 100, 200}, {5, 1, 1500, 2668}, {2, 1, 700, 1334}, {6, 1, 700, 1334},
                 {7, 0, 0, 0},     {1, 0, 100, 200},   {0, 3, 0, 0},      {3, 3, 0, 0}};
    for (const auto& c : calls) {
        m_env->CallStaticVoidMethod(m_host.get(), method, c.action, c.pointer, c.x, c.y);
        ASSERT_FALSE(m_env->ExceptionCheck());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"began 1 50,1234", "began 2 750,0", "moved 2 350,667",
                                              "ended 2 350,667", "ended 1 50,1234", "began 4 0,1334",
                                              "cancelled 4 0,1334"}));
    director.getEventDispatcher().removeEventListener(listener.get());
}

// Each step writes first, so the journal holds a value the main file does not have yet; a step that
// closes the store leaves the journal empty (or gone) and every value in the main file.
TEST_F(FullHostClass, TheActivitysLifecycleRunsTheDelegateAndClosesTheStore) {
    namespace fs = std::filesystem;
    using stage::io::UserDefault;
    auto& director = stage::scene::Director::getInstance();
    const fs::path wal = theVm().store.path() / "spotdiff" / (std::string(UserDefault::kFileName) + "-wal");
    auto journalHolds = [&] { return fs::exists(wal) && fs::file_size(wal) > 0; };
    struct Step {
        const char* method;
        bool animating;
        bool closesStore;
    };
    director.startAnimation();
    int value = 0;
    for (const Step& s : {Step{"pauseGame", false, true}, Step{"resumeGame", true, false},
                          Step{"destroyGame", true, true}, Step{"resumeGame", true, false}}) {
        SCOPED_TRACE(s.method);
        UserDefault::getInstance().setIntegerForKey("lifecycle", ++value);
        ASSERT_TRUE(journalHolds());
        m_host.call(s.method);
        EXPECT_EQ(director.isAnimating(), s.animating);
        EXPECT_EQ(journalHolds(), !s.closesStore);
        EXPECT_EQ(UserDefault::getInstance().getIntegerForKey("lifecycle"), value);
    }
    EXPECT_FALSE(logged("jni:"));
}

// The host class on this path has no hasVideoAd()Z and no isShowSelfAd()Z, so both lookups fail,
// and each has to end as a plain false.
class LackingHostClass : public ::testing::Test {
protected:
    static void SetUpTestSuite() { startVm(SPOTDIFF_JNI_CLASSES_LACKING); }

    void SetUp() override {
        ASSERT_NE(theVm().env, nullptr);
        m_host.call("reset");
        theVm().log.clear();
    }

    JNIEnv* m_env = theVm().env;
    HostClass m_host{m_env};
};

TEST_F(LackingHostClass, AMissingMethodIsNotCalledAndAnswersFalse) {
    EXPECT_FALSE(Advertisement::hasAwardRedeo());
    // A failed method lookup raises NoSuchMethodError in the VM; the bridge has to clear it, or
    // later JNI calls would run with it pending.
    EXPECT_FALSE(m_env->ExceptionCheck());
    EXPECT_TRUE(logged("no static method hasVideoAd()Z"));
}

TEST_F(LackingHostClass, AMethodOfAnotherSignatureIsNotCalled) {
    EXPECT_FALSE(Advertisement::isShowSelfAd());
    EXPECT_FALSE(m_env->ExceptionCheck());
    EXPECT_EQ(m_host.intField("selfAdCalls"), 0);
    EXPECT_TRUE(logged("no static method isShowSelfAd()Z"));
}

TEST_F(LackingHostClass, TheMethodsThatExistStillRun) {
    // The failing lookup comes first, so the two calls after it also show that it left nothing
    // behind to stop them.
    EXPECT_FALSE(Advertisement::hasAwardRedeo());
    Advertisement::showIntersAd();
    Advertisement::showAwardRedeo();
    EXPECT_EQ(m_host.intField("interAdCalls"), 1);
    EXPECT_EQ(m_host.intField("playVideoCalls"), 1);
    EXPECT_FALSE(m_env->ExceptionCheck());
}

} // namespace
} // namespace spotdiff::jni
