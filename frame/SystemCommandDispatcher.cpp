/*
 * Turns a menu or toolbar command id into its action for one page frame. Run offers the id to a
 * chain of handlers; a handler answers true once the id is its own, even when nothing could be
 * done, and an id that none takes goes to the page view as WM_COMMAND. The frame's active view is
 * captured at construction, both as a window and as PageViewCommands, and either pointer may be
 * null. Constant tables map ids to keys, request types, menu actions and settings pages, while the
 * display switches keep their state in the chart flags of the public data.
 */
#include "frame/SystemCommandDispatcher.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "comm/BlockEdits.h"
#include "comm/BlockFileReaders.h"
#include "comm/BlockStockFile.h"
#include "comm/CDlgChangePassword.h"
#include "comm/CSiteSettingsBase.h"
#include "comm/CStockInfo.h"
#include "comm/CommConnection.h"
#include "comm/CommDataManager.h"
#include "comm/RequestIndexApi.h"
#include "comm/SelfBlockCodeSet.h"
#include "comm/ServerKinds.h"
#include "formula/CompManRequest.h"
#include "foundation/AppPath.h"
#include "foundation/BlockFolder.h"
#include "foundation/CPublicData.h"
#include "foundation/ClassRoleApi.h"
#include "foundation/PageWord.h"
#include "foundation/ViewKind.h"
#include "frame/CKxChildFrame.h"
#include "frame/ChannelConnectApi.h"
#include "frame/CommRequestApi.h"
#include "frame/DialogKindApi.h"
#include "frame/ExRightRecordsApi.h"
#include "frame/CompileDataState.h"
#include "frame/CodeListRequestApi.h"
#include "frame/FrameServices.h"
#include "frame/InfoCommandApi.h"
#include "frame/MainLinkCommands.h"
#include "frame/MainWindowPlacement.h"
#include "frame/NamedDialogApi.h"
#include "frame/MarketCategoryMenuApi.h"
#include "frame/NavigatorBarApi.h"
#include "frame/PageViewCommands.h"
#include "frame/SystemCommandIds.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CControlBar.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/CWinThread.h"
#include "platform/afx/MenuStructs.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/base/CString.h"
#include "platform/net/FourTextRecord.h"
#include "platform/sys/FileApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "shell/CCompManLib.h"
#include "shell/CDlgToolBarBase.h"
#include "shell/CDownloadLib.h"
#include "shell/CDlgToolBarNavigator.h"
#include "shell/CKxControlApp.h"
#include "shell/CMainFrame.h"
#include "shell/COrielApp.h"
#include "shell/CStatusBarWnd.h"
#include "shell/FrameDialogBarApi.h"
#include "shell/NewsTickerApi.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "shell/PageTypeApi.h"
#include "widgets/CMemoBrowseDialogBase.h"
#include "widgets/CZelMenu.h"
#include "widgets/MessageBoxEx.h"

namespace {

constexpr DWORD kWindowedStyle = 0x00CF0000;
constexpr DWORD kFullScreenStyle = 0x80880000;
constexpr UINT kFullScreenBoxStyle = 0x2000030;
constexpr UINT kPanMessage = WM_USER + 101;
constexpr WPARAM kPanMode = 0x8000;
// The high word of F5 sent for a command rather than typed.
constexpr WORD kCommandKeyMark = 0x7493;
constexpr UINT kF10CommandFlags = 4096;
// The folder of the initial data, asked again in full.
constexpr int kInitialDataPathType = 19;
constexpr int kSettingsPathType = 4;
constexpr int kFullInitialData = 2;
constexpr DWORD kMainLoginType = 0x102;
constexpr std::array<DWORD, 5> kOtherLoginTypes = {0x10B, 0x108, 0x109, 0x107, 0x10A};
constexpr UINT kChangePasswordFlags = 2;
constexpr DWORD kTransportOptionsDialog = 2;
constexpr int kMainServerKind = 1;
// The settings sheet's pages the settings commands open (their template ids).
struct SettingsPage {
    UINT id;
    int page;
};
constexpr std::array<SettingsPage, 4> kSettingsPages = {{
    {syscmd::kSystemSettings, 130},
    {syscmd::kFontSettings, 30853},
    {syscmd::kChartDefinitions, 10091},
    {29885, 10021},
}};

// The stock calculator comes centred on the main window and on top.
constexpr UINT kInvestCalcCommand = 29815;

// 多日线 asks for its length with its command's dialog first.
constexpr UINT kMultiPeriod = 29852;

// 历史同步回忆: its Enter must not reach the frame as a character.
constexpr UINT kHistoryRecall = 30050;
// A command that reaches the page view as a key press. Ids may share a key, as 29882 and 29863
// both send VK_DELETE, but an id listed twice would use its first entry.
struct PageKey {
    UINT id;
    UINT key;
    LPARAM lParam;
};
constexpr std::array<PageKey, 12> kPageKeys = {{
    {29882, VK_DELETE, 0},
    {29863, VK_DELETE, 0},
    {29975, VK_UP, 0},
    {29976, VK_DOWN, 0},
    {29977, VK_LEFT, 0},
    {29978, VK_RIGHT, 0},
    {29979, VK_PRIOR, 0},
    {29980, VK_NEXT, 0},
    {syscmd::kTypeSwitch, VK_TAB, 0},
    {30015, VK_RETURN, 0},
    {kHistoryRecall, VK_RETURN, 0},
    {30014, VK_F10, kF10CommandFlags},
}};

// How a formula window command fills its CompManRequest: the type goes to the constructor, the
// prompt to first (null for none) and the extra flags to reserved1.
struct FormulaWindow {
    UINT id;
    std::uint16_t type;
    const char* prompt;
    std::uint32_t extraFlags;
};
constexpr std::array<FormulaWindow, 8> kFormulaWindows = {{
    {29808, 0x0B00, nullptr, 0},
    {29886, 0x0D00, nullptr, 0},
    {29862, 0x0701, "请选择技术指标", 0},
    {29880, 0x0711, "请选择技术指标", 0},
    {29898, 0x0711, "请选择财务指标", 0x10000000},
    {29900, 0x0704, "交易系统指示", 0},  // not a packet type
    {29901, 0x0708, "五彩K线指示", 0},  // not a packet type
    {29874, 0x070E, "系统指示", 0},
}};
constexpr std::uint16_t kPickerTypes = 0x0700;
// The screening windows: owned by the frame, which takes the focus back.
constexpr UINT kFirstScreeningCommand = 29864;
constexpr UINT kLastScreeningCommand = 29868;
constexpr std::uint16_t kScreeningType = 0x0900;
constexpr UINT kTradeSystemRanking = 29873;
constexpr std::uint16_t kTradeSystemRankingType = 0x0960;
constexpr UINT kSystemTesting = 29876;
constexpr std::uint16_t kSystemTestingType = 0x0950;
constexpr UINT kAlarmSystem = 29869;
constexpr std::uint16_t kAlarmSystemType = 0x0E00;
constexpr WPARAM kStatusAlarmNotice = 1;
// The alarm switch, settings and list: "Compile Data" codes to the frame.
constexpr UINT kAlarmSettings = 29813;
constexpr UINT kAlarmList = 29814;
constexpr WPARAM kAlarmSwitchCode = 40;
constexpr WPARAM kAlarmListShowCode = 41;
constexpr WPARAM kAlarmSettingsShowCode = 42;
// The stock pickers: send the pick, or overlay it; and the range picker.
constexpr UINT kSelectStock = 29878;
constexpr UINT kOverlayStock = 29879;
constexpr UINT kSelectRange = 29890;
constexpr WORD kPickSendsDragData = 0x0200;
constexpr WORD kPickOverlays = 0x0100;
// Both ends belong to the range, so a single id is written twice, as in {29999, 29999}.
struct CommandRange {
    UINT first;
    UINT last;
};

bool InRanges(const CommandRange* first, const CommandRange* last, UINT id) {
    return std::any_of(first, last, [id](const CommandRange& range) { return id >= range.first && id <= range.last; });
}

// The multi-chart pages: several stocks, several periods, the self-select
// block's stocks.
constexpr UINT kSelfSelectMultiPage = 30062;
// The hosted grid's commands: its stock's table page, page turning, the
// column chooser, taking the stock out, exporting the stocks.
constexpr CommandRange kGridCommands[] = {{29999, 29999}, {30027, 30029}, {30031, 30033}, {30044, 30044}, {30064, 30064}};
// The trade clicks (闪电买入, 闪电卖出, 买入, 卖出) and their codes.
constexpr WPARAM kTradeClickCodes[] = {4, 5, 2, 3};
// The analysis reports and the comparison page.
constexpr CommandRange kAnalysisReports[] = {{29870, 29870}, {29872, 29872}, {29896, 29897},
                                             {29913, 29917}, {29919, 29921}, {29935, 29936}};
// The windows of other subsystems, by their class names.
constexpr UINT kHtmlDialog = 29811;
constexpr int kHtmlDialogShow = 1;
constexpr UINT kAdvancedExRights = 29927;
constexpr UINT kFinanceExRights = 30019;
constexpr char kExRightsCaption[] = "高级复权";
constexpr UINT kShowDataDownload = 29930;
constexpr UINT kUpdateCheck = 30016;
constexpr UINT kAutoUpdate = 30021;
constexpr UINT kDataDownload = 30025;
constexpr UINT kInfoSiteDownload = 30055;
constexpr DWORD kInfoSiteDownloadFlags = 0x800000;

// The main-menu page's actions of the block and trend items 29887-29893
// (29890 is the range picker).
struct MenuPageAction {
    UINT id;
    const char* action;
};
constexpr std::array<MenuPageAction, 6> kMenuPageActions = {{
    {29887, "130;768"},
    {29888, "130;256"},
    {29889, "130;512"},
    {29891, "96;48"},
    {29892, "96;49"},
    {29893, "96;50"},
}};
void SetChartFlag(std::uint32_t bit, bool on) {
    if (on) {
        GetPublicData()->SetChartFlags(bit, 0);
    } else {
        GetPublicData()->ClearChartFlags(bit, 0);
    }
}

// Null while there is no main window or it is of another class, so callers test the answer before
// use.
CMainFrame* ProgramMainFrame() { return dynamic_cast<CMainFrame*>(AfxGetMainWnd()); }

CDlgToolBarBase* MainFrameBar(CMainFrame& main, UINT barId) { return main.GetBarTable().Find(barId); }

void RelayoutStatusWindow() {
    if (auto* status = dynamic_cast<CStatusBarWnd*>(ProgramStatusWindow())) status->Relayout();
}

// Shows or hides the news ticker and keeps the choice for the next start.
void ToggleNewsTicker() {
    CWnd* ticker = ProgramNewsTicker();
    if (ticker == nullptr || ProgramStatusWindow() == nullptr) return;
    // The value saved below is the show command itself, SW_HIDE or SW_SHOW, not a true or false
    // flag.
    const int show = ticker->IsWindowVisible() ? SW_HIDE : SW_SHOW;
    ticker->ShowWindow(show);
    // Laid out after the visibility change, so that the status window works with the ticker's new
    // state.
    RelayoutStatusWindow();
    if (CWinApp* app = AfxGetApp()) app->WriteProfileInt(kTickerShownSection, kTickerShownKey, show);
}

// The first entry of the code out of the block.
void RemoveFromBlock(const CString& block, const StockCode& code) {
    // The file's own codes are written back, so that codes no market knows
    // at the moment stay in the block; a file that cannot be read is left
    // as it is rather than emptied.
    std::optional<std::vector<StockCode>> read = ReadBlockCodes(block);
    if (!read) return;
    std::vector<StockCode> codes = std::move(*read);
    const auto first = std::find(codes.begin(), codes.end(), code);
    // One occurrence goes, so a code listed twice stays once. A code that is not there still leads
    // to a rewrite, with the same codes.
    if (first != codes.end()) codes.erase(first);
    // records owns the temporary objects and remaining borrows their addresses, so records must
    // outlive the rewrite. Each object sits on the heap, which keeps the borrowed pointers valid
    // while the vector grows.
    std::vector<std::unique_ptr<CStockInfo>> records;
    std::vector<CStockInfo*> remaining;
    for (const StockCode& kept : codes) {
        records.push_back(std::make_unique<CStockInfo>());
        records.back()->code = kept;
        remaining.push_back(records.back().get());
    }
    RewriteBlockStocks(block, remaining);
}

}  // namespace

// m_view is the same window as m_page, seen through PageViewCommands; it is null when the view
// lacks that interface, so m_page may be set while m_view is not. Members are initialised in the
// order of their declaration, so m_page has to be declared before m_view.
SystemCommandDispatcher::SystemCommandDispatcher(CKxChildFrame& frame)
    : m_frame(frame), m_page(frame.GetActivePageView()), m_view(dynamic_cast<PageViewCommands*>(m_page)) {}

void SystemCommandDispatcher::Run(UINT id) {
    // The chain stops at the first handler that answers true, so for an id two of them know, the
    // earlier one wins. The no-action table is asked last: its ids end here instead of going on to
    // the page view.
    if (RunMenuPageAction(id) || RunPageKey(id) || RunPeriod(id) || RunPageMessage(id) || RunDisplaySwitch(id) ||
        RunExRights(id) || RunFormulaWindow(id) || RunMainFrameCommand(id) || RunToolCommand(id) ||
        syscmd::IsNoActionCommand(id)) {
        return;
    }
    SendToPage(WM_COMMAND, id, 0);
}

// Without a page the answer is 0, which a caller can't tell from a page that answered 0.
LRESULT SystemCommandDispatcher::SendToPage(UINT message, WPARAM wParam, LPARAM lParam) {
    return m_page ? m_page->SendMessage(message, wParam, lParam) : 0;
}

// SendMessage waits, so the frame has finished handling the second command when this returns.
void SystemCommandDispatcher::Resend(UINT id) { m_frame.SendMessage(WM_COMMAND, id, 0); }

bool SystemCommandDispatcher::RunPageKey(UINT id) {
    if (id == syscmd::kPageRecordKey) {
        // On a page of another record type the command still counts as taken, but no key is sent.
        // The mark in the high word lets the receiver tell this F5 from a typed one.
        if (m_view && m_view->GetPageRecordType() == static_cast<int>(pageword::kStockKLine)) {
            SendToPage(WM_KEYDOWN, VK_F5, MAKELPARAM(g_msgParent, kCommandKeyMark));
        }
        return true;
    }
    const auto* entry = std::find_if(kPageKeys.begin(), kPageKeys.end(), [id](const PageKey& key) { return key.id == id; });
    if (entry == kPageKeys.end()) return false;
    // Tab goes to a live report view; with another view the command ends here without a key.
    if (id == syscmd::kTypeSwitch && !CKxChildFrame::IsLiveWindowOfRole(m_page, ClassRole::kReportView)) return true;
    const bool skipsChar = id == kHistoryRecall;
    // The flag is set through a static call and not tied to this frame, so it is raised just
    // around the send. SendMessage returns once the key is handled, and leaving the flag up would
    // affect a later character.
    if (skipsChar) CKxChildFrame::SetSkipNextChar(true);
    SendToPage(WM_KEYDOWN, entry->key, entry->lParam);
    if (skipsChar) CKxChildFrame::SetSkipNextChar(false);
    return true;
}

bool SystemCommandDispatcher::RunPeriod(UINT id) {
    if (id < syscmd::kFirstPeriodCommand || id > syscmd::kLastPeriodCommand) return false;
    // When the length is being asked for, the period is applied after OK; with another answer the
    // command ends and the chart stays as it is.
    if (id == kMultiPeriod && CKxChildFrame::IsAskingMultiPeriod() &&
        RunNamedDialog(FindDialogOfCommand(kMultiPeriod).className, &m_frame) != IDOK) {
        return true;
    }
    if (m_view == nullptr) return true;
    // A page without a chart of its own first takes its stock to the technical page. The key then
    // goes to that page's view, not to m_page.
    CWnd* chart = ShowsChart(*m_view) ? m_page : OpenTechnicalPage();
    // The period travels in the high word as the id's distance from kPeriodBase, with g_msgParent
    // in the low word.
    if (chart != nullptr) chart->SendMessage(WM_KEYDOWN, VK_F8, MAKELPARAM(g_msgParent, id - syscmd::kPeriodBase));
    return true;
}

// The pages whose own chart takes an analysis period.
bool SystemCommandDispatcher::ShowsChart(PageViewCommands& view) {
    // The kinds are compared as a range of numbers, both ends included. A new kind numbered
    // between kTrend and kMainIndexTrend would count as a chart page too.
    const int kind = view.GetPageKind();
    return view.IsMultiChartPage() || (kind >= viewkind::kTrend && kind <= viewkind::kMainIndexTrend);
}

// The page's stock on its technical page; that page's view, null when
// there is no stock or no page.
CWnd* SystemCommandDispatcher::OpenTechnicalPage() {
    // m_view must not be null here; RunPeriod tests it before the call.
    CStockInfo* stock = m_view->GetCurrentStockInfo();
    if (stock == nullptr) return nullptr;
    m_view->SwitchToTechPage(stock);
    // The active frame is looked up again because the switch may have brought another one to the
    // front, while m_page still names the view captured at the start.
    PageFrame* active = GetActiveChildFrame();
    CWnd* view = active != nullptr ? active->GetActivePageView() : nullptr;
    auto* commands = dynamic_cast<PageViewCommands*>(view);
    // The view found is checked once more, so that the period key isn't sent to a page that shows
    // no chart after the switch.
    return commands != nullptr && ShowsChart(*commands) ? view : nullptr;
}

bool SystemCommandDispatcher::RunMenuPageAction(UINT id) {
    const auto* entry = std::find_if(kMenuPageActions.begin(), kMenuPageActions.end(),
                                     [id](const MenuPageAction& action) { return action.id == id; });
    if (entry == kMenuPageActions.end()) return false;
    GetFrameServices().openMenuAction(entry->action);
    return true;
}

bool SystemCommandDispatcher::RunPageMessage(UINT id) {
    if (id == syscmd::kTodayTrend || (id >= syscmd::kFirstTrendDays && id <= syscmd::kLastTrendDays)) {
        if (m_view) m_view->OpenTrendPage(id);
        return true;
    }
    // Run would send these ids to the page view in the end anyway; taking them here keeps the
    // handlers further down from seeing them.
    if ((id >= 29988 && id <= 29990) || (id >= 30081 && id <= 30111)) {
        SendToPage(WM_COMMAND, id, 0);
        return true;
    }
    if ((id >= syscmd::kFirstUnitCommand && id <= syscmd::kLastUnitCommand) ||
        (id >= syscmd::kFirstSplitCommand && id <= syscmd::kLastSplitCommand)) {
        if (m_view) m_view->RunUnitCommand(id);
        return true;
    }
    switch (id) {
    case syscmd::kPan:
        SendToPage(kPanMessage, kPanMode, 0);
        return true;
    case syscmd::kResearchReports:
        SearchResearchReports();
        return true;
    case syscmd::kStockMemo:
        // The memo dialog needs a page but not a stock: with no current stock it is opened with a
        // null code.
        if (m_page) {
            const CStockInfo* stock = m_view ? m_view->GetCurrentStockInfo() : nullptr;
            OpenMemoBrowseDialog(&m_frame, stock ? &stock->code : nullptr, 0, FALSE);
        }
        return true;
    default:
        return false;
    }
}

bool SystemCommandDispatcher::RunDisplaySwitch(UINT id) {
    switch (id) {
    case syscmd::kCrosshair:
        ToggleCrosshair();
        return true;
    case syscmd::kRightInfoBar:
        if (m_page) ToggleRightInfoBar();
        return true;
    case syscmd::kInfoSplitBar:
        m_frame.ToggleInfoSplitBar();
        return true;
    case syscmd::kFullScreen:
        if (CMainFrame* main = ProgramMainFrame()) ToggleFullScreen(*main);
        return true;
    default:
        return false;
    }
}

void SystemCommandDispatcher::ToggleCrosshair() {
    // The flag is written before the broadcast, so a frame that reads it while being told finds
    // the new state.
    SetChartFlag(chartflag::kCrosshair, (syscmd::ChartFlags() & chartflag::kCrosshair) == 0);
    CKxChildFrame::BroadcastSettingsChanged(&m_frame);
}

void SystemCommandDispatcher::ToggleRightInfoBar() {
    // Both flags take the new state together, whatever kChartsBeside held before, so the two can't
    // drift apart through this command.
    const bool shown = (syscmd::ChartFlags() & chartflag::kRightInfoBar) == 0;
    SetChartFlag(chartflag::kRightInfoBar, shown);
    SetChartFlag(chartflag::kChartsBeside, shown);
    // What the page view does with its right-hand pane: its frame's.
    m_frame.ShowRightPane(shown ? 1 : 0);
}

void SystemCommandDispatcher::SearchResearchReports() {
    const CStockInfo* stock = m_view ? m_view->GetCurrentStockInfo() : nullptr;
    if (stock == nullptr) return;
    // The message is handled after this function has returned, so the list lives on the heap. Once
    // the post succeeds, ownership goes with the message and release gives it up; when the post
    // fails, the unique_ptr frees the list.
    auto stocks = std::make_unique<StockRecordList>(StockRecordList{stock});
    if (m_frame.PostMessage(g_msgGetZelMain, SubCommand(g_msgGetZelMain, kResearchReportCommand),
                            reinterpret_cast<LPARAM>(stocks.get()))) {
        stocks.release();
    }
}

void SystemCommandDispatcher::ToggleFullScreen(CMainFrame& main) {
    if (syscmd::ChartFlags() & chartflag::kFullScreen) {
        // The flag changes before the window does, so code that reads it while ShowWindow is
        // resizing the frame finds the new mode.
        SetChartFlag(chartflag::kFullScreen, false);
        ::SetWindowLong(main.m_hWnd, GWL_STYLE, static_cast<LONG>(kWindowedStyle));
        // Full screen left the window maximised, so it is restored first; the second call is then
        // a real change of state and sizes the window for its new style.
        main.ShowWindow(SW_SHOWNORMAL);
        main.ShowWindow(SW_SHOWMAXIMIZED);
    } else {
        // The hint on how to get back is shown before anything changes, while the normal window is
        // still there.
        ShowMessageBoxEx(m_frame.m_hWnd,
                         "将切换到全屏状态。\n可用Alt+Enter组合键或是单击左下角的“菜单”返回到非全屏状态!", "提示",
                         kFullScreenBoxStyle, 0, FALSE, "切换到全屏状态");
        SetChartFlag(chartflag::kFullScreen, true);
        ::SetWindowLong(main.m_hWnd, GWL_STYLE, static_cast<LONG>(kFullScreenStyle));
        // The style just written replaces the old one whole and has no WS_VISIBLE bit, so a
        // ShowWindow call has to follow it.
        main.ShowWindow(SW_SHOWMAXIMIZED);
        CDlgToolBarBase* status = MainFrameBar(main, CDlgToolBarBase::kStatusBarId);
        // The open test comes first because a toggle could close a bar that is already open.
        if (status && !status->IsBarOpen()) status->ToggleBar(-1);
    }
    // Runs for both directions, after the window has its new size.
    RelayoutStatusWindow();
}

bool SystemCommandDispatcher::RunExRights(UINT id) {
    switch (id) {
    case syscmd::kExRightsForward:
    case syscmd::kExRightsBackward:
    case syscmd::kExRightsNone:
        // A page of several charts adjusts all its cells through its own
        // view, which also turns the forward adjustment off; it takes
        // "前复权" as 29929.
        if (m_view && m_view->IsMultiChartPage()) {
            SendToPage(WM_COMMAND, id == syscmd::kExRightsForward ? syscmd::kExRightsCycle : id, 0);
            return true;
        }
        // Both bits are masked and compared with the on bit alone, which means forward adjustment
        // is in force. Asking for forward again then turns it off; with the backward bit set as
        // well, the test fails and the mode changes to forward.
        if (id == syscmd::kExRightsForward && (syscmd::ChartFlags() & (chartflag::kExRightsOn | chartflag::kExRightsBackward)) == chartflag::kExRightsOn) {
            Resend(syscmd::kExRightsNone);
            return true;
        }
        // The mode is -1 for forward, 1 for backward and 0 for none. It is set before the records
        // are applied to the page.
        SetExRightsMode(id == syscmd::kExRightsForward ? -1 : id == syscmd::kExRightsBackward ? 1 : 0);
        // The last argument is 0 for no adjustment and 1 for either direction; the direction
        // itself is in the mode set above.
        if (m_view) ApplyExRightRecords(m_page, m_view->GetCurrentStockInfo(), id == syscmd::kExRightsNone ? 0 : 1);
        return true;
    case syscmd::kExRightsCycle:
        // The cycle runs forward (-1), backward (1), none (0) and back to forward. The next step
        // is sent as its own command, so it passes through the cases above.
        Resend(GetExRightsMode() == -1 ? syscmd::kExRightsBackward : GetExRightsMode() == 1 ? syscmd::kExRightsNone : syscmd::kExRightsForward);
        return true;
    default:
        return false;
    }
}

bool SystemCommandDispatcher::RunFormulaWindow(UINT id) {
    if (id == syscmd::kFormulaManager) {
        // The manager shown keeps the keys; the main window takes them
        // back when it shows none.
        const HWND manager(static_cast<DWORD>(GetCompManLib()->OpenCompile(m_frame.m_hWnd, 0, 0)));
        if (::IsWindow(manager) && ::IsWindowVisible(manager)) return true;
        if (CWnd* main = AfxGetMainWnd()) main->SetFocus();
        return true;
    }
    if ((id >= kFirstScreeningCommand && id <= kLastScreeningCommand) || id == kTradeSystemRanking || id == kSystemTesting) {
        // The ids 29864 to 29868 share one type, so the id handed over with the request is what
        // tells them apart.
        OpenScreeningWindow(id == kTradeSystemRanking ? kTradeSystemRankingType
                            : id == kSystemTesting   ? kSystemTestingType
                                                     : kScreeningType,
                            id);
        return true;
    }
    if (id == kAlarmSystem) {
        if (CWnd* status = ProgramStatusWindow()) status->SendMessage(g_msgCompileData, kStatusAlarmNotice, 0);
        CompManRequest request(kAlarmSystemType);
        // The window it opens weighs the alarm hits ("Compile Data" 27).
        const HWND engine(static_cast<DWORD>(GetCompManLib()->OpenExpress(0, &request)));
        // A handle that is no live window isn't stored, so the slot keeps what it held before.
        if (::IsWindow(engine)) GetCompileDataState().alarmEngineWindow = engine;
        return true;
    }
    const auto* window = std::find_if(kFormulaWindows.begin(), kFormulaWindows.end(),
                                      [id](const FormulaWindow& entry) { return entry.id == id; });
    if (window == kFormulaWindows.end()) return false;
    CompManRequest request(window->type);
    // The cast fits the request's non-const field; the prompt is a string literal and must not be
    // written through this pointer.
    request.first = const_cast<char*>(window->prompt);
    request.reserved1 = window->extraFlags;
    // The high byte decides: 0x0711 & 0xFF00 gives 0x0700, so a picker gets the frame's handle,
    // while 0x0B00 keeps its own high byte and gets none.
    if ((window->type & 0xFF00) == kPickerTypes) request.reserved2 = static_cast<std::uint32_t>(m_frame.m_hWnd.value);
    GetCompManLib()->OpenExpress(0, &request);
    return true;
}

void SystemCommandDispatcher::OpenScreeningWindow(std::uint16_t type, UINT id) {
    CompManRequest request(type);
    // The window writes its handle into the frames' screening slot.
    request.second = &GetCompileDataState().screeningWindow;
    // Goes along with the type because several commands share one.
    request.reserved1 = id;
    request.reserved2 = static_cast<std::uint32_t>(m_frame.m_hWnd.value);
    GetCompManLib()->OpenExpress(0, &request);
    // The page takes the focus back from the window it opened.
    if (CWnd* top = m_frame.GetTopLevelParent()) top->SetFocus();
    // The order matters: the top-level window is focused first, and the last call decides that the
    // focus ends on the page frame.
    m_frame.SetFocus();
}

bool SystemCommandDispatcher::RunMainFrameCommand(UINT id) {
    // Taken before the main frame is looked up, since the ticker can be switched without it.
    if (id == syscmd::kNewsTicker) {
        ToggleNewsTicker();
        return true;
    }
    // This switch just decides whether the id belongs here, so that it counts as taken even when
    // there is no main frame. A new command has to be added to both switches: one added here alone
    // would end in the default below and toggle the navigator.
    switch (id) {
    case syscmd::kMainToolBar:
    case syscmd::kLineToolBar:
    case syscmd::kStatusBar:
    case syscmd::kPageTabs:
    case syscmd::kPreviousPage:
    case syscmd::kTipOfTheDay:
    case syscmd::kNavigator:
        break;
    default:
        return false;
    }
    CMainFrame* main = ProgramMainFrame();
    if (!main) return true;
    switch (id) {
    case syscmd::kMainToolBar: {
        CControlBar& bar = main->GetMainToolBar();
        // FALSE asks for the change at once rather than delayed. The state wanted is the opposite
        // of what is visible now.
        main->ShowControlBar(&bar, !bar.IsWindowVisible(), FALSE);
        break;
    }
    case syscmd::kLineToolBar:
        main->ToggleFloatingToolBar();
        break;
    case syscmd::kStatusBar:
        if (CDlgToolBarBase* bar = MainFrameBar(*main, CDlgToolBarBase::kStatusBarId)) bar->ToggleBar(-1);
        break;
    case syscmd::kPageTabs:
        GetPublicData()->GetPageStyle().SetShowWindowTab(-1);
        if (CDlgToolBarBase* bar = MainFrameBar(*main, CDlgToolBarBase::kPageTabBarId)) bar->DestroyWindow();
        break;
    case syscmd::kPreviousPage: m_frame.ActivatePreviousChild(); break;
    case syscmd::kTipOfTheDay:
        if (auto* app = dynamic_cast<COrielApp*>(AfxGetApp())) app->ShowTipOfTheDay();
        break;
    default:
        ToggleNavigator();
        break;
    }
    return true;
}

void SystemCommandDispatcher::ToggleNavigator() {
    // Asked before the call that may create the bar. A bar that did not exist is shown in any
    // case, whatever visibility it was created with; one that did exist is switched.
    const bool existed = GetNavigatorBar(false) != nullptr;
    CDlgToolBarNavigator* bar = GetNavigatorBar(true);
    if (!bar) return;
    ShowNavigatorBar(existed && bar->IsWindowVisible() ? SW_HIDE : SW_SHOW);
}

bool SystemCommandDispatcher::RunToolCommand(UINT id) {
    // These handlers are asked before the switch, so an id that one of them takes does not reach
    // the cases below.
    if (RunSettingsPage(id) || RunNamedDialogCommand(id) || RunAlarmCommand(id) || RunPicker(id) ||
        RunPageViewOperation(id) || RunOtherSubsystemWindow(id)) {
        return true;
    }
    switch (id) {
    case syscmd::kGoBack:
        if (m_view) m_view->GoBackPage();
        return true;
    case syscmd::kIndexBarSettings:
        if (auto* status = dynamic_cast<CStatusBarWnd*>(ProgramStatusWindow())) status->EditIndexBarSettings();
        return true;
    case syscmd::kChangePassword:
        ChangePassword();
        return true;
    case syscmd::kRestoreDefaults:
        RestoreDefaultSettings();
        return true;
    case syscmd::kReconnect:
    // Both commands reconnect at once here; the id makes no difference.
    case syscmd::kReconnectLater:
        m_frame.ReconnectMainChannel();
        return true;
    case syscmd::kCommunicationOptions:
        ShowCommunicationOptions();
        return true;
    case syscmd::kPacketTiming:
        TogglePacketTiming();
        return true;
    case syscmd::kDisconnect:
        DisconnectAll();
        return true;
    case syscmd::kReloadData:
        ReloadInitialData();
        return true;
    // A page type constant serves as the command id here, so its value must differ from the other
    // case labels, or the switch won't compile.
    case kPageTypeMainMenu:
        FindOpenPageView(kPageTypeMainMenu, TRUE);
        return true;
    case syscmd::kSearchPage:
        if (m_page) OpenInformationPage(kPageTypeSearch);
        return true;
    case syscmd::kSpecialPage:
        OpenInformationPage(kPageTypeSpecial);
        return true;
    case syscmd::kHongKongCategories:
        ShowHongKongMenu();
        return true;
    case syscmd::kImportBlock:
        m_frame.GetReportCommands().ImportBlockFromText();
        return true;
    case syscmd::kSelfSelectToggle:
        ToggleSelfSelected();
        return true;
    default:
        return false;
    }
}

bool SystemCommandDispatcher::RunSettingsPage(UINT id) {
    const auto* entry = std::find_if(kSettingsPages.begin(), kSettingsPages.end(),
                                     [id](const SettingsPage& page) { return page.id == id; });
    if (entry == kSettingsPages.end()) return false;
    m_frame.ShowSystemSettings(entry->page);
    return true;
}

bool SystemCommandDispatcher::RunNamedDialogCommand(UINT id) {
    const DialogOpening opening = FindDialogOfCommand(id);
    // No class name means the id opens no dialog, and the later handlers get their turn.
    if (opening.className == nullptr) return false;
    CWnd* parent = &m_frame;
    if (opening.command.parent == DialogParent::MainWindow) parent = AfxGetMainWnd();
    if (opening.command.parent == DialogParent::None) parent = nullptr;
    if (opening.command.parent == DialogParent::PageView) {
        // A dialog that belongs on the page view is not opened without one, yet the command counts
        // as taken.
        if (!m_page) return true;
        parent = m_page;
    }
    if (opening.command.singleton) {
        CWnd* shown = ShowNamedSingleton(opening.className, parent);
        // A singleton may fail to appear, so the window is tested before the calculator is placed;
        // other singletons stay where they came up.
        if (shown != nullptr && id == kInvestCalcCommand) {
            PlaceOnMainWindow(shown, 1);
            shown->BringWindowToTop();
        }
    } else {
        RunNamedDialog(opening.className, parent, opening.command.mode);
    }
    return true;
}

bool SystemCommandDispatcher::RunAlarmCommand(UINT id) {
    switch (id) {
    case syscmd::kAlarmSwitch:
        // The message carries the state wanted, not the present one: 0 while the watch is active,
        // else 1.
        m_frame.SendMessage(g_msgCompileData, kAlarmSwitchCode, CKxChildFrame::IsAlarmWatchActive() ? 0 : 1);
        return true;
    case kAlarmSettings:
        m_frame.SendMessage(g_msgCompileData, kAlarmSettingsShowCode, 0);
        return true;
    case kAlarmList:
        m_frame.SendMessage(g_msgCompileData, kAlarmListShowCode, 1);
        return true;
    default:
        return false;
    }
}

bool SystemCommandDispatcher::RunPicker(UINT id) {
    if (id == kSelectRange) {
        GetFrameServices().selectRange(&m_frame);
        return true;
    }
    if (id != kSelectStock && id != kOverlayStock) return false;
    const CStockInfo* stock = m_view ? m_view->GetCurrentStockInfo() : nullptr;
    // The top four bits of the market type are its class, so 0x1234 would give 0x1000. Without a
    // stock the class is 0.
    const WORD marketClass = stock ? static_cast<WORD>(stock->code.marketType & 0xF000) : 0;
    GetFrameServices().selectStock(&m_frame, id == kSelectStock ? kPickSendsDragData : kPickOverlays, marketClass);
    return true;
}

bool SystemCommandDispatcher::RunPageViewOperation(UINT id) {
    // The groups are worked out before the view is tested, so that their ids count as taken even
    // when there is no view to act on.
    const bool multiChart = id == syscmd::kMultiStockPage || id == syscmd::kMultiPeriodPage || id == kSelfSelectMultiPage;
    const bool grid = InRanges(std::begin(kGridCommands), std::end(kGridCommands), id);
    const bool trade = id >= syscmd::kFirstTradeClick && id <= syscmd::kLastTradeClick;
    const bool report = syscmd::IsAnalysisReportCommand(id);
    if (!multiChart && !grid && !trade && !report && id != static_cast<UINT>(kPageTypeCompare)) return false;
    // The calls below, SendTradeClick included, use m_view without testing it again.
    if (m_view == nullptr) return true;
    if (multiChart) m_view->OpenMultiChartPage(id);
    if (grid) m_view->RunHostedGridCommand(id);
    if (trade) SendTradeClick(id);
    if (report) m_view->OpenAnalysisReport(id);
    if (id == static_cast<UINT>(kPageTypeCompare)) m_view->OpenComparePage();
    return true;
}

void SystemCommandDispatcher::SendTradeClick(UINT id) {
    CWnd* target = m_view->GetTradeClickTarget();
    if (target == nullptr) return;
    CKxChildFrame::SetSkipNextChar(true);
    // The trade code travels in wParam, where a real double click carries the key state. The id's
    // distance from the first command is the index, so the first sends 4 and the third 2; the
    // command range must not grow beyond the four codes.
    target->SendMessage(WM_LBUTTONDBLCLK, kTradeClickCodes[id - syscmd::kFirstTradeClick], 0);
    CKxChildFrame::SetSkipNextChar(false);
}

bool SystemCommandDispatcher::RunOtherSubsystemWindow(UINT id) {
    switch (id) {
    case kHtmlDialog:
        GetFrameServices().showHtmlDialog(kHtmlDialogShow);
        return true;
    case kFinanceExRights:
    case kAdvancedExRights:
        // Tested here because ShowExRightsDialog uses m_view without a check of its own.
        if (m_view) ShowExRightsDialog(id == kFinanceExRights);
        return true;
    case kShowDataDownload:
        GetFrameServices().showBackgroundRequester();
        return true;
    case kUpdateCheck:
    case kAutoUpdate:
        MainLinkCommands::StartUpdateCheckNow();
        return true;
    case kDataDownload:
        GetFrameServices().openDataDownload();
        return true;
    case kInfoSiteDownload:
        if (CDownloadLib* lib = GetInfoDownloadLib()) {
            FourTextRecord record;
            record.command = kInfoSiteDownloadFlags;
            record.window = m_frame.m_hWnd;
            // The record lives on this stack frame, so its address is good just for the length of
            // the call.
            lib->OperatorA(&record);
        }
        return true;
    default:
        return false;
    }
}

void SystemCommandDispatcher::ShowExRightsDialog(bool modal) {
    // The modal dialog gets its stock with the call, as nothing here runs until it closes. The
    // other one is shown first, then given its caption and stock.
    if (modal) {
        RunNamedStockDialog(ClassRole::kExRights, AfxGetMainWnd(), 1, m_view->GetCurrentStockInfo());
        return;
    }
    CWnd* dialog = ShowNamedSingleton(ClassRole::kExRights, AfxGetMainWnd());
    if (dialog == nullptr) return;
    dialog->SetWindowText(kExRightsCaption);
    // A dialog that does not take a stock simply stays open with its new caption.
    if (auto* stocks = dynamic_cast<NamedDialogStock*>(dialog)) stocks->ShowStock(m_view->GetCurrentStockInfo());
}

void SystemCommandDispatcher::ChangePassword() {
    CDlgChangePassword dialog(&m_frame);
    CString user;
    GetLoginUser(user, nullptr);
    // At most kFieldSize - 1 bytes are copied, so a longer user name is cut and the field's last
    // byte is left alone.
    std::memcpy(dialog.changeBlock, user.GetString(),
                std::min<std::size_t>(static_cast<std::size_t>(user.GetLength()), CDlgChangePassword::kFieldSize - 1));
    if (dialog.DoModal() != IDOK) return;
    // Built after OK, so a cancelled dialog uses up no request index.
    const std::string request =
        dialog.ChangeRequest(NextRequestIndex(1), static_cast<DWORD>(m_frame.m_hWnd.value));
    SendRequest(request.data(), static_cast<int>(request.size()), kChangePasswordFlags, kMainServerKind);
}

void SystemCommandDispatcher::RestoreDefaultSettings() {
    const CString folder = GetAppPath(kSettingsPathType);
    bool restored = true;
    for (const char* name : {"ColorTempl.cfg", "FontTempl.cfg"}) {
        const CString file = folder + name;
        // The copy stands on the left of the && so that the second file is still restored when the
        // first one failed; success is reported when both worked. FALSE lets the copy overwrite
        // the present file.
        restored = ::CopyFile(file + ".bak", file, FALSE) && restored;
    }
    CString caption;
    if (CWnd* main = AfxGetMainWnd()) main->GetWindowText(caption);
    ::MessageBox(m_frame.m_hWnd, restored ? "恢复默认设置成功,重新运行软件." : "恢复默认设置失败.", caption, MB_OK);
}

void SystemCommandDispatcher::OpenInformationPage(int pageType) {
    PageFrame* page = FindOpenPageView(pageType, TRUE);
    CMainFrame* main = ProgramMainFrame();
    // Finding or opening the page is not enough here: its frame is also made the active MDI child.
    if (page && main) main->MDIActivate(page->GetFrameWnd());
}

void SystemCommandDispatcher::ShowCommunicationOptions() {
    CommConnection* connection = GetCommDataManager().FindChannelConnection(static_cast<WORD>(GetMainServerKind()));
    if (!connection) return;
    connection->SetOptions(kTransportOptionsDialog, HWND());
    // The configuration is written after the options call returns, whatever its outcome, since the
    // result isn't looked at.
    GetSiteSettings().WriteSiteConfig(GetSiteConfig());
}

void SystemCommandDispatcher::TogglePacketTiming() {
    CommConnection* connection = GetCommDataManager().FindChannelConnection(static_cast<WORD>(GetMainServerKind()));
    // A connection object may exist without a link, so both are tested before a command is sent.
    if (!connection || !connection->HasLink()) {
        ::MessageBox(m_frame.m_hWnd, "与服务器的连接已断开", "提示", MB_OK | MB_ICONWARNING);
        return;
    }
    // The list carries the address of the switch and not its value, so the link works on the
    // program's own variable.
    plat::LinkPointerList list{{connection->Record().name, &PacketTimingSwitch()}};
    connection->RunLinkCommand(plat::kLinkPacketTimingCommand, list);
}

void SystemCommandDispatcher::ShowHongKongMenu() {
    CZelMenu menu;
    if (!menu.CreatePopupMenu()) return;
    AppendMarketCategoryItems(&menu);
    POINT cursor{};
    ::GetCursorPos(&cursor);
    // The call returns once the menu has closed, so the local menu object lives long enough. The
    // frame is the owner, and the chosen item reaches it as a command.
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, cursor.x, cursor.y, &m_frame);
}

void SystemCommandDispatcher::ToggleSelfSelected() {
    const CStockInfo* stock = m_view ? m_view->GetCurrentStockInfo() : nullptr;
    if (!stock) return;
    const CString block = SelfSelectBlockName();
    // The answer decides the direction: zero means the stock is not found in the block and it is
    // added, anything else takes it out.
    if (!ReadBlockFile(nullptr, block, TRUE, &stock->code, nullptr)) {
        // The self-select block always exists: a missing file is made.
        const std::vector<CStockInfo*> added{const_cast<CStockInfo*>(stock)};
        ReadBlockDefinition(block, BlockEdit::AddStockList, BlockEditItem{.stocks = &added}, nullptr, false);
    } else {
        RemoveFromBlock(block, stock->code);
    }
    // Runs after either edit, so that the set in memory is read again from the block just changed.
    ReloadSelfSelectedSet();
}

void SystemCommandDispatcher::ReloadInitialData() {
    // The folder has to go before the requests are made; in the other order, newly received data
    // could be deleted with the old.
    DeleteFolderTree(GetAppPath(kInitialDataPathType));
    m_frame.RequestInitialData(kMainLoginType, kFullInitialData);
    // While the multi-server switch is 0, the main login's request is the whole reload.
    if (!GetMultiServerSwitch()) return;
    for (const DWORD loginType : kOtherLoginTypes) m_frame.RequestInitialData(loginType, kFullInitialData);
}

namespace {

// Commands that do nothing in this dispatcher; none of them goes on to
// the page view.
constexpr CommandRange kNoActionCommands[] = {
    {29795, 29795}, {29800, 29800}, {29805, 29805}, {29807, 29807}, {29816, 29817}, {29819, 29819},
    {29824, 29825}, {29877, 29877}, {29931, 29932}, {30018, 30018}, {30035, 30035},
    {30052, 30052}, {30056, 30056}, {30112, 30120}, {30122, 30122},
};

}  // namespace

// Run asks this after its handlers, so an id listed here has no effect on a handler that already
// takes it.
bool syscmd::IsNoActionCommand(UINT id) { return InRanges(std::begin(kNoActionCommands), std::end(kNoActionCommands), id); }

// The gaps between the ranges matter: 29870 and 29872 are reports, but 29871 between them is not.
bool syscmd::IsAnalysisReportCommand(UINT id) {
    return InRanges(std::begin(kAnalysisReports), std::end(kAnalysisReports), id);
}
