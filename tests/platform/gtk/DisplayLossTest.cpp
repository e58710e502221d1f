#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/core/ProcessApi.h"
#include "platform/gtk/GtkBackend.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowClassApi.h"
#include "tests/platform/gtk/PrivateXServer.h"

#include <gtest/gtest.h>

namespace gtktest {
namespace {

// Runs in a child process of its own, on an X server it then takes away;
// returns only when the program outlived its display, or never had one.
void LoseTheDisplay() {
    PrivateXServer server;
    setenv("DISPLAY", server.Name().c_str(), 1);
    setenv("NO_AT_BRIDGE", "1", 1);
    auto backend = plat::GtkBackend::Connect();
    if (!backend) {
        std::fputs("the private X server took no connection\n", stderr);
        return;
    }
    plat::Backend::Install(backend);
    plat::AddFlushHook([] { std::fputs("flushed before the end\n", stderr); });
    WNDCLASS cls;
    cls.lpfnWndProc = DefWindowProc;
    cls.lpszClassName = "DisplayLossTest";
    RegisterClass(&cls);
    CreateWindowEx(0, "DisplayLossTest", "", WS_POPUP | WS_VISIBLE, 10, 10, 100, 100, HWND(), HMENU(), HINSTANCE(),
                   nullptr);
    server.Kill();
    for (int waited = 0; waited < 1000; ++waited) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

TEST(DisplayLossTest, TheProgramFlushesAndEndsWhenItsDisplayGoes) {
    if (PrivateXServer().Name().empty()) GTEST_SKIP() << "no X server could be started (is Xvfb installed?)";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(LoseTheDisplay(), ::testing::ExitedWithCode(0), "flushed before the end");
}

}  // namespace
}  // namespace gtktest
