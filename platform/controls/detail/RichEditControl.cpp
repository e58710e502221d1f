/*
 * Handles the messages of a rich edit control on top of the plain EditControl, adding formats per
 * run, links, streams and searching. Each stretch of text_ carries a tag that indexes formats_
 * and, in parallel, fonts_; Intern gives out the tags and FontOf makes the font when it is first
 * needed. Format changes build a new format, intern it and set its tag on the text, after which
 * FormatsChanged must lay the lines out again. Detected links are a flag in the format, which
 * DetectLinks brings up to date after the text or the detection setting changes. Layout and
 * painting both take their measures from MetricsOf and FontOf, which keeps them in agreement.
 */
#include "platform/controls/detail/RichEditControl.h"

#include <algorithm>
#include <cstring>
#include <tuple>

#include "platform/controls/EditConstants.h"
#include "platform/controls/RichEditConstants.h"
#include "platform/controls/detail/CaseFolding.h"
#include "platform/controls/detail/LinkFinder.h"
#include "platform/controls/detail/RtfReader.h"
#include "platform/controls/detail/RtfWriter.h"
#include "platform/gdi/DeviceContextApi.h"
#include "platform/gdi/FillApi.h"
#include "platform/gdi/FontApi.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/IconApi.h"
#include "platform/gdi/LookPainter.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/gdi/TextApi.h"
#include "platform/win/CursorApi.h"
#include "platform/win/HitTestCodes.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "platform/win/WindowStructs.h"
#include "platform/win/WindowTreeApi.h"

namespace plat::detail {
namespace {

// The selection bar's width, left of the text.
constexpr int kSelectionBarWidth = 8;
// Streams move this many bytes a call.
constexpr LONG kStreamBlock = 4096;
// EM_FINDTEXT flags (those of the find dialog).
constexpr WPARAM kFindDown = 0x1;
constexpr WPARAM kFindWholeWord = 0x2;
constexpr WPARAM kFindMatchCase = 0x4;

// Calls measure(hdc) with a DC of the window, its state restored after.
template <class Measure>
auto WithRichDC(HWND hwnd, Measure&& measure) {
    const HDC hdc = GetDC(hwnd);
    const int saved = SaveDC(hdc);
    // The result is stored before the DC is given back, so measure must return a value; callbacks
    // with nothing to tell return 0.
    auto result = measure(hdc);
    // Takes any font measure selected out of the DC again before the release.
    RestoreDC(hdc, saved);
    ReleaseDC(hwnd, hdc);
    return result;
}

bool IsWordByte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes from 0x80 up belong to characters outside ASCII and count as parts of words. The cast
    // above keeps them from reaching isalnum as negative numbers, for which it is undefined.
    return byte >= 0x80 || std::isalnum(byte) || c == '_';
}

}  // namespace

RichEditControl::RichEditControl(HWND hwnd) : EditControl(hwnd), wrapMode_(WBF_WORDWRAP | WBF_WORDBREAK) {
    // Read once and used for every change between twips and device units, so layout and painting
    // work at the same resolution.
    dpi_ = WithRichDC(hwnd, [](HDC hdc) { return GetDeviceCaps(hdc, LOGPIXELSY); });
    text_.SetBaseTag(Intern(default_));
}

RichEditControl::~RichEditControl() {
    // An entry stays empty until FontOf needs it, so only fonts that were made are deleted.
    for (const auto& font : fonts_) {
        if (font) DeleteObject(font->font);
    }
}

LRESULT RichEditControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: return OnCreateRich(wParam, lParam);
    case WM_GETMINMAXINFO: return OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam));
    case WM_SETTEXT: return OnSetWindowText(reinterpret_cast<LPCSTR>(lParam));
    case WM_SETFONT: return OnSetDefaultFont(wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MOUSEMOVE: return OnMouse(message, wParam, lParam);
    case WM_SETCURSOR: return OnSetCursor(wParam, lParam);
    case EM_SETCHARFORMAT: return OnSetCharFormat(wParam, reinterpret_cast<const CHARFORMAT*>(lParam));
    case EM_GETCHARFORMAT: return OnGetCharFormat(wParam, reinterpret_cast<CHARFORMAT*>(lParam));
    case EM_EXSETSEL: return OnExSetSel(reinterpret_cast<const CHARRANGE*>(lParam));
    case EM_EXGETSEL: return OnExGetSel(reinterpret_cast<CHARRANGE*>(lParam));
    // The limit comes in lParam here but in wParam for the plain message; the line query below is
    // turned round in the same way.
    case EM_EXLIMITTEXT: return EditControl::WindowProc(EM_LIMITTEXT, static_cast<WPARAM>(lParam), 0);
    case EM_EXLINEFROMCHAR: return EditControl::WindowProc(EM_LINEFROMCHAR, static_cast<WPARAM>(lParam), 0);
    case EM_HIDESELECTION: return OnHideSelection(wParam != 0);
    case EM_SETBKGNDCOLOR: return OnSetBackground(wParam, lParam);
    case EM_SETEVENTMASK: return static_cast<LRESULT>(std::exchange(eventMask_, static_cast<DWORD>(lParam)));
    case EM_GETEVENTMASK: return static_cast<LRESULT>(eventMask_);
    case EM_AUTOURLDETECT: return OnAutoUrlDetect(wParam);
    case EM_GETAUTOURLDETECT: return detectsLinks_;
    case EM_SETWORDWRAPMODE: return OnSetWordWrapMode(wParam);
    case EM_GETWORDWRAPMODE: return static_cast<LRESULT>(wrapMode_);
    case EM_STREAMIN: return OnStreamIn(wParam, reinterpret_cast<EDITSTREAM*>(lParam));
    case EM_STREAMOUT: return OnStreamOut(wParam, reinterpret_cast<EDITSTREAM*>(lParam));
    case EM_GETTEXTRANGE: return OnGetTextRange(reinterpret_cast<TEXTRANGE*>(lParam));
    case EM_GETSELTEXT: return OnGetSelText(reinterpret_cast<LPSTR>(lParam));
    case EM_SELECTIONTYPE: return OnSelectionType();
    case EM_FINDTEXT: {
        const auto* find = reinterpret_cast<const FINDTEXT*>(lParam);
        if (!find) return -1;
        // FINDTEXT has no chrgText to receive the match, so the search runs on a local copy of the
        // larger structure.
        FINDTEXTEX extended{find->chrg, find->lpstrText, {}};
        return OnFindText(wParam, &extended, false);
    }
    case EM_FINDTEXTEX: return OnFindText(wParam, reinterpret_cast<FINDTEXTEX*>(lParam), true);
    case EM_POSFROMCHAR: return OnPosFromChar(reinterpret_cast<POINT*>(wParam), lParam);
    case EM_CHARFROMPOS: return OnCharFromPos(reinterpret_cast<const POINT*>(lParam));
    case WM_KEYDOWN: return OnKeyDownRich(wParam, lParam);
    case WM_CHAR:
        // Ctrl with A, C, V, X or Z acted on its key-down already.
        if (IsEditingShortcut(static_cast<BYTE>(wParam))) return 0;
        return EditControl::WindowProc(message, wParam, lParam);
    default: return EditControl::WindowProc(message, wParam, lParam);
    }
}

// The editing shortcuts act on the key-down, as the window's pre-translation
// may keep the characters from the control; a paste goes through WM_PASTE
// so a window that subclasses the control can refuse it.
LRESULT RichEditControl::OnKeyDownRich(WPARAM key, LPARAM lParam) {
    if (!KeyHeld(VK_CONTROL) || key < 'A' || key > 'Z') return EditControl::WindowProc(WM_KEYDOWN, key, lParam);
    // The control character of a letter is its place in the alphabet: 'V' gives 0x56 - 0x41 + 1 =
    // 0x16.
    const auto code = static_cast<BYTE>(key - 'A' + 1);
    if (!IsEditingShortcut(code)) return EditControl::WindowProc(WM_KEYDOWN, key, lParam);
    if (key == 'V') return SendMessage(hwnd_, WM_PASTE, 0, 0);
    // Goes straight to the base class, since this class's own WM_CHAR case would drop the code as
    // already handled.
    return EditControl::WindowProc(WM_CHAR, code, 0);
}

bool RichEditControl::IsEditingShortcut(BYTE code) {
    // Other control characters, such as Backspace (0x08) and Enter (0x0D), must not be listed, or
    // WM_CHAR would swallow them.
    return code == 0x01 || code == 0x03 || code == 0x16 || code == 0x18 || code == 0x1A;
}

// The selection bar takes room left of the text.
LRESULT RichEditControl::OnCreateRich(WPARAM wParam, LPARAM lParam) {
    const auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
    selectionBar_ = create && (static_cast<DWORD>(create->style) & ES_SELECTIONBAR);
    const LRESULT result = EditControl::WindowProc(WM_CREATE, wParam, lParam);
    if (selectionBar_) {
        // Read after the base has handled WM_CREATE, so the bar's width is added to the left
        // margin in force by then. The right margin isn't touched.
        const LRESULT margins = EditControl::WindowProc(EM_GETMARGINS, 0, 0);
        EditControl::WindowProc(EM_SETMARGINS, EC_LEFTMARGIN, MAKELONG(LOWORD(margins) + kSelectionBarWidth, 0));
    }
    return result;
}

// ES_SELECTIONBAR is also the bit of WS_MAXIMIZE, with which the window
// manager shows a new window maximised: here that keeps it in its place.
LRESULT RichEditControl::OnGetMinMaxInfo(MINMAXINFO* info) const {
    if (!info || !selectionBar_) return 0;
    RECT rect;
    GetWindowRect(hwnd_, &rect);
    // The maximised position is wanted in the parent's coordinates, while GetWindowRect gives
    // screen ones. The two points are the rectangle's corners.
    MapWindowPoints(HWND(), GetParent(hwnd_), reinterpret_cast<POINT*>(&rect), 2);
    info->ptMaxPosition = {rect.left, rect.top};
    info->ptMaxSize = {rect.right - rect.left, rect.bottom - rect.top};
    return 0;
}

// The whole text takes the default format.
LRESULT RichEditControl::OnSetWindowText(LPCSTR text) {
    text_.SetBaseTag(Intern(default_));
    const LRESULT result = OnSetText(text);
    DetectLinks();
    return result;
}

// The font becomes the default format's and every run's, colours kept.
LRESULT RichEditControl::OnSetDefaultFont(WPARAM font, LPARAM redraw) {
    const HFONT handle(static_cast<DWORD>(font));
    LOGFONT description;
    // A null handle, or one GetObject can't describe, falls back to the system font's description,
    // so the formats get a full set of font members either way.
    if (!handle || !GetObject(handle, sizeof description, &description)) {
        GetObject(GetStockObject(SYSTEM_FONT), sizeof description, &description);
    }
    ControlWindow::OnSetFont(handle, FALSE);
    default_ = default_.WithFont(description, dpi_);
    text_.SetBaseTag(Intern(default_));
    // WithFont is applied run by run, so each run keeps its own colour, offset and link state and
    // takes only the font's members.
    Reformat(0, text_.Size(), [&](const RichCharFormat& format) { return format.WithFont(description, dpi_); });
    FormatsChanged();
    // FormatsChanged has asked for a redraw by now; this takes it back when the sender wanted
    // none.
    if (!LOWORD(redraw)) ValidateRect(hwnd_, nullptr);
    return 0;
}

LRESULT RichEditControl::OnSetCharFormat(WPARAM scope, const CHARFORMAT* cf) {
    // A larger cbSize is accepted, but the members beyond CHARFORMAT aren't read.
    if (!cf || cf->cbSize < sizeof(CHARFORMAT)) return FALSE;
    const auto change = [cf](const RichCharFormat& format) { return format.With(*cf); };
    // SCF_ALL wins when both scopes are given. With neither, only the default format changes.
    if (scope & SCF_ALL) {
        Reformat(0, text_.Size(), change);
    } else if (scope & SCF_SELECTION) {
        std::size_t from = text_.SelectionStart(), to = text_.SelectionEnd();
        // With just a caret, SCF_WORD widens the range to the word there. If that is empty too,
        // the change goes to the insertion format below.
        if (from == to && (scope & SCF_WORD)) std::tie(from, to) = text_.WordAt(from);
        if (from == to) {
            // Only what comes next changes, and the caret's height.
            text_.SetInsertTag(Intern(change(FormatOf(text_.InsertTag()))));
            PlaceCaret();
            return TRUE;
        }
        Reformat(from, to, change);
    } else {
        default_ = change(default_);
        text_.SetBaseTag(Intern(default_));
        // Existing text keeps its tags, so nothing needs a new layout. An empty text goes on to
        // FormatsChanged, because its one line takes its height from a format rather than from
        // characters.
        if (text_.Size()) return TRUE;
    }
    FormatsChanged();
    return TRUE;
}

// The selection's format, the mask naming the members its runs share.
LRESULT RichEditControl::OnGetCharFormat(WPARAM scope, CHARFORMAT* cf) const {
    if (!cf || cf->cbSize < sizeof(CHARFORMAT)) return 0;
    if (scope == SCF_DEFAULT) {
        default_.Fill(*cf);
        return static_cast<LRESULT>(cf->dwMask);
    }
    const std::size_t from = text_.SelectionStart(), to = text_.SelectionEnd();
    // The first run, or the insertion format at a bare caret, is the one the others are compared
    // with.
    const RichCharFormat first = FormatOf(from == to ? text_.InsertTag() : text_.TagAt(from));
    DWORD mask = CFM_ALL;
    text_.VisitTags(from, to, [&](std::size_t, std::size_t, Tag tag) {
        const RichCharFormat& format = FormatOf(tag);
        // The exclusive or leaves set just the effects in which the two runs differ, and those
        // bits leave the mask. For a bold run of 180 twips followed by a plain one of 240,
        // CFM_BOLD and CFM_SIZE go and the others stay.
        const DWORD differing = format.effects ^ first.effects;
        mask &= ~(differing & (CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_PROTECTED));
        // Compared through Link() because a detected link isn't recorded in the effects bits.
        if (format.Link() != first.Link()) mask &= ~CFM_LINK;
        if ((differing & CFE_AUTOCOLOR) || format.color != first.color) mask &= ~CFM_COLOR;
        if (format.height != first.height) mask &= ~CFM_SIZE;
        if (format.offset != first.offset) mask &= ~CFM_OFFSET;
        if (format.charset != first.charset) mask &= ~CFM_CHARSET;
        if (format.face != first.face || format.pitchAndFamily != first.pitchAndFamily) mask &= ~CFM_FACE;
    });
    first.Fill(*cf);
    // Must follow Fill, which sets CFM_ALL. Members left out of the mask still hold the first
    // run's values.
    cf->dwMask = mask;
    return static_cast<LRESULT>(mask);
}

LRESULT RichEditControl::OnExSetSel(const CHARRANGE* range) {
    if (!range) return 0;
    // The cast through int keeps the sign, so a cpMin of -1 arrives as -1 in the wider WPARAM.
    OnSetSel(static_cast<WPARAM>(static_cast<int>(range->cpMin)), range->cpMax);
    return static_cast<LRESULT>(text_.SelectionEnd());
}

LRESULT RichEditControl::OnExGetSel(CHARRANGE* range) const {
    if (range) *range = {static_cast<LONG>(text_.SelectionStart()), static_cast<LONG>(text_.SelectionEnd())};
    return 0;
}

LRESULT RichEditControl::OnHideSelection(bool hide) {
    if (selectionHidden_ != hide) {
        selectionHidden_ = hide;
        Redraw();
    }
    return 0;
}

// The previous colour; the window colour when the system's is asked for.
LRESULT RichEditControl::OnSetBackground(WPARAM useSystem, LPARAM color) {
    const COLORREF previous = background_.value_or(GetSysColor(COLOR_WINDOW));
    // No colour is stored for the system's choice, so each painting asks for the current window
    // colour.
    background_ = useSystem ? std::nullopt : std::optional<COLORREF>(static_cast<COLORREF>(color));
    Redraw();
    return static_cast<LRESULT>(previous);
}

LRESULT RichEditControl::OnAutoUrlDetect(WPARAM on) {
    detectsLinks_ = (on & AURL_ENABLEURL) != 0;
    // Also needed when detection is switched off: no links are found then, and the old marks are
    // cleared.
    DetectLinks();
    return 0;
}

LRESULT RichEditControl::OnSetWordWrapMode(WPARAM mode) {
    const WPARAM previous = std::exchange(wrapMode_, mode);
    // The lines must be broken anew, as LineBreaking reads its rules from wrapMode_.
    FormatsChanged();
    return static_cast<LRESULT>(previous);
}

// Reads the callback's bytes to their end (or its error) and puts them in
// place of the whole text or, with SFF_SELECTION, of the selection.
LRESULT RichEditControl::OnStreamIn(WPARAM format, EDITSTREAM* stream) {
    if (!stream || !stream->pfnCallback) return 0;
    std::string data;
    stream->dwError = 0;
    while (true) {
        char block[kStreamBlock];
        LONG got = 0;
        stream->dwError = stream->pfnCallback(stream->dwCookie, reinterpret_cast<LPBYTE>(block), kStreamBlock, &got);
        // An error drops the block just read but keeps the earlier ones, which are still put into
        // the text; the sender learns of the error from dwError.
        if (stream->dwError != 0 || got <= 0) break;
        // The count comes from the callback, so it is held to the block's size before it is used
        // to read from block.
        data.append(block, static_cast<std::size_t>(std::min(got, kStreamBlock)));
    }
    // PutContent replaces the selection, so selecting everything makes it replace the whole text.
    if (!(format & SFF_SELECTION)) text_.Select(0, text_.Size());
    // Read after the selection is set, so it is the insertion format that holds for the range to
    // be replaced. Plain text takes it whole, and the RTF reader starts from it.
    const RichCharFormat base = FormatOf(text_.InsertTag());
    RichContent content;
    if (format & SF_RTF) {
        content = ReadRtf(data, base);
    } else {
        content.Append(data, base);
    }
    return static_cast<LRESULT>(PutContent(content));
}

// Hands the whole text or the selection to the callback, block by block;
// the bytes it took.
LRESULT RichEditControl::OnStreamOut(WPARAM format, EDITSTREAM* stream) const {
    if (!stream || !stream->pfnCallback) return 0;
    const bool selection = (format & SFF_SELECTION) != 0;
    const RichContent content = Content(selection ? text_.SelectionStart() : 0,
                                        selection ? text_.SelectionEnd() : text_.Size());
    std::string data = (format & SF_RTF) ? WriteRtf(content) : content.text;
    std::size_t sent = 0;
    stream->dwError = 0;
    while (sent < data.size()) {
        // 10000 bytes go out as 4096, 4096 and 1808 when the callback takes all it is offered.
        const auto size = static_cast<LONG>(std::min<std::size_t>(data.size() - sent, kStreamBlock));
        LONG took = 0;
        stream->dwError = stream->pfnCallback(stream->dwCookie, reinterpret_cast<LPBYTE>(data.data() + sent), size, &took);
        if (stream->dwError != 0 || took <= 0) break;
        // A callback may take less than it was offered; the next call then starts at the first
        // byte not taken. The minimum keeps sent from passing the end of data.
        sent += static_cast<std::size_t>(std::min(took, size));
    }
    return static_cast<LRESULT>(sent);
}

LRESULT RichEditControl::OnGetTextRange(TEXTRANGE* range) const {
    if (!range || !range->lpstrText) return 0;
    const std::size_t size = text_.Size();
    // Negative starts count as 0, and both ends go through Boundary so that no character is cut in
    // two.
    const std::size_t from = text_.Boundary(static_cast<std::size_t>(std::max<LONG>(0, range->chrg.cpMin)));
    const std::size_t to = range->chrg.cpMax < 0 ? size : text_.Boundary(static_cast<std::size_t>(range->chrg.cpMax));
    // A range whose end lies before its start gives an empty string: the maximum makes the length
    // 0 instead of letting the unsigned subtraction wrap.
    const std::string text = text_.Text().substr(from, std::max(from, to) - from);
    // Copies the closing zero too. The message carries no buffer size, so the caller must provide
    // room for the range and one byte more.
    std::memcpy(range->lpstrText, text.c_str(), text.size() + 1);
    return static_cast<LRESULT>(text.size());
}

LRESULT RichEditControl::OnGetSelText(LPSTR buffer) const {
    if (!buffer) return 0;
    const std::string selected = text_.Selected();
    std::memcpy(buffer, selected.c_str(), selected.size() + 1);
    return static_cast<LRESULT>(selected.size());
}

LRESULT RichEditControl::OnSelectionType() const {
    if (!text_.HasSelection()) return SEL_EMPTY;
    // Next steps over a whole character, so one character of several bytes doesn't count as a
    // multiple selection.
    const bool several = text_.Next(text_.SelectionStart()) < text_.SelectionEnd();
    return SEL_TEXT | (several ? SEL_MULTICHAR : 0);
}

// Looks for the text from chrg.cpMin towards chrg.cpMax (down with
// kFindDown, else up); the position found or -1.
LRESULT RichEditControl::OnFindText(WPARAM flags, FINDTEXTEX* find, bool extended) const {
    if (!find || !find->lpstrText || !*find->lpstrText) return -1;
    const bool matchCase = (flags & kFindMatchCase) != 0;
    // Positions found in the folded copy are used as positions in text_, so folding must keep
    // every byte offset in place.
    const std::string text = matchCase ? text_.Text() : FoldCase(text_.Text(), false);
    const std::string wanted = matchCase ? std::string(find->lpstrText) : FoldCase(find->lpstrText, false);
    const auto size = static_cast<LONG>(text.size());
    const LONG start = std::clamp<LONG>(find->chrg.cpMin, 0, size);
    // A negative cpMax means as far as the text goes in the search's direction: its end going
    // down, 0 going up.
    const LONG limit = find->chrg.cpMax < 0 ? (flags & kFindDown ? size : 0) : std::clamp<LONG>(find->chrg.cpMax, 0, size);
    const auto matches = [&](std::size_t at) {
        if (at + wanted.size() > text.size() || text.compare(at, wanted.size(), wanted) != 0) return false;
        // Equal bytes aren't enough: both ends of the match must lie on character boundaries, or
        // it could begin or end inside a character of several bytes.
        if (text_.Boundary(at) != at || text_.Boundary(at + wanted.size()) != at + wanted.size()) return false;
        if (!(flags & kFindWholeWord)) return true;
        // The edges of the text count as word edges. Looking for "cat" in "concat cat" skips
        // position 3, which follows an "n", and finds 7.
        return (at == 0 || !IsWordByte(text[at - 1])) &&
               (at + wanted.size() == text.size() || !IsWordByte(text[at + wanted.size()]));
    };
    const auto length = static_cast<LONG>(wanted.size());
    LONG found = -1;
    if (flags & kFindDown) {
        // The whole match must lie before the limit: with 3 bytes wanted and a limit of 10, the
        // last position tried is 7.
        for (LONG at = start; at + length <= limit && found < 0; ++at) {
            if (matches(static_cast<std::size_t>(at))) found = at;
        }
    } else {
        // Going up, a match must end at or before the start: from 10 with 3 bytes wanted, the
        // first position tried is 7. If the text before the start is too short, at begins below
        // zero and the loop doesn't run.
        for (LONG at = start - length; at >= limit && found < 0; --at) {
            if (matches(static_cast<std::size_t>(at))) found = at;
        }
    }
    if (extended) find->chrgText = found < 0 ? CHARRANGE{-1, -1} : CHARRANGE{found, found + length};
    return found;
}

LRESULT RichEditControl::OnPosFromChar(POINT* point, LPARAM pos) const {
    if (!point || pos < 0) return 0;
    const std::size_t at = text_.Boundary(static_cast<std::size_t>(pos));
    const std::size_t line = lines_.LineOf(at);
    *point = {XOnLine(lines_[line], at), LineTop(line)};
    return 0;
}

LRESULT RichEditControl::OnCharFromPos(const POINT* point) const {
    return point ? static_cast<LRESULT>(PosAt(*point)) : 0;
}

LRESULT RichEditControl::OnMouse(UINT message, WPARAM wParam, LPARAM lParam) {
    const POINT pt = MousePoint(lParam);
    if (eventMask_ & ENM_LINK) {
        if (const std::optional<CHARRANGE> link = LinkAt(pt)) {
            ENLINK record;
            record.msg = message;
            record.wParam = wParam;
            record.lParam = lParam;
            record.chrg = *link;
            // A nonzero answer from the parent means it dealt with the message, so the control
            // does nothing more with it, neither moving the caret nor selecting.
            if (SendNotify(record, EN_LINK)) return 0;
        }
    }
    if (message == WM_LBUTTONDOWN && selectionBar_ && MultiLine() && pt.x < FormatRect().left) {
        // A click in the selection bar selects the line beside it.
        const std::size_t line = lines_.LineOf(PosAt(pt));
        // Selects up to next rather than start + length, so the line break is taken along.
        OnSetSel(lines_[line].start, static_cast<LPARAM>(lines_[line].next));
        return 0;
    }
    return EditControl::WindowProc(message, wParam, lParam);
}

// Over a link the hand shows (after the parent heard of it).
LRESULT RichEditControl::OnSetCursor(WPARAM wParam, LPARAM lParam) {
    POINT pt;
    GetCursorPos(&pt);
    ScreenToClient(hwnd_, &pt);
    // The low word is the hit-test code; outside the client area, as over a scroll bar, the base
    // class chooses the cursor.
    if (LOWORD(lParam) == HTCLIENT && LinkAt(pt)) {
        if (eventMask_ & ENM_LINK) {
            ENLINK record;
            record.msg = WM_SETCURSOR;
            record.wParam = wParam;
            record.lParam = lParam;
            record.chrg = *LinkAt(pt);
            // With a nonzero answer the parent has taken charge of the cursor, so the hand must
            // not replace it.
            if (SendNotify(record, EN_LINK)) return TRUE;
        }
        SetCursor(LoadCursor(HINSTANCE(), IDC_HAND));
        return TRUE;
    }
    return EditControl::WindowProc(WM_SETCURSOR, wParam, lParam);
}

// Gives, for each byte of the stretch, the distance from the stretch's start to the end of that
// byte's character run so far, measured with every run in its own font.
std::vector<int> RichEditControl::ExtentsAt(std::size_t start, std::size_t length) const {
    std::vector<int> extents(length);
    if (length == 0) return extents;
    WithRichDC(hwnd_, [&](HDC hdc) {
        int reached = 0;
        text_.VisitTags(start, start + length, [&](std::size_t from, std::size_t to, Tag tag) {
            SelectObject(hdc, FontOf(tag).font);
            SIZE size;
            int* piece = extents.data() + (from - start);
            GetTextExtentExPoint(hdc, text_.Text().data() + from, static_cast<int>(to - from), 0, nullptr, piece, &size);
            // GDI measures each run from 0, so the width of the runs before it is added. Runs
            // measuring 7, 14 and then 9, 18, 27 give 7, 14, 23, 32, 41.
            for (std::size_t i = 0; i < to - from; ++i) piece[i] += reached;
            reached = piece[to - from - 1];
        });
        return 0;
    });
    return extents;
}

int RichEditControl::LineHeightOf(const EditLines::Line& line) const {
    const LineMetrics metrics = MetricsOf(line);
    return metrics.ascent + metrics.descent;
}

EditLines::Breaking RichEditControl::LineBreaking() const {
    return {(wrapMode_ & WBF_WORDBREAK) != 0, (wrapMode_ & WBF_WORDWRAP) != 0};
}

bool RichEditControl::Tells(WORD code) const {
    // Change and update notices go out only if the parent asked for them with EM_SETEVENTMASK;
    // other codes aren't held back here.
    if (code == EN_CHANGE) return (eventMask_ & ENM_CHANGE) != 0;
    if (code == EN_UPDATE) return (eventMask_ & ENM_UPDATE) != 0;
    return true;
}

bool RichEditControl::ShowsSelection() const { return !selectionHidden_ && EditControl::ShowsSelection(); }

void RichEditControl::PaintBackground(HDC hdc, const CRect& client) const {
    const HBRUSH brush = CreateSolidBrush(background_.value_or(GetSysColor(COLOR_WINDOW)));
    FillRect(hdc, &client, brush);
    DeleteObject(brush);
}

// Each run in its font and colour, on the line's base line.
void RichEditControl::PaintText(HDC hdc, const EditLines::Line& line, std::size_t from, std::size_t to, int y,
                                bool selected) const {
    const LineMetrics metrics = MetricsOf(line);
    // Kept so that the DC isn't left holding one of the cached fonts, which the destructor
    // deletes.
    const HGDIOBJ oldFont = GetCurrentObject(hdc, OBJ_FONT);
    const COLORREF oldColor = GetTextColor(hdc);
    text_.VisitTags(from, to, [&](std::size_t start, std::size_t end, Tag tag) {
        const FontEntry& font = FontOf(tag);
        SelectObject(hdc, font.font);
        SetTextColor(hdc, selected ? LookPainter::SelectionTextColor() : FormatOf(tag).TextColor());
        // The base line lies at y + metrics.ascent, and each run starts its own ascent above it,
        // higher still if raised. With y 100, a line ascent of 20, a font ascent of 12 and a raise
        // of 3, the top is 105.
        const int top = y + metrics.ascent - font.ascent - FormatOf(tag).Raise(dpi_);
        TextOut(hdc, XOnLine(line, start), top, text_.Text().data() + start, static_cast<int>(end - start));
    });
    SelectObject(hdc, oldFont);
    SetTextColor(hdc, oldColor);
}

void RichEditControl::TextChanged() {
    // Comes before the base class's handling, so that work already sees the new link formats.
    DetectLinks();
    EditControl::TextChanged();
}

EditText::Tag RichEditControl::Intern(const RichCharFormat& format) {
    // Equal formats share one tag, which keeps the tables small and lets a font be reused. Tags
    // are indices into formats_, so entries must not be removed or reordered while text carries
    // them.
    const auto found = std::find(formats_.begin(), formats_.end(), format);
    if (found != formats_.end()) return static_cast<Tag>(found - formats_.begin());
    formats_.push_back(format);
    // Keeps fonts_ as long as formats_, since FontOf uses the same tag as index in both.
    fonts_.emplace_back();
    return static_cast<Tag>(formats_.size() - 1);
}

const RichEditControl::FontEntry& RichEditControl::FontOf(Tag tag) const {
    // The font is made on first use and then kept with its ascent and descent, so later layout and
    // painting don't create or measure it again. The entry owns the handle until the destructor
    // deletes it.
    std::optional<FontEntry>& entry = fonts_[tag];
    if (!entry) {
        const LOGFONT description = FormatOf(tag).Font(dpi_);
        FontEntry made{CreateFontIndirect(&description)};
        WithRichDC(hwnd_, [&](HDC hdc) {
            SelectObject(hdc, made.font);
            TEXTMETRIC metrics;
            GetTextMetrics(hdc, &metrics);
            made.ascent = metrics.tmAscent;
            made.descent = metrics.tmDescent;
            return 0;
        });
        entry = made;
    }
    return *entry;
}

template <class Change>
void RichEditControl::Reformat(std::size_t from, std::size_t to, Change&& change) {
    // The runs are collected first and changed afterwards, because SetTags would alter the very
    // runs VisitTags is walking. Callers follow up with FormatsChanged.
    std::vector<std::tuple<std::size_t, std::size_t, Tag>> pieces;
    text_.VisitTags(from, to, [&](std::size_t start, std::size_t end, Tag tag) { pieces.emplace_back(start, end, tag); });
    for (const auto& [start, end, tag] : pieces) {
        const RichCharFormat changed = change(FormatOf(tag));
        text_.SetTags(start, end, Intern(changed));
    }
}

// Compares the links found with the marks the text has and changes only the stretches where they
// disagree. The walk moves through links just once, so FindLinks must return them in order and
// without overlap.
void RichEditControl::DetectLinks() {
    std::vector<std::pair<std::size_t, std::size_t>> links;
    if (detectsLinks_) links = FindLinks(text_.Text());
    std::vector<std::tuple<std::size_t, std::size_t, Tag>> pieces;
    auto link = links.begin();
    text_.VisitTags(0, text_.Size(), [&](std::size_t start, std::size_t end, Tag tag) {
        // The run in pieces inside and outside links.
        for (std::size_t at = start; at < end;) {
            while (link != links.end() && link->second <= at) ++link;
            // Links that end at or before at were skipped above, so one that starts at or before
            // at must contain it.
            const bool inLink = link != links.end() && link->first <= at;
            // Stops at the next link edge or the run's end, both beyond at, so the loop gets on.
            // One run of 20 bytes with a link from 5 to 12 splits into 0-5, 5-12 and 12-20; if
            // nothing was marked, only 5-12 is collected.
            const std::size_t stop = link == links.end() ? end : std::min(end, inLink ? link->second : link->first);
            if (FormatOf(tag).detectedLink != inLink) pieces.emplace_back(at, stop, tag);
            at = stop;
        }
    });
    for (const auto& [start, end, tag] : pieces) {
        RichCharFormat changed = FormatOf(tag);
        // Flipping is enough, as only pieces with the wrong mark were collected.
        changed.detectedLink = !changed.detectedLink;
        text_.SetTags(start, end, Intern(changed));
    }
    // The mark affects just the underline and the colour, so the text is redrawn without a new
    // layout.
    if (!pieces.empty()) Redraw();
}

void RichEditControl::FormatsChanged() {
    // Comes first: scrolling and placing the caret both work from the new lines.
    Relayout();
    ScrollToCaret();
    PlaceCaret();
    Redraw();
}

RichContent RichEditControl::Content(std::size_t from, std::size_t to) const {
    RichContent content;
    text_.VisitTags(from, to, [&](std::size_t start, std::size_t end, Tag tag) {
        RichCharFormat format = FormatOf(tag);
        // Detection is the control's own finding and isn't passed on as part of the content.
        // Without the mark, a run that a link had split in three is joined into one again by
        // Append.
        format.detectedLink = false;
        content.Append(std::string_view(text_.Text()).substr(start, end - start), format);
    });
    return content;
}

std::size_t RichEditControl::PutContent(const RichContent& content) {
    // Taken before Replace, which moves the selection; it marks where the runs' formats begin.
    const std::size_t start = text_.SelectionStart();
    if (!content.runs.empty()) text_.SetInsertTag(Intern(content.runs.front().format));
    if (!Replace(content.text, false)) return 0;
    // The caret now stands behind the inserted text, so end tells how much really went in.
    const std::size_t end = text_.Caret();
    std::size_t pos = start;
    for (const RichContent::Run& run : content.runs) {
        // The minimum keeps a run within the inserted text if less went in than was offered: from
        // start 10 with end 70, runs of 40 and 60 bytes are set on 10-50 and 50-70.
        text_.SetTags(pos, std::min(pos + run.length, end), Intern(run.format));
        pos += run.length;
    }
    // Must follow the loop, whose SetTags calls overwrite link marks set earlier on this text.
    DetectLinks();
    FormatsChanged();
    return end - start;
}

RichEditControl::LineMetrics RichEditControl::MetricsOf(const EditLines::Line& line) const {
    LineMetrics metrics;
    const auto take = [&](Tag tag) {
        const FontEntry& font = FontOf(tag);
        const int raise = FormatOf(tag).Raise(dpi_);
        // Raising a run adds to the room it needs above the base line and takes from that below. A
        // run of ascent 12 and descent 3 raised by 4 needs 16 and -1; beside an unraised one the
        // line gets 16 and 3, so 19 in height.
        metrics.ascent = std::max(metrics.ascent, font.ascent + raise);
        metrics.descent = std::max(metrics.descent, font.descent - raise);
    };
    text_.VisitTags(line.start, line.start + line.length, [&](std::size_t, std::size_t, Tag tag) { take(tag); });
    if (line.length == 0) {
        // An empty line is as high as its line break, or the text before it.
        const std::size_t size = text_.Size();
        // At the end of the text the last byte's format counts, and in an empty text the insertion
        // format, so the caret has a height there as well.
        take(line.start < size ? text_.TagAt(line.start) : (size ? text_.TagAt(size - 1) : text_.InsertTag()));
    }
    return metrics;
}

std::optional<std::size_t> RichEditControl::CharAt(POINT pt) const {
    const CRect format = FormatRect();
    if (!format.PtInRect(pt)) return std::nullopt;
    const std::size_t near = PosAt(pt);
    const std::size_t line = lines_.LineOf(near);
    const EditLines::Line& which = lines_[line];
    // PosAt returns a position for any point, even one below the last line, so the point must be
    // checked against the line's own height.
    if (pt.y < LineTop(line) || pt.y >= LineTop(line) + HeightOf(line)) return std::nullopt;
    for (std::size_t pos = which.start; pos < which.start + which.length; pos = text_.Next(pos)) {
        // Each character owns its left edge but not its right one, so a point on the border
        // belongs to one character only. Right of the line's end nothing matches, and a click
        // there isn't on a link.
        if (pt.x >= XOnLine(which, pos) && pt.x < XOnLine(which, text_.Next(pos))) return pos;
    }
    return std::nullopt;
}

std::optional<CHARRANGE> RichEditControl::LinkAt(POINT pt) const {
    const std::optional<std::size_t> at = CharAt(pt);
    if (!at || !FormatOf(text_.TagAt(*at)).Link()) return std::nullopt;
    // Grows the range both ways from the character hit for as long as the formats are links,
    // whether detected or set with CFE_LINK. Hit at 8, a link on bytes 5 to 11 gives 5 and 12. Two
    // links with nothing between them are told as one.
    std::size_t from = *at, to = *at;
    while (from > 0 && FormatOf(text_.TagAt(from - 1)).Link()) --from;
    while (to < text_.Size() && FormatOf(text_.TagAt(to)).Link()) ++to;
    return CHARRANGE{static_cast<LONG>(from), static_cast<LONG>(to)};
}

}  // namespace plat::detail
