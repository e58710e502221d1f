#pragma once
// The desktop settings the window manager reports to the program: the
// primary screen's size and work area and the double-click time, now and
// whenever the desktop changes them (display thread only).

namespace plat::detail {

class ScreenSettings {
public:
    static void Watch();

private:
    static void WatchWorkArea();
    static void ReportScreen();
    static void ReportDoubleClickTime();
};

}  // namespace plat::detail
