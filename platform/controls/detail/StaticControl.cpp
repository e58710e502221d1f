/*
 * Shows a label, rectangle, frame, etched line, icon, bitmap or owner-drawn area, chosen by the
 * type bits of the style each time it paints. Messages that change the text, image or enabled
 * state store the change first and then ask for a redraw. Painting the text and image kinds starts
 * with the parent's colours and background, as erasing is reported done without drawing. Clicks
 * and enabling are told to the parent only with SS_NOTIFY.
 */
#include "platform/controls/detail/StaticControl.h"

#include <utility>

#include "platform/controls/OwnerDrawStructs.h"
#include "platform/controls/StaticConstants.h"
#include "platform/gdi/FillApi.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/FrameControlApi.h"
#include "platform/gdi/ImageDrawingApi.h"
#include "platform/gdi/IconApi.h"
#include "platform/gdi/LookPainter.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/gdi/TextConstants.h"
#include "platform/win/HitTestCodes.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowPosApi.h"

namespace plat::detail {
namespace {

// The system colour of the filled and framed kinds.
int ShadeOf(DWORD kind) {
    switch (kind) {
    case SS_BLACKRECT:
    case SS_BLACKFRAME: return COLOR_3DDKSHADOW;
    case SS_GRAYRECT:
    case SS_GRAYFRAME: return COLOR_3DSHADOW;
    // The white rectangle and frame, the two kinds left.
    default: return COLOR_3DHILIGHT;
    }
}

SIZE BitmapSize(HBITMAP bitmap) {
    BITMAP info;
    // A null or unreadable bitmap gives 0 by 0, which SetImage takes as a reason not to resize.
    if (!bitmap || !GetObject(bitmap, sizeof info, &info)) return {0, 0};
    return {info.bmWidth, info.bmHeight};
}

SIZE IconSize(HICON icon) {
    ICONINFO info;
    if (!GetIconInfo(icon, &info)) return {0, 0};
    const SIZE size = BitmapSize(info.hbmColor);
    // GetIconInfo makes new bitmaps that belong to the caller. They are freed on each call, or
    // every repaint of an icon would leak two; the size has to be read before that.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return size;
}

}  // namespace

LRESULT StaticControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCCREATE: return OnNcCreate(wParam, lParam);
    case WM_NCHITTEST: return OnNcHitTest(wParam, lParam);
    case WM_LBUTTONDOWN:
    // The non-client messages count as clicks too, so a press on the border is also told to the
    // parent.
    case WM_NCLBUTTONDOWN: return OnClick(STN_CLICKED, message, wParam, lParam);
    case WM_LBUTTONDBLCLK:
    case WM_NCLBUTTONDBLCLK: return OnClick(STN_DBLCLK, message, wParam, lParam);
    case WM_ENABLE: return OnEnable(wParam != 0);
    case WM_SETTEXT: return OnSetText(wParam, lParam);
    case WM_SETFONT: return OnSetFont(HFONT(static_cast<DWORD>(wParam)), LOWORD(lParam));
    case WM_GETFONT: return OnGetFont();
    case WM_UPDATEUISTATE: return OnUpdateUiState(wParam, lParam);
    case WM_GETDLGCODE: return DLGC_STATIC;
    case STM_SETICON: return SetImage(IMAGE_ICON, HANDLE(static_cast<DWORD>(wParam)));
    case STM_GETICON: return GetImage(IMAGE_ICON);
    case STM_SETIMAGE: return SetImage(static_cast<UINT>(wParam), HANDLE(static_cast<DWORD>(lParam)));
    case STM_GETIMAGE: return GetImage(static_cast<UINT>(wParam));
    case WM_ERASEBKGND: return TRUE;
    case WM_PAINT:
        return PaintWith([this](HDC hdc) { Paint(hdc); });
    default: return Default(message, wParam, lParam);
    }
}

// The low bits of the style hold one kind as a number, not as separate flags, so it must be masked
// out and compared as a whole.
DWORD StaticControl::Kind() const { return Style() & SS_TYPEMASK; }

LRESULT StaticControl::OnNcCreate(WPARAM wParam, LPARAM lParam) {
    // Done before the default handling of the message, so the sunken edge is already in the
    // extended style when that runs.
    if (Style() & SS_SUNKEN) SetWindowLong(hwnd_, GWL_EXSTYLE, GetWindowLong(hwnd_, GWL_EXSTYLE) | WS_EX_STATICEDGE);
    return Default(WM_NCCREATE, wParam, lParam);
}

// Clicks fall through to the window below unless the parent wants them.
LRESULT StaticControl::OnNcHitTest(WPARAM wParam, LPARAM lParam) const {
    if (!(Style() & SS_NOTIFY)) return HTTRANSPARENT;
    return Default(WM_NCHITTEST, wParam, lParam);
}

LRESULT StaticControl::OnClick(WORD code, UINT message, WPARAM wParam, LPARAM lParam) const {
    if (Style() & SS_NOTIFY) Notify(code);
    // The default handling follows whether or not the parent was told.
    return Default(message, wParam, lParam);
}

LRESULT StaticControl::OnEnable(bool enabled) const {
    if (Style() & SS_NOTIFY) Notify(enabled ? STN_ENABLE : STN_DISABLE);
    Redraw();
    return 0;
}

LRESULT StaticControl::OnSetText(WPARAM wParam, LPARAM lParam) const {
    // The text must be stored before the redraw, which paints what Text returns.
    const LRESULT result = Default(WM_SETTEXT, wParam, lParam);
    Redraw();
    return result;
}

// Icon and bitmap have a slot each, and setting one leaves the other alone. The handle that was
// there goes back to the caller and is not deleted here. Other image types change nothing and
// return 0.
LRESULT StaticControl::SetImage(UINT type, HANDLE image) {
    LRESULT previous = 0;
    SIZE size;
    if (type == IMAGE_ICON) {
        previous = static_cast<LRESULT>(std::exchange(icon_, HICON(image.value)).value);
        size = IconSize(icon_);
    } else if (type == IMAGE_BITMAP) {
        previous = static_cast<LRESULT>(std::exchange(bitmap_, HBITMAP(image.value)).value);
        size = BitmapSize(bitmap_);
    } else {
        return 0;
    }
    // An image static takes its image's size, unless it centres the image.
    const bool sizesItself = (Kind() == SS_ICON || Kind() == SS_BITMAP) && !(Style() & SS_CENTERIMAGE) &&
                             !(Style() & SS_REALSIZECONTROL);
    // A 32 by 32 icon makes the window 32 by 32; its place and its order among the windows stay.
    // With no image, or one of unknown size, the window keeps its size.
    if (sizesItself && size.cx > 0) {
        SetWindowPos(hwnd_, HWND(), 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    Redraw();
    return previous;
}

LRESULT StaticControl::GetImage(UINT type) const {
    if (type == IMAGE_ICON) return static_cast<LRESULT>(icon_.value);
    if (type == IMAGE_BITMAP) return static_cast<LRESULT>(bitmap_.value);
    return 0;
}

void StaticControl::Paint(HDC hdc) const {
    CRect client = Client();
    // Kinds without a case of their own are painted as text, which covers the left, centred, right
    // and simple labels.
    switch (const DWORD kind = Kind()) {
    case SS_BLACKRECT:
    case SS_GRAYRECT:
    case SS_WHITERECT: FillRect(hdc, &client, GetSysColorBrush(ShadeOf(kind))); break;
    case SS_BLACKFRAME:
    case SS_GRAYFRAME:
    case SS_WHITEFRAME: FrameRect(hdc, &client, GetSysColorBrush(ShadeOf(kind))); break;
    // The etched lines are a single side of an etched edge: the top one for a horizontal line, the
    // left one for a vertical line.
    case SS_ETCHEDHORZ: LookPainter::Edge(hdc, client, EDGE_ETCHED, BF_TOP); break;
    case SS_ETCHEDVERT: LookPainter::Edge(hdc, client, EDGE_ETCHED, BF_LEFT); break;
    case SS_ETCHEDFRAME: LookPainter::Edge(hdc, client, EDGE_ETCHED, BF_RECT); break;
    case SS_OWNERDRAW: OwnerDraw(hdc, ODT_STATIC, 0); break;
    case SS_ICON:
    case SS_BITMAP: PaintImage(hdc); break;
    default: PaintText(hdc); break;
    }
}

void StaticControl::PaintText(HDC hdc) const {
    const CRect client = Client();
    // Asking the parent also lets it set the text colours in the device context, so this has to
    // come before the text is drawn. The fill removes the old text.
    FillRect(hdc, &client, ParentColors(hdc, WM_CTLCOLORSTATIC));
    LookPainter::Text(hdc, Text(), client, TextFormat(), Enabled() ? LookPainter::kNormal : LookPainter::kDisabled);
}

UINT StaticControl::TextFormat() const {
    UINT format = 0;
    switch (Kind()) {
    case SS_CENTER: format = DT_CENTER | DT_WORDBREAK | DT_EXPANDTABS; break;
    case SS_RIGHT: format = DT_RIGHT | DT_WORDBREAK | DT_EXPANDTABS; break;
    case SS_SIMPLE: format = DT_LEFT | DT_SINGLELINE; break;
    case SS_LEFTNOWORDWRAP: format = DT_LEFT | DT_EXPANDTABS; break;
    default: format = DT_LEFT | DT_WORDBREAK | DT_EXPANDTABS; break;
    }
    const DWORD style = Style();
    // With SS_NOPREFIX an "&" is drawn as it stands; otherwise PrefixFormat decides how the
    // prefixes are shown.
    format |= (style & SS_NOPREFIX) ? DT_NOPREFIX : PrefixFormat();
    // DT_VCENTER works only for a single line, so word breaking is taken out again for the kinds
    // that had it.
    if (style & SS_CENTERIMAGE) format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
    if (style & SS_ENDELLIPSIS) format |= DT_END_ELLIPSIS;
    return format;
}

void StaticControl::PaintImage(HDC hdc) const {
    const CRect client = Client();
    // Filled before the test for an image, so that a static without one still shows its background
    // and a removed image disappears.
    FillRect(hdc, &client, ParentColors(hdc, WM_CTLCOLORSTATIC));
    const bool icon = Kind() == SS_ICON;
    const HANDLE image = icon ? HANDLE(icon_.value) : HANDLE(bitmap_.value);
    if (!image) return;
    const SIZE size = icon ? IconSize(icon_) : BitmapSize(bitmap_);
    POINT at{0, 0};
    // In a client area 100 wide, an image 32 wide starts at (100 - 32) / 2 = 34. One wider than
    // the area gets a negative start, so it is cut on both sides: 20 and 32 give -6.
    if (Style() & SS_CENTERIMAGE) at = {(client.Width() - size.cx) / 2, (client.Height() - size.cy) / 2};
    const UINT look = Enabled() ? DSS_NORMAL : DSS_DISABLED;
    // A width and height of 0 make DrawState use the image's own size. No brush or callback is
    // needed for an icon or bitmap in these two looks.
    DrawState(hdc, HBRUSH(), nullptr, static_cast<LPARAM>(image.value), 0, at.x, at.y, 0, 0,
              (icon ? DST_ICON : DST_BITMAP) | look);
}

}  // namespace plat::detail
