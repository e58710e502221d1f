#pragma once
// The clean slate that window and framework tests start from: the virtual
// clock near the tick-count wrap, a 1024 x 768 headless screen and no keys
// or buttons held; and the tidy-up after them.

#include <memory>

#include "platform/sys/Clock.h"
#include "platform/sys/ThreadApi.h"
#include "platform/win/Backend.h"
#include "platform/win/HeadlessBackend.h"
#include "platform/win/InputApi.h"
#include "platform/win/InputState.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowApi.h"

namespace testsupport {

inline std::shared_ptr<plat::HeadlessBackend> OpenHeadlessScreen() {
    plat::Clock::InstallVirtual(0xFFFFFFFFull - 5000, 1700000000);
    auto backend = std::make_shared<plat::HeadlessBackend>(SIZE{1024, 768});
    plat::Backend::Install(backend);
    plat::InputState::Instance().Reset();
    BYTE keys[256] = {};
    SetKeyboardState(keys);
    return backend;
}

// Destroys the thread's windows, drops what they left queued and removes
// the screen.
inline void CloseHeadlessScreen() {
    plat::DestroyThreadWindows(GetCurrentThreadId());
    MSG msg;
    while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
    }
    plat::Backend::Install(nullptr);
    plat::Clock::InstallReal();
}

}  // namespace testsupport
