// What the chart objects ask of their page view: the indicator popup, the
// figures' context menus, tips, the trading window's place, the detail
// report's data and a past day in the history window.
#include <cstdint>

#include "chart/core/ChartModeParams.h"
#include "chart/core/ChartRequestRecords.h"
#include "chart/kline/CCutTechAnalysis.h"
#include "chart/kline/CDrawTechKLine.h"
#include "chart/kline/CTechAnalysisObj.h"
#include "chart/lines/CDlgDrawLineList.h"
#include "chart/figure/CKxMinuteFigure.h"
#include "foundation/CPublicData.h"
#include "frame/FrameServices.h"
#include "foundation/DataTipHost.h"
#include "frame/CKxChildFrame.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/MenuStructs.h"
#include "platform/win/InputApi.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "shell/PageFrameApi.h"
#include "views/CHisFrameWnd.h"
#include "views/CHisMainWnd.h"
#include "views/CViewCutPage.h"

namespace {

constexpr int kIndicatorRequest = 28741;
constexpr std::intptr_t kIndicatorPopup = 32;
constexpr std::intptr_t kIndicatorFlagToggle = 128;
constexpr int kIndicatorAnswer = 2;
constexpr UINT kOtherIndicatorCommand = 29862;
constexpr int kTipRequest = 30010;
constexpr int kTradeWindowRequest = 30018;
// A K-line's ex-rights mark asks for the stock's finance and ex-rights
// data, which the frame's command of the same id shows.
constexpr int kExRightsDataRequest = 30019;
constexpr int kSmallChartPageRequest = 40007;
constexpr int kHistoryDayRequest = CHisFrameWnd::kHistoryRequest;
constexpr int kFigureMenu = 26006;
constexpr int kChartTypeMenu = 26009;
constexpr int kOverlayMenu = 26080;
constexpr int kTrendOverlayMenu = 26081;
constexpr int kIntervalStatisticsRequest = 28716;
constexpr int kDataEditRequest = 28729;
constexpr UINT kLineListRequest = 30101;
constexpr DWORD kKLineFigure = 0x20000;
constexpr UINT kFirstMenuChartType = 28724;
constexpr UINT kLastMenuChartType = 28728;

}  // namespace

// The code alone decides what data points to, and the casts are unchecked, so the sender must pass
// the record that belongs to its code.
int CViewCutPage::OnObjectRequest(int code, void* data) {
    switch (code) {
    case kIndicatorRequest:
        // Here data is no pointer but the request's kind as a number, 32 or 128, and must not be
        // dereferenced.
        RunIndicatorRequest(reinterpret_cast<std::intptr_t>(data));
        return kIndicatorAnswer;
    case kTipRequest: {
        const auto* tip = static_cast<const ChartTipRequest*>(data);
        if (tip == nullptr || tip->text.IsEmpty()) return 0;
        CPoint cursor;
        ::GetCursorPos(&cursor);
        ShowDialogTip(cursor, tip->title, tip->text, 0);
        return 1;
    }
    case kFigureMenu:
    case kChartTypeMenu:
    case kOverlayMenu:
    case kTrendOverlayMenu: return ShowFigureMenu(code, static_cast<const ChartMenuRequest*>(data));
    case kTradeWindowRequest:
        m_toolCommands.PlaceTradeWindow(static_cast<const RECT*>(data));
        return 1;
    case kExRightsDataRequest:
        // Sent, not posted, so the frame has handled the command before the object gets its
        // answer; without a frame the answer is still 1.
        if (CKxChildFrame* frame = GetParentChildFrame()) frame->SendMessage(WM_COMMAND, kExRightsDataRequest, 0);
        return 1;
    case kHistoryDayRequest: return ShowHistoryDay(static_cast<const ChartModeParams*>(data));
    case kSmallChartPageRequest: return RunSmallChartPage(static_cast<ChartModeParams*>(data));
    case kIntervalStatisticsRequest: return m_toolCommands.ShowIntervalStatistics(static_cast<CKxBase*>(data), TRUE);
    case kDataEditRequest: return m_toolCommands.OpenDataEditor(static_cast<DataEditRequest*>(data));
    default:
        // The message number is a variable and cannot be a case label, so it is compared here. The
        // answer just tells whether data came with the request.
        if (static_cast<UINT>(code) == g_msgOpenDetailReport) return data != nullptr ? 1 : 0;
        return 0;
    }
}

// Handles the line list and the interval statistics itself and leaves other ids to the base class.
// The list is modal, so the call returns when it is closed.
int CViewCutPage::OnObjectCommand(UINT id, CKxBase* object) {
    if (id == kLineListRequest) {
        CDlgDrawLineList list(dynamic_cast<CKxMinuteFigure*>(object), this);
        list.DoModal();
        return 0;
    }
    if (id == static_cast<UINT>(kIntervalStatisticsRequest)) return m_toolCommands.ShowIntervalStatistics(object, TRUE);
    return CKxBaseView::OnObjectCommand(id, object);
}

// The record's request picks the step: 0 and 3 show the page, 1 destroys it, 2 makes it and 4
// hides it. Just a successful 2 answers 1.
int CViewCutPage::RunSmallChartPage(ChartModeParams* record) {
    if (record == nullptr) return 0;
    CWnd* page = record->window;
    // The page's own handle is read here, so record->window must be null or a CWnd object that
    // still exists, even if its window is gone.
    const bool live = page != nullptr && ::IsWindow(page->m_hWnd);
    switch (record->request) {
    case 0:
    case 3:
        // Showing and enabling go together, as hiding and disabling do in request 4; a page
        // already in the wanted state is left alone.
        if (live && !page->IsWindowVisible()) {
            page->ShowWindow(SW_SHOW);
            page->EnableWindow(TRUE);
        }
        return 0;
    case 1:
        if (live) page->DestroyWindow();
        return 0;
    case 2:
        // The new page is handed back through the record, where the later requests look for it.
        record->window = GetFrameServices().makeSmallChartPage(this);
        return record->window != nullptr ? 1 : 0;
    case 4:
        if (live && page->IsWindowVisible()) {
            page->ShowWindow(SW_HIDE);
            page->EnableWindow(FALSE);
        }
        return 0;
    default: return 0;
    }
}

int CViewCutPage::ShowHistoryDay(const ChartModeParams* record) {
    if (record == nullptr) return 0;
    CHisFrameWnd* history = CHisMainWnd::GetHistoryMainWindow(TRUE);
    if (history == nullptr) return 0;
    history->ShowHistoryDay(kHistoryDayRequest, *record);
    return 1;
}

void CViewCutPage::RunIndicatorRequest(std::intptr_t kind) {
    // Flips the right info bar's bit in the public data, then refreshes this view so that it is
    // drawn with the new setting.
    if (kind == kIndicatorFlagToggle) {
        if ((GetPublicData()->ChartFlags()[0] & chartflag::kRightInfoBar) != 0) {
            GetPublicData()->ClearChartFlags(chartflag::kRightInfoBar, 0);
        } else {
            GetPublicData()->SetChartFlags(chartflag::kRightInfoBar, 0);
        }
        Refresh();
        return;
    }
    if (kind != kIndicatorPopup) return;
    CMenu menu;
    if (!menu.CreatePopupMenu()) return;
    m_indicatorCommands.FillIndicatorMenu(&menu);
    // Added after the indicators are filled in, so it stands last in the menu.
    menu.AppendMenu(MF_STRING, kOtherIndicatorCommand, "选择其他指标...");
    TrackContextMenu(nullptr, CPoint(), &menu, dynamic_cast<CWnd*>(GetActiveChildFrame()));
}

// The request code is also the menu's resource id, so a new figure menu needs a matching resource
// and a case in OnObjectRequest.
int CViewCutPage::ShowFigureMenu(int menuId, const ChartMenuRequest* at) {
    CMenu menu;
    if (at == nullptr || !menu.LoadMenu(static_cast<UINT>(menuId))) return 0;
    // A loaded menu is a bar; what can be popped up is its first submenu.
    CMenu* popup = menu.GetSubMenu(0);
    if (popup == nullptr) return 0;
    if (menuId == kChartTypeMenu) {
        auto* region = dynamic_cast<CCutTechAnalysis*>(MainRegion());
        CDrawTechKLine* figure = region != nullptr ? region->GetFigure(kKLineFigure) : nullptr;
        // Each step may yield null, and then the menu opens without a mark.
        if (const CTechAnalysisObj* style = figure != nullptr ? figure->GetSeries() : nullptr) {
            // The chart type is used as a command id, so it must lie between 28724 and 28728. For
            // 28726 that item gets the mark and the other items of the range lose theirs.
            popup->CheckMenuRadioItem(kFirstMenuChartType, kLastMenuChartType, static_cast<UINT>(style->GetChartType()),
                                      MF_BYCOMMAND);
        }
    }
    CPoint screen(at->x, at->y);
    // The figure gives its point in the view's client coordinates, while a pop-up menu is placed
    // on the screen.
    ClientToScreen(&screen);
    TrackContextMenu(this, screen, popup, this);
    return 1;
}
