#pragma once
// Desktop tests around one grey window at (100,100)-(400,340) with a red
// child at (120,120)-(240,200), both on the screen before the test starts.

#include "tests/platform/gtk/DesktopTest.h"

namespace gtktest {

class SingleWindowTest : public DesktopTest {
protected:
    void SetUp() override;

    HWND top_;
    HWND child_;
};

}  // namespace gtktest
