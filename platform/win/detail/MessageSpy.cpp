/*
 * Writes a log of window procedure calls, nested as they happen. Enter and Leave must be called in
 * pairs on one thread: Enter pushes the prepared text of a call on a per-thread stack, and Leave
 * pops it and adds the result. Nothing is written on entry except the opening line of an outer
 * call, so a call without nested ones stays a single line. The file and the added names are shared
 * by all threads under one lock, while an atomic flag lets callers find out cheaply that nothing
 * is being logged.
 */
#include "platform/win/detail/MessageSpy.h"

#include <atomic>
#include <cstdlib>
#include <vector>

#include "platform/sys/ThreadApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowClassApi.h"
#include "platform/win/detail/AtomTable.h"

namespace plat::detail {
namespace {

// Takes number and text from the same token, so the two cannot disagree.
#define JS_MESSAGE_NAME(message) {message, #message}
constexpr MessageName kMessageNames[] = {
    JS_MESSAGE_NAME(WM_NULL),
    JS_MESSAGE_NAME(WM_CREATE),
    JS_MESSAGE_NAME(WM_DESTROY),
    JS_MESSAGE_NAME(WM_MOVE),
    JS_MESSAGE_NAME(WM_SIZE),
    JS_MESSAGE_NAME(WM_ACTIVATE),
    JS_MESSAGE_NAME(WM_SETFOCUS),
    JS_MESSAGE_NAME(WM_KILLFOCUS),
    JS_MESSAGE_NAME(WM_ENABLE),
    JS_MESSAGE_NAME(WM_SETREDRAW),
    JS_MESSAGE_NAME(WM_SETTEXT),
    JS_MESSAGE_NAME(WM_GETTEXT),
    JS_MESSAGE_NAME(WM_GETTEXTLENGTH),
    JS_MESSAGE_NAME(WM_PAINT),
    JS_MESSAGE_NAME(WM_CLOSE),
    JS_MESSAGE_NAME(WM_QUERYENDSESSION),
    JS_MESSAGE_NAME(WM_QUIT),
    JS_MESSAGE_NAME(WM_QUERYOPEN),
    JS_MESSAGE_NAME(WM_ERASEBKGND),
    JS_MESSAGE_NAME(WM_SYSCOLORCHANGE),
    JS_MESSAGE_NAME(WM_ENDSESSION),
    JS_MESSAGE_NAME(WM_SHOWWINDOW),
    JS_MESSAGE_NAME(WM_CTLCOLOR),
    JS_MESSAGE_NAME(WM_SETTINGCHANGE),
    JS_MESSAGE_NAME(WM_ACTIVATEAPP),
    JS_MESSAGE_NAME(WM_FONTCHANGE),
    JS_MESSAGE_NAME(WM_CANCELMODE),
    JS_MESSAGE_NAME(WM_SETCURSOR),
    JS_MESSAGE_NAME(WM_MOUSEACTIVATE),
    JS_MESSAGE_NAME(WM_CHILDACTIVATE),
    JS_MESSAGE_NAME(WM_GETMINMAXINFO),
    JS_MESSAGE_NAME(WM_NEXTDLGCTL),
    JS_MESSAGE_NAME(WM_DRAWITEM),
    JS_MESSAGE_NAME(WM_MEASUREITEM),
    JS_MESSAGE_NAME(WM_DELETEITEM),
    JS_MESSAGE_NAME(WM_VKEYTOITEM),
    JS_MESSAGE_NAME(WM_CHARTOITEM),
    JS_MESSAGE_NAME(WM_SETFONT),
    JS_MESSAGE_NAME(WM_GETFONT),
    JS_MESSAGE_NAME(WM_QUERYDRAGICON),
    JS_MESSAGE_NAME(WM_COMPAREITEM),
    JS_MESSAGE_NAME(WM_WINDOWPOSCHANGING),
    JS_MESSAGE_NAME(WM_WINDOWPOSCHANGED),
    JS_MESSAGE_NAME(WM_NOTIFY),
    JS_MESSAGE_NAME(WM_KEYF1),
    JS_MESSAGE_NAME(WM_HELP),
    JS_MESSAGE_NAME(WM_NOTIFYFORMAT),
    JS_MESSAGE_NAME(WM_CONTEXTMENU),
    JS_MESSAGE_NAME(WM_STYLECHANGING),
    JS_MESSAGE_NAME(WM_STYLECHANGED),
    JS_MESSAGE_NAME(WM_DISPLAYCHANGE),
    JS_MESSAGE_NAME(WM_GETICON),
    JS_MESSAGE_NAME(WM_SETICON),
    JS_MESSAGE_NAME(WM_NCCREATE),
    JS_MESSAGE_NAME(WM_NCDESTROY),
    JS_MESSAGE_NAME(WM_NCCALCSIZE),
    JS_MESSAGE_NAME(WM_NCHITTEST),
    JS_MESSAGE_NAME(WM_NCPAINT),
    JS_MESSAGE_NAME(WM_NCACTIVATE),
    JS_MESSAGE_NAME(WM_GETDLGCODE),
    JS_MESSAGE_NAME(WM_NCMOUSEMOVE),
    JS_MESSAGE_NAME(WM_NCLBUTTONDOWN),
    JS_MESSAGE_NAME(WM_NCLBUTTONUP),
    JS_MESSAGE_NAME(WM_NCLBUTTONDBLCLK),
    JS_MESSAGE_NAME(WM_NCRBUTTONDOWN),
    JS_MESSAGE_NAME(WM_NCRBUTTONUP),
    JS_MESSAGE_NAME(WM_NCRBUTTONDBLCLK),
    JS_MESSAGE_NAME(WM_NCMBUTTONDOWN),
    JS_MESSAGE_NAME(WM_NCMBUTTONUP),
    JS_MESSAGE_NAME(WM_NCMBUTTONDBLCLK),
    JS_MESSAGE_NAME(WM_KEYDOWN),
    JS_MESSAGE_NAME(WM_KEYUP),
    JS_MESSAGE_NAME(WM_CHAR),
    JS_MESSAGE_NAME(WM_DEADCHAR),
    JS_MESSAGE_NAME(WM_SYSKEYDOWN),
    JS_MESSAGE_NAME(WM_SYSKEYUP),
    JS_MESSAGE_NAME(WM_SYSCHAR),
    JS_MESSAGE_NAME(WM_SYSDEADCHAR),
    JS_MESSAGE_NAME(WM_IME_STARTCOMPOSITION),
    JS_MESSAGE_NAME(WM_IME_ENDCOMPOSITION),
    JS_MESSAGE_NAME(WM_IME_COMPOSITION),
    JS_MESSAGE_NAME(WM_INITDIALOG),
    JS_MESSAGE_NAME(WM_COMMAND),
    JS_MESSAGE_NAME(WM_SYSCOMMAND),
    JS_MESSAGE_NAME(WM_TIMER),
    JS_MESSAGE_NAME(WM_HSCROLL),
    JS_MESSAGE_NAME(WM_VSCROLL),
    JS_MESSAGE_NAME(WM_INITMENU),
    JS_MESSAGE_NAME(WM_INITMENUPOPUP),
    JS_MESSAGE_NAME(WM_SYSTIMER),
    JS_MESSAGE_NAME(WM_MENUSELECT),
    JS_MESSAGE_NAME(WM_MENUCHAR),
    JS_MESSAGE_NAME(WM_ENTERIDLE),
    JS_MESSAGE_NAME(WM_CTLCOLORMSGBOX),
    JS_MESSAGE_NAME(WM_CTLCOLOREDIT),
    JS_MESSAGE_NAME(WM_CTLCOLORLISTBOX),
    JS_MESSAGE_NAME(WM_CTLCOLORBTN),
    JS_MESSAGE_NAME(WM_CTLCOLORDLG),
    JS_MESSAGE_NAME(WM_CTLCOLORSCROLLBAR),
    JS_MESSAGE_NAME(WM_CTLCOLORSTATIC),
    JS_MESSAGE_NAME(WM_MOUSEMOVE),
    JS_MESSAGE_NAME(WM_LBUTTONDOWN),
    JS_MESSAGE_NAME(WM_LBUTTONUP),
    JS_MESSAGE_NAME(WM_LBUTTONDBLCLK),
    JS_MESSAGE_NAME(WM_RBUTTONDOWN),
    JS_MESSAGE_NAME(WM_RBUTTONUP),
    JS_MESSAGE_NAME(WM_RBUTTONDBLCLK),
    JS_MESSAGE_NAME(WM_MBUTTONDOWN),
    JS_MESSAGE_NAME(WM_MBUTTONUP),
    JS_MESSAGE_NAME(WM_MBUTTONDBLCLK),
    JS_MESSAGE_NAME(WM_MOUSEWHEEL),
    JS_MESSAGE_NAME(WM_PARENTNOTIFY),
    JS_MESSAGE_NAME(WM_ENTERMENULOOP),
    JS_MESSAGE_NAME(WM_EXITMENULOOP),
    JS_MESSAGE_NAME(WM_SIZING),
    JS_MESSAGE_NAME(WM_CAPTURECHANGED),
    JS_MESSAGE_NAME(WM_MOVING),
    JS_MESSAGE_NAME(WM_MDICREATE),
    JS_MESSAGE_NAME(WM_MDIDESTROY),
    JS_MESSAGE_NAME(WM_MDIACTIVATE),
    JS_MESSAGE_NAME(WM_MDIRESTORE),
    JS_MESSAGE_NAME(WM_MDINEXT),
    JS_MESSAGE_NAME(WM_MDIMAXIMIZE),
    JS_MESSAGE_NAME(WM_MDITILE),
    JS_MESSAGE_NAME(WM_MDICASCADE),
    JS_MESSAGE_NAME(WM_MDIICONARRANGE),
    JS_MESSAGE_NAME(WM_MDIGETACTIVE),
    JS_MESSAGE_NAME(WM_MDISETMENU),
    JS_MESSAGE_NAME(WM_ENTERSIZEMOVE),
    JS_MESSAGE_NAME(WM_EXITSIZEMOVE),
    JS_MESSAGE_NAME(WM_DROPFILES),
    JS_MESSAGE_NAME(WM_MDIREFRESHMENU),
    JS_MESSAGE_NAME(WM_IME_SETCONTEXT),
    JS_MESSAGE_NAME(WM_IME_CHAR),
    JS_MESSAGE_NAME(WM_NCMOUSEHOVER),
    JS_MESSAGE_NAME(WM_MOUSEHOVER),
    JS_MESSAGE_NAME(WM_NCMOUSELEAVE),
    JS_MESSAGE_NAME(WM_MOUSELEAVE),
    JS_MESSAGE_NAME(WM_CUT),
    JS_MESSAGE_NAME(WM_COPY),
    JS_MESSAGE_NAME(WM_PASTE),
    JS_MESSAGE_NAME(WM_CLEAR),
    JS_MESSAGE_NAME(WM_UNDO),
    JS_MESSAGE_NAME(WM_HOTKEY),
    JS_MESSAGE_NAME(WM_PRINT),
    JS_MESSAGE_NAME(WM_PRINTCLIENT),
    JS_MESSAGE_NAME(WM_KICKIDLE),
};
#undef JS_MESSAGE_NAME

// Tells whether file_ is open without taking the lock. It may be out of date by the time a line is
// written, so Write checks file_ again.
std::atomic<bool> g_spying{false};

// A call under way on this thread: its line waits for the result until a
// message nested in it has to be written first.
struct SpiedCall {
    // Up to the message's name, and the whole line but the result.
    std::string lead;
    std::string head;
    // Set once head has been written with its brace; Leave then writes the closing form.
    bool opened = false;
};
// Innermost call last; the number of entries is the indentation depth of the next call.
thread_local std::vector<SpiedCall> t_calls;

// Pads to at least eight digits and lets longer values grow: 0x10005 becomes 00010005, while a
// full 64-bit value takes 16 digits, which still fits the buffer.
std::string Hex(unsigned long long value) {
    char text[24];
    std::snprintf(text, sizeof text, "%08llX", value);
    return text;
}

// The first entry with the number wins; null when there is none.
const char* KnownName(std::span<const MessageName> names, UINT message) {
    for (const MessageName& known : names) {
        if (known.message == message) return known.name;
    }
    return nullptr;
}

// A name for a message neither the window manager nor a layer above names.
std::string NameOfOther(UINT message) {
    // Numbers from 0xC000 up are the range of registered messages, whose names are looked up as
    // atoms. One without a name falls through to the offsets below, so 0xC000 itself would read
    // WM_APP+16384.
    if (message >= 0xC000) {
        const std::string registered = RegisteredNames().Name(static_cast<ATOM>(message));
        if (!registered.empty()) return "\"" + registered + "\"";
    }
    // WM_APP (0x8000) must be tried before WM_USER (0x0400), since each number above the first is
    // also above the second. So 0x8001 gives WM_APP+1 and 0x0405 gives WM_USER+5.
    for (const MessageName& base : {MessageName{WM_APP, "WM_APP"}, MessageName{WM_USER, "WM_USER"}}) {
        if (message == base.message) return base.name;
        if (message > base.message) return base.name + ("+" + std::to_string(message - base.message));
    }
    // Only numbers below WM_USER get here, such as 0x03FF.
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", message);
    return text;
}

// The thread and the indentation of a line at the current depth.
std::string Lead(std::size_t depth) {
    // Two spaces for each level after the separating one: at depth 1, thread 1234 gives the number
    // followed by three spaces.
    return std::to_string(GetCurrentThreadId()) + " " + std::string(2 * depth, ' ');
}

}  // namespace

// Made on first use and never destroyed, so procedures that run during program exit can still
// reach it. The environment variable is read only this once; unset or empty, it leaves the spy
// closed.
MessageSpy& MessageSpy::Instance() {
    static MessageSpy* spy = [] {
        auto* made = new MessageSpy;
        if (const char* path = std::getenv("JOLENSTAR_SPY_LOG"); path && *path) made->Open(path);
        return made;
    }();
    return *spy;
}

MessageSpy* MessageSpy::Active() {
    // Instance has to come before the flag is read, because its first call may open the file and
    // set the flag.
    MessageSpy& spy = Instance();
    return g_spying.load(std::memory_order_relaxed) ? &spy : nullptr;
}

void MessageSpy::WriteTo(const char* path) { Instance().Open(path); }

// Entries are appended and never merged or replaced. When a class is added twice with the same
// number, NameOf finds the earlier name.
void MessageSpy::AddNames(LPCSTR className, std::span<const MessageName> names) {
    MessageSpy& spy = Instance();
    std::lock_guard guard(spy.lock_);
    spy.added_.push_back({AtomTable::FoldCase(className), {names.begin(), names.end()}});
}

// Tries the window manager's names first, then those added for the class, then a name made from
// the number. A class therefore cannot rename a system message, and the same number can read
// differently for two classes.
std::string MessageSpy::NameOf(UINT message, std::string_view className) {
    if (const char* name = KnownName(kMessageNames, message)) return name;
    {
        // AddNames stored the class folded in the same way, so the comparison ignores case.
        const std::string folded = AtomTable::FoldCase(className);
        std::lock_guard guard(lock_);
        for (const ClassMessages& added : added_) {
            if (added.className != folded) continue;
            if (const char* name = KnownName(added.names, message)) return name;
        }
    }
    return NameOfOther(message);
}

// Switches files under the lock, so no other thread can be writing to the one being closed. Null
// and a file that cannot be opened both end with spying off.
void MessageSpy::Open(const char* path) {
    std::lock_guard guard(lock_);
    if (file_) std::fclose(file_);
    file_ = path ? std::fopen(path, "a") : nullptr;
    // setvbuf must come before the first write to the stream.
    if (file_) std::setvbuf(file_, nullptr, _IOLBF, 0);
    g_spying = file_ != nullptr;
}

void MessageSpy::Enter(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The enclosing call now turns out to have a nested one, so its line is written before
    // anything of this call. Checking the innermost entry is enough: those further out were opened
    // when it was entered.
    if (!t_calls.empty() && !t_calls.back().opened) {
        Write(t_calls.back().head + " {");
        t_calls.back().opened = true;
    }
    // Starts out empty, so a lookup that writes nothing leaves an empty class name; longer names
    // are cut to 63 characters.
    char className[64] = {};
    GetClassName(hwnd, className, sizeof className);
    SpiedCall call;
    // The depth is the stack size before this call is pushed, so an outermost call is not
    // indented.
    call.lead = Lead(t_calls.size()) + Hex(hwnd.value) + " " + className + " " + NameOf(message, className);
    call.head = call.lead + " " + Hex(wParam) + " " + Hex(static_cast<unsigned long long>(lParam));
    t_calls.push_back(std::move(call));
}

void MessageSpy::Leave(LRESULT result) {
    if (t_calls.empty()) return;
    // Moved out before the pop, which destroys the entry.
    const SpiedCall call = std::move(t_calls.back());
    t_calls.pop_back();
    const std::string tail = " -> " + std::to_string(result);
    // After nested lines the message is named again without its parameters, so the result can be
    // matched to its opening line; otherwise the full line is written now for the first time.
    Write(call.opened ? call.lead + " }" + tail : call.head + tail);
}

void MessageSpy::Write(const std::string& line) {
    // Locked for one line at a time: lines of different threads may alternate but do not mix.
    std::lock_guard guard(lock_);
    if (file_) std::fprintf(file_, "%s\n", line.c_str());
}

}  // namespace plat::detail
