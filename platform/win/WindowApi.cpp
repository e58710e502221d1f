/*
 * Creates and destroys windows, with the messages and hooks that go with it. Creation checks the
 * arguments, puts a WindowObject into the WindowTable, asks the hook, runs the creation messages
 * and shows the window; a failure on the way takes the window out again. Destruction marks the
 * window, detaches it from input and its owned windows, then sends WM_DESTROY down the tree and
 * frees it from the leaves up. Handlers may create or destroy windows during each send, so no
 * table lock taken here is held across one, and handles are checked again afterwards.
 */
#include "platform/win/WindowApi.h"

#include <algorithm>

#include "platform/base/HandleCounter.h"
#include "platform/gdi/SystemMetricsApi.h"
#include "platform/sys/ThreadApi.h"
#include "platform/win/Backend.h"
#include "platform/win/HookApi.h"
#include "platform/win/InputState.h"
#include "platform/win/MessageApi.h"
#include "platform/win/NativeChildren.h"
#include "platform/win/ThreadQueue.h"
#include "platform/win/WinErrors.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowPosApi.h"
#include "platform/win/WindowTable.h"
#include "platform/win/detail/Activation.h"
#include "platform/win/detail/Caret.h"
#include "platform/win/detail/HookTable.h"
#include "platform/win/detail/HotKeyTable.h"
#include "platform/win/detail/TimerTable.h"
#include "platform/win/detail/TrayIconTable.h"
#include "platform/win/detail/UpdateRegions.h"
#include "platform/win/detail/WindowClassTable.h"
#include "platform/win/detail/WindowPositioner.h"

namespace plat {
namespace {

// Win32's defaults for CW_USEDEFAULT: the origin, and three quarters of
// the screen for an overlapped window's size.
void ApplyDefaultGeometry(CREATESTRUCT& cs) {
    // Neither WS_CHILD nor WS_POPUP; WS_OVERLAPPED itself is zero and cannot be tested.
    const bool overlapped = !(cs.style & (WS_CHILD | WS_POPUP));
    // x alone decides for both coordinates; a y given beside a default x is overwritten.
    if (cs.x == CW_USEDEFAULT) cs.x = cs.y = 0;
    // The width likewise decides for the height. On a 1920 by 1080 screen an overlapped window
    // gets 1440 by 810, a child or popup 0 by 0.
    if (cs.cx == CW_USEDEFAULT) {
        cs.cx = overlapped ? GetSystemMetrics(SM_CXSCREEN) * 3 / 4 : 0;
        cs.cy = overlapped ? GetSystemMetrics(SM_CYSCREEN) * 3 / 4 : 0;
    }
}

// A child has a parent and no owner, a top-level window has the desktop as parent and perhaps an
// owner, and a message-only window has neither.
struct Relations {
    HWND parent;
    HWND owner;
    bool messageOnly = false;
};

// A child's parent is the given window; any other window given is the
// owner's top-level window, and the window's parent is the desktop.
Relations RelationsOf(const CREATESTRUCT& cs) {
    Relations relations;
    auto& table = WindowTable::Instance();
    if (cs.hwndParent == HWND_MESSAGE) {
        relations.messageOnly = true;
        return relations;
    }
    std::shared_lock lock(table.Mutex());
    if (cs.style & WS_CHILD) {
        relations.parent = cs.hwndParent;
    } else {
        relations.parent = table.Desktop();
        // A control given as owner is replaced by the top-level window it sits in.
        relations.owner = cs.hwndParent ? table.TopLevelOf(cs.hwndParent) : HWND();
    }
    return relations;
}

// Builds the object without entering it in the table, but already counts it in its class;
// RemoveWindow takes that count back.
std::unique_ptr<WindowObject> MakeWindow(HWND hwnd, const CREATESTRUCT& cs,
                                         const std::shared_ptr<detail::WindowClass>& cls,
                                         const Relations& relations) {
    auto window = std::make_unique<WindowObject>();
    window->hwnd = hwnd;
    window->threadId = GetCurrentThreadId();
    window->windowClass = cls;
    // The window starts hidden and in its normal state. FinishCreation applies the three bits from
    // the requested style: 0x10CF0000 is stored as 0x00CF0000 and then shown.
    window->style = static_cast<DWORD>(cs.style) & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
    window->exStyle = cs.dwExStyle;
    // The menu argument doubles as the id of a child window.
    window->id = static_cast<LONG>(cs.hMenu.value);
    window->instance = cs.hInstance;
    window->parent = relations.parent;
    window->owner = relations.owner;
    window->messageOnly = relations.messageOnly;
    // A negative width or height counts as 0, so the rectangle is never inverted by it.
    window->rect = {cs.x, cs.y, cs.x + std::max(cs.cx, 0), cs.y + std::max(cs.cy, 0)};
    window->normalRect = window->rect;
    detail::WindowClassTable::Instance().Write(cls, false, [&](detail::WindowClass& c) {
        // The window keeps its own copy, so it can be given another procedure without touching the
        // class.
        window->proc = c.proc;
        window->extraBytes.assign(static_cast<std::size_t>(c.windowExtraBytes), 0);
        ++c.windowCount;
        return true;
    });
    return window;
}

void AddWindow(std::unique_ptr<WindowObject> window) {
    auto& table = WindowTable::Instance();
    // Taken before the move below empties the pointer.
    const HWND hwnd = window->hwnd;
    // A message-only window has no parent, so it does not count as top-level and the backend does
    // not hear of it.
    const bool topLevel = window->parent == table.Desktop();
    {
        std::unique_lock lock(table.Mutex());
        WindowObject& stored = *window;
        table.Insert(std::move(window));
        // Children join below their siblings (creation order is tab order).
        table.Link(stored, topLevel ? HWND_TOP : HWND_BOTTOM);
    }
    // Called after the lock is released, so the backend may read the table.
    if (topLevel) Backend::Current()->TopLevelCreated(hwnd);
}

// Takes a destroyed window out of the table; its handle is never valid again.
void RemoveWindow(HWND hwnd) {
    auto& table = WindowTable::Instance();
    // The side tables keyed by the handle drop their entries while the window is still in the
    // table.
    detail::UpdateRegions::Forget(hwnd);
    detail::Caret::WindowDestroyed(hwnd);
    detail::HotKeyTable::Instance().WindowDestroyed(hwnd);
    detail::TrayIconTable::Instance().WindowDestroyed(hwnd);
    NativeChildren::Destroyed(hwnd);
    // Declared outside the locked block, as the object is still read after the lock is released.
    std::unique_ptr<WindowObject> window;
    {
        std::unique_lock lock(table.Mutex());
        if (WindowObject* found = table.Find(hwnd)) table.Unlink(*found);
        window = table.Erase(hwnd);
    }
    // A window already gone stops here, so the class count is not lowered twice.
    if (!window) return;
    detail::WindowClassTable::Instance().Write(window->windowClass, false, [](detail::WindowClass& c) {
        --c.windowCount;
        return true;
    });
    auto& input = InputState::Instance();
    input.ClearCapture(hwnd);
    if (input.Foreground() == hwnd) input.SetForeground(HWND());
    if (window->parent == table.Desktop()) Backend::Current()->TopLevelDestroyed(hwnd);
    // Comes after the erase and uses the thread id kept in the object, since the table no longer
    // knows the window.
    if (auto queue = ThreadQueue::Find(window->threadId)) ReportDroppedMessages(queue->PurgeWindow(hwnd));
}

// Returns a copy, so callers can walk it while handlers change the real list. A window that is
// gone gives an empty list.
std::vector<HWND> ChildrenOf(HWND hwnd) {
    return WindowTable::Instance().Read(hwnd, std::vector<HWND>{},
                                        [](const WindowObject& w) { return w.children; });
}

// Marks the window as being destroyed; false when it already is.
bool BeginDestroying(HWND hwnd) {
    return WindowTable::Instance().Write(hwnd, false, [](WindowObject& window) {
        // Check and mark happen in one Write, so one caller gets true and a nested or repeated
        // destruction gets false.
        if (window.state == WindowState::Destroying) return false;
        window.state = WindowState::Destroying;
        return true;
    });
}

// WM_DESTROY to the window, then to its children.
void SendDestroy(HWND hwnd) {
    // The children are listed after the handler has run, so those it made are included and those
    // it destroyed are not. A parent with two children gets WM_DESTROY first, then the first child
    // with its subtree, then the second.
    SendMessage(hwnd, WM_DESTROY, 0, 0);
    for (HWND child : ChildrenOf(hwnd)) {
        if (BeginDestroying(child)) SendDestroy(child);
    }
}

// WM_NCDESTROY to the children, then to the window, which then goes.
void FreeWindow(HWND hwnd) {
    for (HWND child : ChildrenOf(hwnd)) {
        // A child made during WM_DESTROY has not been told yet.
        if (BeginDestroying(child)) SendDestroy(child);
        // Runs whether or not the child was marked just now: SendDestroy normally marked it
        // earlier. Depth first, so two children get WM_NCDESTROY before their parent.
        FreeWindow(child);
    }
    detail::TimerTable::Instance().KillWindowTimers(hwnd);
    SendMessage(hwnd, WM_NCDESTROY, 0, 0);
    RemoveWindow(hwnd);
}

// Collects under the lock and destroys after it, because DestroyWindow takes the table's lock
// itself and sends messages.
void DestroyOwnedWindows(HWND owner) {
    std::vector<HWND> owned;
    std::vector<HWND> foreign;
    {
        auto& table = WindowTable::Instance();
        // Exclusive, since the owner of another thread's window is written below.
        std::unique_lock lock(table.Mutex());
        const DWORD self = GetCurrentThreadId();
        for (HWND hwnd : table.Find(table.Desktop())->children) {
            WindowObject* window = table.Find(hwnd);
            if (!window || window->owner != owner) continue;
            // Another thread's window cannot be destroyed here: it loses its owner.
            if (window->threadId == self) {
                owned.push_back(hwnd);
            } else {
                window->owner = HWND();
            }
        }
    }
    for (HWND hwnd : owned) DestroyWindow(hwnd);
}

// Expects a window already marked by BeginDestroying. Hiding, capture, focus and activation come
// first, while the window and its children are still whole; the owned windows go before their
// owner gets WM_DESTROY.
void TearDown(HWND hwnd) {
    const bool visible = WindowTable::Instance().Read(
        hwnd, false, [](const WindowObject& window) { return (window.style & WS_VISIBLE) != 0; });
    if (visible) {
        SetWindowPos(hwnd, HWND(), 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    detail::Activation::ReleaseCaptureIn(hwnd);
    detail::Activation::MoveFocusOutOf(hwnd);
    detail::Activation::ActivateNext(hwnd);
    DestroyOwnedWindows(hwnd);
    SendDestroy(hwnd);
    FreeWindow(hwnd);
}

// Runs the creation messages; false when the window refused or vanished.
bool RunCreationMessages(HWND hwnd, CREATESTRUCT& cs) {
    if (!(cs.style & WS_CHILD)) {
        const MINMAXINFO limits = detail::WindowPositioner::MinMaxInfo(hwnd);
        // WS_CAPTION spans two bits, so both must be present; a window with only a border keeps
        // the size asked for.
        if ((cs.style & WS_THICKFRAME) || (static_cast<DWORD>(cs.style) & WS_CAPTION) == WS_CAPTION) {
            // The upper bound is raised to the lower one where needed, because std::clamp requires
            // low <= high. With a minimum of 120 and a maximum of 100 the width becomes 120.
            cs.cx = std::clamp<int>(cs.cx, limits.ptMinTrackSize.x,
                                    std::max(limits.ptMinTrackSize.x, limits.ptMaxTrackSize.x));
            cs.cy = std::clamp<int>(cs.cy, limits.ptMinTrackSize.y,
                                    std::max(limits.ptMinTrackSize.y, limits.ptMaxTrackSize.y));
        }
    }
    // The structure is passed by address, so the handler sees the adjusted size, and what it
    // changes there enters the rectangle below.
    if (!IsWindow(hwnd) || !SendMessage(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) return false;
    const RECT rect{cs.x, cs.y, cs.x + std::max(cs.cx, 0), cs.y + std::max(cs.cy, 0)};
    const RECT client = detail::WindowPositioner::CalcClient(hwnd, rect, nullptr);
    WindowTable::Instance().Write(hwnd, false, [&](WindowObject& window) {
        window.rect = rect;
        window.normalRect = rect;
        // Kept relative to the window's corner: a window at 100,50 with its client area at 104,80
        // stores 4,30. Moving the window then leaves this rectangle valid.
        window.client = {client.left - rect.left, client.top - rect.top, client.right - rect.left,
                         client.bottom - rect.top};
        return true;
    });
    // The last check is needed because the handler may destroy its own window and still return 0.
    return IsWindow(hwnd) && SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) != -1 &&
           IsWindow(hwnd);
}

bool FinishCreation(HWND hwnd, DWORD requestedStyle) {
    // Marks the window alive and reads the flag in one step. When a size and move were already
    // sent during creation, they are not repeated below.
    const bool sizeMoveSent = WindowTable::Instance().Write(hwnd, false, [](WindowObject& window) {
        window.state = WindowState::Alive;
        return window.sizeMoveSent;
    });
    if (!sizeMoveSent) {
        detail::WindowPositioner::SendSize(hwnd);
        detail::WindowPositioner::SendMove(hwnd);
    }
    if (IsWindow(hwnd) && (requestedStyle & WS_VISIBLE)) {
        // Maximised wins when both bits are set. The bits come from the requested style, as
        // MakeWindow left them out of the stored one.
        const int command = (requestedStyle & WS_MAXIMIZE)   ? SW_SHOWMAXIMIZED
                            : (requestedStyle & WS_MINIMIZE) ? SW_SHOWMINIMIZED
                                                             : SW_SHOW;
        ShowWindow(hwnd, command);
    }
    // Showing the window runs its handlers, which may have destroyed it.
    return IsWindow(hwnd);
}

// Sets the last error on each refusal and hands the class back through cls. The order decides the
// error: an unknown class is reported before a missing or dead parent.
bool CheckCreateArguments(const CREATESTRUCT& cs, std::shared_ptr<detail::WindowClass>& cls) {
    cls = detail::WindowClassTable::Instance().Find(cs.lpszClass);
    if (!cls) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return false;
    }
    if ((cs.style & WS_CHILD) && !cs.hwndParent) {
        SetLastError(ERROR_TLW_WITH_WSCHILD);
        return false;
    }
    // HWND_MESSAGE is a marker and not a window in the table, so it is exempt from the check.
    if (cs.hwndParent && cs.hwndParent != HWND_MESSAGE && !IsWindow(cs.hwndParent)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    return true;
}

}  // namespace

// Must run on the thread it names, as DestroyWindow refuses windows of other threads.
void DestroyThreadWindows(DWORD threadId) {
    // Looks afresh each time, since one destruction can take many windows with it and its handlers
    // can make new ones.
    for (;;) {
        HWND root;
        {
            auto& table = WindowTable::Instance();
            std::shared_lock lock(table.Mutex());
            // A window of the thread whose parent is not the thread's.
            for (HWND hwnd : table.WindowsOfThread(threadId)) {
                const WindowObject* window = table.Find(hwnd);
                const WindowObject* parent = table.Find(window->parent);
                // Takes only the top of each tree, whose children then go with it. Windows already
                // being destroyed are passed over, or the loop would pick them again.
                if (window->state != WindowState::Destroying && (!parent || parent->threadId != threadId)) {
                    root = hwnd;
                    break;
                }
            }
        }
        // A refused destruction ends the loop instead of trying the same window for ever.
        if (!root || !DestroyWindow(root)) return;
    }
}

}  // namespace plat

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param) {
    CREATESTRUCT cs;
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = menuOrId;
    cs.hwndParent = parent;
    cs.cy = height;
    cs.cx = width;
    cs.y = y;
    cs.x = x;
    // Overlapped windows always clip their siblings and have a caption.
    if (!(style & (WS_CHILD | WS_POPUP))) style |= WS_CLIPSIBLINGS | WS_CAPTION;
    cs.style = static_cast<LONG>(style);
    cs.lpszName = windowName;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;
    std::shared_ptr<plat::detail::WindowClass> cls;
    // Comes before a handle is drawn or a window is stored, so a refusal here has nothing to undo.
    if (!plat::CheckCreateArguments(cs, cls)) return HWND();
    plat::ApplyDefaultGeometry(cs);
    const HWND hwnd(plat::HandleCounter::Next());
    if (!hwnd) {
        SetLastError(ERROR_NO_SYSTEM_RESOURCES);
        return HWND();
    }
    // The window is in the table before the hook and the messages run, because both receive its
    // handle and may look it up.
    plat::AddWindow(plat::MakeWindow(hwnd, cs, cls, plat::RelationsOf(cs)));
    CBT_CREATEWND cbt;
    cbt.lpcs = &cs;
    cbt.hwndInsertAfter = HWND_TOP;
    if (!plat::detail::HookTable::Instance().CbtAllows(HCBT_CREATEWND, hwnd.value, reinterpret_cast<LPARAM>(&cbt))) {
        // No message has been sent yet, so the window goes without WM_DESTROY or WM_NCDESTROY.
        plat::RemoveWindow(hwnd);
        return HWND();
    }
    // Takes the local style and not cs.style, which the handlers could have changed through the
    // pointer.
    if (!plat::RunCreationMessages(hwnd, cs) || !plat::FinishCreation(hwnd, style)) {
        // The full destruction, as the window may already have seen messages; if it has vanished,
        // the call merely fails.
        DestroyWindow(hwnd);
        return HWND();
    }
    return hwnd;
}

HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height,
                  HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param) {
    return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menuOrId, instance,
                          param);
}

// Only the thread that made a window may destroy it, and nobody the desktop. A second call for a
// window on its way out returns FALSE and sends nothing.
BOOL DestroyWindow(HWND hwnd) {
    auto& table = plat::WindowTable::Instance();
    const DWORD self = GetCurrentThreadId();
    DWORD error = ERROR_SUCCESS;
    table.Read(hwnd, false, [&](const plat::WindowObject& window) {
        if (window.threadId != self || hwnd == table.Desktop()) error = ERROR_ACCESS_DENIED;
        return true;
    });
    // Read leaves error alone for a missing window, so that case is found here.
    if (!IsWindow(hwnd)) error = ERROR_INVALID_WINDOW_HANDLE;
    if (error != ERROR_SUCCESS) {
        SetLastError(error);
        return FALSE;
    }
    // The hook is asked before the mark is set, so a refusal leaves the window as it was.
    if (!plat::detail::HookTable::Instance().CbtAllows(HCBT_DESTROYWND, hwnd.value, 0) ||
        !plat::BeginDestroying(hwnd))
        return FALSE;
    plat::TearDown(hwnd);
    return TRUE;
}

BOOL IsWindow(HWND hwnd) {
    // Being in the table is enough: a window under destruction still counts, its WM_NCDESTROY
    // included, until RemoveWindow erases it.
    return plat::WindowTable::Instance().Read(hwnd, false, [](const plat::WindowObject&) { return true; })
               ? TRUE
               : FALSE;
}
