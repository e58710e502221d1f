/*
 * Turns dialog templates into live windows and, for the modal calls, runs a message loop until an
 * answer is set. Both kinds go through CreateFromTemplate, which makes the hidden window, hands
 * its DialogWindow state the font and units, makes the controls, sends WM_INITDIALOG and only then
 * shows it. That state is attached by DefDlgProc during WM_NCCREATE and deleted during
 * WM_NCDESTROY, so a pointer to it must be looked up again after a call that may destroy the
 * window. A modal run shares a DialogRun with the state, and the loop and the return value read
 * the outcome from there.
 */
#include "platform/controls/DialogApi.h"

#include <algorithm>
#include <memory>
#include <string>

#include "platform/base/CString.h"
#include "platform/controls/ComboBoxConstants.h"
#include "platform/controls/DialogNavigationApi.h"
#include "platform/controls/DialogResources.h"
#include "platform/controls/ListBoxConstants.h"
#include "platform/controls/detail/DialogWindow.h"
#include "platform/gdi/FontApi.h"
#include "platform/gdi/TextConstants.h"
#include "platform/sys/NoticeLog.h"
#include "platform/win/HookApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/ModalHook.h"
#include "platform/win/ModalLoop.h"
#include "platform/win/PaintApi.h"
#include "platform/win/SystemParametersApi.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "platform/win/WindowTreeApi.h"

namespace plat {
namespace {

using detail::DialogWindow;

// The system font's base units.
constexpr SIZE kSystemBaseUnits{8, 16};

// Messages whose answer the dialog procedure returns itself instead of
// through DWLP_MSGRESULT.
bool AnswersDirectly(UINT message) {
    // The WM_CTLCOLOR messages have consecutive numbers, so one range test covers them. Their
    // answer is a brush, and the others answer a number or a handle, so the procedure's own return
    // value is the result.
    return (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) || message == WM_INITDIALOG ||
           message == WM_COMPAREITEM || message == WM_VKEYTOITEM || message == WM_CHARTOITEM ||
           message == WM_QUERYDRAGICON;
}

// Faces of the Chinese fonts: their characters are a full em high and
// their Latin letters half an em wide.
bool IsChineseFace(const std::string& face) {
    // A byte with its high bit set belongs to a multi-byte character, so a face name written in
    // Chinese is recognised without knowing its encoding. The three Latin names must match
    // exactly, case included.
    const bool nonAscii = std::any_of(face.begin(), face.end(), [](char c) { return (c & 0x80) != 0; });
    return nonAscii || face == "SimSun" || face == "NSimSun" || face == "SimHei";
}

// Multiplies before dividing, in 64 bits so the product cannot overflow, and rounds halves away
// from zero on both sides. Scale(5, 6, 4) is 7.5 and gives 8, and Scale(-5, 6, 4) gives -8. The
// denominator must be positive.
int Scale(int value, int numerator, int denominator) {
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>((product >= 0 ? product + half : product - half) / denominator);
}

// Points to pixels at a fixed 96 dots per inch, 72 points to the inch: 9 points give 12 pixels, 10
// points give 13.
int FontPixels(int pointSize) { return Scale(pointSize, 96, 72); }

// A null font means the template asks for none, and the callers then send no WM_SETFONT. The
// height is passed negative because CreateFont takes that as the character height, without the
// internal leading. The condition must stay the same as in DialogBaseUnits, or the layout and the
// font would disagree.
HFONT MakeDialogFont(const DialogTemplate& dialog) {
    if (!(dialog.style & DS_SETFONT) || dialog.pointSize <= 0) return HFONT();
    return CreateFont(-FontPixels(dialog.pointSize), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0,
                      0, dialog.faceName.c_str());
}

// Converts the four edges one by one. With base units 6 by 12, a rectangle 50 by 14 units at the
// origin becomes 75 by 21 pixels.
RECT DialogUnitsToPixels(RECT rect, SIZE baseUnits) {
    return {Scale(rect.left, baseUnits.cx, 4), Scale(rect.top, baseUnits.cy, 8), Scale(rect.right, baseUnits.cx, 4),
            Scale(rect.bottom, baseUnits.cy, 8)};
}

// The dialog's window rectangle: its client area at the template's place
// (in the owner's client area, for a popup), centred when asked, kept on
// the screen.
RECT DialogWindowRect(const DialogTemplate& dialog, HWND owner, SIZE baseUnits) {
    RECT rect = DialogUnitsToPixels({0, 0, dialog.cx, dialog.cy}, baseUnits);
    // Grows the rectangle outwards from a client area at (0, 0), so its left and top become zero
    // or negative by the width of the frame. Adding them to the template's place below puts the
    // client area, not the frame, at that place.
    AdjustWindowRectEx(&rect, dialog.style, FALSE, dialog.exStyle);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    POINT pos{rect.left + Scale(dialog.x, baseUnits.cx, 4), rect.top + Scale(dialog.y, baseUnits.cy, 8)};
    // A child's place is relative to its parent's client area, so centring and the screen limits
    // below do not apply to it.
    if (dialog.style & WS_CHILD) return {pos.x, pos.y, pos.x + width, pos.y + height};
    RECT work{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    if (dialog.style & DS_CENTER) {
        pos = {work.left + (work.right - work.left - width) / 2, work.top + (work.bottom - work.top - height) / 2};
    } else if (dialog.style & DS_CENTERMOUSE) {
        GetCursorPos(&pos);
        pos = {pos.x - width / 2, pos.y - height / 2};
    } else if (owner && !(dialog.style & DS_ABSALIGN)) {
        ClientToScreen(owner, &pos);
    }
    // The lower limit is applied last, so a dialog larger than the work area keeps its left and
    // top edges in view. With a work area from 0 to 800 and a width of 900, the inner limit gives
    // at most -100 and the outer one brings it back to 0.
    pos.x = std::max(work.left, std::min(pos.x, work.right - width));
    pos.y = std::max(work.top, std::min(pos.y, work.bottom - height));
    return {pos.x, pos.y, pos.x + width, pos.y + height};
}

// Adds the extended styles that the dialog's own style bits imply. WS_EX_CONTROLPARENT is what
// lets keyboard navigation descend into a DS_CONTROL dialog.
DWORD DialogExStyle(const DialogTemplate& dialog) {
    DWORD exStyle = dialog.exStyle;
    if (dialog.style & DS_MODALFRAME) exStyle |= WS_EX_DLGMODALFRAME;
    if (dialog.style & DS_CONTROL) exStyle |= WS_EX_CONTROLPARENT;
    if (dialog.style & DS_SYSMODAL) exStyle |= WS_EX_TOPMOST;
    return exStyle;
}

HWND CreateDialogWindow(const DialogTemplate& dialog, HWND owner, SIZE baseUnits) {
    const RECT rect = DialogWindowRect(dialog, owner, baseUnits);
    const std::string& className = dialog.className.empty() ? std::string(WC_DIALOG) : dialog.className;
    // WS_VISIBLE is held back so the window does not appear before its controls exist and
    // WM_INITDIALOG has run. CreateFromTemplate shows it at the end.
    DWORD style = dialog.style & ~WS_VISIBLE;
    if (style & DS_CONTROL) style = (style & ~(WS_CAPTION | WS_SYSMENU | WS_POPUP)) | WS_CHILD;
    return CreateWindowEx(DialogExStyle(dialog), className.c_str(), dialog.caption.c_str(), style, rect.left, rect.top,
                          rect.right - rect.left, rect.bottom - rect.top, owner, HMENU(), HINSTANCE(), nullptr);
}

// Fills a list box or combo box with the items its template gives it.
void AddInitialItems(HWND control, const DialogItemTemplate& item) {
    if (item.initialItems.empty()) return;
    // Class names are compared without regard to case. Any class other than the combo box is sent
    // the list box message, so only those two kinds should carry initial items.
    const UINT add = CString(item.className.c_str()).CompareNoCase(WC_COMBOBOX) == 0 ? CB_ADDSTRING : LB_ADDSTRING;
    for (const std::string& text : item.initialItems) SendMessage(control, add, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// Makes the items in order; false (after a notice) when one cannot be made
// and the template does not allow that.
bool CreateItems(HWND hwnd, const DialogTemplate& dialog, HFONT font, SIZE baseUnits) {
    for (const DialogItemTemplate& item : dialog.items) {
        // The right and bottom edges are converted as edges, not as a converted size, so items
        // that touch in dialog units also touch in pixels. At 6 base units, an item at x 1 with
        // width 1 spans pixels 2 to 3, and its neighbour at x 2 starts at 3.
        const RECT rect = DialogUnitsToPixels({item.x, item.y, item.x + item.cx, item.y + item.cy}, baseUnits);
        // Each item is forced to be a child whatever its template style says. The id is cut to 16
        // bits, so IDC_STATIC (-1) becomes 0xFFFF.
        const HWND control = CreateWindowEx(item.exStyle | WS_EX_NOPARENTNOTIFY, item.className.c_str(), item.text.c_str(),
                                            (item.style | WS_CHILD) & ~WS_POPUP, rect.left, rect.top,
                                            rect.right - rect.left, rect.bottom - rect.top, hwnd,
                                            HMENU(static_cast<DWORD>(item.id & 0xFFFF)), HINSTANCE(), nullptr);
        if (!control) {
            LogNotice("dialog \"" + dialog.caption + "\": no control of class \"" + item.className + "\" for item " +
                      std::to_string(item.id));
            // On false the controls already made stay in place, and the caller destroys them
            // together with the dialog window.
            if (!(dialog.style & DS_NOFAILCREATE)) return false;
            continue;
        }
        if (font) SendMessage(control, WM_SETFONT, font.value, FALSE);
        AddInitialItems(control, item);
    }
    return true;
}

// Makes the window and its controls and sends WM_INITDIALOG. run is null for a modeless dialog. A
// modal dialog that was ended during WM_INITDIALOG still returns its window, so the caller has to
// look at run as well.
HWND CreateFromTemplate(const DialogTemplate& dialog, HWND owner, DLGPROC proc, LPARAM param,
                        detail::DialogRun* run) {
    const SIZE baseUnits = DialogBaseUnits(dialog);
    const HWND hwnd = CreateDialogWindow(dialog, owner, baseUnits);
    DialogWindow* state = DialogWindow::Of(hwnd);
    // Covers a window that was not made and one whose procedure attached no dialog state. The
    // second still exists and has to be destroyed here.
    if (!state) {
        LogNotice("dialog \"" + dialog.caption + "\": its window could not be made");
        if (hwnd) DestroyWindow(hwnd);
        return HWND();
    }
    const HFONT font = MakeDialogFont(dialog);
    state->SetFont(font, baseUnits);
    state->SetRun(run);
    // Until this is set DefDlgProc finds no procedure, so the messages of window creation do not
    // reach it. It has to be set before WM_SETFONT and WM_INITDIALOG are sent.
    SetWindowLongPtr(hwnd, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
    if (font) SendMessage(hwnd, WM_SETFONT, font.value, FALSE);
    if (!CreateItems(hwnd, dialog, font, baseUnits)) {
        DestroyWindow(hwnd);
        return HWND();
    }
    const HWND first = GetNextDlgTabItem(hwnd, HWND(), FALSE);
    // wParam offers the first tab stop for the focus. A nonzero answer accepts it, and zero means
    // the procedure has placed the focus itself.
    const LRESULT focusFirst = SendMessage(hwnd, WM_INITDIALOG, first.value, param);
    // The procedure may have destroyed the dialog while handling WM_INITDIALOG. The old state
    // pointer would then dangle, so it is fetched again only once the window is known to exist.
    if (!IsWindow(hwnd)) return HWND();
    state = DialogWindow::Of(hwnd);
    if (focusFirst && first && IsWindow(first)) state->FocusControl(first);
    // A dialog already ended in WM_INITDIALOG is not shown, which avoids a flash on the screen.
    if ((dialog.style & WS_VISIBLE) && !state->Ended()) {
        ShowWindow(hwnd, SW_SHOWNORMAL);
        UpdateWindow(hwnd);
    }
    return hwnd;
}

const DialogTemplate* FindTemplate(LPCSTR name) {
    const DialogTemplate* dialog = DialogResources::Find(name);
    if (!dialog) {
        // An integer id is a small number in a pointer's place and must not be read as a string,
        // so it is printed as a number.
        LogNotice(IS_INTRESOURCE(name) ? "no dialog template " + std::to_string(reinterpret_cast<ULONG_PTR>(name))
                                       : "no dialog template " + std::string(name));
    }
    return dialog;
}

// Pumps one message through the dialog's keyboard; false for WM_QUIT.
bool PumpDialogMessage(HWND hwnd, MSG& msg) {
    if (!GetMessage(&msg, HWND(), 0, 0)) return false;
    // The message filter hook comes first and can consume the message. IsDialogMessage dispatches
    // what it accepts, so dispatching here is only for messages of other windows; doing both would
    // deliver a message twice.
    if (!CallMsgFilter(&msg, MSGF_DIALOGBOX) && !IsDialogMessage(hwnd, &msg)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return true;
}

INT_PTR RunDialogBox(const DialogTemplate& dialog, HWND parent, DLGPROC proc, LPARAM param) {
    // The top-level window is disabled rather than the control or child window passed in, so the
    // whole owner stops taking input.
    const HWND owner = parent ? GetAncestor(parent, GA_ROOT) : HWND();
    // An owner that was already disabled, for example by an outer modal dialog, is left alone, so
    // closing this one does not enable it too early.
    const bool disableOwner = owner && IsWindowEnabled(owner);
    if (disableOwner) EnableWindow(owner, FALSE);
    // Lives on this stack frame while the dialog's state is given its address, so the dialog must
    // be destroyed before this function returns.
    detail::DialogRun run;
    if (disableOwner) run.disabledOwner = owner;
    const HWND hwnd = CreateFromTemplate(dialog, owner, proc, param, &run);
    if (hwnd && !run.ended) {
        ModalLoop::Hooks hooks;
        hooks.pump = [hwnd](MSG& msg) { return PumpDialogMessage(hwnd, msg); };
        // Checked by the loop: it stops when EndDialog has set an answer, or when the window was
        // destroyed some other way.
        hooks.continueModal = [hwnd, &run] { return !run.ended && IsWindow(hwnd); };
        DWORD flags = ModalLoop::kShowOnIdle | ModalLoop::kNoKickIdle;
        if (dialog.style & DS_NOIDLEMSG) flags |= ModalLoop::kNoEnterIdle;
        ModalLoop(hwnd, owner, hooks).Run(flags);
    }
    // The owner is enabled before the dialog is destroyed. A disabled owner cannot be activated,
    // and the system would give the activation to another window.
    if (disableOwner) EnableWindow(owner, TRUE);
    const HWND active = GetActiveWindow();
    if (owner && (!active || active == hwnd)) SetActiveWindow(owner);
    if (hwnd && IsWindow(hwnd)) DestroyWindow(hwnd);
    return hwnd && run.ended ? run.result : -1;
}

}  // namespace

// The results are dialog units' base sizes in pixels, computed from the point size alone. At 9
// points (12 pixels) a Chinese face gives 6 by 12, and any other face gives 7 by 14 from the
// ratios 6/11 and 13/11.
SIZE DialogBaseUnits(const DialogTemplate& dialogTemplate) {
    if (!(dialogTemplate.style & DS_SETFONT) || dialogTemplate.pointSize <= 0) return kSystemBaseUnits;
    const int pixels = FontPixels(dialogTemplate.pointSize);
    if (IsChineseFace(dialogTemplate.faceName)) return {(pixels + 1) / 2, pixels};
    return {(pixels * 6 + 5) / 11, (pixels * 13 + 5) / 11};
}

}  // namespace plat

HWND CreateDialogParam(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc, LPARAM param) {
    const plat::DialogTemplate* dialog = plat::FindTemplate(templateName);
    return dialog ? CreateDialogIndirectParam(instance, dialog, parent, proc, param) : HWND();
}

HWND CreateDialogIndirectParam(HINSTANCE, LPCDLGTEMPLATE dialogTemplate, HWND parent, DLGPROC proc, LPARAM param) {
    return dialogTemplate ? plat::CreateFromTemplate(*dialogTemplate, parent, proc, param, nullptr) : HWND();
}

// The hook is asked before the template is looked up, so it can answer even for an id that has no
// template. A template given by name is reported to it with id 0.
INT_PTR DialogBoxParam(HINSTANCE, LPCSTR templateName, HWND parent, DLGPROC proc, LPARAM param) {
    plat::ModalRequest request;
    request.kind = plat::ModalKind::Dialog;
    request.owner = parent;
    request.templateId = IS_INTRESOURCE(templateName) ? static_cast<UINT>(reinterpret_cast<ULONG_PTR>(templateName)) : 0;
    if (const auto answer = plat::ModalHook::Answer(request)) return *answer;
    const plat::DialogTemplate* dialog = plat::FindTemplate(templateName);
    return dialog ? plat::RunDialogBox(*dialog, parent, proc, param) : -1;
}

INT_PTR DialogBoxIndirectParam(HINSTANCE, LPCDLGTEMPLATE dialogTemplate, HWND parent, DLGPROC proc, LPARAM param) {
    return dialogTemplate ? plat::RunDialogBox(*dialogTemplate, parent, proc, param) : -1;
}

// The window is hidden but still exists on return, so a handler can go on reading its controls.
// RunDialogBox destroys it after the loop has seen the answer.
BOOL EndDialog(HWND dialog, INT_PTR result) {
    plat::detail::DialogWindow* state = plat::detail::DialogWindow::Of(dialog);
    if (!state) return FALSE;
    state->End(result);
    SetWindowPos(dialog, HWND(), 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

// The dialog procedure gets each message first, and the state's default handling runs only when it
// answers 0.
LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    using plat::detail::DialogWindow;
    if (message == WM_NCCREATE && !DialogWindow::Of(dialog)) DialogWindow::Attach(dialog, new DialogWindow(dialog));
    DialogWindow* state = DialogWindow::Of(dialog);
    if (!state) return DefWindowProc(dialog, message, wParam, lParam);
    if (const auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtr(dialog, DWLP_DLGPROC))) {
        // Cleared before each call, so a procedure that answers TRUE without setting a result
        // yields 0 and not the value left by an earlier message.
        SetWindowLongPtr(dialog, DWLP_MSGRESULT, 0);
        const INT_PTR handled = proc(dialog, message, wParam, lParam);
        if (handled) {
            if (plat::AnswersDirectly(message)) return handled;
            return IsWindow(dialog) ? GetWindowLongPtr(dialog, DWLP_MSGRESULT) : 0;
        }
        // If the procedure destroyed the window, the nested WM_NCDESTROY has already deleted
        // state, and it must not be touched. WM_NCDESTROY itself goes on, because the deletion
        // below depends on it.
        if (!IsWindow(dialog) && message != WM_NCDESTROY) return 0;
    }
    const LRESULT result = state->WindowProc(message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        DialogWindow::Attach(dialog, nullptr);
        delete state;
    }
    return result;
}

// Width 8 and height 16 pack to 0x00100008.
LONG GetDialogBaseUnits() {
    return MAKELONG(static_cast<WORD>(plat::kSystemBaseUnits.cx), static_cast<WORD>(plat::kSystemBaseUnits.cy));
}

BOOL MapDialogRect(HWND dialog, LPRECT rect) {
    const plat::detail::DialogWindow* state = plat::detail::DialogWindow::Of(dialog);
    // On FALSE the rectangle is left as it was.
    if (!state || !rect) return FALSE;
    *rect = plat::DialogUnitsToPixels(*rect, state->BaseUnits());
    return TRUE;
}
