#pragma once

#include "host/desktop/AutomationAdHost.hpp"
#include "host/desktop/JsonLines.hpp"

#include "engine/base/Math.hpp"

#include <functional>
#include <istream>
#include <string>
#include <string_view>

namespace stage::scene {
class Node;
}

namespace spotdiff::desktop {

// Runs an automation script against the running game, one command a line ("#" starts a comment):
//
//   wait S                      advance S seconds in 1/60 s frames
//   tap X Y                     touch down at design point (X, Y), one frame, touch up, one frame
//   down X Y | move X Y | up X Y   one touch phase, then one frame
//   pinch X Y FROM TO           two touches FROM apart horizontally about (X, Y) move to TO apart over
//                               10 frames, then are lifted, then one frame
//   drag X1 Y1 X2 Y2            one touch from (X1, Y1) moves to (X2, Y2) over 10 frames, is lifted,
//                               then one frame
//   wheel X Y N                 the mouse wheel turns N notches (up is positive) at (X, Y), one frame
//   click PATH                  tap at the world centre of the node at PATH
//   key back                    the back key is released, then one frame
//   video closed                the host reports the rewarded video closed, then one frame
//   host video on|off           whether the host has a rewarded video from now on
//   host selfad on|off          whether the host allows self-promotion from now on
//   dump [PATH]                 print the node tree, or the subtree at PATH
//   userdata                    print every key of the store with its value
//   screenshot FILE             write a PNG of the current frame
//   frame WxH                   the frame changes to W x H pixels (a resized window, a rotation), then
//                               one frame
//   quit                        stop
//
// PATH is node names joined by "/", each looked up depth first among the descendants of the one
// before, starting at the running scene. A failing command prints {"error": TEXT} and the run goes on.
class ScriptDriver {
public:
    struct Hooks {
        // Advances the clock by one 1/60 s frame and runs one main-loop step.
        std::function<void()> frame;
        // Writes the current frame to a PNG; false on failure.
        std::function<bool(const std::string& path)> screenshot;
        // Changes the frame to the given pixel size; false when the host cannot.
        std::function<bool(stage::Size pixels)> frameSize;
    };

    ScriptDriver(JsonLines& out, AutomationAdHost& host, Hooks hooks);

    // Runs commands until the end of the input or "quit". Returns 0, or 1 when any command failed.
    int run(std::istream& in);
    // Runs one line; false after "quit" or once the game has ended.
    bool execute(std::string_view line);
    bool hadError() const { return m_error; }

    // The node at PATH below `root` (depth first, first match per name), or null.
    static stage::scene::Node* findPath(stage::scene::Node* root, std::string_view path);

private:
    void fail(const std::string& message);
    void frames(int count);
    void touch(std::string_view phase, float x, float y);
    void pinch(stage::Vec2 centre, float from, float to);
    void drag(stage::Vec2 from, stage::Vec2 to);

    JsonLines& m_out;
    AutomationAdHost& m_host;
    Hooks m_hooks;
    bool m_error = false;
};

} // namespace spotdiff::desktop
