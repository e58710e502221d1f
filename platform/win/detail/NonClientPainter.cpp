/*
 * Draws a window's frame from a snapshot. FrameFactsOf copies layout, styles, title, icon and
 * scroll bar state out of the window table, and the drawing helpers then work from that copy.
 * Paint, PaintScrollBar and PaintCaptionButton go through DrawInFrame, which opens a window DC
 * limited to the part being redrawn, while PaintInto draws the whole frame into the caller's DC.
 * All take fresh facts on each call, so a partial repaint matches the window's current style and
 * size.
 */
#include "platform/win/detail/NonClientPainter.h"

#include <algorithm>
#include <string>

#include "platform/base/CRect.h"
#include "platform/gdi/DeviceContextApi.h"
#include "platform/gdi/FontApi.h"
#include "platform/gdi/FrameControlApi.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/ImageDrawingApi.h"
#include "platform/gdi/LookPainter.h"
#include "platform/gdi/TextApi.h"
#include "platform/gdi/TextConstants.h"
#include "platform/win/HitTestCodes.h"
#include "platform/win/MenuHooks.h"
#include "platform/win/ScrollBarApi.h"
#include "platform/win/SystemParametersApi.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowTable.h"
#include "platform/win/detail/NonClientArea.h"
#include "platform/win/detail/ScrollBarPainter.h"
#include "platform/win/detail/ScrollBarTracker.h"
#include "platform/win/detail/WindowClassTable.h"
#include "platform/win/detail/WindowSurfaces.h"

namespace plat::detail {
namespace {

constexpr int kCaptionIconSize = 16;

// What painting the frame needs, read at once under the table lock.
struct FrameFacts {
    // Stays null in the fallback facts used when the table has no such window; PaintInto relies on
    // this.
    HWND hwnd;
    bool shown = false;
    NonClientLayout layout;
    DWORD style = 0;
    DWORD exStyle = 0;
    std::string title;
    bool active = false;
    HICON icon;
    // Indexed by SB_HORZ and SB_VERT.
    ScrollBarState scrollBars[2];
};

// The window's own icons win over those of its class, and in both the small one is preferred, as
// the caption draws at the small size. The result is null if none is set.
HICON CaptionIconOf(const WindowObject& window) {
    if (window.smallIcon) return window.smallIcon;
    if (window.bigIcon) return window.bigIcon;
    return WindowClassTable::Instance().Read(window.windowClass, HICON(), [](const WindowClass& c) {
        return c.iconSmall ? c.iconSmall : c.icon;
    });
}

FrameFacts FrameFactsOf(HWND hwnd) {
    auto& table = WindowTable::Instance();
    // Runs under the table lock, which LayoutOf requires. Text and scroll bar state are copied
    // rather than referred to, because drawing happens after the lock is released, when the window
    // may change or go away.
    return table.Read(hwnd, FrameFacts{}, [&](const WindowObject& window) {
        FrameFacts facts;
        facts.hwnd = hwnd;
        facts.shown = table.IsShown(window);
        facts.layout = NonClientArea::LayoutOf(window);
        facts.style = window.style;
        facts.exStyle = window.exStyle;
        facts.title = window.text;
        facts.active = window.frameActive;
        facts.icon = CaptionIconOf(window);
        facts.scrollBars[SB_HORZ] = window.scrollBars[SB_HORZ];
        facts.scrollBars[SB_VERT] = window.scrollBars[SB_VERT];
        return facts;
    });
}

void DrawBorder(HDC hdc, const FrameFacts& facts) {
    // A window with neither a sizing nor a dialog frame has at most the thin border, which is
    // drawn in another way.
    const bool thin = !(facts.style & (WS_THICKFRAME | WS_DLGFRAME)) && !(facts.exStyle & WS_EX_DLGMODALFRAME);
    LookPainter::WindowBorder(hdc, facts.layout.window, facts.layout.border, thin);
}

void DrawEdges(HDC hdc, const FrameFacts& facts) {
    const NonClientLayout& layout = facts.layout;
    if (layout.edge == 0) return;
    // The edges enclose the client area together with its scroll bars. An absent bar has a zero
    // rectangle, so the maximum falls back to the client side. With client.right 180,
    // vScroll.right 197 and an edge of 2, the outer right side is 199.
    CRect rect(layout.client.left, layout.client.top, std::max(layout.client.right, layout.vScroll.right),
               std::max(layout.client.bottom, layout.hScroll.bottom));
    rect.InflateRect(layout.edge, layout.edge);
    // BF_ADJUST shrinks the rectangle past the edge just drawn, so a window with both styles gets
    // its static edge inside the client edge.
    if (facts.exStyle & WS_EX_CLIENTEDGE) LookPainter::Edge(hdc, rect, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    if (facts.exStyle & WS_EX_STATICEDGE) LookPainter::Edge(hdc, rect, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
}

const RECT& CaptionButtonRect(const NonClientLayout& layout, int hitTest) {
    // Static because the function returns a reference, which must outlive the call. The empty
    // rectangle makes callers draw nothing for codes that are not caption buttons.
    static const RECT none{};
    switch (hitTest) {
    case HTCLOSE: return layout.closeButton;
    case HTMAXBUTTON: return layout.maximizeButton;
    case HTMINBUTTON: return layout.minimizeButton;
    case HTHELP: return layout.helpButton;
    default: return none;
    }
}

struct CaptionButtonLook {
    LookPainter::CaptionKind kind;
    UINT state;
};

// A maximised or minimised window shows the restore symbol on the matching button, in step with
// the SC_RESTORE that CommandOfButton picks for it.
CaptionButtonLook CaptionButtonLookOf(const FrameFacts& facts, int hitTest) {
    using Kind = LookPainter::CaptionKind;
    // A button can have a place in the layout without its style box; it is then drawn greyed, and
    // CommandOfButton gives no command for it.
    const auto greyedUnless = [&](DWORD box) -> UINT {
        return (facts.style & box) ? LookPainter::kNormal : LookPainter::kDisabled;
    };
    switch (hitTest) {
    case HTMAXBUTTON:
        return {(facts.style & WS_MAXIMIZE) ? Kind::Restore : Kind::Maximize, greyedUnless(WS_MAXIMIZEBOX)};
    case HTMINBUTTON:
        return {(facts.style & WS_MINIMIZE) ? Kind::Restore : Kind::Minimize, greyedUnless(WS_MINIMIZEBOX)};
    case HTHELP: return {Kind::Help, LookPainter::kNormal};
    default: return {Kind::Close, LookPainter::kNormal};
    }
}

void DrawCaptionButton(HDC hdc, const FrameFacts& facts, int hitTest, bool pushed) {
    const RECT& rect = CaptionButtonRect(facts.layout, hitTest);
    if (CRect(rect).IsRectEmpty()) return;
    const CaptionButtonLook look = CaptionButtonLookOf(facts, hitTest);
    LookPainter::CaptionButton(hdc, rect, look.kind, look.state | (pushed ? LookPainter::kPushed : LookPainter::kNormal));
}

HFONT CaptionFont() {
    // Created on first use and shared by all captions afterwards, so callers select it but must
    // not delete it.
    static const HFONT font = [] {
        const LOGFONT description = NonClientMetrics().lfCaptionFont;
        return CreateFontIndirect(&description);
    }();
    return font;
}

// The caption band between the icon and the buttons.
RECT TitleRect(const NonClientLayout& layout) {
    const bool icon = !CRect(layout.systemMenu).IsRectEmpty();
    int right = layout.caption.right - 2;
    for (const RECT* button :
         {&layout.closeButton, &layout.maximizeButton, &layout.minimizeButton, &layout.helpButton}) {
        // The title ends two pixels before the leftmost button present, whatever their order. With
        // caption.right 300 and buttons starting at 280, 262 and 244, right goes from 298 to 278,
        // 260 and finally 242.
        if (!CRect(*button).IsRectEmpty()) right = std::min<int>(right, button->left - 2);
    }
    return {icon ? layout.systemMenu.right : layout.caption.left + 2, layout.caption.top, right,
            layout.caption.bottom};
}

void DrawTitle(HDC hdc, const FrameFacts& facts) {
    // The old colour and font are put back at the end because the DC may belong to PaintInto's
    // caller, and a font should not stay selected in it.
    const COLORREF oldColor = SetTextColor(hdc, LookPainter::CaptionTextColor(facts.active));
    const HGDIOBJ oldFont = SelectObject(hdc, CaptionFont());
    LookPainter::Text(hdc, facts.title, TitleRect(facts.layout),
                      DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX | DT_END_ELLIPSIS, LookPainter::kNormal);
    SelectObject(hdc, oldFont);
    SetTextColor(hdc, oldColor);
}

void DrawCaption(HDC hdc, const FrameFacts& facts) {
    const CRect caption(facts.layout.caption);
    if (caption.IsRectEmpty()) return;
    // The bar fills the whole band, so it has to come before the icon, title and buttons.
    LookPainter::CaptionBar(hdc, caption, facts.active);
    const CRect icon(facts.layout.systemMenu);
    if (facts.icon && !icon.IsRectEmpty()) {
        // Centres the icon in the height of its box: a box 22 high leaves (22 - 16) / 2 = 3 pixels
        // above it.
        DrawIconEx(hdc, icon.left + 1, icon.top + (icon.Height() - kCaptionIconSize) / 2, facts.icon,
                   kCaptionIconSize, kCaptionIconSize, 0, HBRUSH(), DI_NORMAL);
    }
    DrawTitle(hdc, facts);
    // Buttons are drawn unpushed here; TrackCaptionButton paints the pushed look separately
    // through PaintCaptionButton.
    for (int hitTest : {HTCLOSE, HTMAXBUTTON, HTMINBUTTON, HTHELP}) DrawCaptionButton(hdc, facts, hitTest, false);
}

void DrawScrollBar(HDC hdc, const FrameFacts& facts, int bar) {
    const RECT& rect = bar == SB_VERT ? facts.layout.vScroll : facts.layout.hScroll;
    if (CRect(rect).IsRectEmpty()) return;
    // Reads the tracker's current state, so a full frame repaint in the middle of a drag still
    // shows the pressed part and the dragged thumb.
    const auto look = ScrollBarPainter::LookOf(facts.hwnd, bar, bar == SB_VERT, !(facts.style & WS_DISABLED));
    ScrollBarPainter::Paint(hdc, rect, facts.scrollBars[bar], look);
}

void DrawFrame(HDC hdc, const FrameFacts& facts) {
    DrawBorder(hdc, facts);
    DrawCaption(hdc, facts);
    const CRect menuBar(facts.layout.menuBar);
    if (!menuBar.IsRectEmpty()) {
        // The background goes first, since the hook paints the menu items over it.
        LookPainter::MenuBar(hdc, menuBar);
        MenuHooks::PaintMenuBar(facts.hwnd, hdc, menuBar);
    }
    DrawEdges(hdc, facts);
    DrawScrollBar(hdc, facts, SB_VERT);
    DrawScrollBar(hdc, facts, SB_HORZ);
    LookPainter::SizeBox(hdc, facts.layout.sizeBox);
}

// A window DC limited to part of the frame.
template <class Draw>
void DrawInFrame(const FrameFacts& facts, const RegionData& part, Draw draw) {
    // Hidden windows and absent parts stop here, before a DC is opened. Facts of a missing window
    // have shown unset, so they stop here too.
    if (!facts.shown || part.IsEmpty()) return;
    const HDC hdc = WindowSurfaces::Open(facts.hwnd, WindowSurfaces::Area::Window, &part);
    if (!hdc) return;
    draw(hdc);
    WindowSurfaces::Close(hdc);
}

}  // namespace

void NonClientPainter::Paint(HWND hwnd) {
    const FrameFacts facts = FrameFactsOf(hwnd);
    // Taking the client rectangle out of the region keeps the frame's fills from touching what the
    // window has drawn in its client area.
    const RegionData frame =
        RegionData(facts.layout.window).Subtract(RegionData(facts.layout.client));
    DrawInFrame(facts, frame, [&](HDC hdc) { DrawFrame(hdc, facts); });
}

void NonClientPainter::PaintInto(HWND hwnd, HDC windowDc) {
    const FrameFacts facts = FrameFactsOf(hwnd);
    // Does not ask whether the window is shown, so a hidden one can be drawn into a caller's DC.
    // That is why a missing window has to be caught here and not by DrawInFrame.
    if (facts.hwnd) DrawFrame(windowDc, facts);
}

void NonClientPainter::PaintScrollBar(HWND hwnd, int bar) {
    const FrameFacts facts = FrameFactsOf(hwnd);
    const RegionData area(bar == SB_VERT ? facts.layout.vScroll : facts.layout.hScroll);
    DrawInFrame(facts, area, [&](HDC hdc) { DrawScrollBar(hdc, facts, bar); });
}

void NonClientPainter::PaintCaptionButton(HWND hwnd, int hitTest, bool pushed) {
    const FrameFacts facts = FrameFactsOf(hwnd);
    DrawInFrame(facts, RegionData(CaptionButtonRect(facts.layout, hitTest)),
                [&](HDC hdc) { DrawCaptionButton(hdc, facts, hitTest, pushed); });
}

}  // namespace plat::detail
