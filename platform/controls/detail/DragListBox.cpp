/*
 * Puts its own window procedure in front of a list box's and keeps one DragListBox for each such
 * window in a table under a lock. Proc finds the state by window handle, and messages the drag
 * does not use go on to the earlier procedure. A drag starts when the parent accepts DL_BEGINDRAG
 * and ends in a drop or a cancel. In between, mouse moves and a timer both report DL_DRAGGING, so
 * the parent hears of it even while the pointer rests.
 */
#include "platform/controls/detail/DragListBox.h"

#include <unordered_map>

#include "platform/gdi/IconApi.h"
#include "platform/sys/ProjectLock.h"
#include "platform/win/CursorApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/PaintApi.h"
#include "platform/win/TimerApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowTreeApi.h"

namespace plat::detail {
namespace {

// The timer that repeats DL_DRAGGING while the pointer rests.
constexpr UINT_PTR kDragListTimer = 0xD1A6;
constexpr UINT kDragListRepeatMs = 200;

// The lock covers the table, not the objects in it: Find lets it go before the DragListBox is
// used, which relies on the entry staying until WM_NCDESTROY.
struct DragLists {
    Mutex lock;
    std::unordered_map<DWORD, std::unique_ptr<DragListBox>> lists;
};

DragLists& AllDragLists() {
    static DragLists lists;
    return lists;
}

}  // namespace

bool DragListBox::Make(HWND list) {
    DragLists& all = AllDragLists();
    std::lock_guard guard(all.lock);
    if (all.lists.count(list.value)) return false;
    const auto previous = reinterpret_cast<WNDPROC>(GetWindowLongPtr(list, GWLP_WNDPROC));
    // The entry goes in before the procedure is swapped, because Proc hands a window without an
    // entry to DefWindowProc and the list box would miss that message.
    all.lists[list.value] = std::make_unique<DragListBox>(list, previous);
    SetWindowLongPtr(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DragListBox::Proc));
    return true;
}

DragListBox* DragListBox::Find(HWND list) {
    DragLists& all = AllDragLists();
    std::lock_guard guard(all.lock);
    const auto found = all.lists.find(list.value);
    return found == all.lists.end() ? nullptr : found->second.get();
}

void DragListBox::Forget(HWND list) {
    DragLists& all = AllDragLists();
    // Declared before the guard, so it is destroyed after it: the object is deleted once the lock
    // has been released.
    std::unique_ptr<DragListBox> gone;
    std::lock_guard guard(all.lock);
    const auto found = all.lists.find(list.value);
    if (found == all.lists.end()) return;
    gone = std::move(found->second);
    all.lists.erase(found);
}

LRESULT DragListBox::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    DragListBox* self = Find(hwnd);
    if (!self) return DefWindowProc(hwnd, message, wParam, lParam);
    if (message != WM_NCDESTROY) return self->WindowProc(message, wParam, lParam);
    // The earlier procedure runs first because its address is kept in the object that Forget
    // deletes. The entry has to go, since the handle may later be given to another window.
    const LRESULT result = self->Original(message, wParam, lParam);
    Forget(hwnd);
    return result;
}

LRESULT DragListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_LBUTTONDOWN: return OnButtonDown(wParam, lParam);
    case WM_LBUTTONUP: return OnButtonUp(wParam, lParam);
    case WM_MOUSEMOVE:
        if (!dragging_) break;
        Drag();
        return 0;
    case WM_TIMER:
        if (wParam != kDragListTimer) break;
        if (dragging_) Drag();
        return 0;
    case WM_KEYDOWN:
        if (!dragging_ || wParam != VK_ESCAPE) break;
        Cancel();
        return 0;
    case WM_CAPTURECHANGED:
        if (dragging_) Cancel();
        break;
    default: break;
    }
    return Original(message, wParam, lParam);
}

LRESULT DragListBox::Original(UINT message, WPARAM wParam, LPARAM lParam) const {
    return CallWindowProc(previous_, list_, message, wParam, lParam);
}

// The list box selects the item first and shows it, so what the parent
// draws over the list during the drag is not painted over later.
LRESULT DragListBox::OnButtonDown(WPARAM wParam, LPARAM lParam) {
    if (dragging_) return 0;
    Original(WM_LBUTTONDOWN, wParam, lParam);
    if (!IsWindow(list_)) return 0;
    UpdateWindow(list_);
    if (!Tell(DL_BEGINDRAG) || !IsWindow(list_)) return 0;
    dragging_ = true;
    SetCapture(list_);
    SetTimer(list_, kDragListTimer, kDragListRepeatMs, nullptr);
    return 0;
}

// The parent hears of the drop before the list box ends its click.
LRESULT DragListBox::OnButtonUp(WPARAM wParam, LPARAM lParam) {
    if (dragging_) {
        Stop();
        Tell(DL_DROPPED);
        if (!IsWindow(list_)) return 0;
    }
    return Original(WM_LBUTTONUP, wParam, lParam);
}

// Leaves the capture alone: Cancel releases it itself, and after a drop the list box's own
// button-up handling follows. As dragging_ is already false by then, the WM_CAPTURECHANGED this
// causes is not taken for a cancel.
void DragListBox::Stop() {
    dragging_ = false;
    KillTimer(list_, kDragListTimer);
}

void DragListBox::Cancel() {
    Stop();
    if (GetCapture() == list_) ReleaseCapture();
    Tell(DL_CANCELDRAG);
}

void DragListBox::Drag() {
    const auto cursor = static_cast<UINT>(Tell(DL_DRAGGING));
    // The parent has set a cursor itself. Answers other than DL_STOPCURSOR, the move and copy ones
    // included, show the arrow.
    if (cursor == DL_CURSORSET) return;
    SetCursor(LoadCursor(HINSTANCE(), cursor == DL_STOPCURSOR ? IDC_NO : IDC_ARROW));
}

LRESULT DragListBox::Tell(UINT notification) const {
    DRAGLISTINFO info;
    info.uNotification = notification;
    info.hWnd = list_;
    GetCursorPos(&info.ptCursor);
    // Sent and not posted: info lives on this stack frame, and the parent's answer is needed at
    // once.
    return SendMessage(GetParent(list_), DragListMessage(), static_cast<WPARAM>(GetDlgCtrlID(list_)),
                       reinterpret_cast<LPARAM>(&info));
}

}  // namespace plat::detail
