/*
 * Answers metric queries from a constant table and a screen size that can change while the program
 * runs. GetSystemMetrics first tries the indices derived from the screen size, then searches the
 * table, and ends at 0 for an index found in neither. The size sits in two atomics, which
 * SetScreenSize writes and ScreenSize reads, so a new size shows up in the next query.
 */
#include "platform/gdi/SystemMetricsApi.h"

#include <atomic>

namespace plat {
namespace detail {

// The function-local static is initialised on the first call, so code running during static
// initialisation can already use it.
std::atomic<int>& ScreenWidth() {
    static std::atomic<int> width{1280};
    return width;
}

std::atomic<int>& ScreenHeight() {
    static std::atomic<int> height{1024};
    return height;
}

struct FixedMetric {
    int index;
    int value;
};

// Searched from the front by index, so the order of entries is free. Aliases such as
// SM_CXFIXEDFRAME have the same number as their original and need no entry.
constexpr FixedMetric kFixed[] = {
    {SM_CXVSCROLL, 16},     {SM_CYHSCROLL, 16},
    {SM_CYCAPTION, 19},     {SM_CXBORDER, 1},
    {SM_CYBORDER, 1},       {SM_CXDLGFRAME, 3},
    {SM_CYDLGFRAME, 3},     {SM_CYVTHUMB, 16},
    {SM_CXHTHUMB, 16},      {SM_CXICON, 32},
    {SM_CYICON, 32},        {SM_CXCURSOR, 32},
    {SM_CYCURSOR, 32},      {SM_CYMENU, 19},
    {SM_MOUSEPRESENT, 1},   {SM_CYVSCROLL, 16},
    {SM_CXHSCROLL, 16},     {SM_SWAPBUTTON, 0},
    {SM_CXMIN, 112},        {SM_CYMIN, 27},
    {SM_CXSIZE, 18},        {SM_CYSIZE, 18},
    {SM_CXFRAME, 4},        {SM_CYFRAME, 4},
    {SM_CXMINTRACK, 112},   {SM_CYMINTRACK, 27},
    {SM_CXDOUBLECLK, 4},    {SM_CYDOUBLECLK, 4},
    {SM_CXICONSPACING, 75}, {SM_CYICONSPACING, 75},
    {SM_DBCSENABLED, 1},    {SM_CMOUSEBUTTONS, 3},
    {SM_CXEDGE, 2},         {SM_CYEDGE, 2},
    {SM_CXSMICON, 16},      {SM_CYSMICON, 16},
    {SM_CYSMCAPTION, 15},   {SM_CXSMSIZE, 12},
    {SM_CYSMSIZE, 12},      {SM_CXMENUSIZE, 18},
    {SM_CYMENUSIZE, 18},    {SM_CXMINIMIZED, 160},
    {SM_CYMINIMIZED, 24},   {SM_CXDRAG, 4},
    {SM_CYDRAG, 4},         {SM_CXMENUCHECK, 13},
    {SM_CYMENUCHECK, 13},   {SM_MOUSEWHEELPRESENT, 1},
    {SM_CMONITORS, 1},      {SM_SAMEDISPLAYFORMAT, 1},
    {SM_CXFOCUSBORDER, 1},  {SM_CYFOCUSBORDER, 1},
};

}  // namespace detail

// A bad pair is dropped whole: SetScreenSize(0, 600) leaves both old values in place.
void SetScreenSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    detail::ScreenWidth() = width;
    detail::ScreenHeight() = height;
}

SIZE ScreenSize() { return {detail::ScreenWidth().load(), detail::ScreenHeight().load()}; }

}  // namespace plat

int GetSystemMetrics(int index) {
    SIZE screen = plat::ScreenSize();
    switch (index) {
        case SM_CXSCREEN:
        case SM_CXFULLSCREEN:
        case SM_CXVIRTUALSCREEN: return screen.cx;
        case SM_CYSCREEN:
        case SM_CYVIRTUALSCREEN: return screen.cy;
        // One caption less than the screen: 1024 - 19 = 1005 at the starting size. The inner call
        // finds SM_CYCAPTION in the table, so it goes no deeper.
        case SM_CYFULLSCREEN: return screen.cy - GetSystemMetrics(SM_CYCAPTION);
        case SM_CXMAXIMIZED:
        case SM_CXMAXTRACK: return screen.cx + 8;
        case SM_CYMAXIMIZED:
        case SM_CYMAXTRACK: return screen.cy + 8;
        default: break;
    }
    for (const auto& metric : plat::detail::kFixed) {
        if (metric.index == index) return metric.value;
    }
    // SM_XVIRTUALSCREEN and SM_YVIRTUALSCREEN end here too, which puts the virtual screen's corner
    // at (0, 0).
    return 0;
}
