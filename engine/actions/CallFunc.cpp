#include "engine/actions/CallFunc.hpp"

namespace stage::actions {

RefPtr<CallFunc> CallFunc::create(std::function<void()> fn) {
    RefPtr<CallFunc> a(new CallFunc());
    a->m_fn = std::move(fn);
    return a;
}

void CallFunc::update(float) {
    if (m_fn) {
        // Keep the closure alive while it runs even if it stops this action.
        std::function<void()> fn = m_fn;
        fn();
    }
}

} // namespace stage::actions
