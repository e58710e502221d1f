/*
 * Gives a dialog its keyboard: Tab, arrows, Enter, Escape and mnemonic letters. IsDialogMessage
 * asks HandleKey for key presses and HandleMnemonic for characters, and dispatches the message
 * normally when neither takes it. Each control is first asked through DialogCode which keys it
 * wants for itself. Searches work on a flat list of controls, built anew each time, and go round
 * it with Step. Focus moves and commands are sent to the dialog as messages.
 */
#include "platform/controls/DialogNavigationApi.h"

#include <string>
#include <vector>

#include "platform/controls/ButtonConstants.h"
#include "platform/controls/DialogConstants.h"
#include "platform/controls/Mnemonic.h"
#include "platform/controls/StaticConstants.h"
#include "platform/controls/detail/DialogWindow.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/SoundApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowTreeApi.h"

namespace plat {
namespace {

using detail::DialogCode;

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }

bool CanTakeFocus(HWND hwnd) { return IsWindowVisible(hwnd) && IsWindowEnabled(hwnd); }

// A child dialog (DS_CONTROL) or other control parent puts its own
// controls in its place, so Tab, arrows and mnemonics go through them.
void AddControls(HWND parent, std::vector<HWND>& controls) {
    for (HWND child = GetTopWindow(parent); child; child = GetNextWindow(child, GW_HWNDNEXT)) {
        // A hidden or disabled control parent is listed as a single entry, so the controls inside
        // it cannot be reached.
        if ((GetWindowLong(child, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) && CanTakeFocus(child)) {
            AddControls(child, controls);
        } else {
            controls.push_back(child);
        }
    }
}

std::vector<HWND> Controls(HWND dialog) {
    std::vector<HWND> controls;
    AddControls(dialog, controls);
    return controls;
}

int IndexOf(const std::vector<HWND>& controls, HWND control) {
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (controls[i] == control) return static_cast<int>(i);
    }
    return -1;
}

// The first control of controls[first, last) met going round from `from`
// in the direction, that passes the test; null for none.
template <class Test>
HWND Step(const std::vector<HWND>& controls, int first, int last, int from, bool previous, Test test) {
    // The starting control is tried last, so it is returned when it alone passes. The second
    // remainder repairs negative offsets: with 3 controls, going back from 0 gives offset -1 and
    // so index 2. A start of first - 1 going forward begins at first.
    const int count = last - first;
    for (int step = 1; step <= count; ++step) {
        const int offset = ((from - first) + (previous ? -step : step)) % count;
        const HWND candidate = controls[static_cast<std::size_t>(first + (offset + count) % count)];
        if (test(candidate)) return candidate;
    }
    return HWND();
}

// Sends the dialog the command of a button, unless the button is there
// and disabled.
void PressButton(HWND dialog, int id) {
    // Without such a button the command is still sent, with a null handle, so Escape reaches a
    // dialog that has no IDCANCEL button.
    const HWND button = GetDlgItem(dialog, id);
    if (button && !IsWindowEnabled(button)) {
        MessageBeep(0);
        return;
    }
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), static_cast<LPARAM>(button.value));
}

void FocusControl(HWND dialog, HWND control) {
    // TRUE says that wParam is the control itself. With 0, as for Tab, wParam is the direction
    // instead.
    SendMessage(dialog, WM_NEXTDLGCTL, control.value, TRUE);
}

// Enter: the focused push button, else the default button, else IDOK.
void PressDefault(HWND dialog, HWND focus, LRESULT code) {
    if (code & DLGC_DEFPUSHBUTTON) {
        PressButton(dialog, GetDlgCtrlID(focus));
        return;
    }
    const auto answer = static_cast<DWORD>(SendMessage(dialog, DM_GETDEFID, 0, 0));
    PressButton(dialog, HIWORD(answer) == DC_HASDEFID ? LOWORD(answer) : IDOK);
}

// Returns false to let the message go on to its window. A key taken here is not translated, so no
// WM_CHAR follows it.
bool HandleKey(HWND dialog, const MSG& msg) {
    // A key sent to the dialog window itself has no focused control, and no control's wishes then
    // stand in the way.
    const HWND focus = msg.hwnd != dialog ? msg.hwnd : HWND();
    const LRESULT code = focus ? DialogCode(focus, &msg) : 0;
    if (code & DLGC_WANTMESSAGE) return false;
    switch (msg.wParam) {
    case VK_TAB:
        if (code & DLGC_WANTTAB) return false;
        SendMessage(dialog, WM_NEXTDLGCTL, (GetKeyState(VK_SHIFT) & 0x8000) ? 1 : 0, 0);
        return true;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: {
        if (code & DLGC_WANTARROWS) return false;
        const HWND next = GetNextDlgGroupItem(dialog, focus, msg.wParam == VK_LEFT || msg.wParam == VK_UP);
        // The key counts as handled even when the group has no other control to go to.
        if (next && next != focus) FocusControl(dialog, next);
        return true;
    }
    case VK_RETURN: PressDefault(dialog, focus, code); return true;
    case VK_ESCAPE: PressButton(dialog, IDCANCEL); return true;
    default: return false;
    }
}

std::string TextOf(HWND hwnd) {
    std::string text(static_cast<std::size_t>(GetWindowTextLength(hwnd)) + 1, '\0');
    text.resize(static_cast<std::size_t>(GetWindowText(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

bool HasMnemonic(HWND control, BYTE ch) {
    if (!CanTakeFocus(control)) return false;
    const LRESULT code = DialogCode(control);
    // With SS_NOPREFIX an ampersand is plain text and marks no letter. Style bits mean different
    // things for each class, so the bit is trusted only for a control that reports itself static
    // and not a button.
    if ((code & DLGC_STATIC) && (StyleOf(control) & SS_NOPREFIX) && !(code & DLGC_BUTTON)) return false;
    return Mnemonic::Matches(TextOf(control), ch);
}

// A label (a static text or group box) hands the focus on to the next
// control after it that takes the focus.
void ActivateLabel(HWND dialog, HWND label) {
    // Looks only at the label's own later siblings and does not wrap round, so a label must stand
    // before the control it names.
    for (HWND next = GetNextWindow(label, GW_HWNDNEXT); next; next = GetNextWindow(next, GW_HWNDNEXT)) {
        if (CanTakeFocus(next) && !(DialogCode(next) & DLGC_STATIC)) {
            FocusControl(dialog, next);
            return;
        }
    }
}

// The order of the tests matters, since push and radio buttons can report DLGC_BUTTON as well.
// Push buttons are clicked without being given the focus here; the last button case, such as a
// check box, gets the focus and then the click.
void ActivateControl(HWND dialog, HWND control) {
    const LRESULT code = DialogCode(control);
    if (code & DLGC_STATIC) {
        ActivateLabel(dialog, control);
    } else if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
        SendMessage(control, BM_CLICK, 0, 0);
    } else if (code & DLGC_RADIOBUTTON) {
        // A radio button reached by the keyboard checks itself.
        FocusControl(dialog, control);
    } else if (code & DLGC_BUTTON) {
        FocusControl(dialog, control);
        SendMessage(control, BM_CLICK, 0, 0);
    } else {
        FocusControl(dialog, control);
    }
}

bool HandleMnemonic(HWND dialog, const MSG& msg) {
    const HWND focus = msg.hwnd != dialog ? msg.hwnd : HWND();
    // A plain letter belongs to a control that takes characters, such as an edit field.
    // WM_SYSCHAR, Alt with a letter, skips this test, so mnemonics work from there too.
    if (msg.message == WM_CHAR && focus && (DialogCode(focus, &msg) & (DLGC_WANTCHARS | DLGC_WANTMESSAGE))) return false;
    const auto ch = static_cast<BYTE>(msg.wParam);
    // Leaves out control characters, the space and bytes of multi-byte characters.
    if (ch <= ' ' || ch >= 0x80) return false;
    const std::vector<HWND> controls = Controls(dialog);
    if (controls.empty()) return false;
    const int from = focus ? IndexOf(controls, focus) : -1;
    // Starts after the focused control, so repeating a letter shared by several controls moves
    // through them in turn.
    const HWND found = Step(controls, 0, static_cast<int>(controls.size()), from < 0 ? -1 : from, false,
                            [ch](HWND control) { return HasMnemonic(control, ch); });
    if (!found) return false;
    ActivateControl(dialog, found);
    return true;
}

}  // namespace
}  // namespace plat

BOOL IsDialogMessage(HWND dialog, MSG* msg) {
    // FALSE means the message is for a window outside this dialog and the caller must dispatch it.
    // After TRUE it must not be dispatched again.
    if (!dialog || !msg || !msg->hwnd || (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd))) return FALSE;
    const bool handled = (msg->message == WM_KEYDOWN && plat::HandleKey(dialog, *msg)) ||
                         ((msg->message == WM_CHAR || msg->message == WM_SYSCHAR) && plat::HandleMnemonic(dialog, *msg));
    if (!handled) {
        TranslateMessage(msg);
        DispatchMessage(msg);
    }
    return TRUE;
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    const std::vector<HWND> controls = plat::Controls(dialog);
    if (controls.empty()) return HWND();
    const int at = control ? plat::IndexOf(controls, control) : -1;
    // Without a known control, going forward starts before the first entry and reaches index 0,
    // and going back starts at 0 and wraps to the last.
    const int from = at >= 0 ? at : (previous ? 0 : -1);
    const HWND found = plat::Step(controls, 0, static_cast<int>(controls.size()), from, previous != FALSE, [](HWND c) {
        return plat::CanTakeFocus(c) && (plat::StyleOf(c) & WS_TABSTOP);
    });
    return found ? found : control;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
    const std::vector<HWND> controls = plat::Controls(dialog);
    const int at = plat::IndexOf(controls, control);
    if (at < 0) return GetNextDlgTabItem(dialog, HWND(), FALSE);
    // The group runs from the nearest WS_GROUP control at or before this one up to, but not
    // including, the next. With WS_GROUP on 2 and 5, control 3 belongs to 2, 3 and 4, and going
    // forward from 4 leads to 2.
    int first = at;
    while (first > 0 && !(plat::StyleOf(controls[static_cast<std::size_t>(first)]) & WS_GROUP)) --first;
    int last = at + 1;
    while (last < static_cast<int>(controls.size()) && !(plat::StyleOf(controls[static_cast<std::size_t>(last)]) & WS_GROUP)) {
        ++last;
    }
    // WS_TABSTOP is not required here, so arrows reach radio buttons that Tab passes over.
    const HWND found = plat::Step(controls, first, last, at, previous != FALSE, plat::CanTakeFocus);
    return found ? found : control;
}
