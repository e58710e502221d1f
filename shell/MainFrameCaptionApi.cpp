/*
 * Draws the program's title inside the menu bar and handles the frame messages that go with a
 * window without a standard caption. The menu bar calls the hooks for painting and mouse input,
 * while the frame's messages pass through HandleMainFrameCaption. Both sides share the lazily
 * loaded caption pictures and the last activation state, which ResetCaptionPictures clears
 * together. A page's title travels from UpdateMainFrameTitle into the page frame, and the next
 * paint reads it back from there.
 */
#include "shell/MainFrameCaptionApi.h"

#include <cstring>
#include <memory>

#include "foundation/AppPath.h"
#include "foundation/CPublicData.h"
#include "foundation/ChartFlagBits.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CPaintDC.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/CWindowDC.h"
#include "platform/afx/FolderDialogApi.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/LookPainter.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/gdi/SystemMetricsApi.h"
#include "platform/gdi/TextConstants.h"
#include "platform/sys/ProgramPath.h"
#include "platform/win/HitTestCodes.h"
#include "platform/win/MessageApi.h"
#include "platform/win/PaintApi.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowStructs.h"
#include "shell/CMainFrame.h"
#include "shell/MenuBarTitleButtons.h"
#include "shell/PageContentView.h"
#include "shell/PageEntry.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "widgets/BitmapLoading.h"
#include "widgets/SkinImageApi.h"

namespace {

constexpr int kTitleFontItem = 2004;
constexpr int kMainTextItem = 93;
constexpr int kSubTextItem = 94;
// Frame modes that keep the standard frame (bit 8 set or bit 2 clear).
constexpr WORD kOwnFrameSet = 0x8;
constexpr WORD kOwnFrameClear = 0x2;
// The band the maximised frame paints along its left, top and bottom.
constexpr int kBorderBand = 4;

// The start value -1 equals neither TRUE nor FALSE, so the first WM_NCACTIVATE is not taken for a
// repeat.
BOOL g_lastActivation = -1;

// 全屏显示 keeps the window all client area, without caption or frame.
bool IsFullScreen() { return (GetPublicData()->ChartFlags()[0] & chartflag::kFullScreen) != 0; }

// The caption's pictures of the settings folder and the sub-title switch.
struct CaptionPictures {
    CBitmap mid;
    CBitmap leftRight;
    CBitmap caption;
    bool hasFrame = false;
    bool hasCaption = false;
    bool subTitleHidden = false;
};

// The slot is apart from Pictures so that it can be emptied without loading anything.
std::unique_ptr<CaptionPictures>& PicturesSlot() {
    static std::unique_ptr<CaptionPictures> pictures;
    return pictures;
}

// Loads on first use and keeps the result until the slot is reset. Failed loads are kept too, so
// missing files are not looked for at every paint; changed files or a changed profile switch show
// only after a reset.
CaptionPictures& Pictures() {
    std::unique_ptr<CaptionPictures>& slot = PicturesSlot();
    if (slot) return *slot;
    slot = std::make_unique<CaptionPictures>();
    const CString folder = GetAppPath(kPathSetting);
    slot->hasFrame = LoadBmpFile(&slot->mid, folder + "title_Mid.bmp", nullptr) &&
                     LoadBmpFile(&slot->leftRight, folder + "title_LeftRight.bmp", nullptr);
    // The caption picture counts only when both frame pictures loaded, because PaintCaption stops
    // without those.
    slot->hasCaption = slot->hasFrame && LoadBmpFile(&slot->caption, folder + "title_Caption.bmp", nullptr);
    CWinApp* app = AfxGetApp();
    // A caption picture suppresses the page sub-title whatever the profile says.
    slot->subTitleHidden = slot->hasCaption || (app && app->GetProfileInt("system", "子标题不显示", 0) != 0);
    return *slot;
}

CSize BitmapSize(CBitmap& bitmap) {
    // Zeroed first, so a failed query gives a size of 0 by 0.
    BITMAP info{};
    bitmap.GetBitmap(&info);
    return CSize(info.bmWidth, info.bmHeight);
}

// Stretches the whole picture over the rectangle.
void StretchPicture(CDC& dc, CBitmap& bitmap, const CRect& to) {
    const CSize size = BitmapSize(bitmap);
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap* old = memory.SelectObject(&bitmap);
    dc.StretchBlt(to.left, to.top, to.Width(), to.Height(), &memory, 0, 0, size.cx, size.cy, SRCCOPY);
    // A bitmap can be selected into only one memory DC at a time; putting the old one back frees
    // the picture for the next call's DC.
    memory.SelectObject(old);
}

// The sub-title: "[caption]" of the active page, "[page name]" when it
// has no caption.
CString PageSubTitle() {
    PageFrame* page = GetActiveChildFrame();
    if (!page) return CString();
    const CString caption = page->GetPageCaption();
    const CString shown = caption.IsEmpty() ? page->GetPageEntry().name : caption;
    if (shown.IsEmpty()) return CString();
    CString text;
    text.Format("[%s]", shown.GetString());
    return text;
}

CString ClientTitle() {
    CWinApp* app = AfxGetApp();
    return app ? app->GetProfileString("CLIENT_TITLE", "POSTFIX_TITLE", "") : CString();
}

// Centres the main title, or its picture, together with the sub-title and drops what does not fit.
// In a bar 400 wide, a title of 200 and a sub-title of 100 start at 50 and 250. With a sub-title
// of 250 the sum is 450, so the title stands alone at 100. A title wider than 400 draws nothing at
// all.
void DrawCaptionTexts(CDC& dc, const CRect& bar, CaptionPictures& pictures, const CString& main,
                      const CString& sub) {
    CPublicData* settings = GetPublicData();
    const FontItem* font = settings->GetFontItem(kTitleFontItem);
    // The font has to be selected before the texts are measured, or the widths would belong to
    // another font.
    CFont* oldFont = font && font->GetFont() ? dc.SelectObject(font->GetFont()) : nullptr;
    dc.SetBkMode(TRANSPARENT);
    const CSize mainSize = pictures.hasCaption ? BitmapSize(pictures.caption) : dc.GetTextExtent(main);
    const CSize subSize = sub.IsEmpty() ? CSize(0, 0) : dc.GetTextExtent(sub);
    const bool bothFit = mainSize.cx + subSize.cx <= bar.Width();
    if (bothFit || mainSize.cx <= bar.Width()) {
        const int left = bar.left + (bar.Width() - (bothFit ? mainSize.cx + subSize.cx : mainSize.cx)) / 2;
        const CRect mainRect(left, bar.top, left + mainSize.cx, bar.bottom);
        if (pictures.hasCaption) {
            const int top = bar.top + (bar.Height() - mainSize.cy) / 2;
            StretchPicture(dc, pictures.caption, CRect(CPoint(left, top), mainSize));
        } else {
            const ColorItem* colour = settings->GetColorItem(kMainTextItem);
            // Blue stands in when the settings have no such colour item, and red for the sub-title
            // below.
            dc.SetTextColor(colour ? colour->colour : RGB(0, 0, 255));
            CRect rect = mainRect;
            dc.DrawText(main, &rect, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
        }
        if (bothFit && !sub.IsEmpty()) {
            const ColorItem* colour = settings->GetColorItem(kSubTextItem);
            dc.SetTextColor(colour ? colour->colour : RGB(255, 0, 0));
            CRect rect(mainRect.right, bar.top, mainRect.right + subSize.cx, bar.bottom);
            dc.DrawText(sub, &rect, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
        }
    }
    // The caller's DC gets its font back, so the settings' font is not left selected in it.
    if (oldFont) dc.SelectObject(oldFont);
}

// The texts are centred in the free part of the bar, right of the menu's
// items.
void PaintCaption(CDC& dc, const CRect& bar, const CRect& free, LPCSTR text, LPCSTR subText) {
    // Without the skin's picture the bar keeps the standard menu look rather than whatever lay under it.
    if (!DrawSkinBitmap(&dc, bar.left, bar.top, bar.Width(), bar.Height(), "menu_back.bmp", kBarSkinFace)) {
        plat::LookPainter::MenuBar(dc.m_hDC, bar);
    }
    CaptionPictures& pictures = Pictures();
    // Without both frame pictures only the background is painted, and no title text appears.
    if (!pictures.hasFrame) return;
    dc.SetStretchBltMode(COLORONCOLOR);
    // The middle picture covers the whole bar first; the one edge picture is then laid over both
    // ends, so the order matters.
    StretchPicture(dc, pictures.mid, bar);
    const CSize edge = BitmapSize(pictures.leftRight);
    StretchPicture(dc, pictures.leftRight, CRect(bar.left, bar.top, bar.left + edge.cx, bar.bottom));
    StretchPicture(dc, pictures.leftRight, CRect(bar.right - edge.cx, bar.top, bar.right, bar.bottom));
    // Null means "look the text up", while an empty string is taken as given and draws no text.
    // The same holds for the sub-title, which a caller can pass even when the switch hides the
    // page's own.
    const CString main = text ? CString(text) : ClientTitle();
    const CString sub = subText ? CString(subText) : (pictures.subTitleHidden ? CString() : PageSubTitle());
    DrawCaptionTexts(dc, free.IsRectEmpty() ? bar : free, pictures, main, sub);
}

// The free part of the menu bar drags the restored frame and maximises or
// restores it on a double click.
bool CaptionMouse(CFrameWnd* frame, CExtMenuControlBar* menuBar, UINT message, CPoint point) {
    if (message == WM_LBUTTONDOWN && !frame->IsZoomed()) {
        // WM_NCLBUTTONDOWN carries screen coordinates, and with HTCAPTION the system starts moving
        // the window as if a real caption had been pressed. The WORD casts keep negative positions
        // on a monitor to the left intact: -5 is packed as 0xFFFB.
        menuBar->ClientToScreen(&point);
        const LPARAM at = MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y));
        frame->PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, at);
        return true;
    }
    if (message == WM_LBUTTONDBLCLK) {
        frame->ShowWindow(frame->IsZoomed() ? SW_RESTORE : SW_MAXIMIZE);
        menuBar->Invalidate();
        return true;
    }
    return false;
}

// True hands WM_NCCALCSIZE and a maximised frame's WM_NCPAINT to the code here; false leaves them
// to the caller. Mode 0x2 gives false; 0x0 and 0xA give true.
bool OwnsFrame(WORD frameMode) { return (frameMode & kOwnFrameSet) || !(frameMode & kOwnFrameClear); }

// Before a size change: a frame being maximised loses its caption, one
// being restored gets it back.
LRESULT OnGetMinMaxInfo(CFrameWnd& frame, WPARAM wParam, LPARAM lParam) {
    ::DefWindowProc(frame.m_hWnd, WM_GETMINMAXINFO, wParam, lParam);
    // Set after the default handling, which would otherwise overwrite it; the minimum tracking
    // height is then 0.
    reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize.y = 0;
    if (IsProgramClosing() || IsFullScreen()) return 0;
    // WS_CAPTION consists of two style bits, so both are compared; testing for non-zero would also
    // accept a plain border.
    const bool caption = (frame.GetStyle() & WS_CAPTION) == WS_CAPTION;
    if (frame.IsZoomed() && !caption) {
        frame.ModifyStyle(0, WS_CAPTION);
    } else if (!frame.IsZoomed() && !frame.IsIconic() && caption) {
        frame.ModifyStyle(WS_CAPTION, 0);
    }
    return 0;
}

LRESULT OnNcActivate(CFrameWnd& frame, WPARAM wParam) {
    // A disabled frame, for example under a modal dialog, counts as inactive whatever the message
    // says.
    const BOOL state = frame.IsWindowEnabled() ? static_cast<BOOL>(wParam != 0) : FALSE;
    // A repeat of the last state is answered without repainting.
    if (state == g_lastActivation) return TRUE;
    CFrameWnd* active = frame.GetActiveFrame();
    // An active child frame gets the same state and a repaint first; wParam 1 of WM_NCPAINT asks
    // for the whole frame.
    if (active && active != &frame) {
        active->SendMessage(WM_NCACTIVATE, state);
        active->SendMessage(WM_NCPAINT, 1);
    }
    g_lastActivation = state;
    frame.SendMessage(WM_NCPAINT, 1);
    // TRUE lets the activation change go on; as the default handling is not called here, it draws
    // no standard caption.
    return TRUE;
}

std::optional<LRESULT> OnNcCalcSize(CFrameWnd& frame, WPARAM wParam, LPARAM lParam) {
    // Returning 0 with the rectangle untouched makes the client area as large as the window.
    if (IsFullScreen()) return 0;
    if (!frame.IsZoomed()) return std::nullopt;
    RECT& proposed = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0];
    // Only a maximised window reaching above the top of the screen is adjusted; at top 0 or lower
    // the whole window becomes client area.
    if (proposed.top >= 0) return 0;
    ::DefWindowProc(frame.m_hWnd, WM_NCCALCSIZE, wParam, lParam);
    // The default result keeps its left and right edges. The top is forced to 0, leaving no room
    // for a caption, and the bottom moves up one pixel, for example from 1032 to 1031.
    proposed.top = 0;
    proposed.bottom -= 1;
    return 0;
}

// A band of the button face along the left, top and bottom edges, drawn
// twice, the second time one pixel further in.
void PaintMaximisedBorder(CFrameWnd& frame) {
    CWindowDC dc(&frame);
    CRect window = dc.ExcludeClientArea();
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    // The two passes together cover five pixels from each painted edge: offsets 0 to 3, then 1 to
    // 4.
    for (int pass = 0; pass < 2; ++pass) {
        CRect band = window;
        band.DeflateRect(pass, pass);
        dc.FillSolidRect(band.left, band.top, kBorderBand, band.Height(), face);
        dc.FillSolidRect(band.left, band.top, band.Width(), kBorderBand, face);
        dc.FillSolidRect(band.left, band.bottom - kBorderBand, band.Width(), kBorderBand, face);
    }
    window.DeflateRect(::GetSystemMetrics(SM_CXBORDER), ::GetSystemMetrics(SM_CYBORDER));
    // The clip holds the erase below to the window less its border. WM_ERASEBKGND takes the DC in
    // wParam, so the frame paints its background into this window DC.
    dc.IntersectClipRect(&window);
    frame.SendMessage(WM_ERASEBKGND, static_cast<WPARAM>(dc.GetSafeHdc().value));
}

}  // namespace

// An empty optional means the message was not dealt with here; a value is the finished result, and
// 0 counts as one. The frame mode matters only for WM_NCCALCSIZE and WM_NCPAINT.
std::optional<LRESULT> HandleMainFrameCaption(CFrameWnd& frame, WORD frameMode, UINT message, WPARAM wParam,
                                              LPARAM lParam) {
    switch (message) {
    // Windows gives wParam of WM_SETTEXT no meaning, so it serves as a marker: only a text sent
    // with kMainCaptionText goes through, and others are swallowed.
    case WM_SETTEXT: return wParam == kMainCaptionText ? std::nullopt : std::optional<LRESULT>(0);
    case WM_SYSCOLORCHANGE:
    case WM_SETTINGCHANGE:
    case WM_MDIACTIVATE: return 0;
    case WM_GETMINMAXINFO: return OnGetMinMaxInfo(frame, wParam, lParam);
    case WM_NCACTIVATE: return OnNcActivate(frame, wParam);
    case WM_NCCALCSIZE: return OwnsFrame(frameMode) ? OnNcCalcSize(frame, wParam, lParam) : std::nullopt;
    case WM_NCPAINT:
        if (!OwnsFrame(frameMode) || !frame.IsZoomed()) return std::nullopt;
        PaintMaximisedBorder(frame);
        return 0;
    case WM_PAINT: {
        // Nothing shows through the frame's client area: painting only validates.
        CPaintDC validate(&frame);
        return 0;
    }
    default: return std::nullopt;
    }
}

// The hooks keep plain pointers to the frame and the menu bar, so both must outlive them. The
// title button area is asked for at each paint, so the text follows changes of the layout.
CExtMenuControlBar::Hooks MakeCaptionHooks(CFrameWnd* frame, CExtMenuControlBar* menuBar) {
    CExtMenuControlBar::Hooks hooks;
    hooks.background = [menuBar](CDC& dc, const CRect& bar, LPCSTR text, LPCSTR subText) {
        PaintCaption(dc, bar, menuBar->GetTitleButtonArea(), text, subText);
    };
    hooks.mouse = [frame, menuBar](UINT message, CPoint point) { return CaptionMouse(frame, menuBar, message, point); };
    // Both button hooks share this one object, which lives as long as either of them, so painting
    // and mouse handling see the same state.
    auto buttons = std::make_shared<MenuBarTitleButtons>(menuBar, frame);
    hooks.titleButtons = [buttons](CDC& dc, const CRect& area) { buttons->Paint(dc, area); };
    hooks.titleButtonMouse = [buttons](UINT message, CPoint point) { return buttons->OnMouse(message, point); };
    return hooks;
}

// Builds the active page's caption and repaints the menu bar. Name "A" with text "B" gives "A-B",
// and text without a name stands alone. A name without text gives an empty caption, for which
// PageSubTitle then shows the page entry's name. Nothing changes without an active page or a main
// frame.
void UpdateMainFrameTitle(LPCTSTR text, BOOL keepEmpty, LPCTSTR pageName) {
    PageFrame* page = GetActiveChildFrame();
    if (!page) return;
    CString shown = text ? text : "";
    auto* view = dynamic_cast<PageContentView*>(page->GetActivePageView());
    // The view's own title fills in for a missing text unless the caller asked to keep it empty.
    if (!keepEmpty && shown.IsEmpty() && view != nullptr) shown = view->GetPageTitle();
    CString name;
    // A name that is passed wins even when empty, which leaves the text without a prefix. Only
    // null tries the view's page name and then the page entry's.
    if (pageName != nullptr) {
        name = pageName;
    } else {
        if (view != nullptr) name = view->GetShownPageName();
        if (name.IsEmpty()) name = page->GetPageEntry().name;
    }
    // A text of blanks (a table without a title) is no text.
    CString bare = shown;
    // Trim changes the string it is called on, so a copy is tested and the shown text keeps its
    // blanks.
    if (bare.Trim().IsEmpty()) shown.Empty();
    CString caption = shown;
    if (!name.IsEmpty()) {
        caption.Empty();
        if (!shown.IsEmpty()) caption.Format("%s-%s", name.GetString(), shown.GetString());
    }
    auto* main = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    if (!main) return;
    // Stored before the repaint is requested, because painting reads the caption back from the
    // page.
    page->SetPageCaption(caption);
    if (main->GetMenuBar().m_hWnd) main->GetMenuBar().Invalidate();
}


// The next paint loads the pictures and the sub-title switch afresh, and the next WM_NCACTIVATE
// repaints the frame even if the state is the same.
void ResetCaptionPictures() {
    PicturesSlot().reset();
    g_lastActivation = -1;
}

// Returns the chosen folder with a trailing "\", or an empty string when the dialog is cancelled
// or the choice has no file system path.
CString BrowseForFolder(LPCTSTR title, UINT flags) {
    char name[MAX_PATH] = {};
    BROWSEINFO info;
    CWnd* main = AfxGetMainWnd();
    info.hwndOwner = main ? main->m_hWnd : HWND();
    info.pszDisplayName = name;
    info.lpszTitle = title;
    info.ulFlags = flags;
    PIDLIST_ABSOLUTE chosen = ::SHBrowseForFolder(&info);
    if (!chosen) return CString();
    // Zeroed so that a failed path lookup leaves an empty string. The item list belongs to the
    // caller and is freed once the path has been copied out.
    char path[MAX_PATH] = {};
    ::SHGetPathFromIDList(chosen, path);
    ::CoTaskMemFree(chosen);
    // NameStart equals the length only when the path ends in a separator: "C:\" has 3 for both and
    // stays, while "C:\Data" has 3 against 7 and gets its "\".
    CString folder(path);
    // A double-byte character's second byte may be 0x5C: only a real
    // separator counts as the trailing "\".
    if (!folder.IsEmpty() && plat::ProgramPath::NameStart(path) != std::strlen(path)) folder += "\\";
    return folder;
}
