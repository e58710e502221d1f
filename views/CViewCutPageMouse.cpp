// The page view's mouse, wheel and own window messages.

#include <cstdint>
#include <cstdlib>

#include "chart/core/CCutBase.h"
#include "chart/core/CKxDrawObj.h"
#include "foundation/CPublicData.h"
#include "foundation/ClassRoleApi.h"
#include "foundation/DataTipHost.h"
#include "foundation/ViewFlagBits.h"
#include "frame/CKxChildFrame.h"
#include "widgets/MessageBoxEx.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CWinThread.h"
#include "platform/base/CPoint.h"
#include "platform/gdi/IconApi.h"
#include "platform/win/CursorApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "shell/PageFrameApi.h"
#include "views/CPageTableWnd.h"
#include "views/CViewCutPage.h"

namespace {

// The style bit that keeps the chart tools' pop-up open on a press.
constexpr LONG kKeepToolPopupStyle = 0x400;
// The page kinds whose wheel pages through the chart.
constexpr int kWheelPagingKinds[] = {3, 4, 5, 6, 7, 8, 9, 17};
// One step of a standard wheel. HandleMouseWheel divides by it and drops the remainder, so a delta
// of 240 gives 2 steps and one of 60 gives none.
constexpr int kWheelNotch = 120;
// The command that starts context help.
constexpr UINT kContextHelpCommand = 0xE145;

// Message 0x465: the bit that switches the K-line pan (shift) mode, the
// box that says so and the codes the region is told.
constexpr WPARAM kShiftModeBit = 0x8000;
constexpr UINT kShiftMessageStyle = 0x2000030;
constexpr int kShiftModeStarted = 5;
constexpr int kShiftModeEnded = 6;
// Notices from the frame name their view; a stock dropped (1) or chosen
// (2) goes to the page view under the cursor.
constexpr int kNoticeFromFrameFirst = 11;
constexpr int kNoticeFromFrameLast = 13;
constexpr int kNoticeStockDropped = 1;
constexpr int kNoticeStockChosen = 2;

// The mode is a bit in the public data and not in the view, so the views share it.
bool InContextHelp() { return (GetPublicData()->ChartFlags()[0] & chartflag::kContextHelp) != 0; }

void EndContextHelp() { GetPublicData()->ClearChartFlags(chartflag::kContextHelp, 0); }

// A chart in pan mode shows the settings' pan cursor.
void ShowPanCursor() { ::SetCursor(GetPublicData()->GetCursor(CPublicData::kPanCursorSlot)); }

// Takes null, so callers can pass MainRegion() unchecked and may use the region once this returns
// true.
bool RegionPans(const CKxDrawObj* region) {
    return region != nullptr && (region->GetStyle() & CCutBase::kStylePan) != 0;
}

LPARAM PackPoint(CPoint point) { return MAKELPARAM(point.x, point.y); }

bool PagesWithWheel(int kind) {
    for (int each : kWheelPagingKinds) {
        if (each == kind) return true;
    }
    return false;
}

// Posts the wheel on to the view, marked as posted on.
void RepostWheel(HWND target, UINT flags, short delta, CPoint point) {
    // The delta goes through WORD so that a negative one fills just 16 bits: -120 becomes 0xFF88
    // in the high word and leaves the upper half of a 64-bit WPARAM zero. The low word holds the
    // key flags and the mark.
    const WPARAM wParam = (static_cast<WPARAM>(static_cast<WORD>(delta)) << 16) | flags | CViewCutPage::kRepostedWheel;
    ::PostMessage(target, WM_MOUSEWHEEL, wParam, PackPoint(point));
}

}  // namespace

// Converts its own copy; the handlers keep the device point for the calls that still need it, such
// as the context menus.
CPoint CViewCutPage::ToLogical(CPoint point) {
    DPtoLP(&point);
    return point;
}

void CViewCutPage::BecomeCurrentView() {
    CKxChildFrame::SwitchFocusView(GetParentChildFrame(), this);
    SetLastPressedView(this);
}

void CViewCutPage::OnLButtonDown(UINT nFlags, CPoint point) {
    if (GetParentChildFrame() == nullptr || InContextHelp()) return;
    const HWND popup = GetSharedToolPopup();
    // The shared handle may outlive its window, so IsWindow comes before the style is read.
    if (::IsWindow(popup) && (::GetWindowLong(popup, GWL_STYLE) & kKeepToolPopupStyle) == 0) {
        ClearViewFlags(viewflag::kToolPopup, TRUE);
        ::DestroyWindow(popup);
        // The handle is emptied with the window, or the next press would test a dead one.
        SetSharedToolPopup(HWND());
    }
    // On a page with its own table the grid gets the press in place of the base class and the
    // region. Without an active grid the press is still used up here.
    if (HasOwnTableWindow()) {
        if (CWnd* grid = GetActiveTableGrid()) grid->SendMessage(WM_LBUTTONDOWN, nFlags, PackPoint(point));
        return;
    }
    CKxBaseView::OnLButtonDown(nFlags, point);
    // A cleared m_bClickEnabled swallows one press after the base class has seen it, and sets
    // itself again so that the next press reaches the region.
    if (!m_bClickEnabled) {
        m_bClickEnabled = 1;
        return;
    }
    const CPoint logical = ToLogical(point);
    CKxDrawObj* region = MainRegion();
    // An ordinary page becomes current before its region sees the press. The region is asked just
    // when the hit code is 0, and a nonzero answer means it took the press, so the view is not
    // activated again.
    if (!IsRightPane() && !IsPageMode(2)) {
        BecomeCurrentView();
        if (region && GetHitCode() == 0 && region->OnLButtonDown(nFlags, logical.x, logical.y) != 0) return;
        ActivateAndFocus();
        return;
    }
    // In the right pane or page mode 2 a view becomes current just when it is nested, and it takes
    // the focus unless the region used the press.
    if (TestViewFlags(viewflag::kNested)) BecomeCurrentView();
    if (region == nullptr || region->OnLButtonDown(nFlags, logical.x, logical.y) == 0) SetFocus();
}

void CViewCutPage::OnLButtonUp(UINT nFlags, CPoint point) {
    // OnLButtonDown ignores presses in context help, so the release picks the region to explain.
    // Without a region the release runs its usual course and the mode stays on.
    if (InContextHelp() && MainRegion() != nullptr) {
        ShowRegionHelp();
        return;
    }
    CKxBaseView::OnLButtonUp(nFlags, point);
    if (CKxDrawObj* region = MainRegion()) {
        const CPoint logical = ToLogical(point);
        region->OnLButtonUp(nFlags, logical.x, logical.y);
    }
    ActivateAndFocus();
}

// Needs a main region, which OnLButtonUp has checked. The region's caption is the key to its help
// text; when there is no text no tip appears, but the mode ends all the same.
void CViewCutPage::ShowRegionHelp() {
    const CString key = MainRegion()->GetCaptionText(0);
    const CString text = GetPublicData()->GetHelpText(key);
    if (!text.IsEmpty()) {
        CPoint cursor;
        ::GetCursorPos(&cursor);
        ShowDialogTip(cursor, key, text, 0);
    }
    EndContextHelp();
}

int CViewCutPage::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) {
    // Only a click inside the frames activates the view.
    if (dynamic_cast<CFrameWnd*>(pDesktopWnd) == nullptr) return 0;
    return CKxBaseView::OnMouseActivate(pDesktopWnd, nHitTest, message);
}

void CViewCutPage::OnLButtonDblClk(UINT nFlags, CPoint point) { HandleLButtonDblClk(nFlags, point); }

// Answers with the region's nonzero result, else with whether this is a CViewGraphAnalyse view.
// OnLButtonDblClk, a message handler without a result, drops the answer.
BOOL CViewCutPage::HandleLButtonDblClk(UINT nFlags, CPoint point) {
    const CPoint logical = ToLogical(point);
    CKxDrawObj* region = MainRegion();
    if (region != nullptr) {
        if (const int used = region->OnLButtonDblClk(nFlags, logical.x, logical.y)) return used;
    }
    return IsViewOfClass("CViewGraphAnalyse");
}

void CViewCutPage::OnMouseMove(UINT nFlags, CPoint point) {
    // Windows also sends this message when the mouse has not moved; a repeated point stops before
    // any work is done.
    if (point == m_ptLastMove) return;
    CKxBaseView::OnMouseMove(nFlags, point);
    if (nFlags != MK_LBUTTON && InContextHelp()) {
        ::SetCursor(LoadCursor(HINSTANCE(), IDC_HELP));
        return;
    }
    CKxDrawObj* region = MainRegion();
    if (region == nullptr) return;
    const CPoint logical = ToLogical(point);
    // A region that sets its own cursor gets the move at once, ahead of the selection and focus
    // tests below, so it also reacts in a view without the focus.
    if (nFlags != MK_LBUTTON && region->OnSetCursor(0, logical.x, logical.y) != 0) {
        region->OnMouseMove(nFlags, point.x, point.y);
        return;
    }
    if (GetSelection().empty()) return;
    // The region follows the mouse just in the focus view, while the info mines are loaded for the
    // point in either case.
    if (IsFocusView()) region->OnMouseMove(nFlags, logical.x, logical.y);
    region->LoadInfoMines(logical);
}

void CViewCutPage::OnRButtonDown(UINT nFlags, CPoint point) {
    if (GetParentChildFrame() == nullptr || InContextHelp() || TestViewFlags(viewflag::kPanMoved)) return;
    const CPoint logical = ToLogical(point);
    CKxDrawObj* region = MainRegion();
    if (IsRightPane() || IsPageMode(2)) {
        if (TestViewFlags(viewflag::kNested)) BecomeCurrentView();
        if (region) region->OnRButtonDown(nFlags, logical.x, logical.y);
    } else {
        BecomeCurrentView();
        // RegionPans is asked after the region has handled the press, since that press may be what
        // switches panning on.
        if (region && region->OnRButtonDown(nFlags, logical.x, logical.y) != 0 && RegionPans(region)) ShowPanCursor();
    }
    ActivateAndFocus();
}

// The tests run from the special cases to the plain one: context help, a pan that moved, the right
// pane, the pan mode, a panning region. What is left opens a context menu.
void CViewCutPage::OnRButtonUp(UINT nFlags, CPoint point) {
    if (InContextHelp()) {
        if (CWnd* main = AfxGetMainWnd()) {
            main->SendMessage(WM_COMMAND, kContextHelpCommand, 0);
        } else {
            // The flag is cleared here just when there is no main window to take the command.
            EndContextHelp();
        }
        return;
    }
    if (TestViewFlags(viewflag::kPanMoved)) {
        ActivateAndFocus();
        return;
    }
    CKxDrawObj* region = MainRegion();
    if (IsRightPane()) {
        // The region's answer is handed on to the view's menu as its trading argument; without a
        // region it is 0.
        const int used = region != nullptr ? region->OnContextMenu(point.x, point.y) : 0;
        ShowViewContextMenu(nFlags, point, used);
        ActivateAndFocus();
        return;
    }
    // The drag loop ends a pan or stretch with this release.
    if (TestViewFlags(viewflag::kPanMode)) {
        ActivateAndFocus();
        return;
    }
    if (RegionPans(region)) {
        // The right button ends the pan mode it started; another pan
        // keeps its cursor.
        if ((region->GetStyle() & CCutBase::kStylePanRight) != 0) {
            // Both bits go together. If kStylePan stayed behind, later releases would still count
            // as panning and end at the pan cursor instead of a menu.
            region->RemoveStyle(CCutBase::kStylePan | CCutBase::kStylePanRight);
        } else {
            ShowPanCursor();
        }
        ActivateAndFocus();
        return;
    }
    const CPoint logical = ToLogical(point);
    // The region's own menu comes first; the view's menu opens when there is no region or it
    // answers 0.
    if (region == nullptr || region->OnContextMenuOfType(nFlags, logical.x, logical.y) == 0) {
        ShowViewContextMenu(nFlags, point, 0);
    }
    ActivateAndFocus();
}

void CViewCutPage::ShowViewContextMenu(UINT nFlags, CPoint point, int trading) {
    // A view without a chart or a table of its own, and without a menu of
    // its kind, offers the table menu; a split unit offers its own menu
    // alone.
    if (ShowPageContextMenu(nFlags, point, trading) != 0 || !IsEmptyView() || IsOfRole(this, ClassRole::kSplitView)) {
        return;
    }
    // ShowPageContextMenu above takes the client point and the table menu the screen point, so the
    // conversion must come after the first call.
    ClientToScreen(&point);
    ShowTableContextMenu(nFlags, point);
}

void CViewCutPage::OnContextMenu(CWnd*, CPoint point) {
    // This message brings a screen point, while OnRButtonUp works with client points.
    ScreenToClient(&point);
    OnRButtonUp(0, point);
}

BOOL CViewCutPage::HandleMouseWheel(UINT nFlags, short zDelta, CPoint point) {
    // The mark stops a second search for the view under the cursor. A linked right view usually
    // lies elsewhere, so without the mark it would post the wheel back to the view under the
    // cursor, which would post it on again without end.
    if ((nFlags & kRepostedWheel) == kRepostedWheel) {
        nFlags &= ~kRepostedWheel;
    } else if (CViewCutPage* under = WheelTargetAt(point); under != nullptr && under != this) {
        RepostWheel(under->m_hWnd, nFlags, zDelta, point);
        return 1;
    }
    // The sign gives the direction and the size the number of keys: 360 on a paging chart posts
    // three VK_PRIOR, -240 posts two VK_NEXT. A result of 0 picks the down key but posts none.
    const int notches = zDelta / kWheelNotch;
    if (IsRightPane()) {
        CViewCutPage* linked = GetLinkedRightView();
        if (linked != nullptr && linked != this && ::IsWindow(linked->m_hWnd)) {
            RepostWheel(linked->m_hWnd, nFlags, zDelta, point);
        }
    } else if (!IsPageMode(2) && PagesWithWheel(GetPageKind())) {
        PostKeys(notches > 0 ? VK_PRIOR : VK_NEXT, std::abs(notches));
    } else if (HasOwnTableWindow()) {
        if (CWnd* grid = GetActiveTableGrid()) grid->SetFocus();
        PostKeys(notches > 0 ? VK_UP : VK_DOWN, std::abs(notches));
    }
    return CScrollView::OnMouseWheel(nFlags, zDelta, point);
}

// Expects screen coordinates, which wheel messages carry. A null result, as for a window without a
// permanent CWnd, makes the caller handle the wheel itself.
CViewCutPage* CViewCutPage::WheelTargetAt(CPoint point) {
    CWnd* under = CWnd::FromHandlePermanent(::WindowFromPoint(point));
    if (auto* view = dynamic_cast<CViewCutPage*>(under)) return view;
    // A grid in a panel of the right-hand pane: the pane scrolls its panel.
    if (!IsOfRole(under, ClassRole::kGridControl)) return nullptr;
    // The grid's parent is the panel and the panel's parent is the pane; both steps must succeed
    // before the role is tested.
    CWnd* panel = under->GetParent();
    CWnd* pane = panel != nullptr ? panel->GetParent() : nullptr;
    return IsOfRole(pane, ClassRole::kRightView) ? dynamic_cast<CViewCutPage*>(pane) : nullptr;
}

// The keys are posted, not sent, so they are handled after the wheel handler has returned.
void CViewCutPage::PostKeys(UINT key, int count) {
    for (int i = 0; i < count; ++i) PostMessage(WM_KEYDOWN, key, 0);
}

LRESULT CViewCutPage::OnOpenSystemPage(WPARAM wParam, LPARAM) {
    static constexpr struct {
        WPARAM number;
        UINT command;
    } kSystemPages[] = {{1, 26203}, {2, 26204}, {3, 26206}, {5, 26201}, {6, 26202}, {7, 26205}, {10, 26221}};
    // Runs the command and returns its id: 5 runs 26201. A number not in the table, such as 4,
    // gives -1.
    for (const auto& page : kSystemPages) {
        if (page.number != wParam) continue;
        OnBlockCommand(page.command);
        return page.command;
    }
    return -1;
}

LRESULT CViewCutPage::OnRegionMessage(WPARAM wParam, LPARAM lParam) {
    CKxDrawObj* region = MainRegion();
    return region != nullptr ? region->OnViewNotification(wParam, lParam) : -1;
}

LRESULT CViewCutPage::OnRefreshMessage(WPARAM, LPARAM) {
    Refresh();
    return 0;
}

LRESULT CViewCutPage::OnIsActivePage(WPARAM, LPARAM) {
    PageFrame* active = GetActiveChildFrame();
    // The null test keeps a view without a frame from counting as active when there is no active
    // frame either.
    return active != nullptr && active == static_cast<PageFrame*>(GetParentChildFrame()) ? 1 : 0;
}

LRESULT CViewCutPage::OnShiftMessage(WPARAM wParam, LPARAM lParam) {
    CKxDrawObj* region = MainRegion();
    // With the bit and a region this toggles panning and leaves lParam unread. Otherwise lParam
    // must be null or point to a ViewNotice that lives through the call.
    if ((wParam & kShiftModeBit) != 0 && region != nullptr) {
        int code = kShiftModeEnded;
        if ((region->GetStyle() & CCutBase::kStylePan) != 0) {
            region->RemoveStyle(CCutBase::kStylePan);
        } else {
            ShowMessageBoxEx(m_hWnd, "将切换到K线平移状态。\n可用Esc键返回到非平移状态!", "提示", kShiftMessageStyle, 0, FALSE,
                             "K线平移状态");
            // Added after the box has closed, so the region does not pan while the box runs its
            // message loop.
            region->AddStyle(CCutBase::kStylePan);
            code = kShiftModeStarted;
        }
        Refresh();
        region->OnViewNotification(static_cast<WPARAM>(-1), code);
        return 0;
    }
    const auto* notice = reinterpret_cast<const ViewNotice*>(lParam);
    if (notice == nullptr) return 0;
    CViewCutPage* target = nullptr;
    if (notice->kind >= kNoticeFromFrameFirst && notice->kind <= kNoticeFromFrameLast) {
        target = dynamic_cast<CViewCutPage*>(notice->view);
    } else {
        CPoint cursor;
        ::GetCursorPos(&cursor);
        target = dynamic_cast<CViewCutPage*>(CWnd::FromHandlePermanent(::WindowFromPoint(cursor)));
        // A notice over another window, or over a page view of another frame, is dropped.
        if (target == nullptr || target->GetParentChildFrame() != GetParentChildFrame()) return 0;
        if (notice->kind == kNoticeStockDropped || notice->kind == kNoticeStockChosen) {
            // A stock goes to the target view's data request and not to its region; a notice of
            // these kinds without a stock ends here too.
            if (notice->stock != nullptr) target->RequestPageData(kRequestLinkedAndOwn, notice->stock, &kSendRequests);
            return 0;
        }
    }
    if (target != nullptr) {
        if (CKxDrawObj* targetRegion = target->MainRegion()) targetRegion->OnViewNotification(wParam, lParam);
    }
    return 0;
}
