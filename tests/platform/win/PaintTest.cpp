/*
 * Gives test windows their WM_PAINT handlers and keeps a note of what was painted. PaintWith
 * builds on PaintBy and, after each fill, appends rcPaint to one process-wide log, which
 * PaintedRects reads under the same mutex. PaintedWindows uses the fixture's message records
 * instead, so it also sees windows whose handler did not come from PaintWith.
 */
#include "tests/platform/win/PaintTest.h"

#include <map>
#include <mutex>

#include "platform/gdi/FillApi.h"
#include "platform/win/WindowPosApi.h"

namespace wintest {
namespace {

struct PaintedLog {
    std::mutex lock;
    std::map<HWND, std::vector<RECT>> rects;
};

PaintedLog& Painted() {
    static auto* log = new PaintedLog;
    return *log;
}

}  // namespace

void PaintTest::PaintBy(HWND hwnd, Painter draw) {
    Handle(hwnd, WM_PAINT, [draw](HWND window, UINT, WPARAM, LPARAM) -> std::optional<LRESULT> {
        PAINTSTRUCT paint;
        const HDC hdc = BeginPaint(window, &paint);
        draw(window, hdc, paint);
        EndPaint(window, &paint);
        return 0;
    });
}

void PaintTest::PaintWith(HWND hwnd, COLORREF color) {
    PaintBy(hwnd, [color](HWND window, HDC hdc, const PAINTSTRUCT& paint) {
        RECT client;
        GetClientRect(window, &client);
        plat::FillSolidRect(hdc, &client, color);
        auto& painted = Painted();
        std::lock_guard guard(painted.lock);
        painted.rects[window].push_back(paint.rcPaint);
    });
}

std::vector<RECT> PaintTest::PaintedRects(HWND hwnd) {
    auto& painted = Painted();
    std::lock_guard guard(painted.lock);
    // A window that has painted nothing gets an empty entry and so an empty vector; the copy is
    // made before the guard unlocks.
    return painted.rects[hwnd];
}

std::vector<HWND> PaintTest::PaintedWindows() {
    std::vector<HWND> windows;
    for (const Record& record : Records(WM_PAINT)) windows.push_back(record.hwnd);
    return windows;
}

HWND PaintTest::MakePopup(SIZE size, DWORD style) { return MakeTopLevel(style, {0, 0, size.cx, size.cy}); }

}  // namespace wintest
