#pragma once
// The fixture of user-interface tests. Each test starts on a headless
// 1024 x 768 screen with the virtual clock near the tick-count wrap and
// no key or button held, and whatever windows it leaves are destroyed
// after it. It makes windows (recording test windows, controls,
// frames), clicks, drags and types through the headless backend, records
// every message of its test windows in order (and so the notifications
// their children send them), and captures painting with the recording DC
// or probes what the screen shows.

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <ostream>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/afx/CDialog.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/base/CPoint.h"
#include "platform/base/CRect.h"
#include "platform/controls/DialogApi.h"
#include "platform/controls/NotifyStructs.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/win/HeadlessBackend.h"
#include "platform/win/InputApi.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"

// Rectangles, points and sizes show in test failures by their numbers.
inline void PrintTo(const CRect& rect, std::ostream* os) {
    *os << "(" << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << ")";
}
inline void PrintTo(const CPoint& point, std::ostream* os) { *os << "(" << point.x << ", " << point.y << ")"; }
inline void PrintTo(const CSize& size, std::ostream* os) { *os << size.cx << " x " << size.cy; }

namespace testsupport {

// One message a test window got; a WM_NOTIFY keeps its header, whose
// record lives only while the message is handled.
struct Record {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    NMHDR header{};
};

// A WM_COMMAND or WM_NOTIFY notification a test window got from a child.
struct Notification {
    HWND from;
    int id;
    UINT code;
    friend bool operator==(const Notification&, const Notification&) = default;
};

// Answers a message itself (a value) or leaves it to DefWindowProc.
using Handler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

// The classes of the recording test windows.
inline constexpr LPCSTR kTestClass = "TestWindow";
inline constexpr LPCSTR kNoDoubleClickClass = "TestWindowNoDblClk";

class UiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Recording test windows.
    HWND MakeTopLevel(DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT rect = {100, 100, 500, 400},
                      HWND owner = HWND(), LPCSTR className = kTestClass);
    HWND MakeChild(HWND parent, int id, RECT rect, DWORD style = WS_CHILD | WS_VISIBLE,
                   LPCSTR className = kTestClass);
    // A visible child control of a built-in class (rect in the parent's
    // client coordinates).
    static HWND MakeControl(LPCSTR className, LPCSTR text, DWORD style, RECT rect, HWND parent, int id);
    // A frame window of the class, made with the arguments; it deletes
    // itself when its window is destroyed. Null when creation failed.
    template <class Frame = CFrameWnd, class... Args>
    static Frame* MakeFrame(DWORD style = WS_OVERLAPPEDWINDOW, RECT rect = {0, 0, 300, 200}, Args&&... args) {
        auto* frame = new Frame(std::forward<Args>(args)...);
        if (frame->CreateEx(0, nullptr, "frame", style, rect.left, rect.top, rect.right - rect.left,
                            rect.bottom - rect.top, HWND(), HMENU())) {
            return frame;
        }
        return nullptr;
    }

    // A recording top-level window to own the modal loops a test runs
    // (dialogs, message boxes, menus): each time such a loop idles, the idle
    // script runs its next step, and `stop` ends the loop once the steps
    // have run out.
    HWND MakeDialogOwner(std::function<void()> stop, DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                         RECT rect = {100, 100, 500, 400});
    // Ends the active modal dialog with -2; a framework dialog ends through
    // its own EndDialog, which also ends the framework's modal loop.
    static void EndOpenDialog() {
        const HWND active = GetActiveWindow();
        if (auto* dialog = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(active))) {
            dialog->EndDialog(-2);
        } else {
            ::EndDialog(active, -2);
        }
    }

    // A handler for one window (or every window, for null) and message.
    static void Handle(HWND hwnd, UINT message, Handler handler);
    // The messages of a test window in order, only those listed (all when
    // the list is empty).
    static std::vector<UINT> Messages(HWND hwnd, std::initializer_list<UINT> only = {});
    static std::vector<Record> Records(UINT message);
    // The WM_COMMAND and WM_NOTIFY notifications a test window got, in
    // order.
    static std::vector<Notification> Notifications(HWND parent);
    static void ClearLog();

    // Dispatches everything waiting for this thread.
    static void Pump();
    // Presses the left button at one screen point, moves to another and
    // releases there (queued: Pump lets the windows see it).
    void Drag(POINT from, POINT to);
    // Input at client points of a window, then dispatched.
    void Press(HWND hwnd, POINT client);
    void Release(HWND hwnd, POINT client);
    void Move(HWND hwnd, POINT client);
    void Click(HWND hwnd, POINT client, int button = VK_LBUTTON);
    void DoubleClick(HWND hwnd, POINT client);
    void Drag(HWND hwnd, POINT from, POINT to);
    void PressKey(int vk);
    void Type(std::string_view gbk);

    // What the window paints, captured in a recording DC the size of its
    // client area (through WM_PRINTCLIENT).
    static std::unique_ptr<plat::RecordingDC> PaintRecorded(HWND hwnd);
    // What the screen shows at a client point of a window.
    COLORREF ScreenPixel(HWND hwnd, POINT client) const;

    std::shared_ptr<plat::HeadlessBackend> backend_;
};

}  // namespace testsupport
