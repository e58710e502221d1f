/*
 * Disables an owner window and enables it again once, but only if this object was the one that
 * disabled it.
 */
#include "platform/win/detail/ModalOwnerLock.h"

#include "platform/win/InputApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowTreeApi.h"

namespace plat::detail {

ModalOwnerLock::ModalOwnerLock(HWND owner) : owner_(owner) {
    if (owner_ && owner_ != GetDesktopWindow() && IsWindowEnabled(owner_)) {
        EnableWindow(owner_, FALSE);
        disabled_ = true;
    }
}

void ModalOwnerLock::Release(HWND modalWindow) {
    if (!disabled_) return;
    // Cleared first, so the destructor or a nested call finds nothing left to do.
    disabled_ = false;
    // Enabled before the activation, which is meant for a window that can take input.
    EnableWindow(owner_, TRUE);
    if (modalWindow && GetActiveWindow() == modalWindow) SetActiveWindow(owner_);
}

}  // namespace plat::detail
