/*
 * Reads and changes the data kept for a window: the values behind the window-long calls,
 * properties, text, the enabled state and dialog-item lookup. Plain data is handled in callbacks
 * run by WindowTable's Read and Write. Text and style changes go through messages instead, so that
 * the window procedure can take part, and these are sent outside the callbacks because handlers
 * may use the table themselves. EnableWindow also depends on the calling thread's input state, so
 * it hands itself over to the window's own thread when called from another.
 */
#include "platform/win/WindowDataApi.h"

#include <unistd.h>

#include <algorithm>
#include <string>

#include "platform/sys/ThreadApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/ThreadQueue.h"
#include "platform/win/WinErrors.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowTable.h"
#include "platform/win/WindowTreeApi.h"
#include "platform/win/detail/Activation.h"
#include "platform/win/detail/AtomTable.h"
#include "platform/win/detail/ExtraBytes.h"

namespace plat {
namespace {

// The window datum at index (extra bytes: size bytes); false for an
// unknown index.
bool ReadWindowData(const WindowTable& table, const WindowObject& window, int index, std::size_t size,
                    LONG_PTR& out) {
    switch (index) {
    // The cast to LONG sign-extends: a style with the top bit set, such as WS_POPUP (0x80000000),
    // comes back negative here just as it does through the 32-bit call.
    case GWL_STYLE: out = static_cast<LONG>(window.style); return true;
    case GWL_EXSTYLE: out = static_cast<LONG>(window.exStyle); return true;
    case GWLP_WNDPROC: out = reinterpret_cast<LONG_PTR>(window.proc); return true;
    case GWLP_ID: out = window.id; return true;
    case GWLP_USERDATA: out = window.userData; return true;
    case GWLP_HINSTANCE: out = static_cast<LONG_PTR>(window.instance.value); return true;
    case GWLP_HWNDPARENT:
        // A top-level window has the desktop as its parent, which is of no use to callers, so its
        // owner is reported instead.
        out = static_cast<LONG_PTR>((window.parent == table.Desktop() ? window.owner : window.parent).value);
        return true;
    default: return detail::ReadExtraBytes(window.extraBytes, index, size, out);
    }
}

LONG_PTR GetWindowData(HWND hwnd, int index, std::size_t size) {
    auto& table = WindowTable::Instance();
    LONG_PTR value = 0;
    bool known = false;
    // The callback returns true whenever it runs, so found says that the window exists and known
    // that the index does; the two lead to different errors.
    const bool found = table.Read(hwnd, false, [&](const WindowObject& window) {
        known = ReadWindowData(table, window, index, size, value);
        return true;
    });
    if (!found || !known) SetLastError(found ? ERROR_INVALID_INDEX : ERROR_INVALID_WINDOW_HANDLE);
    return value;
}

// Styles change through WM_STYLECHANGING (which may alter them) and
// WM_STYLECHANGED.
LONG_PTR SetStyle(HWND hwnd, int index, DWORD value) {
    STYLESTRUCT change;
    // Taken before any message goes out, so styleOld does not show changes that the handlers make
    // on their own.
    change.styleOld = static_cast<DWORD>(GetWindowData(hwnd, index, sizeof(LONG)));
    change.styleNew = value;
    // The handler gets a pointer to this very struct, and whatever it leaves in styleNew is stored
    // below.
    SendMessage(hwnd, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
    // Only the bits are stored; no resize or repaint follows here. If the handler destroyed the
    // window, there is nothing to write to and the style is dropped.
    WindowTable::Instance().Write(hwnd, false, [&](WindowObject& window) {
        (index == GWL_STYLE ? window.style : window.exStyle) = change.styleNew;
        return true;
    });
    SendMessage(hwnd, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
    return static_cast<LONG>(change.styleOld);
}

bool WriteWindowData(WindowTable& table, WindowObject& window, int index, std::size_t size,
                     LONG_PTR value, LONG_PTR& old) {
    // Reading first fills old and turns away an unknown index before anything changes. The style
    // indexes have no case below because SetWindowData sends them to SetStyle.
    if (!ReadWindowData(table, window, index, size, old)) return false;
    switch (index) {
    case GWLP_WNDPROC:
        window.proc = reinterpret_cast<WNDPROC>(value);
        // The table has to be told of each procedure change, so keep this next to the assignment.
        table.ProcedureChanged();
        return true;
    case GWLP_ID: window.id = value; return true;
    case GWLP_USERDATA: window.userData = value; return true;
    case GWLP_HINSTANCE: window.instance = HINSTANCE(static_cast<DWORD>(value)); return true;
    case GWLP_HWNDPARENT:
        // Sets the owner of a top-level window; a child keeps its parent.
        if (window.parent == table.Desktop()) window.owner = HWND(static_cast<DWORD>(value));
        // For a child this still counts as a known index: the parent is returned as the old value
        // and no error is set, though nothing changed.
        return true;
    default: return detail::WriteExtraBytes(window.extraBytes, index, size, value, old);
    }
}

LONG_PTR SetWindowData(HWND hwnd, int index, std::size_t size, LONG_PTR value) {
    // Styles branch off before Write, since SetStyle sends messages and must not do so from inside
    // a table callback.
    if (index == GWL_STYLE || index == GWL_EXSTYLE) {
        // SetStyle does not report a dead window itself, so it is caught here.
        if (!IsWindow(hwnd)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        return SetStyle(hwnd, index, static_cast<DWORD>(value));
    }
    auto& table = WindowTable::Instance();
    LONG_PTR old = 0;
    bool known = false;
    const bool found = table.Write(hwnd, false, [&](WindowObject& window) {
        known = WriteWindowData(table, window, index, size, value, old);
        return true;
    });
    if (!found || !known) SetLastError(found ? ERROR_INVALID_INDEX : ERROR_INVALID_WINDOW_HANDLE);
    // Stays 0 on failure, which can also be a genuine old value; the last error is what separates
    // the two.
    return old;
}

// Turns a property name into the key used in WindowObject::props. An integer name is not a
// readable string, so it is spelled out as a number: the value 42 gives "#42". Set, get and remove
// must all build their keys here, or they would miss each other's entries.
std::string PropertyKey(LPCSTR name) {
    if (IS_INTRESOURCE(name)) {
        std::string key(1, '#');
        key += std::to_string(reinterpret_cast<ULONG_PTR>(name));
        return key;
    }
    return detail::AtomTable::FoldCase(name);
}

}  // namespace
}  // namespace plat

LONG_PTR GetWindowLongPtr(HWND hwnd, int index) { return plat::GetWindowData(hwnd, index, sizeof(LONG_PTR)); }

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
    return plat::SetWindowData(hwnd, index, sizeof(LONG_PTR), value);
}

LONG GetWindowLong(HWND hwnd, int index) {
    // The size picks the width for extra bytes; a pointer-sized field, such as the procedure or
    // the user data, is cut to a LONG by the cast.
    return static_cast<LONG>(plat::GetWindowData(hwnd, index, sizeof(LONG)));
}

LONG SetWindowLong(HWND hwnd, int index, LONG value) {
    // The value is widened to LONG_PTR with its sign, so -1 stays -1 in a pointer-sized field.
    return static_cast<LONG>(plat::SetWindowData(hwnd, index, sizeof(LONG), value));
}

BOOL SetProp(HWND hwnd, LPCSTR name, HANDLE data) {
    if (!name) return FALSE;
    const std::string key = plat::PropertyKey(name);
    return plat::WindowTable::Instance().Write(hwnd, false,
                                               [&](plat::WindowObject& window) {
                                                   // A name already present has its handle replaced in
                                                   // place, which keeps keys unique and the order of
                                                   // first setting intact. The search is linear.
                                                   auto it = std::find_if(
                                                       window.props.begin(), window.props.end(),
                                                       [&](const auto& p) { return p.first == key; });
                                                   if (it != window.props.end()) {
                                                       it->second = data;
                                                   } else {
                                                       window.props.emplace_back(key, data);
                                                   }
                                                   return true;
                                               })
               ? TRUE
               : FALSE;
}

HANDLE GetProp(HWND hwnd, LPCSTR name) {
    if (!name) return HANDLE();
    const std::string key = plat::PropertyKey(name);
    return plat::WindowTable::Instance().Read(hwnd, HANDLE(), [&](const plat::WindowObject& window) {
        auto it = std::find_if(window.props.begin(), window.props.end(),
                               [&](const auto& p) { return p.first == key; });
        // A missing property and one set to a null handle look the same to the caller.
        return it != window.props.end() ? it->second : HANDLE();
    });
}

HANDLE RemoveProp(HWND hwnd, LPCSTR name) {
    if (!name) return HANDLE();
    const std::string key = plat::PropertyKey(name);
    return plat::WindowTable::Instance().Write(hwnd, HANDLE(), [&](plat::WindowObject& window) {
        auto it = std::find_if(window.props.begin(), window.props.end(),
                               [&](const auto& p) { return p.first == key; });
        if (it == window.props.end()) return HANDLE();
        // Copied before the erase, which invalidates the iterator. The handle goes back to the
        // caller; nothing here closes it.
        const HANDLE data = it->second;
        window.props.erase(it);
        return data;
    });
}

BOOL SetWindowText(HWND hwnd, LPCSTR text) {
    if (!IsWindow(hwnd)) return FALSE;
    // Success is whatever the window's WM_SETTEXT handling answers, not a check that the text was
    // stored.
    return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != 0 ? TRUE : FALSE;
}

int GetWindowText(HWND hwnd, LPSTR buffer, int bufferSize) {
    if (!buffer || bufferSize <= 0) return 0;
    // Ended up front, so the caller finds an empty string if the window is dead or its handler
    // writes nothing.
    buffer[0] = '\0';
    return static_cast<int>(
        SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(bufferSize), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd) { return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0)); }

BOOL IsWindowVisible(HWND hwnd) {
    auto& table = plat::WindowTable::Instance();
    return table.Read(hwnd, false, [&](const plat::WindowObject& window) { return table.IsShown(window); })
               ? TRUE
               : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
    // Tests only the window's own flag, so a child of a disabled parent can still count as
    // enabled. A dead window counts as not enabled.
    return plat::WindowTable::Instance().Read(
               hwnd, false, [](const plat::WindowObject& window) { return !(window.style & WS_DISABLED); })
               ? TRUE
               : FALSE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    // 0 stands for an unknown window; the call then stays on this thread and ends at the IsWindow
    // test below.
    const DWORD owner = plat::WindowTable::Instance().Read(
        hwnd, DWORD{0}, [](const plat::WindowObject& window) { return window.threadId; });
    // Window state may be changed only by the window's own thread, and the focus looked up below
    // belongs to the current thread's queue, so the whole call is repeated over there and its
    // result passed back.
    if (owner != 0 && owner != GetCurrentThreadId()) {
        return static_cast<BOOL>(
            plat::RunOnWindowThread(hwnd, [=] { return LRESULT{EnableWindow(hwnd, enable)}; }));
    }
    const bool wasDisabled = !IsWindowEnabled(hwnd);
    // Nothing is sent when the state would not change: disabling a disabled window compares true
    // with true and returns TRUE at once.
    if (!IsWindow(hwnd) || wasDisabled == !enable) return wasDisabled ? TRUE : FALSE;
    // Sent while the window still counts as enabled, so its handler can end a running mode before
    // the flag is set.
    if (!enable) SendMessage(hwnd, WM_CANCELMODE, 0, 0);
    plat::WindowTable::Instance().Write(hwnd, false, [&](plat::WindowObject& window) {
        // Written directly, so this change sends no WM_STYLECHANGING or WM_STYLECHANGED.
        window.style = enable ? (window.style & ~WS_DISABLED) : (window.style | WS_DISABLED);
        return true;
    });
    if (!enable) {
        // Looked up only now, as the WM_CANCELMODE handler may have moved the focus. Focus on a
        // descendant is dropped too, since the disabled window contains it.
        const HWND focus = plat::ThreadQueue::Current().Input().focus;
        if (focus == hwnd || IsChild(hwnd, focus)) plat::detail::Activation::SetFocus(HWND());
    }
    SendMessage(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled ? TRUE : FALSE;
}

HWND GetDlgItem(HWND dialog, int id) {
    auto& table = plat::WindowTable::Instance();
    return table.Read(dialog, HWND(), [&](const plat::WindowObject& window) {
        // Looks at direct children only, topmost first, so of several with the same id the topmost
        // wins. Ids are stored pointer-sized and compared as int.
        for (HWND child : window.children) {
            const plat::WindowObject* item = table.Find(child);
            if (item && static_cast<int>(item->id) == id) return child;
        }
        return HWND();
    });
}

// A top-level window keeps its menu in the same field, so the result is a control id only for a
// child.
int GetDlgCtrlID(HWND hwnd) { return static_cast<int>(GetWindowLongPtr(hwnd, GWLP_ID)); }

DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* processId) {
    const DWORD threadId = plat::WindowTable::Instance().Read(
        hwnd, DWORD{0}, [](const plat::WindowObject& window) { return window.threadId; });
    // The table holds windows of this process, so the id is our own; for an unknown window both
    // the process id and the result are 0.
    if (processId) *processId = threadId ? static_cast<DWORD>(getpid()) : 0;
    return threadId;
}
