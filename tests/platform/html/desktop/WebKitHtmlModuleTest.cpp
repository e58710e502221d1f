/*
 * Points the WebKit module loader at a path that does not exist and checks what is left:
 * installing still succeeds, each control made is a headless one with a window, and stderr names
 * the path that failed. The desktop backend is installed before the module and the frame window.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/gtk/GtkBackend.h"
#include "platform/html/HeadlessHtmlControl.h"
#include "platform/html/WebKitHtmlModule.h"
#include "platform/sys/Clock.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowClassApi.h"
#include "platform/win/WindowApi.h"
#include "tests/platform/html/RecordingHtmlEvents.h"

namespace htmlmoduletest {
namespace {

constexpr LPCSTR kModuleFrameClass = "WebKitModuleTestFrame";

// A desktop whose WebKit module is missing still makes views, headless
// ones, and says why once.
TEST(WebKitHtmlModuleTest, WithoutTheModuleTheViewsAreHeadless) {
    setenv("NO_AT_BRIDGE", "1", 1);
    WNDCLASS cls{};
    cls.lpfnWndProc = DefWindowProc;
    cls.lpszClassName = kModuleFrameClass;
    ASSERT_TRUE(RegisterClass(&cls));
    plat::Clock::InstallReal();
    const auto backend = plat::GtkBackend::Connect();
    ASSERT_TRUE(backend) << "no X display";
    plat::Backend::Install(backend);
    ASSERT_TRUE(plat::WebKitHtmlModule::InstallForDesktop("/nonexistent/jolenstar-webkit.so"));
    const HWND frame = CreateWindowEx(0, kModuleFrameClass, "html", WS_OVERLAPPEDWINDOW, 0, 0, 320, 240, HWND(), HMENU(),
                                      HINSTANCE{}, nullptr);
    ASSERT_TRUE(frame);
    htmltest::RecordingHtmlEvents events;
    // Capturing starts only after the install call, so the message has to appear while the views
    // are made.
    testing::internal::CaptureStderr();
    // Two views, so that a message repeated for each of them would be noticed.
    for (int view = 0; view < 2; ++view) {
        const std::unique_ptr<plat::HtmlControl> control =
            plat::HtmlControl::Create(frame, {0, 0, 300, 200}, 10163, events);
        EXPECT_NE(dynamic_cast<plat::HeadlessHtmlControl*>(control.get()), nullptr) << view;
        EXPECT_TRUE(control->Window()) << view;
    }
    const std::string said = testing::internal::GetCapturedStderr();
    // The first and last positions agree when the text occurs once. They also agree when it is
    // absent, which is why the path is looked for as well.
    EXPECT_EQ(said.find("HTML views without WebKit"), said.rfind("HTML views without WebKit")) << said;
    EXPECT_NE(said.find("/nonexistent/jolenstar-webkit.so"), std::string::npos) << said;
    DestroyWindow(frame);
    plat::HtmlControl::InstallFactory({});
}

}  // namespace
}  // namespace htmlmoduletest
