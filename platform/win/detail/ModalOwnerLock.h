#pragma once
// Keeps a modal window's owner disabled while the modal window runs, and
// hands activation back to the owner at the end.

#include "platform/base/Handle.h"

namespace plat::detail {

class ModalOwnerLock {
public:
    // Disables owner unless it is null, the desktop or already disabled.
    explicit ModalOwnerLock(HWND owner);
    ~ModalOwnerLock() { Release(HWND()); }
    ModalOwnerLock(const ModalOwnerLock&) = delete;
    ModalOwnerLock& operator=(const ModalOwnerLock&) = delete;

    // Enables the owner again and activates it when the modal window is
    // the active window; later calls do nothing.
    void Release(HWND modalWindow);

private:
    HWND owner_;
    bool disabled_ = false;
};

}  // namespace plat::detail
