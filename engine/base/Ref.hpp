#pragma once

#include <cstdint>
#include <utility>

namespace stage {

// Intrusive reference-counted object base. A new object starts with a count of 0 and is
// owned by the RefPtr handles that point at it; it is deleted when the last one lets go.
// Game code never calls retain/release itself: it holds RefPtr for owning references and
// plain pointers for non-owning ones.
class Ref {
public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref() = default;

    void retain() { ++m_refCount; }
    void release() {
        if (--m_refCount == 0) {
            delete this;
        }
    }
    std::int32_t getReferenceCount() const { return m_refCount; }

private:
    std::int32_t m_refCount = 0;
};

// Owning handle to a Ref-derived object. Null by default.
template <class T> class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* p) : m_ptr(p) { acquire(); }
    RefPtr(const RefPtr& o) : m_ptr(o.m_ptr) { acquire(); }
    RefPtr(RefPtr&& o) noexcept : m_ptr(std::exchange(o.m_ptr, nullptr)) {}
    template <class U> RefPtr(const RefPtr<U>& o) : m_ptr(o.get()) { acquire(); }
    ~RefPtr() { drop(); }

    RefPtr& operator=(const RefPtr& o) {
        RefPtr(o).swap(*this);
        return *this;
    }
    RefPtr& operator=(RefPtr&& o) noexcept {
        RefPtr(std::move(o)).swap(*this);
        return *this;
    }
    RefPtr& operator=(T* p) {
        RefPtr(p).swap(*this);
        return *this;
    }

    T* get() const { return m_ptr; }
    T* operator->() const { return m_ptr; }
    T& operator*() const { return *m_ptr; }
    explicit operator bool() const { return m_ptr != nullptr; }
    void reset() { RefPtr().swap(*this); }
    void swap(RefPtr& o) noexcept { std::swap(m_ptr, o.m_ptr); }

    friend bool operator==(const RefPtr& a, const RefPtr& b) { return a.m_ptr == b.m_ptr; }
    friend bool operator==(const RefPtr& a, std::nullptr_t) { return a.m_ptr == nullptr; }

private:
    void acquire() {
        if (m_ptr) {
            m_ptr->retain();
        }
    }
    void drop() {
        if (m_ptr) {
            m_ptr->release();
        }
    }
    T* m_ptr = nullptr;
};

// Creates a T with `new`, runs its init(args...) and returns it, or null when init fails.
template <class T, class... Args> RefPtr<T> makeInit(Args&&... args) {
    RefPtr<T> obj(new T());
    if (!obj->init(std::forward<Args>(args)...)) {
        return nullptr;
    }
    return obj;
}

} // namespace stage
