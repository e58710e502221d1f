/*
 * Builds the window pair, waits until the screen shows both colours, then drops the log entries
 * made meanwhile.
 */
#include "tests/platform/gtk/SingleWindowTest.h"

namespace gtktest {

void SingleWindowTest::SetUp() {
    DesktopTest::SetUp();
    top_ = MakeWindow(HWND(), {100, 100, 400, 340}, kGrey);
    child_ = MakeWindow(top_, {20, 20, 140, 100}, kRed);
    ASSERT_TRUE(WaitForScreen({{{180, 160}, kRed}, {{250, 300}, kGrey}}));
    ClearLog();
}

}  // namespace gtktest
