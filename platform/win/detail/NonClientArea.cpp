/*
 * Works out where a window's frame parts lie and which of them a point hits. The insets run from
 * the outside in: border, edge, caption, menu bar and scroll bars, with thicknesses taken from the
 * system metrics. ClientFor subtracts them from a window rectangle, while LayoutOf places the
 * parts in coordinates that start at the window's top left corner. HitTest converts a screen point
 * to those coordinates and tests the parts in a fixed order. Insets and LayoutOf each derive the
 * frame on their own, so a change to one has to be matched in the other.
 */
#include "platform/win/detail/NonClientArea.h"

#include "platform/base/CRect.h"
#include "platform/gdi/SystemMetricsApi.h"
#include "platform/win/HitTestCodes.h"
#include "platform/win/MenuHooks.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowTable.h"

namespace plat::detail {
namespace {

// The widest frame wins; thicknesses are not added. WS_CAPTION contains WS_DLGFRAME, so a
// captioned window without a sizing frame gets the dialog frame.
int BorderThickness(DWORD style, DWORD exStyle) {
    if (style & WS_THICKFRAME) return GetSystemMetrics(SM_CXFRAME);
    if ((exStyle & WS_EX_DLGMODALFRAME) || (style & WS_DLGFRAME)) return GetSystemMetrics(SM_CXDLGFRAME);
    return (style & WS_BORDER) ? GetSystemMetrics(SM_CXBORDER) : 0;
}

// Unlike the borders, the two edges add up when both styles are set.
int EdgeThickness(DWORD exStyle) {
    int edge = 0;
    if (exStyle & WS_EX_CLIENTEDGE) edge += GetSystemMetrics(SM_CXEDGE);
    if (exStyle & WS_EX_STATICEDGE) edge += GetSystemMetrics(SM_CXBORDER);
    return edge;
}

// WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, and either one alone makes no caption; hence
// the comparison with the whole mask.
bool HasCaption(DWORD style) { return (style & WS_CAPTION) == WS_CAPTION; }

int CaptionHeight(DWORD style, DWORD exStyle) {
    if (!HasCaption(style)) return 0;
    return GetSystemMetrics((exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
}


// The sizing border a point lies on, for windows with a sizing frame.
int SizingBorderHit(const RECT& r, POINT pt, int frame) {
    // Right and bottom are exclusive. With a frame of 4 on a window 100 wide, the left border
    // covers 0 to 3 and the right one 96 to 99. A corner is where two such strips cross.
    const bool left = pt.x < r.left + frame;
    const bool right = pt.x >= r.right - frame;
    const bool top = pt.y < r.top + frame;
    const bool bottom = pt.y >= r.bottom - frame;
    if (top) return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
    if (bottom) return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
    if (left) return HTLEFT;
    if (right) return HTRIGHT;
    return HTNOWHERE;
}

// The caption buttons from the right: close, then maximise and minimise
// side by side, or the help button in the maximise button's place.
void LayOutCaptionButtons(NonClientLayout& layout, DWORD style, DWORD exStyle) {
    if (!(style & WS_SYSMENU)) return;
    const bool tool = (exStyle & WS_EX_TOOLWINDOW) != 0;
    // With a metric of 18 and a caption ending at 200, the buttons are 16 wide: close spans 182 to
    // 198, the second place 164 to 180, and minimise 148 to 164, touching maximise without a gap.
    const int width = GetSystemMetrics(tool ? SM_CXSMSIZE : SM_CXSIZE) - 2;
    const int height = GetSystemMetrics(tool ? SM_CYSMSIZE : SM_CYSIZE) - 4;
    const int top = layout.caption.top + 2;
    const int right = layout.caption.right - 2;
    layout.closeButton = {right - width, top, right, top + height};
    // Tool windows and those with a dialog frame in the extended style get no system menu icon.
    if (!tool && (exStyle & WS_EX_DLGMODALFRAME) == 0) {
        layout.systemMenu = {layout.caption.left, layout.caption.top,
                             layout.caption.left + GetSystemMetrics(SM_CXSIZE), layout.caption.bottom};
    }
    if (tool) return;
    const RECT second{layout.closeButton.left - 2 - width, top, layout.closeButton.left - 2, top + height};
    // Either style lays out both buttons, and both take precedence over the help button.
    if (style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) {
        layout.maximizeButton = second;
        layout.minimizeButton = CRect(second) - POINT{width, 0};
    } else if (exStyle & WS_EX_CONTEXTHELP) {
        layout.helpButton = second;
    }
}

int CaptionHit(const NonClientLayout& layout, POINT pt) {
    const std::pair<const RECT*, int> buttons[] = {{&layout.closeButton, HTCLOSE},
                                                   {&layout.maximizeButton, HTMAXBUTTON},
                                                   {&layout.minimizeButton, HTMINBUTTON},
                                                   {&layout.helpButton, HTHELP},
                                                   {&layout.systemMenu, HTSYSMENU}};
    // The first rectangle holding the point decides; the rest of the caption is HTCAPTION.
    for (const auto& [rect, code] : buttons) {
        if (CRect(*rect).PtInRect(pt)) return code;
    }
    return HTCAPTION;
}

}  // namespace

RECT NonClientArea::BorderInsets(DWORD style, DWORD exStyle) {
    const int side = BorderThickness(style, exStyle) + EdgeThickness(exStyle);
    return {side, side, side, side};
}

RECT NonClientArea::Insets(DWORD style, DWORD exStyle, bool menu, bool scrollBars) {
    RECT insets = BorderInsets(style, exStyle);
    insets.top += CaptionHeight(style, exStyle);
    // Children never get a menu bar, whatever the caller passes.
    if (menu && !(style & WS_CHILD)) insets.top += GetSystemMetrics(SM_CYMENU);
    if (scrollBars && (style & WS_VSCROLL)) insets.right += GetSystemMetrics(SM_CXVSCROLL);
    if (scrollBars && (style & WS_HSCROLL)) insets.bottom += GetSystemMetrics(SM_CYHSCROLL);
    return insets;
}

RECT NonClientArea::ClientFor(const RECT& windowRect, DWORD style, DWORD exStyle, bool menu) {
    // A minimised window has an empty client area at its top left corner.
    if (style & WS_MINIMIZE) return {windowRect.left, windowRect.top, windowRect.left, windowRect.top};
    const RECT insets = Insets(style, exStyle, menu, true);
    RECT client{windowRect.left + insets.left, windowRect.top + insets.top, windowRect.right - insets.right,
                windowRect.bottom - insets.bottom};
    // A window smaller than its frame gets an empty client area, not an inverted one: 10 wide with
    // insets of 8 on each side would otherwise end 6 before it starts.
    if (client.right < client.left) client.right = client.left;
    if (client.bottom < client.top) client.bottom = client.top;
    return client;
}

bool NonClientArea::HasMenuBar(const WindowObject& window) {
    // A non-zero id counts as a menu only for windows that are not children.
    return window.id != 0 && !(window.style & WS_CHILD) && !MenuHooks::BarShownElsewhere(window.hwnd);
}

NonClientLayout NonClientArea::LayoutOf(const WindowObject& window) {
    NonClientLayout layout;
    const DWORD style = window.style;
    layout.window = {0, 0, window.rect.right - window.rect.left, window.rect.bottom - window.rect.top};
    // Taken as stored, not computed from the styles; the scroll bars below are placed against it.
    layout.client = window.client;
    layout.border = BorderThickness(style, window.exStyle);
    layout.edge = EdgeThickness(window.exStyle);
    const int width = layout.window.right;
    const int captionHeight = CaptionHeight(style, window.exStyle);
    if (captionHeight > 0) {
        // The caption rectangle stops one row short of the caption's height. With a border of 4
        // and a height of 23 it spans 4 to 26, while the menu bar starts at 27; HitTest adds the
        // missing row back.
        layout.caption = {layout.border, layout.border, width - layout.border,
                          layout.border + captionHeight - 1};
        LayOutCaptionButtons(layout, style, window.exStyle);
    }
    if (NonClientArea::HasMenuBar(window)) {
        const int top = layout.border + captionHeight;
        layout.menuBar = {layout.border, top, width - layout.border, top + GetSystemMetrics(SM_CYMENU)};
    }
    const CRect client(window.client);
    const int vWidth = (style & WS_VSCROLL) ? GetSystemMetrics(SM_CXVSCROLL) : 0;
    const int hHeight = (style & WS_HSCROLL) ? GetSystemMetrics(SM_CYHSCROLL) : 0;
    // The bars lie just outside the client area, to its right and below it. Where both exist, the
    // size box fills the corner between them.
    if (vWidth) layout.vScroll = {client.right, client.top, client.right + vWidth, client.bottom};
    if (hHeight) layout.hScroll = {client.left, client.bottom, client.right, client.bottom + hHeight};
    if (vWidth && hHeight) {
        layout.sizeBox = {client.right, client.bottom, client.right + vWidth, client.bottom + hHeight};
    }
    return layout;
}

int NonClientArea::HitTest(HWND hwnd, POINT pt) {
    auto& table = WindowTable::Instance();
    // Held to the end, because window points into the table; LayoutOf and the menu hook it asks
    // run under this lock too.
    std::shared_lock lock(table.Mutex());
    const WindowObject* window = table.Find(hwnd);
    if (!window) return HTNOWHERE;
    const RECT outer = table.ScreenRect(*window);
    if (!CRect(outer).PtInRect(pt)) return HTNOWHERE;
    const NonClientLayout layout = LayoutOf(*window);
    const POINT at{pt.x - outer.left, pt.y - outer.top};
    // The client area comes first, so it wins wherever a frame part would overlap it.
    if (CRect(layout.client).PtInRect(at)) return HTCLIENT;
    // Without a caption the band is still expected to be empty in width, which the IsRectEmpty
    // test further down relies on.
    const CRect captionBand(layout.caption.left, layout.caption.top, layout.caption.right, layout.caption.bottom + 1);
    // An icon is all caption, its buttons included.
    if (window->style & WS_MINIMIZE) return captionBand.PtInRect(at) ? CaptionHit(layout, at) : HTCAPTION;
    if (CRect(layout.vScroll).PtInRect(at)) return HTVSCROLL;
    if (CRect(layout.hScroll).PtInRect(at)) return HTHSCROLL;
    if (CRect(layout.sizeBox).PtInRect(at)) return HTSIZE;
    if (window->style & WS_THICKFRAME) {
        // Only the outer border sizes the window. A point on the inner edge, such as that of
        // WS_EX_CLIENTEDGE, goes on to the tests below and ends as HTBORDER.
        const int sizing = SizingBorderHit(layout.window, at, layout.border);
        if (sizing != HTNOWHERE) return sizing;
    }
    if (!captionBand.IsRectEmpty() && captionBand.PtInRect(at)) return CaptionHit(layout, at);
    // Whatever is inside the window but in no named part counts as border.
    return CRect(layout.menuBar).PtInRect(at) ? HTMENU : HTBORDER;
}

}  // namespace plat::detail
