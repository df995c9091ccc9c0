package com.morvanta.diff;

// An older host activity: it has no hasVideoAd at all, and its isShowSelfAd has another signature,
// so the bridge must find neither. The other calls are there and count as in the full variant.
public final class AppActivity {
    public static int interAdCalls;
    public static int selfAdCalls;
    public static int playVideoCalls;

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
        playVideoCalls = 0;
    }

    public static void showInterAd() {
        interAdCalls++;
    }

    public static int isShowSelfAd() {
        selfAdCalls++;
        return 1;
    }

    public static void playVideoAd() {
        playVideoCalls++;
    }

    public static native void closeVideo();

    public static void reportVideoClosed() {
        closeVideo();
    }
}
