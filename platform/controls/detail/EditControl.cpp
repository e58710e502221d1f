/*
 * Runs an edit box: window messages change the text, the selection or the view, and painting shows
 * the result. Insertions and deletions meet in Replace, which lays the lines out again and takes
 * the change back when an edit that cannot scroll has no room for it. Relayout derives lines_ and
 * tops_ from the text, font and format rectangle, and hit testing, scrolling and painting all read
 * those two. View changes meet in ScrollTo, which clamps them and then brings the scroll bars and
 * the caret up to date. Positions are byte offsets into GBK text, where a character takes one or
 * two bytes.
 */
#include "platform/controls/detail/EditControl.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/base/GbkText.h"
#include "platform/controls/EditConstants.h"
#include "platform/controls/detail/CaseFolding.h"
#include "platform/core/GlobalMemoryApi.h"
#include "platform/gdi/ClipApi.h"
#include "platform/gdi/DeviceContextApi.h"
#include "platform/gdi/FillApi.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/LookPainter.h"
#include "platform/gdi/TextApi.h"
#include "platform/win/CaretApi.h"
#include "platform/win/ClipboardApi.h"
#include "platform/win/ImeApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/ScrollBarApi.h"
#include "platform/win/TimerApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowPosApi.h"
#include "platform/win/WindowStructs.h"

namespace plat::detail {
namespace {

// While the mouse selects outside the view, the view scrolls this often.
constexpr UINT_PTR kSelectTimer = 1;
constexpr UINT kSelectScrollMs = 100;
constexpr int kWheelLines = 3;
// A sideways scroll brings the caret this far into the view.
constexpr int kSidewaysThirds = 3;
// The measured lines remembered at most.
constexpr std::size_t kRememberedLines = 8192;

}  // namespace

LRESULT EditControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: return OnCreate(lParam);
    case WM_SETTEXT: return OnSetText(reinterpret_cast<LPCSTR>(lParam));
    case WM_CHAR: return OnChar(static_cast<BYTE>(wParam));
    case WM_KEYDOWN: return OnKeyDown(wParam);
    case WM_LBUTTONDOWN: return OnButtonDown(lParam);
    case WM_LBUTTONDBLCLK: return OnDoubleClick(lParam);
    case WM_MOUSEMOVE: return OnMouseMove(lParam);
    case WM_LBUTTONUP: return OnButtonUp();
    // OnButtonUp releases the capture itself, which sends this message again; selecting_ is false
    // by then, so the second one does nothing.
    case WM_CAPTURECHANGED: return selecting_ ? OnButtonUp() : 0;
    case WM_TIMER: return wParam == kSelectTimer ? OnTimer() : Default(message, wParam, lParam);
    case WM_SETFOCUS: return OnFocus(true);
    case WM_KILLFOCUS: return OnFocus(false);
    case WM_SIZE: return OnSize();
    case WM_ENABLE: Redraw(); return 0;
    case WM_SETFONT: return OnSetFont(wParam, lParam);
    case WM_GETFONT: return OnGetFont();
    case WM_VSCROLL: return OnScroll(true, LOWORD(wParam));
    case WM_HSCROLL: return OnScroll(false, LOWORD(wParam));
    case WM_MOUSEWHEEL: return OnWheel(wParam);
    case WM_IME_COMPOSITION: return OnComposition();
    case WM_GETDLGCODE: return OnGetDlgCode(lParam);
    case WM_UPDATEUISTATE: return OnUpdateUiState(wParam, lParam);
    case WM_COPY: Copy(); return 0;
    case WM_CUT: Cut(); return 0;
    case WM_PASTE: Paste(); return 0;
    // The empty range means that without a selection nothing is deleted.
    case WM_CLEAR: DeleteSelectionOr(0, 0); return 0;
    case WM_UNDO:
    case EM_UNDO: return OnUndo();
    case EM_GETSEL: return OnGetSel(wParam, lParam);
    case EM_SETSEL: return OnSetSel(wParam, lParam);
    case EM_REPLACESEL: {
        const auto* insert = reinterpret_cast<LPCSTR>(lParam);
        Replace(insert ? insert : "", false);
        // This empties the whole undo record, so earlier edits cannot be undone either.
        if (!wParam) text_.EmptyUndo();
        return 0;
    }
    case EM_GETLINECOUNT: return static_cast<LRESULT>(lines_.Count());
    case EM_LINEINDEX: return OnLineIndex(wParam);
    case EM_LINELENGTH: return OnLineLength(wParam);
    case EM_LINEFROMCHAR: return OnLineFromChar(wParam);
    case EM_GETLINE: return OnGetLine(wParam, lParam);
    case EM_POSFROMCHAR: return OnPosFromChar(wParam);
    case EM_CHARFROMPOS: return OnCharFromPos(lParam);
    case EM_LIMITTEXT: return OnLimitText(wParam);
    case EM_GETLIMITTEXT: return static_cast<LRESULT>(text_.Limit());
    case EM_CANUNDO: return text_.CanUndo();
    case EM_EMPTYUNDOBUFFER: text_.EmptyUndo(); return 0;
    case EM_GETMODIFY: return text_.Modified();
    case EM_SETMODIFY: text_.SetModified(wParam != 0); return 0;
    case EM_GETFIRSTVISIBLELINE:
        // A single-line edit answers with the first visible character instead of a line: the
        // position at the left edge of the view.
        return MultiLine() ? static_cast<LRESULT>(firstLine_) : static_cast<LRESULT>(PosOnLine(0, FormatRect().left));
    case EM_SCROLL: return OnScrollLines(LOWORD(wParam));
    case EM_LINESCROLL: return OnLineScroll(wParam, lParam);
    case EM_SCROLLCARET: ScrollToCaret(); return TRUE;
    case EM_GETRECT:
        if (lParam) *reinterpret_cast<RECT*>(lParam) = FormatRect();
        return 0;
    case EM_SETRECT: return OnSetRect(lParam, true);
    case EM_SETRECTNP: return OnSetRect(lParam, false);
    case EM_SETMARGINS: return OnSetMargins(wParam, lParam);
    case EM_GETMARGINS: return MAKELONG(leftMargin_, rightMargin_);
    case EM_SETREADONLY: return OnSetReadOnly(wParam != 0);
    case EM_SETPASSWORDCHAR: return OnSetPasswordChar(wParam);
    case EM_GETPASSWORDCHAR: return Password() ? static_cast<BYTE>(passwordChar_) : 0;
    // Claims the erasing as done, because Paint fills the whole client area itself; erasing here
    // as well would flicker.
    case WM_ERASEBKGND: return TRUE;
    case WM_PAINT:
        return PaintWith([this](HDC hdc) { Paint(hdc); });
    default: return Default(message, wParam, lParam);
    }
}

bool EditControl::MultiLine() const { return (Style() & ES_MULTILINE) != 0; }

bool EditControl::ReadOnly() const { return (Style() & ES_READONLY) != 0; }

// The style alone does not hide the text: a password character must be set too, and a multi-line
// edit ignores both.
bool EditControl::Password() const { return !MultiLine() && (Style() & ES_PASSWORD) && passwordChar_; }

// In a multi-line edit the answer also decides the wrapping: Relayout wraps the lines when this is
// false.
bool EditControl::ScrollsSideways() const { return (Style() & (ES_AUTOHSCROLL | WS_HSCROLL)) != 0; }

bool EditControl::ScrollsDown() const { return (Style() & (ES_AUTOVSCROLL | WS_VSCROLL)) != 0; }

bool EditControl::ShowsSelection() const { return focused_ || (Style() & ES_NOHIDESEL); }

LRESULT EditControl::OnCreate(LPARAM lParam) {
    const auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
    if (MultiLine()) text_.SetLimit(0xFFFFFFFF);
    // The name may be a resource number in place of a pointer, and reading that as a string would
    // touch an invalid address.
    text_.Assign(create && create->lpszName && !IS_INTRESOURCE(create->lpszName) ? create->lpszName : "");
    Relayout();
    UpdateScrollBars();
    return 0;
}

// A single-line edit tells of the new text; a multi-line one does not.
LRESULT EditControl::OnSetText(LPCSTR text) {
    text_.Assign(CaseFolded(text ? text : ""));
    firstLine_ = 0;
    xOffset_ = 0;
    // The window's own copy of the text is kept equal to text_, because WindowProc does not handle
    // WM_GETTEXT and leaves it to the default handling.
    Default(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text_.Text().c_str()));
    Relayout();
    UpdateScrollBars();
    PlaceCaret();
    if (!MultiLine()) Tell(EN_UPDATE);
    Redraw();
    if (!MultiLine()) Tell(EN_CHANGE);
    return TRUE;
}

LRESULT EditControl::OnChar(BYTE code) {
    // A two-byte GBK character arrives as two WM_CHAR messages, so its first byte waits in
    // pendingLead_ for the second. If the next byte cannot be a second one, the waiting byte is
    // dropped and the new one is handled by itself: 0xD6 followed by '1' (0x31) types just the 1.
    // In a numeric edit a complete pair is swallowed.
    if (pendingLead_) {
        const char pair[2] = {static_cast<char>(std::exchange(pendingLead_, 0)), static_cast<char>(code)};
        if (IsGbkTrailByte(code)) {
            if (!Numeric()) Insert(std::string_view(pair, 2), true);
            return 0;
        }
    }
    if (IsGbkLeadByte(code)) {
        pendingLead_ = code;
        return 0;
    }
    // Ctrl with a letter arrives as the letter's place in the alphabet: A is 0x01, C 0x03, V 0x16,
    // X 0x18 and Z 0x1A.
    switch (code) {
    case 0x01: SelectAll(); return 0;
    case 0x03: Copy(); return 0;
    case 0x16: Paste(); return 0;
    case 0x18: Cut(); return 0;
    case 0x1A: OnUndo(); return 0;
    case '\b': DeleteSelectionOr(text_.Previous(text_.Caret()), text_.Caret()); return 0;
    case '\r':
        if (MultiLine()) Insert("\r\n", true);
        return 0;
    case '\t':
        if (MultiLine()) Insert("\t", true);
        return 0;
    default: break;
    }
    if (code < 0x20 || code == 0x7F) return 0;
    // The digits rule holds for typed characters; a paste goes to Insert without passing here.
    if (Numeric() && (code < '0' || code > '9')) return 0;
    const char typed = static_cast<char>(code);
    Insert(std::string_view(&typed, 1), true);
    return 0;
}

LRESULT EditControl::OnKeyDown(WPARAM key) {
    const bool shift = KeyHeld(VK_SHIFT), control = KeyHeld(VK_CONTROL);
    const std::size_t caret = text_.Caret();
    const std::size_t line = CaretLine();
    // In a single-line edit Up and Down are not vertical moves: they fall to the switch below and
    // act as Left and Right, and the page keys do nothing.
    const bool vertical = MultiLine() && (key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT);
    if (vertical) {
        // The column aimed at is remembered over a run of vertical moves, so passing through a
        // short line does not pull the caret left for good. -1 means none is remembered and the
        // caret's own x is used.
        const int x = wantedX_ >= 0 ? wantedX_ : PointOf(caret, atLineEnd_).x;
        const long long step = (key == VK_PRIOR || key == VK_NEXT) ? static_cast<long long>(VisibleLines()) : 1;
        const long long target = static_cast<long long>(line) + ((key == VK_UP || key == VK_PRIOR) ? -step : step);
        const std::size_t to = static_cast<std::size_t>(std::clamp<long long>(target, 0, static_cast<long long>(lines_.Count()) - 1));
        const std::size_t pos = PosOnLine(to, x);
        // At the end of a wrapped line the same position is also the start of the next one; the
        // last argument keeps the caret on the line it was sent to.
        MoveCaret(pos, shift, pos == lines_[to].start + lines_[to].length);
        // Has to come after MoveCaret, which clears wantedX_.
        wantedX_ = x;
        return 0;
    }
    switch (key) {
    case VK_LEFT:
    case VK_UP: MoveCaret(control ? text_.WordBefore(caret) : text_.Previous(caret), shift); break;
    case VK_RIGHT:
    case VK_DOWN: MoveCaret(control ? text_.WordAfter(caret) : text_.Next(caret), shift); break;
    case VK_HOME: MoveCaret(control ? 0 : lines_[line].start, shift); break;
    case VK_END:
        if (control) {
            MoveCaret(text_.Size(), shift);
        } else {
            MoveCaret(lines_[line].start + lines_[line].length, shift, true);
        }
        break;
    case VK_DELETE:
        if (shift) {
            Cut();
        } else {
            DeleteSelectionOr(caret, text_.Next(caret));
        }
        break;
    case VK_INSERT:
        if (control) Copy();
        if (shift) Paste();
        break;
    default: return 0;
    }
    return 0;
}

// A click puts the caret (Shift: extends the selection) and starts
// selecting with the mouse until the button is released.
LRESULT EditControl::OnButtonDown(LPARAM lParam) {
    if (GetFocus() != hwnd_) SetFocus(hwnd_);
    const std::size_t pos = PosAt(MousePoint(lParam));
    MoveCaret(pos, KeyHeld(VK_SHIFT));
    selecting_ = true;
    SetCapture(hwnd_);
    // A pointer held still outside the view sends no mouse moves, so the timer keeps the scrolling
    // going.
    SetTimer(hwnd_, kSelectTimer, kSelectScrollMs, nullptr);
    return 0;
}

LRESULT EditControl::OnDoubleClick(LPARAM lParam) {
    const auto [start, end] = text_.WordAt(PosAt(MousePoint(lParam)));
    text_.Select(start, end);
    ScrollToCaret();
    PlaceCaret();
    Redraw();
    return 0;
}

LRESULT EditControl::OnMouseMove(LPARAM lParam) {
    if (selecting_) MoveCaret(PosAt(MousePoint(lParam)), true);
    return 0;
}

LRESULT EditControl::OnButtonUp() {
    if (!selecting_) return 0;
    // Cleared before the capture is released. This method also runs when the focus or the capture
    // is lost, and a second call then returns at the top.
    selecting_ = false;
    KillTimer(hwnd_, kSelectTimer);
    if (GetCapture() == hwnd_) ReleaseCapture();
    return 0;
}

// The pointer held outside the view while selecting scrolls it towards
// the pointer, a line or a few characters at a time.
LRESULT EditControl::OnTimer() {
    if (!selecting_) return 0;
    POINT pt;
    GetCursorPos(&pt);
    ScreenToClient(hwnd_, &pt);
    const CRect format = FormatRect();
    // Inside the view the mouse moves extend the selection by themselves.
    if (format.PtInRect(pt)) return 0;
    const int lines = pt.y < format.top ? -1 : (pt.y >= format.bottom ? 1 : 0);
    const int columns = pt.x < format.left ? -1 : (pt.x >= format.right ? 1 : 0);
    // One line up or down a tick, and sideways as many pixels as a line is high. The caret is
    // moved after the scroll, so the selection grows to the text that has just come into view.
    ScrollTo(static_cast<long long>(firstLine_) + (MultiLine() ? lines : 0), xOffset_ + columns * LineHeight());
    MoveCaret(PosAt(pt), true);
    return 0;
}

LRESULT EditControl::OnFocus(bool focused) {
    // Set before MakeCaret, because PlaceCaret returns at once while focused_ is false and the new
    // caret would not be positioned.
    focused_ = focused;
    if (focused) {
        MakeCaret();
    } else {
        // Losing the focus in the middle of a drag also ends the selecting, or the timer and the
        // capture would go on.
        OnButtonUp();
        DestroyCaret();
    }
    Redraw();
    Notify(focused ? EN_SETFOCUS : EN_KILLFOCUS);
    return 0;
}

LRESULT EditControl::OnSize() {
    Relayout();
    // The same position is asked for again so that it is clamped to the new layout and the scroll
    // bars get the new page size.
    ScrollTo(static_cast<long long>(firstLine_), xOffset_);
    Redraw();
    return 0;
}

LRESULT EditControl::OnSetFont(WPARAM wParam, LPARAM lParam) {
    // FALSE holds back the repaint until the lines have been laid out in the new font.
    ControlWindow::OnSetFont(HFONT(static_cast<DWORD>(wParam)), FALSE);
    // The remembered widths were measured in the old font, and their keys do not tell fonts apart.
    lineExtents_.clear();
    Relayout();
    ScrollToCaret();
    if (focused_) MakeCaret();
    if (LOWORD(lParam)) Redraw();
    return 0;
}

LRESULT EditControl::OnScroll(bool vertical, WORD code) {
    if (vertical) {
        OnScrollLines(code);
        if (code == SB_THUMBTRACK || code == SB_THUMBPOSITION) {
            SCROLLINFO info;
            info.fMask = SIF_TRACKPOS;
            GetScrollInfo(hwnd_, SB_VERT, &info);
            ScrollTo(info.nTrackPos, xOffset_);
        }
        return 0;
    }
    const int page = FormatRect().Width();
    // Half a line height, so 8 pixels for a line of 16, and at least 1 so that an arrow click
    // moves something.
    const int step = std::max(1, LineHeight() / 2);
    switch (code) {
    case SB_LINELEFT: ScrollTo(static_cast<long long>(firstLine_), xOffset_ - step); break;
    case SB_LINERIGHT: ScrollTo(static_cast<long long>(firstLine_), xOffset_ + step); break;
    case SB_PAGELEFT: ScrollTo(static_cast<long long>(firstLine_), xOffset_ - page); break;
    case SB_PAGERIGHT: ScrollTo(static_cast<long long>(firstLine_), xOffset_ + page); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        SCROLLINFO info;
        info.fMask = SIF_TRACKPOS;
        GetScrollInfo(hwnd_, SB_HORZ, &info);
        ScrollTo(static_cast<long long>(firstLine_), info.nTrackPos);
        break;
    }
    default: break;
    }
    return 0;
}

LRESULT EditControl::OnWheel(WPARAM wParam) {
    if (!MultiLine()) return Default(WM_MOUSEWHEEL, wParam, 0);
    // Turning away from the user is positive and scrolls up: a delta of 240 is two notches, so the
    // first line goes back by 6. A delta below WHEEL_DELTA divides to 0 and leaves the view where
    // it is.
    const int notches = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
    ScrollTo(static_cast<long long>(firstLine_) - notches * kWheelLines, xOffset_);
    return 0;
}

LRESULT EditControl::OnComposition() {
    const HIMC context = ImmGetContext(hwnd_);
    // The first call asks for the size and the second fetches the text. Both can answer with a
    // negative error code, which is treated as an empty string, and the second resize trims the
    // buffer to what was really written.
    const LONG size = ImmGetCompositionString(context, GCS_COMPSTR, nullptr, 0);
    composition_.assign(static_cast<std::size_t>(std::max<LONG>(size, 0)), '\0');
    composition_.resize(static_cast<std::size_t>(std::max<LONG>(
        ImmGetCompositionString(context, GCS_COMPSTR, composition_.data(), static_cast<DWORD>(composition_.size())), 0)));
    ImmReleaseContext(hwnd_, context);
    PlaceCaret();
    Redraw();
    return 0;
}

// A multi-line edit wants every key but those by which a dialog moves
// on: Tab, Escape, and Enter unless ES_WANTRETURN.
LRESULT EditControl::OnGetDlgCode(LPARAM lParam) const {
    // DLGC_HASSETSEL is what makes a dialog's FocusControl select the whole text when the focus is
    // moved here.
    LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    if (!MultiLine()) return code;
    const auto* msg = reinterpret_cast<const MSG*>(lParam);
    // A question without a message, or about another message than a key press, gets the full
    // answer. Ctrl+Tab stays with the edit, while a plain Tab goes to the dialog.
    if (msg && msg->message == WM_KEYDOWN) {
        const bool leaves = (msg->wParam == VK_TAB && !KeyHeld(VK_CONTROL)) || msg->wParam == VK_ESCAPE ||
                            (msg->wParam == VK_RETURN && !(Style() & ES_WANTRETURN));
        if (leaves) return code;
    }
    return code | DLGC_WANTALLKEYS;
}

LRESULT EditControl::OnGetSel(WPARAM wParam, LPARAM lParam) const {
    const auto start = static_cast<DWORD>(text_.SelectionStart()), end = static_cast<DWORD>(text_.SelectionEnd());
    if (wParam) *reinterpret_cast<DWORD*>(wParam) = start;
    if (lParam) *reinterpret_cast<DWORD*>(lParam) = end;
    // The packed answer has 16 bits for each end, so beyond 65535 it is -1, and a caller with long
    // text has to pass the pointers, which get the full values.
    return start > 0xFFFF || end > 0xFFFF ? -1 : MAKELONG(start, end);
}

// -1 as the start takes the selection away, as the end means the end.
LRESULT EditControl::OnSetSel(WPARAM start, LPARAM end) {
    const auto signedStart = static_cast<int>(start), signedEnd = static_cast<int>(end);
    if (signedStart == -1) {
        text_.Select(text_.Caret(), text_.Caret());
    } else {
        // A start of 0 and an end of -1 therefore select the whole text.
        const std::size_t to = signedEnd < 0 ? text_.Size() : static_cast<std::size_t>(signedEnd);
        text_.Select(static_cast<std::size_t>(signedStart < 0 ? 0 : signedStart), to);
    }
    atLineEnd_ = false;
    // The view stays where it is; EM_SCROLLCARET is the message that brings the caret into sight.
    PlaceCaret();
    Redraw();
    return 0;
}

LRESULT EditControl::OnGetLine(WPARAM line, LPARAM buffer) const {
    auto* bytes = reinterpret_cast<char*>(buffer);
    if (!bytes || line >= lines_.Count()) return 0;
    WORD size = 0;
    // The caller puts the buffer's size into its first two bytes, where the text then overwrites
    // it. It is copied out because the buffer need not be aligned for a WORD.
    std::memcpy(&size, bytes, sizeof size);
    const EditLines::Line& which = lines_[MultiLine() ? line : 0];
    // The length is cut to the buffer and then moved back to a character boundary, so half of a
    // two-byte character is not handed out. No terminating zero is written; the caller has to go
    // by the length returned.
    std::size_t length = std::min<std::size_t>(which.length, size);
    while (length > 0 && text_.Boundary(which.start + length) != which.start + length) --length;
    std::memcpy(bytes, text_.Text().data() + which.start, length);
    return static_cast<LRESULT>(length);
}

LRESULT EditControl::OnLineIndex(WPARAM line) const {
    const auto index = static_cast<int>(line);
    // A negative index means the caret's line; one past the last line gets -1.
    const std::size_t which = index < 0 ? CaretLine() : static_cast<std::size_t>(index);
    return which < lines_.Count() ? static_cast<LRESULT>(lines_[which].start) : -1;
}

// -1: the characters of the selection's lines that are not selected.
LRESULT EditControl::OnLineLength(WPARAM pos) const {
    if (static_cast<int>(pos) >= 0) return static_cast<LRESULT>(lines_[lines_.LineOf(pos)].length);
    const EditLines::Line& first = lines_[lines_.LineOf(text_.SelectionStart())];
    const EditLines::Line& last = lines_[lines_.LineOf(text_.SelectionEnd())];
    // With bytes 1 to 3 of the line "hello" selected this is (1 - 0) + (5 - 3) = 3. The min is for
    // a selection that ends inside a line break, past the line's length, where the unsigned
    // subtraction would wrap round.
    return static_cast<LRESULT>((text_.SelectionStart() - first.start) +
                                (last.start + last.length - std::min(text_.SelectionEnd(), last.start + last.length)));
}

LRESULT EditControl::OnLineFromChar(WPARAM pos) const {
    if (static_cast<int>(pos) < 0) return static_cast<LRESULT>(lines_.LineOf(text_.SelectionStart()));
    return static_cast<LRESULT>(lines_.LineOf(std::min<std::size_t>(pos, text_.Size())));
}

LRESULT EditControl::OnPosFromChar(WPARAM pos) const {
    // The position just after the last character is still allowed and gives the place where the
    // caret would stand at the end.
    if (pos > text_.Size()) return -1;
    const POINT pt = PointOf(text_.Boundary(pos));
    return MAKELONG(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y));
}

LRESULT EditControl::OnCharFromPos(LPARAM lParam) const {
    // The halves are signed: a pointer captured above or left of the window has negative
    // coordinates, which would otherwise become large positive ones.
    const std::size_t pos = PosAt({static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
    return MAKELONG(static_cast<WORD>(pos), static_cast<WORD>(lines_.LineOf(pos)));
}

LRESULT EditControl::OnLimitText(WPARAM limit) {
    // A limit of 0 asks for the largest one, which for a multi-line edit is the same as OnCreate
    // sets.
    text_.SetLimit(limit ? limit : (MultiLine() ? 0xFFFFFFFF : 0x7FFFFFFE));
    return 0;
}

// EM_SCROLL: the lines moved in the low word, TRUE in the high one.
LRESULT EditControl::OnScrollLines(WORD code) {
    if (!MultiLine()) return FALSE;
    const auto page = static_cast<long long>(VisibleLines());
    const long long first = static_cast<long long>(firstLine_);
    long long target = first;
    switch (code) {
    case SB_LINEUP: target = first - 1; break;
    case SB_LINEDOWN: target = first + 1; break;
    case SB_PAGEUP: target = first - page; break;
    case SB_PAGEDOWN: target = first + page; break;
    case SB_TOP: target = 0; break;
    // One past the last line; ScrollTo brings it back to the last.
    case SB_BOTTOM: target = static_cast<long long>(lines_.Count()); break;
    default: return FALSE;
    }
    ScrollTo(target, xOffset_);
    return MAKELONG(static_cast<WORD>(static_cast<long long>(firstLine_) - first), TRUE);
}

LRESULT EditControl::OnLineScroll(WPARAM columns, LPARAM lines) {
    if (!MultiLine()) return FALSE;
    TEXTMETRIC metrics = WithFontDC([](HDC hdc) {
        TEXTMETRIC tm{};
        GetTextMetrics(hdc, &tm);
        return tm;
    });
    // Both amounts may be negative, and the casts to int restore the sign. A column is one average
    // character width of the current font.
    ScrollTo(static_cast<long long>(firstLine_) + static_cast<int>(lines),
             xOffset_ + static_cast<int>(columns) * metrics.tmAveCharWidth);
    return TRUE;
}

LRESULT EditControl::OnSetRect(LPARAM lParam, bool redraw) {
    // A null pointer drops the set rectangle, and FormatRect works it out from the client area and
    // margins again.
    formatSet_ = lParam != 0;
    if (formatSet_) format_ = *reinterpret_cast<const RECT*>(lParam);
    Relayout();
    ScrollToCaret();
    if (redraw) Redraw();
    return 0;
}

LRESULT EditControl::OnSetMargins(WPARAM flags, LPARAM margins) {
    if (flags & EC_LEFTMARGIN) leftMargin_ = LOWORD(margins);
    if (flags & EC_RIGHTMARGIN) rightMargin_ = HIWORD(margins);
    Relayout();
    ScrollToCaret();
    Redraw();
    return 0;
}

LRESULT EditControl::OnSetReadOnly(bool readOnly) {
    const DWORD style = Style();
    // Read-only is kept in the window style alone, where ReadOnly looks it up, so there is no
    // member to keep in step.
    SetWindowLong(hwnd_, GWL_STYLE, static_cast<LONG>(readOnly ? style | ES_READONLY : style & ~ES_READONLY));
    Redraw();
    return TRUE;
}

// 0 shows the text again.
LRESULT EditControl::OnSetPasswordChar(WPARAM passwordChar) {
    passwordChar_ = static_cast<char>(passwordChar);
    // The cache is keyed by the text itself and not by what is shown for it, so widths measured
    // with the old password character would be found again.
    lineExtents_.clear();
    const DWORD style = Style();
    SetWindowLong(hwnd_, GWL_STYLE, static_cast<LONG>(passwordChar ? style | ES_PASSWORD : style & ~ES_PASSWORD));
    Relayout();
    ScrollToCaret();
    Redraw();
    return 0;
}

LRESULT EditControl::OnUndo() {
    if (ReadOnly() || !text_.Undo()) return FALSE;
    TextChanged();
    return TRUE;
}

// Keeps the user's edits out of a read-only edit. EM_REPLACESEL calls Replace directly, so a
// program can still change the text.
bool EditControl::Insert(std::string_view insert, bool typing) { return !ReadOnly() && Replace(insert, typing); }

bool EditControl::Replace(std::string_view insert, bool typing) {
    // A full copy of the text object, put back below if the result does not fit. The test needs
    // the new layout, so the change has to be made first, and the restored text then needs a
    // layout of its own.
    const EditText before = text_;
    const EditText::Change change = text_.Replace(Filtered(insert), true, typing);
    Relayout();
    if (change.changed && !HasRoom()) {
        text_ = before;
        Relayout();
        Notify(EN_MAXTEXT);
        return false;
    }
    if (change.cut) Notify(EN_MAXTEXT);
    if (change.changed) TextChanged();
    return change.changed;
}

// With a selection it goes; without one, the characters [from, to).
bool EditControl::DeleteSelectionOr(std::size_t from, std::size_t to) {
    if (ReadOnly()) return false;
    // Replace works on the selection, so without one the range is selected first and then replaced
    // by nothing. An empty range stops here and causes no notification.
    if (!text_.HasSelection()) {
        if (from == to) return false;
        text_.Select(from, to);
    }
    return Insert("", false);
}

void EditControl::Copy() const {
    // Hidden text is not given out. OpenClipboard comes last in the test, so an early return
    // leaves no open clipboard behind.
    if (Password() || !text_.HasSelection() || !OpenClipboard(hwnd_)) return;
    const std::string selected = text_.Selected();
    EmptyClipboard();
    // One byte more for the terminating zero, by which readers of CF_TEXT find the end.
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, selected.size() + 1);
    if (auto* bytes = static_cast<char*>(GlobalLock(block))) {
        std::memcpy(bytes, selected.c_str(), selected.size() + 1);
        GlobalUnlock(block);
        // Once the clipboard has taken the block it belongs to the system, so it must not be freed
        // here.
        SetClipboardData(CF_TEXT, block);
    }
    CloseClipboard();
}

void EditControl::Cut() {
    if (Password() || ReadOnly() || !text_.HasSelection()) return;
    Copy();
    DeleteSelectionOr(0, 0);
}

void EditControl::Paste() {
    if (ReadOnly() || !OpenClipboard(hwnd_)) return;
    std::string pasted;
    const HGLOBAL block = HGLOBAL(GetClipboardData(CF_TEXT).value);
    if (const auto* bytes = static_cast<const char*>(GlobalLock(block))) {
        // The block's size bounds the search, in case the text in it has no terminating zero.
        pasted.assign(bytes, strnlen(bytes, GlobalSize(block)));
        GlobalUnlock(block);
    }
    // Closed before Insert, whose notifications run the parent's code.
    CloseClipboard();
    // An empty paste is dropped because inserting nothing would delete the selection.
    if (!pasted.empty()) Insert(pasted, false);
}

void EditControl::TextChanged() {
    Default(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text_.Text().c_str()));
    atLineEnd_ = false;
    wantedX_ = -1;
    ScrollToCaret();
    // EN_UPDATE goes out before the repaint is asked for and EN_CHANGE after it, the order parents
    // know from the edit control.
    Tell(EN_UPDATE);
    Redraw();
    Tell(EN_CHANGE);
}

void EditControl::Tell(WORD code) const {
    // Tells can hold a notification back; EN_MAXTEXT and the focus notifications go straight to
    // Notify and are not subject to it.
    if (Tells(code)) Notify(code);
}

void EditControl::SelectAll() {
    text_.Select(0, text_.Size());
    atLineEnd_ = false;
    ScrollToCaret();
    Redraw();
}

void EditControl::MoveCaret(std::size_t pos, bool extend, bool atLineEnd) {
    // Without extending, the anchor moves along with the caret, which leaves an empty selection.
    text_.Select(extend ? text_.Anchor() : pos, pos);
    atLineEnd_ = atLineEnd;
    wantedX_ = -1;
    ScrollToCaret();
    Redraw();
}

// A single-line edit takes the first line only.
std::string EditControl::Filtered(std::string_view insert) const {
    // "one\r\ntwo" becomes "one" in a single-line edit. Without a line break find_first_of gives
    // npos, and substr then takes the whole text.
    return CaseFolded(MultiLine() ? insert : insert.substr(0, insert.find_first_of("\r\n")));
}

std::string EditControl::CaseFolded(std::string_view text) const {
    const DWORD style = Style();
    if (style & (ES_UPPERCASE | ES_LOWERCASE)) return FoldCase(text, (style & ES_UPPERCASE) != 0);
    return std::string(text);
}

bool EditControl::HasRoom() const {
    // An edit that cannot scroll sideways holds no more than fits its width; hidden text is
    // measured by its password characters, since Width goes through Shown.
    if (!MultiLine()) return ScrollsSideways() || Width(text_.Text()) <= FormatRect().Width();
    return ScrollsDown() || lines_.Count() <= LinesFitting(0);
}

void EditControl::Relayout() {
    lineHeight_ = WithFontDC([](HDC hdc) {
        TEXTMETRIC metrics{};
        GetTextMetrics(hdc, &metrics);
        return static_cast<int>(metrics.tmHeight);
    });
    // A wrapping edit passes a width of at least 1, because 0 stands for no wrapping and a view
    // squeezed to nothing would otherwise stop wrapping.
    const bool wraps = MultiLine() && !ScrollsSideways();
    lines_.Layout(
        text_.Text(), MultiLine(), wraps ? std::max(1, FormatRect().Width()) : 0,
        [this](std::size_t start, std::size_t length) { return LineExtents(start, length); }, LineBreaking());
    // tops_ gets one entry more than there are lines, the last being the total height: three lines
    // of 16 give 0, 16, 32, 48. HeightOf counts on that extra entry.
    tops_.assign(1, 0);
    for (std::size_t line = 0; line < lines_.Count(); ++line) tops_.push_back(tops_.back() + LineHeightOf(lines_[line]));
    // The text may now have fewer lines than before, and LineTop and PosAt index tops_ by
    // firstLine_.
    firstLine_ = std::min(firstLine_, lines_.Count() - 1);
}

bool EditControl::Numeric() const { return (Style() & ES_NUMBER) != 0; }

std::vector<int> EditControl::ExtentsAt(std::size_t start, std::size_t length) const {
    return Extents(std::string_view(text_.Text()).substr(start, length));
}

const std::vector<int>& EditControl::LineExtents(std::size_t start, std::size_t length) const {
    std::string key;
    text_.VisitTags(start, start + length, [&key](std::size_t from, std::size_t to, EditText::Tag tag) {
        // Each run of one tag goes into the key as its length and tag, before the text, so equal
        // text with different tags is measured apart. The line's position is left out, so a line
        // that has merely moved is found again.
        const std::uint64_t run = (static_cast<std::uint64_t>(to - from) << 32) | tag;
        key.append(reinterpret_cast<const char*>(&run), sizeof run);
    });
    key.append(text_.Text(), start, length);
    // Emptied before the new entry goes in, so the reference returned is good. A later call may
    // empty the cache, so it must not be held across calls.
    if (lineExtents_.size() >= kRememberedLines) lineExtents_.clear();
    auto [found, added] = lineExtents_.try_emplace(std::move(key));
    if (added) found->second = ExtentsAt(start, length);
    return found->second;
}

// Gives the font's height for any line. The other methods take heights and tops from tops_ and do
// not rely on them being equal.
int EditControl::LineHeightOf(const EditLines::Line& /*line*/) const { return lineHeight_; }

int EditControl::LineTop(std::size_t line) const { return FormatRect().top + tops_[line] - tops_[firstLine_]; }

int EditControl::HeightOf(std::size_t line) const { return tops_[line + 1] - tops_[line]; }

// A single-line edit centres its line in its height.
CRect EditControl::FormatRect() const {
    // A set rectangle is used as it stands: margins, window size and centring no longer affect it.
    if (formatSet_) return format_;
    CRect format = Client();
    format.left += leftMargin_;
    // Margins wider than the window leave a width of 0 and not a negative one.
    format.right = std::max(format.left, format.right - rightMargin_);
    const int height = tops_.size() > 1 ? tops_[1] : lineHeight_;
    if (!MultiLine() && format.Height() > height) {
        // A line of 16 in a client height of 30 starts 7 down and ends at 23.
        format.top += (format.Height() - height) / 2;
        format.bottom = format.top + height;
    }
    return format;
}

std::size_t EditControl::LinesFitting(std::size_t from) const {
    const int bottom = tops_[from] + FormatRect().Height();
    // With lines of 16, a height of 40 and from 0, the first top beyond 40 is entry 3 (48), so 3 -
    // 0 - 1 = 2 lines fit whole. At least 1 is returned, so paging moves even in a view lower than
    // a line.
    const auto last = std::upper_bound(tops_.begin() + static_cast<std::ptrdiff_t>(from) + 1, tops_.end(), bottom);
    return std::max<std::size_t>(1, static_cast<std::size_t>(last - tops_.begin()) - from - 1);
}

std::string EditControl::Shown(std::string_view text) const {
    if (!Password()) return std::string(text);
    std::string shown;
    // One password character for each character, not each byte, so a two-byte character shows as
    // one.
    for (std::size_t pos = 0; pos < text.size(); pos += GbkCharLength(text, pos)) shown += passwordChar_;
    return shown;
}

std::vector<int> EditControl::Extents(std::string_view text) const {
    const std::string shown = Shown(text);
    std::vector<int> extents(shown.size());
    WithFontDC([&](HDC hdc) {
        SIZE size;
        // As no fitting count is asked for, the limit of 0 is ignored and extents receives the
        // running width at each byte.
        return GetTextExtentExPoint(hdc, shown.data(), static_cast<int>(shown.size()), 0, nullptr, extents.data(),
                                    &size);
    });
    // Hidden text is shown with fewer bytes than it has when it holds two-byte characters, while
    // callers index by the real text. The widths are therefore spread back: two such characters
    // shown 8 wide each measure 8, 16 and become 8, 8, 16, 16.
    if (!Password()) return extents;
    std::vector<int> mapped(text.size());
    std::size_t index = 0;
    for (std::size_t pos = 0; pos < text.size(); ++index) {
        const std::size_t length = GbkCharLength(text, pos);
        for (std::size_t b = 0; b < length; ++b) mapped[pos + b] = extents[index];
        pos += length;
    }
    return mapped;
}

int EditControl::Width(std::string_view text) const {
    // The last running width is the whole width, and empty text has no last entry to read.
    if (text.empty()) return 0;
    return Extents(text).back();
}

int EditControl::WidthAt(std::size_t start, std::size_t length) const {
    if (length == 0) return 0;
    return ExtentsAt(start, length).back();
}

std::size_t EditControl::CaretLine() const { return LineOfPos(text_.Caret(), atLineEnd_); }

std::size_t EditControl::LineOfPos(std::size_t pos, bool atLineEnd) const {
    const std::size_t line = lines_.LineOf(pos);
    const bool wrapped = line > 0 && lines_[line].start == pos && lines_[line - 1].next == pos;
    return atLineEnd && wrapped ? line - 1 : line;
}

POINT EditControl::PointOf(std::size_t pos, bool atLineEnd) const {
    const std::size_t line = LineOfPos(pos, atLineEnd);
    return {XOnLine(lines_[line], pos), LineTop(line)};
}

int EditControl::XOnLine(const EditLines::Line& line, std::size_t pos) const {
    // pos must not lie before the line's start, as the unsigned difference would wrap round.
    // Measuring from the start of the line makes the runs of a painted line meet.
    return FormatRect().left - xOffset_ + WidthAt(line.start, pos - line.start);
}

std::size_t EditControl::PosAt(POINT pt) const {
    const CRect format = FormatRect();
    // A point above the view counts as the line just before it, so selecting upwards reaches one
    // line further at a time.
    long long line = static_cast<long long>(firstLine_) - 1;
    if (!MultiLine()) {
        line = 0;
    } else if (pt.y >= format.top) {
        const int y = pt.y - format.top + tops_[firstLine_];
        line = std::upper_bound(tops_.begin(), tops_.end(), y) - tops_.begin() - 1;
    }
    const std::size_t clamped = static_cast<std::size_t>(std::clamp<long long>(line, 0, static_cast<long long>(lines_.Count()) - 1));
    return PosOnLine(clamped, pt.x);
}

// The boundary nearest x along the line, a character's middle deciding.
std::size_t EditControl::PosOnLine(std::size_t line, int x) const {
    const EditLines::Line& which = lines_[line];
    const std::string_view text = std::string_view(text_.Text()).substr(which.start, which.length);
    const std::vector<int> extents = ExtentsAt(which.start, which.length);
    const int along = x - FormatRect().left + xOffset_;
    int before = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t length = GbkCharLength(text, pos);
        const int after = extents[pos + length - 1];
        // With characters 8 wide, 3 along is left of the first middle, 4, and gives the line's
        // start; 5 gives the position after that character. The last byte's extent is read, as a
        // character ends there.
        if (along < (before + after) / 2) return which.start + pos;
        before = after;
        pos += length;
    }
    return which.start + text.size();
}

void EditControl::ScrollToCaret() {
    const CRect format = FormatRect();
    const std::size_t line = CaretLine();
    long long first = static_cast<long long>(firstLine_);
    if (MultiLine()) {
        if (static_cast<long long>(line) < first) first = static_cast<long long>(line);
        // The first line from which the caret's line shows whole.
        const auto lowest = std::lower_bound(tops_.begin(), tops_.begin() + static_cast<std::ptrdiff_t>(line),
                                             tops_[line + 1] - format.Height());
        first = std::max(first, static_cast<long long>(lowest - tops_.begin()));
    }
    int offset = xOffset_;
    if (ScrollsSideways()) {
        const int x = PointOf(text_.Caret(), atLineEnd_).x + xOffset_ - format.left;
        // The view jumps a third of its width beyond the caret, so that typing on does not scroll
        // it at each character. In a view 90 wide a caret at 100 asks for offset 100 - 90 + 30 =
        // 40, which ScrollTo may cut to what the widest line allows.
        const int third = std::max(1, format.Width() / kSidewaysThirds);
        if (x < offset) offset = std::max(0, x - third);
        if (x >= offset + format.Width()) offset = x - format.Width() + third;
    }
    ScrollTo(first, offset);
}

void EditControl::ScrollTo(long long firstLine, int xOffset) {
    const long long lastFirst = std::max<long long>(0, static_cast<long long>(lines_.Count()) - 1);
    const auto first = static_cast<std::size_t>(std::clamp<long long>(firstLine, 0, MultiLine() ? lastFirst : 0));
    // The present offset stays allowed even when the widest line has become shorter, so deleting
    // text does not make the view jump back.
    const int offset = ScrollsSideways() ? std::clamp(xOffset, 0, std::max(xOffset_, MaxXOffset())) : 0;
    if (first != firstLine_ || offset != xOffset_) {
        firstLine_ = first;
        xOffset_ = offset;
        Redraw();
    }
    // Done even when the view has not moved, because callers also come here after a change of text
    // or layout.
    UpdateScrollBars();
    PlaceCaret();
}

// How far the widest line can scroll, leaving room for the caret.
int EditControl::MaxXOffset() const {
    int widest = 0;
    for (std::size_t line = 0; line < lines_.Count(); ++line) {
        widest = std::max(widest, WidthAt(lines_[line].start, lines_[line].length));
    }
    // The extra pixel is for the caret: text 100 wide in a view of 90 can scroll by 11, which puts
    // the caret at 89, the last column.
    return std::max(0, widest + 1 - FormatRect().Width());
}

// The window's own scroll bars, when it has them, show the view.
void EditControl::UpdateScrollBars() const {
    const DWORD style = Style();
    if (MultiLine() && (style & WS_VSCROLL)) {
        SCROLLINFO info;
        // SIF_DISABLENOSCROLL greys the bar when everything fits. Hiding it would change the
        // client width and with it the layout.
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
        info.nMax = static_cast<int>(lines_.Count()) - 1;
        info.nPage = static_cast<UINT>(VisibleLines());
        info.nPos = static_cast<int>(firstLine_);
        SetScrollInfo(hwnd_, SB_VERT, &info, TRUE);
    }
    if (style & WS_HSCROLL) {
        SCROLLINFO info;
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
        // A scroll bar stops at nMax - nPage + 1, so these values let it go exactly as far as
        // MaxXOffset: 11 + 90 - 1 = 100, and 100 - 90 + 1 = 11.
        info.nMax = MaxXOffset() + FormatRect().Width() - 1;
        info.nPage = static_cast<UINT>(FormatRect().Width());
        info.nPos = xOffset_;
        SetScrollInfo(hwnd_, SB_HORZ, &info, TRUE);
    }
}

// The caret follows the text and any pre-edit text shown at it.
void EditControl::PlaceCaret() {
    if (!focused_) return;
    // A caret cannot change its height, so a line of another height needs a new one. MakeCaret
    // stores the height before it calls back here, which keeps the two from calling each other
    // without end.
    if (HeightOf(CaretLine()) != caretHeight_) {
        MakeCaret();
        return;
    }
    POINT pt = PointOf(text_.Caret(), atLineEnd_);
    pt.x += Width(composition_);
    SetCaretPos(pt.x, pt.y);
}

void EditControl::MakeCaret() {
    caretHeight_ = HeightOf(CaretLine());
    // A new caret replaces the old one and starts hidden, so it is put in its place before it is
    // shown.
    CreateCaret(hwnd_, HBITMAP(), 1, caretHeight_);
    PlaceCaret();
    ShowCaret(hwnd_);
}

void EditControl::Paint(HDC hdc) const {
    // The background covers the whole client area, margins included, so it is filled before the
    // clip is narrowed to the format rectangle. The text colour set there stays in force for the
    // lines.
    PaintBackground(hdc, Client());
    const CRect format = FormatRect();
    const int saved = SaveDC(hdc);
    IntersectClipRect(hdc, format.left, format.top, format.right, format.bottom);
    SetBkMode(hdc, TRANSPARENT);
    for (std::size_t line = firstLine_; line < lines_.Count() && LineTop(line) < format.bottom; ++line) {
        PaintLine(hdc, line);
    }
    // Drawn last, because it covers text that the lines have already put there.
    PaintComposition(hdc);
    RestoreDC(hdc, saved);
}

void EditControl::PaintBackground(HDC hdc, const CRect& client) const {
    // A read-only or disabled edit asks its parent for colours as a static control does.
    const bool grey = ReadOnly() || !Enabled();
    FillRect(hdc, &client, ParentColors(hdc, grey ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT));
    // Set after ParentColors, so that disabled text keeps its own colour.
    if (!Enabled()) SetTextColor(hdc, LookPainter::DisabledTextColor());
}

// The line in up to three runs: before, in and after the selection.
void EditControl::PaintLine(HDC hdc, std::size_t index) const {
    const EditLines::Line& line = lines_[index];
    const int y = LineTop(index), height = HeightOf(index);
    const std::size_t end = line.start + line.length;
    const bool selection = ShowsSelection() && text_.HasSelection();
    // Clamping cuts the selection to this line: for bytes 10 to 20 with 15 to 30 selected, the
    // runs are 10 to 15, 15 to 20 and an empty one. Without a selection to show both bounds are
    // the line's end, and the first run draws it all.
    const std::size_t from = selection ? std::clamp(text_.SelectionStart(), line.start, end) : end;
    const std::size_t to = selection ? std::clamp(text_.SelectionEnd(), line.start, end) : end;
    const auto run = [&](std::size_t a, std::size_t b, bool selected) {
        if (a >= b) return;
        if (selected) LookPainter::Selection(hdc, {XOnLine(line, a), y, XOnLine(line, b), y + height});
        PaintText(hdc, line, a, b, y, selected);
    };
    run(line.start, from, false);
    run(from, to, true);
    run(to, end, false);
    // A selected line break shows as a little band after the line.
    if (selection && text_.SelectionEnd() > end && text_.SelectionStart() <= end && line.next > end) {
        const int x = XOnLine(line, end);
        LookPainter::Selection(hdc, {x, y, x + height / 3, y + height});
    }
}

void EditControl::PaintText(HDC hdc, const EditLines::Line& line, std::size_t from, std::size_t to, int y,
                            bool selected) const {
    const std::string shown = Shown(std::string_view(text_.Text()).substr(from, to - from));
    // The old colour is put back afterwards, since the run after the selection uses the same
    // device context.
    const COLORREF old = selected ? SetTextColor(hdc, LookPainter::SelectionTextColor()) : COLORREF();
    TextOut(hdc, XOnLine(line, from), y, shown.data(), static_cast<int>(shown.size()));
    if (selected) SetTextColor(hdc, old);
}

// The pre-edit text over the text at the caret.
void EditControl::PaintComposition(HDC hdc) const {
    if (composition_.empty()) return;
    const POINT at = PointOf(text_.Caret(), atLineEnd_);
    const int height = HeightOf(CaretLine());
    LookPainter::Composition(hdc, composition_, {at.x, at.y, at.x + Width(composition_), at.y + height});
}

}  // namespace plat::detail
