/*
 * Joins the layers of the program by storing addresses of functions and objects in the services
 * tables of the lower layers, so those can call upwards without including the classes above them.
 * The fill makes the assignments, and the small functions before it adapt a class or call whose
 * shape differs from the entry's. The check then asks the tables for their empty entries and the
 * registries for their refusals and gaps, and its lines go to the run log. The tables are shared
 * by the whole process, so the fill has to come before the check and before code that calls
 * through an entry.
 */
#include "app/ProgramWiringApi.h"

#include <string>
#include <utility>

#include "baseview/CKxBaseView.h"
#include "chart/core/ChartServices.h"
#include "chart/core/CostColorSet.h"
#include "chart/core/MoveCostSettings.h"
#include "chart/core/RegionKindApi.h"
#include "chart/core/RequestDispatchApi.h"
#include "chart/core/TickerRequestApi.h"
#include "chart/kline/CChartDC.h"
#include "chart/kline/CostDistributionApi.h"
#include "chart/figure/CCutPageBox.h"
#include "chart/right/RightRegionParts.h"
#include "comm/CommServices.h"
#include "foundation/ClassRoleApi.h"
#include "foundation/FoundationServices.h"
#include "foundation/RunLog.h"
#include "frame/CompileDataServices.h"
#include "frame/DialogKindApi.h"
#include "frame/FrameServices.h"
#include "frame/NamedDialogApi.h"
#include "frame/ProgramReleaseApi.h"
#include "grid/AnalysisReportPages.h"
#include "grid/CDlgBrokerList.h"
#include "grid/CDlgStageSort.h"
#include "grid/CGridSelStockResult.h"
#include "grid/CKxGridCtrl.h"
#include "grid/CKxGridTable.h"
#include "grid/ColumnDef.h"
#include "grid/ColumnDefApi.h"
#include "grid/CTableBaseWnd.h"
#include "grid/ReportPageStock.h"
#include "grid/ReportTabItemActions.h"
#include "data/download/CDataDownload.h"
#include "data/download/CDataDownloadTempl.h"
#include "disk/offline/OfflineProviderTarget.h"
#include "info/CDlgAutoInfoPrompt.h"
#include "info/CDlgKxInfoDataBrowse.h"
#include "info/CDlgHtmlNews.h"
#include "info/CDlgPrompt.h"
#include "info/CMemoInfoDataBrowseDlg.h"
#include "info/CDlgToolBarInfoTree.h"
#include "info/CDlgToolBarInfoXiaDan.h"
#include "info/CKxHtmlView.h"
#include "info/CKxHtmlDlg.h"
#include "info/CKxDlgZiXunSetting.h"
#include "info/CNewsTreeCtrl.h"
#include "info/CQorPrompList.h"
#include "info/service/CQorStockYjbg.h"
#include "info/service/CZiXunUserGrade.h"
#include "info/CDlgInfoSearch.h"
#include "info/CKxFloatWnd.h"
#include "info/CViewInfo.h"
#include "info/publish/CInfoSend.h"
#include "info/service/InfoServiceSendApi.h"
#include "info/InfoModuleApi.h"
#include "info/InfoServices.h"
#include "info/DynNewsApi.h"
#include "info/InfoBrowserApi.h"
#include "info/InfoDockingBarApi.h"
#include "platform/controls/DialogConstants.h"
#include "shell/PageKindApi.h"
#include "shell/ShellServices.h"
#include "tools/settings/CCustomizeDialog.h"
#include "tools/alarms/CDlgHQAlarmList.h"
#include "tools/settings/CDlgIndexUserDef.h"
#include "tools/blocks/CDlgSelectRange.h"
#include "tools/blocks/CDlgSelectStock.h"
#include "tools/analysis/CDlgUniteAnalysis.h"
#include "tools/settings/CSystemSetProSheet.h"
#include "tools/settings/KeyboardLayoutApi.h"
#include "tools/blocks/PageSelectionBlockFrame.h"
#include "tools/settings/SchemeTemplApi.h"
#include "tools/settings/SettingsListHost.h"
#include "formula/CZelMainLink.h"
#include "formula/FormulaSystemFormulas.h"
#include "formula/FormulaValueTypes.h"
#include "formula/StockQueryApi.h"
#include "views/BlockMenuApi.h"
#include "views/CHisMainWnd.h"
#include "views/CViewMenuPage.h"
#include "views/ContentMenuApi.h"
#include "views/ViewServices.h"
#include "widgets/CToolBarEx.h"
#include "widgets/DataTipApi.h"
#include "widgets/WidgetServices.h"

namespace {

// The page frames' own request lists go through the request dispatcher.
void SendThroughDispatcher(int requestIndex, std::vector<std::string>& packets, const StockRecordList& codes,
                           UINT flags) {
    // The dispatcher takes one RequestList, while the frames hold the index, packets, codes and
    // flags apart. The packets are moved in, since the caller gives them up; the codes are copied,
    // since the caller keeps them const.
    RequestList list;
    list.requestIndex = requestIndex;
    list.packets = std::move(packets);
    list.codes = codes;
    list.flags = flags;
    SendRequestPackets(list);
    // A moved-from vector is valid, but its content is unspecified. The clear guarantees the
    // caller an empty list to fill again.
    packets.clear();
}

// The broker list is the program's one window of its class, opened by
// the frames by class name.
HWND BrokerListWindow() { return NamedSingletonWindow(RUNTIME_CLASS(CDlgBrokerList)->m_lpszClassName); }
// Found by its class name as the broker list is, so nobody has to keep a pointer to the window.
HWND UniteAnalysisWindow() { return NamedSingletonWindow(RUNTIME_CLASS(CDlgUniteAnalysis)->m_lpszClassName); }

HWND PopupInfoBrowserWindow() {
    // Without a popup browser the answer is a null handle, so the frames test a handle and need
    // not know the dialog's class.
    const CDlgKxInfoDataBrowse* browser = CDlgKxInfoDataBrowse::PopupInstance();
    return browser != nullptr ? browser->m_hWnd : HWND();
}

// A stock the keyboard spirit picked opens as a report row's would.
PageFrame* OpenSpiritStock(CStockInfo* stock) { return CKxGridTable::OpenStockInPage(stock, nullptr, nullptr); }

BOOL ShowInfoAddress(CWnd* view, const CString& address, int barMode) {
    // The caller knows the view just as a CWnd, so the cast decides. A null view or one of another
    // class gives FALSE, which tells the caller that the address was not shown.
    auto* info = dynamic_cast<CViewInfo*>(view);
    if (info == nullptr) return FALSE;
    info->ShowUrl(address, barMode);
    return TRUE;
}

// The column definition's title of a field; empty without one.
CString ColumnTitle(WORD fieldId) {
    const ColumnDef* definition = FindColumnDef(fieldId);
    return definition != nullptr ? definition->title : CString();
}

void SelectStock(CWnd* owner, WORD options, WORD marketClass) {
    CDlgSelectStock picker(owner);
    // Both values are set before DoModal, which returns when the dialog is closed. Unlike
    // PickStockForRecord, this function tells the caller nothing of how the dialog ended.
    picker.m_wOptions = options;
    picker.m_wMarketFilter = marketClass;
    picker.DoModal();
}

// Gives the entry a plain function of one int without a result; whatever ShowKxHtmlDlg may return
// is dropped here.
void ShowHtmlDialog(int showCommand) { ShowKxHtmlDlg(showCommand); }

// The stocks of a job's range items in the calculation list.
std::vector<CStockInfo*>* CollectJobRange(const void* items) {
    // The cast is unchecked: the caller must pass the address of a std::vector<NameValuePair>, and
    // null or another type is undefined behaviour.
    CollectRangeStocks(*static_cast<const std::vector<NameValuePair>*>(items));
    // This is the address of the list behind CalcStockList(), not a copy, so a later change to
    // that list shows through the pointer as well.
    return &CalcStockList();
}

void ClearResultRows(CWnd* grid) {
    // A null window or one that is not a CKxGridCtrl is left alone. The fixed rows of the grid
    // stay.
    if (auto* table = dynamic_cast<CKxGridCtrl*>(grid)) table->DeleteNonFixedRows();
}

void SelectRange(CWnd* owner) {
    CDlgSelectRange picker(owner);
    picker.DoModal();
}

// The chart objects of a page view ("Compile Data" 32); their number.
LRESULT ListViewFigures(CWnd* view, void** list) {
    auto* chart = dynamic_cast<CKxView*>(view);
    // A view of another class, a chart without an object list and an empty list all end in the
    // same answer, 0. In that case *list is not written, so the caller must look at the number
    // before it uses the pointer.
    CKxView::ObjectList* objects = chart != nullptr ? chart->GetObjectList() : nullptr;
    if (objects == nullptr || objects->empty()) return 0;
    *list = objects;
    // With three objects the result is 3 and *list holds the list's address without its type; the
    // reader has to cast it back to CKxView::ObjectList*.
    return static_cast<LRESULT>(objects->size());
}

// The higher layers' part of the first page frame's set-up: the charts'
// print objects, their cost colours and settings, then the settings'
// formula table, filled with the system formulas, from which the
// figures bind their formulas.
void FinishProgramSetUp() {
    // FillProgramServices just records this function's address, so none of this work is done
    // during the wiring. It runs when the frame layer calls finishProgramSetUp, and the formula
    // table comes last, after the chart settings are loaded.
    CChartDC::CreatePrintObjects();
    LoadFigureColors();
    LoadMoveCostSettings();
    FillSettingsFormulaTable();
}

// One fault line for each name: a name "pickStock" from the table "FrameServices" gives "服务未接通:
// FrameServices.pickStock". A table without empty entries adds nothing.
void AddEmptyEntries(StartupCheck& check, const char* table, const std::vector<const char*>& entries) {
    for (const char* entry : entries) check.faults.push_back(CString("服务未接通: ") + table + "." + entry);
}

// A template because the page, region, dialog and role registries are passed in as their own
// types. All it asks of them is a Refused() whose elements bind to a CString.
template <class Kinds>
void AddRefusedKinds(std::vector<CString>& lines, const Kinds& kinds) {
    // A registry that refused nothing adds no line.
    for (const CString& name : kinds.Refused()) lines.push_back("类重复登记: " + name);
}

}  // namespace

// The picker gets the record's address before it runs and works on the caller's own object, so the
// record must live until DoModal returns. Any end of the dialog other than IDOK gives FALSE.
BOOL PickStockForRecord(CWnd* pOwner, WORD mode, ViewParamBlock& record) {
    CDlgSelectStock picker(pOwner);
    picker.m_wOptions = mode;
    picker.m_pCallerRecord = &record;
    return picker.DoModal() == IDOK;
}

// Stores addresses in the tables, one table after another. The compiler checks each function
// against its entry's type, so a changed signature shows up here. An entry that gets no line here
// keeps its default, and CheckProgramWiring names it if the table's EmptyEntries() reports it.
void FillProgramServices() {
    FoundationServices& foundation = GetFoundationServices();
    foundation.dataTipHost = &WidgetDataTipHost();
    // Every module allocates its formula values, series, texts and lists
    // through the value memory, the formula values built as the formula
    // layer says.
    foundation.valueAllocHook = &AllocValueMemory;
    // The two hooks belong together: memory taken through one has to go back through the other.
    // Change them as a pair, and not while values from the old pair are still alive.
    foundation.valueFreeHook = &FreeValueMemory;
    foundation.valueTypes = &FormulaValueTypeOps();

    // The toolbar customizer, prompt and memo browser come from higher layers, so the widgets get
    // functions that make them instead of their classes.
    WidgetServices& widgets = GetWidgetServices();
    widgets.makeToolBarCustomizer = &CCustomizeDialog::Make;
    widgets.propertyListHost = &SettingsListHost::Instance();
    widgets.makePrompt = &CDlgPrompt::MakeWaitPrompt;
    widgets.makeMemoBrowser = &CMemoInfoDataBrowseDlg::Make;
    CommServices& comm = GetCommServices();
    comm.blockEditFrame = &PageSelectionBlockFrame::Instance();
    comm.fillCurrentStock = &CZelMainLink::CopyCurrentStock;
    comm.offlineRequestTarget = &OfflineProviderTarget::Registered;
    // The same function serves frame.pickStock below, so a change to how it treats the mode or the
    // record reaches both the page links and the frames.
    GetInfoServices().pageLinkPicker = &PickStockForRecord;
    GetViewServices().coolTabItemActions = &ReportTabItemActions::Instance();

    ShellServices& shell = GetShellServices();
    shell.runIndexBarSettings = &CDlgIndexUserDef::RunSettings;
    // The background requester is reached from two tables: the shell starts it through this entry,
    // while the frames show it, ask for its window and send requests to it through theirs.
    shell.startHistoryDownload = &StartBackgroundRequester;
    shell.runSystemSettings = &CSystemSetProSheet::RunSettings;
    shell.buildSubMarketMenu = &CTableBaseWnd::AppendSubMarketMenu;
    shell.buildBlockMenu = &BuildBlockMenu;
    shell.applyStartSchemes = &ApplySavedSchemes;
    shell.sendStatusIndexRequests = &SendTickerRequests;
    shell.runPromptList = &CQorPrompList::Run;
    shell.createNewsTicker = &CreateProgramTicker;
    shell.destroyNewsTickers = &DestroyProgramTickers;
    shell.releaseProgramObjects = &ReleaseProgramObjects;
    shell.freeContentMenu = &FreeContentMenu;
    shell.makeDockingBar = &MakeInfoDockingBar;
    shell.makeNavigatorTree = &CNewsTreeCtrl::MakeNavigatorTree;

    FrameServices& frame = GetFrameServices();
    // Goes through the wrapper above, which also empties the caller's packet list once they are
    // sent.
    frame.sendRequestList = &SendThroughDispatcher;
    frame.openDataDownload = &OpenDataDownload;
    frame.showBackgroundRequester = &ShowBackgroundRequester;
    frame.backgroundRequesterWindow = &BackgroundRequesterWindow;
    frame.sendBackgroundRequests = &SendBackgroundRequests;
    frame.showRunNotice = &CDlgHtmlNews::ShowRunNotice;
    frame.openPromptDialog = &CDlgPrompt::OpenShared;
    frame.makeInfoPrompt = &CDlgAutoInfoPrompt::MakeForPush;
    frame.loadKeyboardLayout = &LoadKeyboardAndStyles;
    frame.openStockInPage = &OpenSpiritStock;
    frame.showInfoAddress = &ShowInfoAddress;
    frame.showInfoRecords = &ShowInfoRecords;
    frame.orderBarStocks = &CDlgToolBarInfoXiaDan::ShownStocks;
    frame.refreshCostDistribution = &RefreshCostDistribution;
    frame.alarmListWindow = &CDlgHQAlarmList::Window;
    // This entry and the next give a bare window handle looked up at each call, so the table holds
    // no handle that could go stale when the window closes.
    frame.brokerListWindow = &BrokerListWindow;
    frame.uniteAnalysisWindow = &UniteAnalysisWindow;
    frame.showInfoProviderSettings = &ShowInfoProviderSettings;
    frame.openInfoSearch = &CDlgInfoSearch::Open;
    frame.openInfoEntry = &OpenInfoSendDialog;
    frame.sendInfoIndexQuery = &SendInfoIndexQuery;
    frame.showInfoIndexRecords = &ShowInfoIndexRecords;
    frame.reloadInfoTrees = &CDlgToolBarInfoTree::ReloadProgramTrees;
    frame.answerInfoModule = &AnswerInfoModuleOperation;
    frame.commentaryWindow = &CKxFloatWnd::Window;
    frame.makeCommentaryWindow = &CKxFloatWnd::Make;
    frame.giveCommentary = &CKxFloatWnd::Give;
    frame.historyFrameWindow = &CHisMainWnd::HistoryFrameWindow;
    frame.infoBrowserWindow = &PopupInfoBrowserWindow;
    frame.makeDataBox = &CCutPageBox::MakeFrameBox;
    frame.makeSmallChartPage = &CKxHtmlView::MakeSmallChartPage;
    frame.buildContentMenu = &BuildContentMenu;
    frame.writeOptionToScheme = &WriteOptionToScheme;
    frame.pickStock = &PickStockForRecord;
    frame.openMenuAction = &CViewMenuPage::OpenMenuAction;
    frame.buildSplitMenu = &BuildSplitMenu;
    frame.appendMarketClassMenu = &CTableBaseWnd::AppendMarketClassMenu;
    frame.showRankingMenu = &CTableBaseWnd::ShowRankingMenu;
    // A field without a column definition gets an empty title, so the frames need no test for a
    // missing definition.
    frame.fieldTitle = &ColumnTitle;
    frame.selectStock = &SelectStock;
    frame.selectRange = &SelectRange;
    frame.showHtmlDialog = &ShowHtmlDialog;
    frame.reopenReportPageStock = &ReopenReportPageStock;
    frame.setReportParam = &SetActiveGridReportParam;
    frame.gradeDialogWindow = &CZiXunUserGrade::OpenWindow;
    frame.searchResearchReports = &SearchStockReports;
    frame.finishProgramSetUp = &FinishProgramSetUp;

    CompileDataServices& compileData = GetCompileDataServices();
    // collectRange, clearResultRows and listFigures take const void*, CWnd* and void** so that the
    // table's signatures need no formula, grid or chart types. Their adapters above cast back to
    // the real types, and a change of those types must be made on both sides of the entry.
    compileData.collectRange = &CollectJobRange;
    compileData.clearResultRows = &ClearResultRows;
    compileData.makeResultGrid = &CGridSelStockResult::MakeInHost;
    compileData.analysisGrid = &FindAnalysisReportGrid;
    compileData.openIntervalReport = &OpenIntervalReportPage;
    compileData.freeStageSortRecords = &CDlgStageSort::FreeSharedRange;
    compileData.makeAlarmList = &CDlgHQAlarmList::Make;
    compileData.runAlarmSettings = &CDlgHQAlarmList::RunSettings;
    compileData.listFigures = &ListViewFigures;

    ChartServices& chart = GetChartServices();
    chart.findStockHolder = &CKxBaseView::StockHolderOf;
    chart.regionParts = &RightRegionParts::Instance();
    chart.openInfoBrowser = &OpenChartInfo;
}

// Asks the tables and registries for their state and collects the answers as text. Run before
// FillProgramServices, it would list entries that are simply not set yet. The tables asked are the
// same nine that are filled above; a new table needs a call here as well as its assignments there.
StartupCheck CheckProgramWiring() {
    StartupCheck check;
    AddEmptyEntries(check, "FoundationServices", GetFoundationServices().EmptyEntries());
    AddEmptyEntries(check, "ShellServices", GetShellServices().EmptyEntries());
    AddEmptyEntries(check, "FrameServices", GetFrameServices().EmptyEntries());
    AddEmptyEntries(check, "ChartServices", GetChartServices().EmptyEntries());
    AddEmptyEntries(check, "CompileDataServices", GetCompileDataServices().EmptyEntries());
    AddEmptyEntries(check, "CommServices", GetCommServices().EmptyEntries());
    AddEmptyEntries(check, "WidgetServices", GetWidgetServices().EmptyEntries());
    AddEmptyEntries(check, "InfoServices", GetInfoServices().EmptyEntries());
    AddEmptyEntries(check, "ViewServices", GetViewServices().EmptyEntries());
    // A refused registration counts as a fault, like an empty entry, while a type, kind or role
    // without a class goes to the other list.
    AddRefusedKinds(check.faults, PageKinds::Instance());
    AddRefusedKinds(check.faults, RegionKinds::Instance());
    AddRefusedKinds(check.faults, DialogKinds::Instance());
    AddRefusedKinds(check.faults, ClassRoles::Instance());
    for (const int pageType : PageTypesWithoutKind()) {
        check.unbuilt.push_back("页面类未实现: " + PageTypeNameFromId(pageType));
    }
    for (const RegionKind kind : KindsWithoutRegionClass()) {
        // The kind is printed as its enumerator's number, so a kind of value 7 ends in "区域类未实现:
        // 7". The CString at the front is needed: a literal plus c_str() would add two pointers,
        // which does not compile.
        check.unbuilt.push_back(CString("区域类未实现: ") + std::to_string(static_cast<int>(kind)).c_str());
    }
    for (const ClassRole role : RolesWithoutClass()) {
        // Built like the region lines, with the number of the role.
        check.unbuilt.push_back(CString("类角色未实现: ") + std::to_string(static_cast<int>(role)).c_str());
    }
    return check;
}

// The faults are written before the unbuilt classes. ProgramStart calls this as the last step of
// its constructor, and neither list stops the start; when both are empty nothing is written here.
void WriteStartupCheck() {
    const StartupCheck check = CheckProgramWiring();
    for (const CString& line : check.faults) WriteRunLog(line);
    for (const CString& line : check.unbuilt) WriteRunLog(line);
}
