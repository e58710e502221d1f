#include "tests/platform/afx/AfxTest.h"

#include "platform/afx/ModalHook.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Threads.h"
#include "platform/win/Backend.h"
#include "platform/win/InputApi.h"
#include "platform/win/InputState.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowApi.h"

namespace afxtest {

void AfxTest::SetUp() {
    plat::Clock::InstallVirtual(0xFFFFFFFFull - 5000, 1700000000);
    backend_ = std::make_shared<plat::HeadlessBackend>(SIZE{1024, 768});
    plat::Backend::Install(backend_);
    plat::InputState::Instance().Reset();
    BYTE keys[256] = {};
    SetKeyboardState(keys);
}

void AfxTest::TearDown() {
    plat::ModalHook::Install({});
    plat::DestroyThreadWindows(GetCurrentThreadId());
    MSG msg;
    while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
    }
    plat::Backend::Install(nullptr);
    plat::Clock::InstallReal();
}

void AfxTest::Pump() { plat::PumpWaitingMessages(); }

}  // namespace afxtest
