package com.morvanta.diff;

// Test double of the host activity: the static methods the native bridge calls, each counting its
// calls and answering what the test set. Loading the class loads the bridge library named by the
// system property "spotdiff.bridge", as the real activity loads the game library.
public final class AppActivity {
    public static int interAdCalls;
    public static int selfAdCalls;
    public static int videoAdCalls;
    public static int playVideoCalls;
    public static String lastCallThread = "";

    public static boolean selfAdAnswer;
    public static boolean videoAdAnswer;
    // Name of the method that throws on its next calls; empty for none.
    public static String throwingMethod = "";

    static {
        String bridge = System.getProperty("spotdiff.bridge");
        if (bridge != null) {
            System.load(bridge);
        }
    }

    private AppActivity() {}

    public static void reset() {
        interAdCalls = 0;
        selfAdCalls = 0;
        videoAdCalls = 0;
        playVideoCalls = 0;
        lastCallThread = "";
        selfAdAnswer = false;
        videoAdAnswer = false;
        throwingMethod = "";
    }

    private static void called(String method) {
        lastCallThread = Thread.currentThread().getName();
        if (method.equals(throwingMethod)) {
            throw new IllegalStateException(method + " failed on purpose");
        }
    }

    public static void showInterAd() {
        interAdCalls++;
        called("showInterAd");
    }

    public static boolean isShowSelfAd() {
        selfAdCalls++;
        called("isShowSelfAd");
        return selfAdAnswer;
    }

    public static boolean hasVideoAd() {
        videoAdCalls++;
        called("hasVideoAd");
        return videoAdAnswer;
    }

    public static void playVideoAd() {
        playVideoCalls++;
        called("playVideoAd");
    }

    public static native void closeVideo();

    public static native void setSafeArea(int top, int bottom);

    // What the activity's onTouchEvent passes on, for each pointer of the event.
    public static native void touch(int action, int pointerId, float x, float y);

    // What the activity calls from its onPause, onResume and onDestroy.
    public static native void pauseGame();

    public static native void resumeGame();

    public static native void destroyGame();

    // What the activity does when its ad SDK reports the rewarded video closed.
    public static void reportVideoClosed() {
        closeVideo();
    }
}
