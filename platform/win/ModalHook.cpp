/*
 * Keeps one process-wide handler for modal requests behind a mutex. Installing and the Scope class
 * both swap it through Exchange, while Answer copies it and calls the copy.
 */
#include "platform/win/ModalHook.h"

#include <mutex>

namespace plat {
namespace {

struct HookSlot {
    std::mutex lock;
    ModalHook::Handler handler;
};

HookSlot& ModalHookSlot() {
    static HookSlot slot;
    return slot;
}

}  // namespace

ModalHook::Handler ModalHook::Exchange(Handler handler) {
    auto& slot = ModalHookSlot();
    std::lock_guard guard(slot.lock);
    std::swap(slot.handler, handler);
    // The old handler leaves with the return value, so Install destroys it after the lock is
    // released.
    return handler;
}

void ModalHook::Install(Handler handler) { Exchange(std::move(handler)); }

std::optional<INT_PTR> ModalHook::Answer(const ModalRequest& request) {
    Handler handler;
    {
        auto& slot = ModalHookSlot();
        std::lock_guard guard(slot.lock);
        handler = slot.handler;
    }
    // Called without the lock: an answer may itself raise a request.
    return handler ? handler(request) : std::nullopt;
}

ModalHook::Scope::Scope(Handler handler) : previous_(Exchange(std::move(handler))) {}

// Nested scopes must end in reverse order, or an outer handler is lost.
ModalHook::Scope::~Scope() { Exchange(std::move(previous_)); }

}  // namespace plat
