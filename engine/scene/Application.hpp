#pragma once

#include <cstdint>

namespace stage::scene {

// What the game asks of the drawing surface.
struct ContextAttributes {
    std::uint8_t redBits = 8;
    std::uint8_t greenBits = 8;
    std::uint8_t blueBits = 8;
    std::uint8_t alphaBits = 8;
    std::uint8_t depthBits = 24;
    std::uint8_t stencilBits = 8;
};

// The game's application object. The game's start-up hook installs one in the live stage::Engine
// (Engine::setApplication), which owns it; the host then drives it: it asks for the context
// attributes when it creates the surface, calls applicationDidFinishLaunching once, and the
// background/foreground callbacks as the platform reports them.
class Application {
public:
    Application() = default;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    virtual ~Application() = default;

    // The live engine's application, or null before one is installed.
    static Application* getInstance();

    virtual ContextAttributes contextAttributes() const { return {}; }
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

} // namespace stage::scene
