/*
 * Keeps a status bar's panes and answers the messages that set, measure and draw them. WindowProc
 * hands each message to a small handler; those that change panes store the new state and call
 * Redraw, and Paint later draws from that state. PaneRect is the one source of pane geometry for
 * painting, hit testing and SB_GETRECT, so the three agree. The simple pane lives apart from the
 * list, so switching modes loses no text. The height follows the font and the minimum height, and
 * is applied when AutoSize runs, on WM_SIZE or WM_SETFONT.
 */
#include "platform/controls/detail/StatusBarControl.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/controls/OwnerDrawStructs.h"
#include "platform/controls/ToolBarConstants.h"
#include "platform/gdi/DeviceContextApi.h"
#include "platform/gdi/FillApi.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/LookPainter.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/gdi/TextConstants.h"
#include "platform/win/HitTestCodes.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowPosApi.h"
#include "platform/win/WindowTreeApi.h"

namespace plat::detail {
namespace {

// Around the panes: no border at the sides, 2 pixels above and below,
// 2 between panes; a pane's text keeps 2 pixels from its frame.
constexpr int kStatusBorderX = 0;
constexpr int kStatusBorderY = 2;
constexpr int kStatusGap = 2;
constexpr int kStatusTextPad = 2;
constexpr int kMaxPanes = 256;

// SBT_NOBORDERS is tested first, so a pane with both flags set is drawn flat.
UINT PaneLook(UINT flags) {
    if (flags & SBT_NOBORDERS) return LookPainter::kFlat;
    return (flags & SBT_POPOUT) ? LookPainter::kPushed : LookPainter::kNormal;
}

}  // namespace

LRESULT StatusBarControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        // The bar's texts are in the GUI font until it is given another.
        OnSetFont(HFONT(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
        return Default(message, wParam, lParam);
    case SB_SETTEXT: return SetText(wParam, lParam);
    // The window text is pane 0's text; passing 0 also clears that pane's SBT_ flags.
    case WM_SETTEXT: return SetText(0, lParam);
    case SB_GETTEXT: return GetText(static_cast<int>(wParam), reinterpret_cast<LPSTR>(lParam));
    case SB_GETTEXTLENGTH: return GetText(static_cast<int>(wParam), nullptr);
    // LOWORD drops the flags that GetText puts in the high word.
    case WM_GETTEXTLENGTH: return LOWORD(GetText(0, nullptr));
    case WM_GETTEXT: {
        const Pane* pane = PaneAt(0);
        const auto size = static_cast<std::size_t>(wParam);
        if (!pane || size == 0 || !lParam) return 0;
        // wParam counts the terminator, so at most size - 1 characters are copied: "Ready" into a
        // buffer of 4 gives "Rea" and the answer 3.
        const std::size_t length = std::min(pane->text.size(), size - 1);
        std::memcpy(reinterpret_cast<LPSTR>(lParam), pane->text.data(), length);
        reinterpret_cast<LPSTR>(lParam)[length] = '\0';
        return static_cast<LRESULT>(length);
    }
    case SB_SETPARTS: return SetParts(static_cast<int>(wParam), reinterpret_cast<const int*>(lParam));
    case SB_GETPARTS: return GetParts(static_cast<int>(wParam), reinterpret_cast<int*>(lParam));
    case SB_GETBORDERS: {
        auto* borders = reinterpret_cast<int*>(lParam);
        if (!borders) return FALSE;
        borders[0] = kStatusBorderX;
        borders[1] = kStatusBorderY;
        borders[2] = kStatusGap;
        return TRUE;
    }
    case SB_SETMINHEIGHT:
        // Only stored here; the bar takes the new height at the next AutoSize.
        minHeight_ = std::max(0, static_cast<int>(wParam));
        return 0;
    case SB_SIMPLE: return SetSimple(wParam != 0);
    case SB_ISSIMPLE: return simple_;
    case SB_GETRECT: return GetRect(static_cast<int>(wParam), reinterpret_cast<RECT*>(lParam));
    case WM_SIZE:
        // The sizes in the message are not read: AutoSize measures the parent's client area, so a
        // parent can pass on its own WM_SIZE to have the bar placed again.
        Redraw();
        return AutoSize();
    case WM_NCHITTEST: return HitTest({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK: return ForwardGrip(message, wParam, lParam);
    case WM_LBUTTONUP: return NotifyMouse(NM_CLICK, MousePoint(lParam));
    case WM_LBUTTONDBLCLK: return NotifyMouse(NM_DBLCLK, MousePoint(lParam));
    case WM_RBUTTONUP: return NotifyMouse(NM_RCLICK, MousePoint(lParam));
    case WM_SETFONT: {
        const LRESULT result = OnSetFont(HFONT(static_cast<DWORD>(wParam)), LOWORD(lParam));
        // The height depends on the font, so this must follow OnSetFont.
        AutoSize();
        return result;
    }
    case WM_GETFONT: return OnGetFont();
    case WM_ERASEBKGND: return TRUE;
    case WM_PAINT: return PaintWith([this](HDC hdc) { Paint(hdc); });
    default: return Default(message, wParam, lParam);
    }
}

// SB_SIMPLEID reaches the simple pane only in simple mode. Plain indices still reach their panes
// then, so these can be read and changed while hidden.
StatusBarControl::Pane* StatusBarControl::PaneAt(int index) {
    if (simple_ && index == SB_SIMPLEID) return &simplePane_;
    return index >= 0 && index < PaneCount() ? &panes_[static_cast<std::size_t>(index)] : nullptr;
}

const StatusBarControl::Pane* StatusBarControl::PaneAt(int index) const {
    return const_cast<StatusBarControl*>(this)->PaneAt(index);
}

int StatusBarControl::PaneCount() const { return static_cast<int>(panes_.size()); }

LRESULT StatusBarControl::SetText(WPARAM wParam, LPARAM lParam) {
    // The low byte is the pane and the bits above it are the SBT_ flags. SB_SIMPLEID is accepted
    // in either mode, so the simple text can be set before SB_SIMPLE shows it.
    const int index = LOBYTE(wParam);
    Pane* pane = index == SB_SIMPLEID ? &simplePane_ : PaneAt(index);
    if (!pane) return FALSE;
    pane->flags = static_cast<UINT>(wParam) & ~0xFFu;
    if (pane->flags & SBT_OWNERDRAW) {
        pane->data = lParam;
        pane->text.clear();
    } else {
        pane->text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
    }
    Redraw();
    return TRUE;
}

// The length in the low word, the SBT_ flags in the high word; an
// owner-drawn pane answers its data.
LRESULT StatusBarControl::GetText(int index, LPSTR buffer) const {
    const Pane* pane = PaneAt(index);
    if (!pane) return 0;
    if (pane->flags & SBT_OWNERDRAW) return pane->data;
    // The message carries no buffer size: the caller's buffer must hold the text and its
    // terminator, which SB_GETTEXTLENGTH lets it work out first.
    if (buffer) std::memcpy(buffer, pane->text.c_str(), pane->text.size() + 1);
    return MAKELONG(static_cast<WORD>(pane->text.size()), static_cast<WORD>(pane->flags));
}

// Resizing keeps the text and flags of the panes that remain and drops those cut off. As a count
// below 1 is refused, the list keeps at least the one pane it starts with, and pane 0 can be
// relied on.
LRESULT StatusBarControl::SetParts(int count, const int* rights) {
    if (count <= 0 || count > kMaxPanes || !rights) return FALSE;
    panes_.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) panes_[static_cast<std::size_t>(i)].right = rights[i];
    Redraw();
    return TRUE;
}

// Answers the full number of panes even when fewer edges were copied or rights is null, so a
// caller can ask for the count first.
LRESULT StatusBarControl::GetParts(int count, int* rights) const {
    for (int i = 0; rights && i < std::min(count, PaneCount()); ++i) rights[i] = panes_[static_cast<std::size_t>(i)].right;
    return PaneCount();
}

LRESULT StatusBarControl::GetRect(int index, RECT* rect) const {
    if (!rect || !PaneAt(index)) return FALSE;
    *rect = PaneRect(index);
    return TRUE;
}

LRESULT StatusBarControl::SetSimple(bool simple) {
    simple_ = simple;
    Redraw();
    return TRUE;
}

// The minimum height covers text and padding but not the borders. A font 13 high gives 13 + 4 =
// 17, plus 4 for the borders, 21; with a minimum of 20 it is 24.
int StatusBarControl::Height() const {
    const int text = FontMetrics().tmHeight + 2 * kStatusTextPad;
    return std::max(text, minHeight_) + 2 * kStatusBorderY;
}

LRESULT StatusBarControl::AutoSize() {
    const DWORD style = Style();
    if (style & CCS_NORESIZE) return 0;
    const HWND parent = GetParent(hwnd_);
    RECT area;
    GetClientRect(parent, &area);
    const int height = Height();
    // CCS_BOTTOM includes the CCS_TOP bit, so testing that bit alone would take a bottom bar for a
    // top one.
    const bool top = (style & CCS_BOTTOM) == CCS_TOP;
    const int y = top ? 0 : area.bottom - height;
    SetWindowPos(hwnd_, HWND(), 0, y, area.right - area.left, height, SWP_NOZORDER | SWP_NOACTIVATE);
    return 0;
}

// Each pane starts one gap after the previous pane's right edge. In a bar 200 wide without a grip,
// the edges 60, 120 and -1 give 0 to 60, 62 to 120 and 122 to 200. Edges past the end are cut back
// to it, and a pane left without room comes out empty, not inverted; PaintPane skips it and no
// point hits it.
CRect StatusBarControl::PaneRect(int index) const {
    const CRect client = Client();
    const int end = client.right - (GripShown() ? LookPainter::kSizeGripSize : 0);
    const auto paneRight = [&](int i) {
        const int right = panes_[static_cast<std::size_t>(i)].right;
        return right < 0 ? end : std::min(right, end);
    };
    if (simple_ || index == SB_SIMPLEID) return {kStatusBorderX, kStatusBorderY, end, client.bottom - kStatusBorderY};
    const int left = index == 0 ? kStatusBorderX : std::min(paneRight(index - 1) + kStatusGap, end);
    return {left, kStatusBorderY, std::max(left, paneRight(index)), client.bottom - kStatusBorderY};
}

// The grip sizes the top-level window, so it shows only while that can
// be sized.
bool StatusBarControl::GripShown() const {
    if (!(Style() & SBARS_SIZEGRIP)) return false;
    const HWND top = GetAncestor(hwnd_, GA_ROOT);
    // A maximized window has no corner to drag; without the grip, PaneRect lets the panes run to
    // the bar's full width.
    return top && !IsZoomed(top) && (GetWindowLong(top, GWL_STYLE) & WS_THICKFRAME);
}

CRect StatusBarControl::GripRect() const {
    const CRect client = Client();
    return {client.right - LookPainter::kSizeGripSize, client.bottom - LookPainter::kSizeGripSize, client.right,
            client.bottom};
}

// Points in the gaps, the borders or the grip's strip belong to no pane and give -1.
int StatusBarControl::PaneHit(POINT point) const {
    if (simple_) return PaneRect(SB_SIMPLEID).PtInRect(point) ? SB_SIMPLEID : -1;
    for (int i = 0; i < PaneCount(); ++i) {
        if (PaneRect(i).PtInRect(point)) return i;
    }
    return -1;
}

LRESULT StatusBarControl::NotifyMouse(UINT code, POINT point) const {
    NMMOUSE record;
    // Going through UINT keeps a miss at 0xFFFFFFFF; a direct cast of -1 would fill all 64 bits
    // where DWORD_PTR is that wide.
    record.dwItemSpec = static_cast<DWORD_PTR>(static_cast<UINT>(PaneHit(point)));
    record.pt = point;
    SendNotify(record, code);
    return 0;
}

LRESULT StatusBarControl::HitTest(POINT screen) const {
    POINT point = screen;
    ScreenToClient(hwnd_, &point);
    // The grip lies inside the client area, so it must be tested first. This answer makes the
    // system send presses there as WM_NCLBUTTONDOWN with HTBOTTOMRIGHT, which ForwardGrip looks
    // for.
    if (GripShown() && GripRect().PtInRect(point)) return HTBOTTOMRIGHT;
    return Client().PtInRect(point) ? HTCLIENT : HTNOWHERE;
}

LRESULT StatusBarControl::ForwardGrip(UINT message, WPARAM wParam, LPARAM lParam) const {
    if (static_cast<int>(wParam) != HTBOTTOMRIGHT) return Default(message, wParam, lParam);
    // The root window gets the press as if its own lower right corner had been hit.
    return SendMessage(GetAncestor(hwnd_, GA_ROOT), message, wParam, lParam);
}

void StatusBarControl::Paint(HDC hdc) const {
    const CRect client = Client();
    // WM_ERASEBKGND paints nothing, so the whole background has to be filled here.
    FillRect(hdc, &client, GetSysColorBrush(COLOR_3DFACE));
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
    if (simple_) {
        PaintPane(hdc, SB_SIMPLEID, simplePane_);
    } else {
        for (int i = 0; i < PaneCount(); ++i) PaintPane(hdc, i, panes_[static_cast<std::size_t>(i)]);
    }
    if (GripShown()) LookPainter::SizeGrip(hdc, GripRect());
}

// A text splits at tabs into a left, a centred and a right part.
void StatusBarControl::PaintPane(HDC hdc, int index, const Pane& pane) const {
    const CRect frame = PaneRect(index);
    if (frame.IsRectEmpty()) return;
    LookPainter::StatusPane(hdc, frame, PaneLook(pane.flags));
    CRect inside = frame;
    inside.DeflateRect(1, 1);
    if (pane.flags & SBT_OWNERDRAW) {
        // The frame is already drawn, and the owner gets the area within it. For the simple pane
        // the item is SB_SIMPLEID.
        DRAWITEMSTRUCT item;
        item.itemID = static_cast<UINT>(index);
        item.itemAction = ODA_DRAWENTIRE;
        item.hDC = hdc;
        item.rcItem = inside;
        item.itemData = static_cast<ULONG_PTR>(pane.data);
        SendDrawItem(item);
        return;
    }
    inside.DeflateRect(kStatusTextPad - 1, 0);
    constexpr UINT kAlign[] = {DT_LEFT, DT_CENTER, DT_RIGHT};
    std::string_view rest = pane.text;
    // Each round takes the text up to the next tab. "a\tb" puts a at the left and b in the centre,
    // and "\t\tc" puts c at the right; whatever follows a third tab is not drawn. All parts share
    // one rectangle, so long ones can overlap. With SBT_NOTABPARSING the first round draws
    // everything at the left.
    for (const UINT align : kAlign) {
        const bool split = !(pane.flags & SBT_NOTABPARSING);
        const std::size_t tab = split ? rest.find('\t') : std::string_view::npos;
        LookPainter::Text(hdc, rest.substr(0, tab), inside, align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX, 0);
        if (tab == std::string_view::npos) break;
        rest.remove_prefix(tab + 1);
    }
}

}  // namespace plat::detail
