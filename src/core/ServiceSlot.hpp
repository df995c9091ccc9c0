#pragma once

namespace spotdiff::core {

// Reports an accessor called while no services object is live, and aborts.
[[noreturn]] void abortWithoutServices(const char* accessor);
// Reports a second services object made while one is live, and aborts.
[[noreturn]] void abortOnSecondServices(const char* type);

// Publishes the one instance of T that the live services object (spotdiff::Services) owns, for T's
// accessor in a layer that cannot see the services object. The slot does not own the instance: it
// holds it from the slot's construction to its destruction, which the services object ties to the
// instance's own life. At most one slot per T at a time; main thread only.
template <typename T> class ServiceSlot {
public:
    // Publishes `instance`; aborts when a slot for T is already live. `type` names T in that message.
    ServiceSlot(T& instance, const char* type) {
        if (s_live) {
            abortOnSecondServices(type);
        }
        s_live = &instance;
    }
    ~ServiceSlot() { s_live = nullptr; }
    ServiceSlot(const ServiceSlot&) = delete;
    ServiceSlot& operator=(const ServiceSlot&) = delete;

    // The published instance; aborts, naming `accessor`, when none is.
    static T& get(const char* accessor) {
        if (!s_live) {
            abortWithoutServices(accessor);
        }
        return *s_live;
    }

private:
    static inline T* s_live = nullptr;
};

} // namespace spotdiff::core
