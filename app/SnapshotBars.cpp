/*
 * Builds a real main frame with docking bars at a fixed size and turns it into a picture. Creating
 * the frame runs OnCreateClient, which makes the menu, the bars and the pane and docks the first
 * bars. The SnapshotBars constructor then places further bars by the rectangles of those already
 * docked, and floats one. Picture repaints the frame and the floating bar's own small frame and
 * hands both to ScreenPicture. The frame pointer is null when the making failed, so later steps
 * test it first.
 */
#include "app/SnapshotBars.h"

#include <vector>

#include "app/SnapshotPicture.h"
#include "platform/afx/AfxWindowProc.h"
#include "platform/afx/CExtButton.h"
#include "platform/afx/CExtControlBar.h"
#include "platform/afx/CExtMenuControlBar.h"
#include "platform/afx/CExtToolControlBar.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/CStatusBar.h"
#include "platform/afx/MenuStructs.h"
#include "platform/controls/ListBoxConstants.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/ImageResources.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/PaintApi.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowPosApi.h"

// A toolkit button that drops a menu; a member of the frame, which the
// header names, so it lives outside the anonymous namespace.
class SnapshotDropDownButton : public CExtButton {
public:
    BOOL HasDropDown() const override { return TRUE; }
};

namespace {

constexpr int kSnapshotMargin = 12;
// Command ids count up from here in each tool bar, so the bars share ids: 20 buttons take 40001 to
// 40020.
constexpr UINT kFirstButton = 40001;
// The tool bars' images: the main tool bar's placeholder strip.
constexpr UINT kToolBarImages = 26151;
// OnCreateClient passes the count 3 with this array, so the two must change together. The
// separator makes pane 0, the text pane that later shows "就绪".
const UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM};

// A tool bar of `count` buttons, a separator after every fourth.
bool MakeToolBar(CExtToolControlBar& bar, CFrameWnd& frame, const char* title, int count, UINT id) {
    const DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS;
    if (!bar.CreateEx(&frame, TBSTYLE_FLAT, style, CRect(), id)) return false;
    std::vector<UINT> buttons;
    for (int i = 0; i < count; ++i) {
        // The test on i keeps a separator from standing first. Of 8 buttons just i = 4 gets one,
        // which makes 9 entries; 20 buttons make 24.
        if (i > 0 && i % 4 == 0) buttons.push_back(ID_SEPARATOR);
        buttons.push_back(kFirstButton + static_cast<UINT>(i));
    }
    const HBITMAP images = plat::ImageResources::MakeBitmap(kToolBarImages);
    const bool made = bar.SetButtons(buttons.data(), static_cast<int>(buttons.size())) && bar.SetBitmap(images);
    // The result is kept in `made` so that the bitmap is released here whether or not the bar took
    // its buttons.
    DeleteObject(images);
    bar.SetWindowText(title);
    bar.EnableDocking(CBRS_ALIGN_ANY);
    return made;
}

// A resizable bar holding a list of lines.
bool MakeResizableBar(CExtControlBar& bar, CFrameWnd& frame, const char* title, UINT id, DWORD side,
                      std::initializer_list<const char*> lines) {
    if (!bar.Create(title, &frame, id, WS_CHILD | WS_VISIBLE | side | CBRS_SIZE_DYNAMIC)) return false;
    // The list starts at zero size and nothing here sizes it; that is left to the bar's layout.
    const HWND list = CreateWindowEx(0, WC_LISTBOX, "", WS_CHILD | WS_VISIBLE | WS_BORDER | LBS_NOINTEGRALHEIGHT, 0,
                                     0, 0, 0, bar.m_hWnd, HMENU(), HINSTANCE(), nullptr);
    // FALSE asks for no repaint now, since Picture redraws all child windows later.
    SendMessage(list, WM_SETFONT, GetStockObject(DEFAULT_GUI_FONT).value, FALSE);
    for (const char* line : lines) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
    bar.EnableDocking(CBRS_ALIGN_ANY);
    return true;
}

// Two toolkit buttons in a row on `parent`, the first dropping a menu.
bool MakeButtons(SnapshotDropDownButton& page, CExtButton& order, CWnd& parent) {
    const DWORD style = WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON;
    // The second button starts at 82, 6 after the first one ends at 76. If the first cannot be
    // made, the second is not tried.
    if (!page.Create("页面", style, CRect(8, 8, 76, 30), &parent, 1204) ||
        !order.Create("下单", style, CRect(82, 8, 138, 30), &parent, 1205)) {
        return false;
    }
    // The casts give both pointers one type, without which the braced list could not be deduced.
    for (CWnd* button : {static_cast<CWnd*>(&page), static_cast<CWnd*>(&order)}) {
        button->SendMessage(WM_SETFONT, GetStockObject(DEFAULT_GUI_FONT).value, FALSE);
    }
    return true;
}

}  // namespace

// The bars are public because SnapshotBars docks, sizes and floats them after Create. They are
// members, so they live exactly as long as the frame object.
class SnapshotBarsFrame : public CFrameWnd {
public:
    CExtMenuControlBar m_menuBar;
    CExtToolControlBar m_standard;
    CExtToolControlBar m_draw;
    CExtToolControlBar m_floating;
    CExtControlBar m_info;
    CExtControlBar m_order;
    CExtControlBar m_trend;
    CStatusBar m_status;
    SnapshotDropDownButton m_page;
    CExtButton m_orderButton;

protected:
    // Runs inside the frame's Create. A FALSE from here makes Create fail, and the constructor
    // then gives up the frame.
    BOOL OnCreateClient(LPCREATESTRUCT, CCreateContext*) override {
        CMenu menu;
        menu.CreateMenu();
        for (const char* title : {"系统(&S)", "功能(&F)", "报价(&Q)", "分析(&A)", "资讯(&I)", "帮助(&H)"}) {
            CMenu popup;
            popup.CreatePopupMenu();
            popup.AppendMenu(MF_STRING, kFirstButton, "新建页面");
            // Detach hands the popup over to the menu. Without it the destructor of `popup` would
            // destroy the submenu at the end of the pass.
            menu.AppendMenu(MF_POPUP, static_cast<UINT_PTR>(popup.Detach().value), title);
        }
        SetMenu(&menu);
        // The window uses the menu from here on, so the local wrapper must let go of it before it
        // leaves its scope.
        menu.Detach();
        if (!m_status.Create(this) || !m_status.SetIndicators(kIndicators, 3)) return FALSE;
        if (!m_menuBar.Create(nullptr, this, AFX_IDW_MENUBAR, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP)) return FALSE;
        m_menuBar.EnableDocking(CBRS_ALIGN_TOP);
        if (!MakeToolBar(m_standard, *this, "标准", 20, AFX_IDW_TOOLBAR) ||
            !MakeToolBar(m_draw, *this, "画线", 16, AFX_IDW_TOOLBAR + 2) ||
            !MakeToolBar(m_floating, *this, "画线工具", 8, AFX_IDW_TOOLBAR + 3)) {
            return FALSE;
        }
        if (!MakeResizableBar(m_info, *this, "资讯", 4101, CBRS_LEFT, {"上证指数", "深证成指", "沪深300", "创业板指"}) ||
            !MakeResizableBar(m_order, *this, "下单", 4103, CBRS_BOTTOM, {"买入  600000  10.25  100股"}) ||
            !MakeResizableBar(m_trend, *this, "分时", 4104, CBRS_BOTTOM, {"09:30  10.20", "09:31  10.22"})) {
            return FALSE;
        }
        // The frame makes its dock bars here, so this has to come before the first DockControlBar.
        // m_draw and m_trend are docked later, since their places depend on the bars docked now.
        EnableDocking(CBRS_ALIGN_ANY);
        DockControlBar(&m_menuBar, AFX_IDW_DOCKBAR_TOP);
        DockControlBar(&m_standard, AFX_IDW_DOCKBAR_TOP);
        DockControlBar(&m_info, AFX_IDW_DOCKBAR_LEFT);
        DockControlBar(&m_order, AFX_IDW_DOCKBAR_BOTTOM);
        // With the id AFX_IDW_PANE_FIRST the pane gets the area the docked bars leave free.
        return pane_.Create(AfxRegisterWndClass(0, HCURSOR(), GetSysColorBrush(COLOR_APPWORKSPACE)), nullptr,
                            WS_CHILD | WS_VISIBLE, CRect(), this, AFX_IDW_PANE_FIRST) &&
               MakeButtons(m_page, m_orderButton, pane_);
    }

private:
    CWnd pane_;
};

// Laid out at its size: the second tool bar beside the first runs out of
// row, the left bar is widened, the bottom row shared, one bar floats.
SnapshotBars::SnapshotBars() : frame_(new SnapshotBarsFrame) {
    if (!frame_->Create(nullptr, "岚穗行情软件", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 40, 840, 600))) {
        // As usual for a CFrameWnd, the object deletes itself when its window goes. The pointer is
        // therefore dropped, not deleted.
        frame_ = nullptr;
        return;
    }
    CRect beside;
    frame_->m_standard.GetWindowRect(&beside);
    // Moves the rectangle right by its own width: a bar from 40 to 500 gives 500 to 960, so the
    // second bar is docked just behind the first.
    beside.OffsetRect(beside.Width(), 0);
    frame_->DockControlBar(&frame_->m_draw, AFX_IDW_DOCKBAR_TOP, &beside);
    frame_->m_order.GetWindowRect(&beside);
    // Half the width puts the new bar into the same row: 40 to 840 becomes 440 to 1240.
    beside.OffsetRect(beside.Width() / 2, 0);
    frame_->m_trend.m_sizeDockedH.cx = 300;
    frame_->DockControlBar(&frame_->m_trend, AFX_IDW_DOCKBAR_BOTTOM, &beside);
    // This bar is already docked, so the new width takes effect with the RecalcLayout below.
    frame_->m_info.m_sizeDockedV.cx = 220;
    frame_->m_status.SetPaneText(0, "就绪");
    frame_->RecalcLayout();
    CRect window;
    frame_->GetWindowRect(&window);
    // With the frame at its created place, 40, 40 to 840, 600, this is the point 640, 130.
    frame_->FloatControlBar(&frame_->m_floating, CPoint(window.right - 200, window.top + 90));
}

SnapshotBars::~SnapshotBars() {
    // Destroying the window also frees the frame object, so there is no delete.
    if (frame_ && frame_->m_hWnd) frame_->DestroyWindow();
}

std::optional<std::string> SnapshotBars::Picture(const plat::HeadlessBackend& backend) const {
    if (!frame_ || !frame_->m_hWnd) return std::nullopt;
    // A floating bar's parent frame is its own small frame, not the main one.
    const HWND floating = frame_->m_floating.GetParentFrame()->m_hWnd;
    for (const HWND window : {frame_->m_hWnd, floating}) {
        // RDW_UPDATENOW paints before the call returns, so the picture is not taken of stale
        // content.
        RedrawWindow(window, nullptr, HRGN(), RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_ERASE);
    }
    return ScreenPicture(backend, {frame_->m_hWnd, floating}, kSnapshotMargin);
}
