/*
 * Sends the program's menu commands through the main frame and checks where they end up: in the
 * page view, a dialog, a service, a global flag or a file. The page views here answer the frame's
 * questions from one shared PageAnswers record and log what they are asked and sent, so a test
 * sets the answers, calls Send or Update and compares the logs. Modal windows are answered by a
 * hook, and service functions are replaced for a few lines and put back. Flags, services, market
 * tables and settings outlive a test, so they are restored by the fixtures or the test itself.
 */
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "comm/BlockEditFrame.h"
#include "comm/BlockStockFile.h"
#include "comm/CStockInfo.h"
#include "comm/CommDataManager.h"
#include "comm/ExRightsData.h"
#include "comm/CMarketTable.h"
#include "comm/MarketTables.h"
#include "comm/StockLookup.h"
#include "comm/MarketType.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "comm/RequestIndexApi.h"
#include "comm/SelfBlockCodeSet.h"
#include "formula/CExpValue.h"
#include "formula/CExpression.h"
#include "formula/CFormulaMap.h"
#include "formula/CompManRequest.h"
#include "formula/DragDataRecord.h"
#include "formula/PublicFormulaObjects.h"
#include "formula/ViewParamBlock.h"
#include "foundation/AppPath.h"
#include "foundation/BlockFolder.h"
#include "foundation/CPublicData.h"
#include "foundation/ClassRoleApi.h"
#include "foundation/DataTipHost.h"
#include "foundation/FontItem.h"
#include "foundation/FoundationServices.h"
#include "foundation/IniFile.h"
#include "foundation/PageStyleInfo.h"
#include "frame/SystemCommandIds.h"
#include "frame/CKxChildFrame.h"
#include "frame/CommRequestApi.h"
#include "frame/CompileDataState.h"
#include "frame/DialogKindApi.h"
#include "frame/FrameServices.h"
#include "frame/InfoTreeItems.h"
#include "frame/MainLinkCommands.h"
#include "frame/MainWindowPlacement.h"
#include "frame/NamedDialogApi.h"
#include "frame/NavigatorBarApi.h"
#include "frame/PageViewCommands.h"
#include "frame/ReportCommands.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CCmdUI.h"
#include "platform/afx/CDialog.h"
#include "platform/afx/CExtControlBar.h"
#include "platform/afx/CExtMenuControlBar.h"
#include "platform/afx/CWinThread.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/ControlBarStyles.h"
#include "platform/afx/FileDialogApi.h"
#include "platform/afx/MenuStructs.h"
#include "platform/base/ByteReader.h"
#include "platform/sys/CFile.h"
#include "platform/sys/FileApi.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/HeadlessDesktop.h"
#include "platform/win/MessageApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "outside/compman/CompManEntries.h"
#include "platform/core/LibraryRegistry.h"
#include "shell/CCompManLib.h"
#include "shell/CDlgToolBarBase.h"
#include "shell/CDlgToolBarNavigator.h"
#include "shell/CKxControlApp.h"
#include "platform/afx/AfxWindowProc.h"
#include "shell/FrameDialogBarApi.h"
#include "shell/NewsTickerApi.h"
#include "shell/IndexBarSettingsApi.h"
#include "shell/InfoTreeBar.h"
#include "shell/PageEntry.h"
#include "shell/PageFrameApi.h"
#include "shell/PageTypeApi.h"
#include "shell/ShellServices.h"
#include "shell/SystemSettingsApi.h"
#include "tests/frame/PageFrameFixture.h"
#include "tests/frame/RecordingOfflineTarget.h"
#include "tests/support/CompleteAnswer.h"
#include "tests/support/quoteserver/AnswerPackets.h"
#include "tests/shell/TickerFixture.h"
#include "widgets/CMemoBrowseDialogBase.h"
#include "widgets/ToolkitChangesApi.h"
#include "widgets/WidgetServices.h"
#include "comm/CommServices.h"

namespace frametest {
namespace {

// What the page views answer, set by each test.
struct PageAnswers {
    // The default is a stock K-line page, so the items that need one are enabled until a test sets
    // another kind.
    int kind = viewkind::kStockKLine;
    int recordType = 0;
    // Borrowed from the test, mostly a local CStockInfo. Null stands for a page without a current
    // stock, and SetUp goes back to it with the other answers.
    CStockInfo* stock = nullptr;
    int period = 0;
    BOOL panning = FALSE;
    BOOL figure = FALSE;
    BOOL autoTurning = FALSE;
    BOOL multiChart = FALSE;
    DWORD figureStyle = 0;
    // The ids the view's own update takes.
    std::vector<UINT> ownUpdates;
    int recordFlags = 0;
    BOOL bigFont = FALSE;
    CString tabName;
    CString resolvedBlock;
    // What the frame's report commands asked of the view.
    std::vector<std::string> reportCalls;
    // The chart part's page record, when it has one.
    std::optional<ViewParamBlock> record;
    // The trend-day commands the view was asked to open, and the one its
    // intraday chart shows.
    std::vector<UINT> trendPages;
    UINT trendDays = 0;
    // The hosted grid's page turning, when the view hosts a grid.
    std::optional<int> gridPageTurn;
    // How often the view was asked for its page again.
    int pageAgain = 0;
    // The region commands, favourite lists and backs asked of the view.
    std::vector<std::string> chartCalls;
    // What the view does to show a stock on its technical page.
    std::function<void(CStockInfo*)> switchToTech;
    // The active grid of the view's table window.
    CWnd* tableGrid = nullptr;
};
// One record for the process: the frame creates views by their runtime class, so a test has no
// chance to hand a view its answers.
PageAnswers& Answers() {
    static PageAnswers answers;
    return answers;
}

// A message a page view was sent.
struct PageMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    // lParam is compared as a plain number. Where it carries a pointer, equality means the same
    // object and not equal contents.
    friend bool operator==(const PageMessage&, const PageMessage&) = default;
};
std::vector<PageMessage>& PageMessages() {
    static std::vector<PageMessage> messages;
    return messages;
}

}  // namespace
}  // namespace frametest

// A page view that answers the system commands' questions from the
// test's answers and records the keys, commands and pan messages it gets.
class CCommandPageView : public CViewCutPage, public PageViewCommands {
    DECLARE_DYNCREATE(CCommandPageView)
public:
    // TRUE tells the frame that the view has dealt with the item, so the frame's own rule must not
    // run after it. The text "own" is the mark by which PageItemsFollowThePageView sees who did
    // the update.
    BOOL UpdateSystemCommand(CCmdUI* pCmdUI) override {
        const auto& own = frametest::Answers().ownUpdates;
        if (std::find(own.begin(), own.end(), pCmdUI->m_nID) == own.end()) return FALSE;
        pCmdUI->SetText("own");
        return TRUE;
    }
    int GetPageKind() override { return frametest::Answers().kind; }
    int GetPageRecordType() override { return frametest::Answers().recordType; }
    CStockInfo* GetCurrentStockInfo() override { return frametest::Answers().stock; }
    CStockInfo* GetPageStockInfo() override { return frametest::Answers().stock; }
    int GetCurrentPeriod() override { return frametest::Answers().period; }
    UINT GetTrendDaysCommand() override { return frametest::Answers().trendDays; }
    BOOL IsPanning() override { return frametest::Answers().panning; }
    BOOL HasCurrentFigure() override { return frametest::Answers().figure; }
    BOOL IsAutoPageTurning() override { return frametest::Answers().autoTurning; }
    BOOL IsMultiChartPage() override { return frametest::Answers().multiChart; }
    // True if at least one bit of the asked style is set.
    BOOL CurrentFigureHasStyle(DWORD style) override { return (frametest::Answers().figureStyle & style) != 0; }
    void RequestPageAgain() override { ++frametest::Answers().pageAgain; }
    // The report calls of several methods go into one list of strings, so a test compares what was
    // called, with which id and in what order at once.
    void RunReportCommand(UINT id) override { frametest::Answers().reportCalls.push_back("report " + std::to_string(id)); }
    void OpenPageRecord(const ViewParamBlock& record) override {
        // The numbers are written in decimal: a record of page 130 with second word 0x8100 for
        // market 0x1100 reads "open 130 33024 4352".
        frametest::Answers().reportCalls.push_back("open " + std::to_string(record.pageWord) + " " +
                                                   std::to_string(record.secondWord) + " " +
                                                   std::to_string(record.stockCode.marketType));
    }
    void RestartPageLayout() override { frametest::Answers().reportCalls.push_back("restart"); }
    CString ResolveBlockCommand(UINT) override { return frametest::Answers().resolvedBlock; }
    int AppendBlockMenu(CMenu* menu, int baseCommand, LPCTSTR fileName) override {
        // Adds one item whose id is one above the base and whose text is the file name, so a test
        // can see from the menu which base and which file the frame passed. The result is the
        // number of items added.
        menu->AppendMenu(MF_STRING, static_cast<UINT_PTR>(baseCommand + 1), fileName);
        return 1;
    }
    int GetPageRecordFlags() override { return frametest::Answers().recordFlags; }
    BOOL IsTableInBigFont() override { return frametest::Answers().bigFont; }
    CString GetReportTabName() override { return frametest::Answers().tabName; }
    void ShowPageStock(CStockInfo* stock) override {
        frametest::Answers().reportCalls.push_back("stock " + std::string(stock->code.GetCode()));
    }
    void SetPageViewFlags(DWORD, BOOL) override {}
    void OnIndexPageCommand(UINT id) override {
        frametest::Answers().reportCalls.push_back("index " + std::to_string(id));
    }
    void OpenFinanceGraphics() override { frametest::Answers().reportCalls.push_back("finance"); }
    void OpenFundamentalAnalysis(BOOL show) override {
        frametest::Answers().reportCalls.push_back("fundamental " + std::to_string(show));
    }
    ViewParamBlock* GetChartPageRecord() override {
        auto& record = frametest::Answers().record;
        // Hands out the stored record itself and no copy, so what a command writes through the
        // pointer is seen in Answers().record. Null means a page whose chart part has no record.
        return record ? &*record : nullptr;
    }
    void SetChartPageRecord(const ViewParamBlock& record) override { frametest::Answers().record = record; }
    void OpenTrendPage(UINT id) override { frametest::Answers().trendPages.push_back(id); }
    int RunRegionCommand(UINT id) override {
        frametest::Answers().chartCalls.push_back("region " + std::to_string(id));
        return 1;
    }
    void AppendFavouriteIndicators(CMenu* menu) override {
        // Adds exactly one item, right behind the id 28826 of the item that opens the settings, so
        // a test can tell it from a stale entry.
        menu->AppendMenu(MF_STRING, 28827, "MACD");
        frametest::Answers().chartCalls.push_back("favourites");
    }
    void FillCombinationMenu(CMenu* menu) override {
        // The separator shows up as id 0 when a test lists the menu, which makes the expected tail
        // 0, 28858.
        menu->AppendMenu(MF_SEPARATOR);
        menu->AppendMenu(MF_STRING, 28858, "缺省");
    }
    int GoBackPage() override {
        frametest::Answers().chartCalls.push_back("back");
        return 1;
    }
    void OpenMultiChartPage(UINT id) override { frametest::Answers().chartCalls.push_back("multi " + std::to_string(id)); }
    int BuildMultiChartPage(UINT id, const ViewParamBlock* record, const std::vector<CStockInfo*>* stocks) override {
        // A missing record or stock list is written as 0, so "build 29857 96 2" means command
        // 29857, a record of page 96 and two stocks.
        frametest::Answers().chartCalls.push_back("build " + std::to_string(id) + " " +
                                                  std::to_string(record ? record->pageWord : 0) + " " +
                                                  std::to_string(stocks ? stocks->size() : 0));
        return 1;
    }
    int RunHostedGridCommand(UINT id) override {
        frametest::Answers().chartCalls.push_back("grid " + std::to_string(id));
        return 1;
    }
    // Trade clicks are aimed at the view itself, so they arrive in WindowProc below and are logged
    // as double clicks with their code in wParam.
    CWnd* GetTradeClickTarget() override { return this; }
    bool GetHostedGridPageTurn(int& mode) override {
        // Without a hosted grid the answer is false and the caller's mode stays as it was.
        if (!frametest::Answers().gridPageTurn) return false;
        mode = *frametest::Answers().gridPageTurn;
        return true;
    }
    void OpenAnalysisReport(UINT id) override { frametest::Answers().chartCalls.push_back("report " + std::to_string(id)); }
    void OpenComparePage() override { frametest::Answers().chartCalls.push_back("compare"); }
    CWnd* GetActiveTableGrid() override { return frametest::Answers().tableGrid; }
    void SwitchToTechPage(CStockInfo* stock) override {
        // The callback is empty unless a test sets one, and calling an empty std::function would
        // throw.
        if (frametest::Answers().switchToTech) frametest::Answers().switchToTech(stock);
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // These five messages end here with result 0: a key or command is logged but has no
        // further effect that could disturb the test. Everything else goes on to the base class,
        // which logs the compile updates.
        if (message == WM_KEYDOWN || message == WM_COMMAND || message == WM_USER + 101 ||
            message == g_msgCompileDragData || message == WM_LBUTTONDBLCLK) {
            frametest::PageMessages().push_back({message, wParam, lParam});
            return 0;
        }
        return CViewCutPage::WindowProc(message, wParam, lParam);
    }
};
IMPLEMENT_DYNCREATE(CCommandPageView, CViewCutPage)

// A technical page's chart view that notes the period keys it gets.
class CTechChartView : public CCommandPageView {
    DECLARE_DYNCREATE(CTechChartView)
public:
    // Static, because the view is created while the frame runs a command and the test gets no
    // pointer to it in time.
    static std::vector<LPARAM>& PeriodKeys() {
        static std::vector<LPARAM> keys;
        return keys;
    }
    int GetPageKind() override { return viewkind::kStockKLine; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // F8 is taken before the base class can log it. Period keys of this view therefore stay
        // out of PageMessages, and a test can tell which of two pages was given the period.
        if (message == WM_KEYDOWN && wParam == VK_F8) {
            PeriodKeys().push_back(lParam);
            return 0;
        }
        return CCommandPageView::WindowProc(message, wParam, lParam);
    }
};
IMPLEMENT_DYNCREATE(CTechChartView, CCommandPageView)

// A page view that notes the stocks the keyboard spirit offers it and
// those it takes, answering each offer as told.
class CSpiritTakingView : public CCommandPageView {
    DECLARE_DYNCREATE(CSpiritTakingView)
public:
    int answer = 1;
    std::vector<StockCode> offered;
    std::vector<StockCode> taken;
    ViewParamBlock record;
    // Each view has its own record here instead of the shared answer, so two pages open side by
    // side do not write into the same one.
    ViewParamBlock* GetChartPageRecord() override { return &record; }
    int OnSpiritStock(int kind, const CStockInfo* stock) override {
        // Only offers of kind 0x1000 with a stock are noted. The answer is returned in any case; 1
        // means the view took the stock, 0x1000 that it did not.
        if (kind == 0x1000 && stock != nullptr) offered.push_back(stock->code);
        return answer;
    }
    void TakeSpiritStock(const StockCode& code) override { taken.push_back(code); }
};
IMPLEMENT_DYNCREATE(CSpiritTakingView, CCommandPageView)

// Dialogs of the layers above as the commands find them by their kinds;
// the block manager takes its mode.
class CDlgFuturesCalc : public CDialog {
    DECLARE_DYNCREATE(CDlgFuturesCalc)
public:
    // The template is set in the constructor because the dialog is created through its runtime
    // class, which calls the default constructor and passes nothing.
    CDlgFuturesCalc() { m_lpszTemplateName = MAKEINTRESOURCE(1244); }
};
IMPLEMENT_DYNCREATE(CDlgFuturesCalc, CDialog)
REGISTER_DIALOG_KIND(CDlgFuturesCalc, {.id = 29818});
class CInputMultiPeriod : public CDialog {
    DECLARE_DYNCREATE(CInputMultiPeriod)
public:
    CInputMultiPeriod() { m_lpszTemplateName = MAKEINTRESOURCE(7109); }
};
IMPLEMENT_DYNCREATE(CInputMultiPeriod, CDialog)
REGISTER_DIALOG_KIND(CInputMultiPeriod, {.id = 29852});
class CDlgInvestCalc : public CDialog {
    DECLARE_DYNCREATE(CDlgInvestCalc)
public:
    CDlgInvestCalc() { m_lpszTemplateName = MAKEINTRESOURCE(1244); }
};
IMPLEMENT_DYNCREATE(CDlgInvestCalc, CDialog)
REGISTER_DIALOG_KIND(CDlgInvestCalc, {.id = 29815, .singleton = true});
class CDlgBlockManager : public CDialog, public NamedDialogMode {
    DECLARE_DYNCREATE(CDlgBlockManager)
public:
    // Static, so the mode can still be read when the command has finished with its dialog. -1
    // means that no mode was ever set.
    static int& LastMode() {
        static int mode = -1;
        return mode;
    }
    void SetDialogMode(int mode) override { LastMode() = mode; }
};
IMPLEMENT_DYNCREATE(CDlgBlockManager, CDialog)
REGISTER_CLASS_ROLE(CDlgBlockManager, ClassRole::kBlockManager);
// One class serves two commands and is told which one by the mode: 2 for 29998 and 8 for 30023.
REGISTER_DIALOG_KIND(CDlgBlockManager, {.id = 29998, .mode = 2}, {.id = 30023, .mode = 8});
// The finance and ex-rights dialog: its mode and the stock it lists.
class CDlgFinanceExRight : public CDialog, public NamedDialogMode, public NamedDialogStock {
    DECLARE_DYNCREATE(CDlgFinanceExRight)
public:
    CDlgFinanceExRight() { m_lpszTemplateName = MAKEINTRESOURCE(1244); }
    static int& LastMode() {
        static int mode = -1;
        return mode;
    }
    // Returns a reference to the pointer, so a test can set it to null before a command and then
    // see whether the dialog was given a stock.
    static CStockInfo*& Listed() {
        static CStockInfo* listed = nullptr;
        return listed;
    }
    void SetDialogMode(int mode) override { LastMode() = mode; }
    void ShowStock(CStockInfo* stock) override { Listed() = stock; }
};
IMPLEMENT_DYNCREATE(CDlgFinanceExRight, CDialog)
REGISTER_CLASS_ROLE(CDlgFinanceExRight, ClassRole::kExRights);
// The field chooser, whose template is its mode.
class CDlgFieldChooser : public CDialog, public NamedDialogMode {
    DECLARE_DYNCREATE(CDlgFieldChooser)
public:
    static int& LastMode() {
        static int mode = -1;
        return mode;
    }
    void SetDialogMode(int mode) override { LastMode() = mode; }
};
IMPLEMENT_DYNCREATE(CDlgFieldChooser, CDialog)
REGISTER_CLASS_ROLE(CDlgFieldChooser, ClassRole::kFieldChooser);
class CCatchScreenDlg : public CDialog {
    DECLARE_DYNCREATE(CCatchScreenDlg)
};
IMPLEMENT_DYNCREATE(CCatchScreenDlg, CDialog)
REGISTER_CLASS_ROLE(CCatchScreenDlg, ClassRole::kScreenCapture);
// The server's stock selection: a window of its own and the pool it fills.
class QorDlgSrvCondition : public CDialog, public NamedDialogPool {
    DECLARE_DYNCREATE(QorDlgSrvCondition)
public:
    QorDlgSrvCondition() { m_lpszTemplateName = MAKEINTRESOURCE(1244); }
    // Collects the block names across all windows of the class, so a pool filled twice would show
    // as two entries.
    static std::vector<CString>& Pools() {
        static std::vector<CString> pools;
        return pools;
    }
    void FillPool(LPCSTR blockName) override { Pools().emplace_back(blockName); }
};
IMPLEMENT_DYNCREATE(QorDlgSrvCondition, CDialog)

// A page frame that records the "Compile Data" and drag data it is sent.
class CCompileRecordingFrame : public CChildFrame {
    DECLARE_DYNCREATE(CCompileRecordingFrame)
public:
    std::vector<std::pair<WPARAM, LPARAM>> compiles;
    std::vector<StockCode> dragged;
    std::vector<CString> blocks;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Three kinds of message are taken and not passed on, so none of them starts real work in
        // the frame.
        if (message == g_msgCompileData) {
            compiles.emplace_back(wParam, lParam);
            return 0;
        }
        if (message == g_msgCompileDragData && wParam == 0x1005) {
            // The record belongs to the sender, so the name is copied while the message is
            // handled. The stock code below is copied for the same reason.
            blocks.emplace_back(reinterpret_cast<const DragDataRecord*>(lParam)->name);
            return 0;
        }
        if (message == g_msgCompileDragData && wParam == 0x1000) {
            dragged.push_back(reinterpret_cast<const DragDataRecord*>(lParam)->stockCode);
            return 0;
        }
        return CChildFrame::WindowProc(message, wParam, lParam);
    }
};
IMPLEMENT_DYNCREATE(CCompileRecordingFrame, CChildFrame)

// A content view that is no page view (an HTML page, say).
class CPlainContentView : public CView {
    DECLARE_DYNCREATE(CPlainContentView)
public:
    void OnDraw(CDC*) override {}

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Logs into the same list as the page views, so an empty list after a command proves that
        // the frame sent nothing to a view that is no page view. Unlike there, the message still
        // goes on.
        if (message == WM_KEYDOWN || message == WM_COMMAND) frametest::PageMessages().push_back({message, wParam, lParam});
        return CView::WindowProc(message, wParam, lParam);
    }
};
IMPLEMENT_DYNCREATE(CPlainContentView, CView)

// A page frame that records the initial data transfers it is asked for.
class CReloadingFrame : public CChildFrame {
    DECLARE_DYNCREATE(CReloadingFrame)
public:
    // Does not call the base class, so the transfer is noted and no request leaves the frame.
    void RequestInitialData(DWORD loginType, int mode) override { transfers.push_back({loginType, mode}); }
    std::vector<std::pair<DWORD, int>> transfers;
};
IMPLEMENT_DYNCREATE(CReloadingFrame, CChildFrame)

namespace frametest {
namespace {

// What an update handler made of an item.
class ItemUpdate : public CCmdUI {
public:
    // The overrides store the value and do not call the base class, so an update leaves the state
    // of the menu item alone. An empty optional means the handler did not touch that property:
    // EXPECT_FALSE(update.checked) asks for an untouched item, while comparing with 0 asks for an
    // unticked one.
    void Enable(BOOL bOn) override { enabled = bOn; }
    void SetCheck(int nCheck) override { checked = nCheck; }
    void SetRadio(BOOL bOn) override { radio = bOn; }
    void SetText(LPCTSTR lpszText) override { text = lpszText; }
    std::optional<BOOL> enabled;
    std::optional<int> checked;
    std::optional<BOOL> radio;
    std::optional<CString> text;
};

class SystemCommandTest : public PageFrameTest {
protected:
    void SetUp() override {
        PageFrameTest::SetUp();
        // The chart flags and the data source's flags are shared by the process. They are read
        // after the application has started and put back in TearDown, so a test may switch them
        // freely.
        flags_ = GetPublicData()->ChartFlags();
        dataFlags_ = GetPublicFormulaObjects().GetDataSource().Flags();
        SetExRightsMode(0);
        // Starts from known switches. The tests below show the bits at work: 0x200 the crosshair,
        // 0x80 the right information bar with its copy in 0x20000000, and 0x100 the full screen.
        GetPublicData()->ClearChartFlags(0x200 | 0x80 | 0x100 | 0x20000000, 0);
        Answers() = PageAnswers();
        PageMessages().clear();
        // Takes the place of the base fixture's hook, because emplace destroys the old scope
        // first. Pop-up menus are answered 0, as if nothing was chosen, and their owner is noted.
        // Dialogs and message boxes are noted and answered with dialogAnswer_, which a test sets
        // to IDOK where a command should go through.
        hook_.emplace([this](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
            if (request.kind == plat::ModalKind::PopupMenu) {
                menuOwners_.push_back(request.owner);
                return 0;
            }
            if (request.kind == plat::ModalKind::MessageBox) boxes_.push_back(request.text);
            if (request.kind == plat::ModalKind::Dialog) dialogs_.push_back(request);
            return dialogAnswer_;
        });
    }
    void TearDown() override {
        GetPublicData()->ChartFlags() = flags_;
        GetPublicFormulaObjects().GetDataSource().SetFlags(dataFlags_);
        PageFrameTest::TearDown();
    }

    CChildFrame* OpenPage(CRuntimeClass* viewClass = RUNTIME_CLASS(CCommandPageView)) {
        CChildFrame* frame = Open(viewClass);
        // Opening a page may already send its view messages; they are dropped, so the log starts
        // with the test's own command.
        PageMessages().clear();
        return frame;
    }
    // The command as the main menu sends it: through the main frame.
    void Send(UINT id) { Main()->SendMessage(WM_COMMAND, id, 0); }
    // Runs the handler for one item the way the program does. Without a menu the item looks like a
    // tool bar button, and handlers that rewrite a menu or its text leave it alone. FALSE keeps an
    // item without a handler untouched instead of greying it.
    ItemUpdate Update(UINT id, CMenu* menu = nullptr) {
        ItemUpdate update;
        update.m_nID = id;
        update.m_pMenu = menu;
        update.DoUpdate(Main(), FALSE);
        return update;
    }
    // The first of the two flag words; the switches tested here are all in it.
    static std::uint32_t Flags() { return GetPublicData()->ChartFlags()[0]; }
    static std::uint32_t DataFlags() { return GetPublicFormulaObjects().GetDataSource().Flags(); }

    std::array<std::uint32_t, 2> flags_{};
    std::uint32_t dataFlags_ = 0;
    std::vector<plat::ModalRequest> dialogs_;
    std::vector<HWND> menuOwners_;
    INT_PTR dialogAnswer_ = IDCANCEL;
};

TEST_F(SystemCommandTest, AKeyHandedToTheFrameReachesThePageViewsKeyHandling) {
    CChildFrame* frame = OpenPage();
    ASSERT_NE(frame, nullptr);
    frame->SendMessage(WM_KEYDOWN, VK_F10, 0);
    // The frame was sent lParam 0 and the view gets 1, so the key was passed on by the frame's own
    // key handling.
    EXPECT_EQ(PageMessages(), (std::vector<PageMessage>{{WM_KEYDOWN, VK_F10, 1}}));
    // The shared drag record is filled first; otherwise its being empty after Enter would prove
    // nothing.
    GetSharedDragData().SetName("600000");
    frame->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_TRUE(GetSharedDragData().IsEmpty()) << "Enter forgets the shared pick";
}

TEST_F(SystemCommandTest, KeyCommandsReachThePageViewAsKeys) {
    ASSERT_NE(OpenPage(), nullptr);
    struct Case {
        UINT id;
        WPARAM key;
        LPARAM lParam;
    };
    // A registered message number fits into the low word, which leaves the high word for the
    // period code. Command 29844 therefore arrives as F8 with 0x10000 plus the number of
    // g_msgParent.
    const LPARAM parent = static_cast<LPARAM>(g_msgParent);
    const Case cases[] = {
        {29882, VK_DELETE, 0},
        {29975, VK_UP, 0},
        {29980, VK_NEXT, 0},
        {30014, VK_F10, 4096},
        {30050, VK_RETURN, 0},
        // The period code in the high word: 1 one minute, 9 several days,
        // 10 180 minutes.
        {29844, VK_F8, (1 << 16) | parent},
        {29852, VK_F8, (9 << 16) | parent},
        {29853, VK_F8, (10 << 16) | parent},
    };
    // Command 29852 asks for the number of days before it sends its key. With the default answer
    // IDCANCEL it would stop there and its case would fail.
    dialogAnswer_ = IDOK;
    for (const Case& c : cases) {
        // Each case is compared with the whole log, so a command that sent a second key would be
        // noticed.
        PageMessages().clear();
        Send(c.id);
        EXPECT_EQ(PageMessages(), (std::vector<PageMessage>{{WM_KEYDOWN, c.key, c.lParam}})) << c.id;
    }
}

// A period picked in the keyboard spirit first switches the page to
// technical analysis; ",M0" (分笔) then shows the tick chart, ",D7" the
// weekly chart; a period that is no number switches nothing more.
TEST_F(SystemCommandTest, APickedPeriodSwitchesToTechnicalAnalysisAndThenToItsChart) {
    CChildFrame* frame = OpenPage();
    ASSERT_NE(frame, nullptr);
    const PageMessage technical{WM_COMMAND, syscmd::kTechnicalPage, 0};
    // Builds the F8 message expected for a period code, packed as the menu commands pack it: code
    // 7 gives 0x70000 with the number of g_msgParent in the low word.
    auto period = [](LPARAM code) { return PageMessage{WM_KEYDOWN, VK_F8, (code << 16) | g_msgParent}; };
    struct Case {
        const char* period;
        std::vector<PageMessage> messages;
    };
    const Case cases[] = {
        {",M0", {technical, {WM_COMMAND, syscmd::kTickChart, 0}}},
        {",M5", {technical, period(2)}},
        {",D7", {technical, period(7)}},
        {",Mx", {technical}},
        {",M-0", {technical}},
        {",M", {technical}},
    };
    for (const Case& c : cases) {
        PageMessages().clear();
        DragDataRecord record;
        record.SetName(c.period);
        // The record is a local handed over by address. That works because SendMessage returns
        // only after the frame has dealt with it.
        frame->SendMessage(g_msgCompileDragData, 0x1012, reinterpret_cast<LPARAM>(&record));
        EXPECT_EQ(PageMessages(), c.messages) << c.period;
    }
}

// A period chosen on a page without a chart (a table page) shows the
// page's stock on the technical page with that period; without a stock
// nothing happens, and the table page never gets the period.
TEST_F(SystemCommandTest, APeriodOnAPageWithoutAChartShowsTheStockOnTheTechnicalPage) {
    ASSERT_NE(OpenPage(), nullptr);
    // A table pane has no chart, so the frame cannot simply pass the period key to the active
    // view.
    Answers().kind = viewkind::kTablePane;
    std::vector<CStockInfo*> switched;
    Answers().switchToTech = [&](CStockInfo* stock) {
        switched.push_back(stock);
        // The callback does what a real view would do: when it returns, a technical page is the
        // active one. The frame has to look up the active page again after it, or the period would
        // go to the table page.
        Open(RUNTIME_CLASS(CTechChartView), -1);
    };
    CTechChartView::PeriodKeys().clear();
    // Without a current stock the view is not even asked to switch.
    Send(29849);
    EXPECT_TRUE(switched.empty()) << "no stock";
    CStockInfo stock;
    stock.code.SetCode("600003");
    Answers().stock = &stock;
    Send(29849);
    EXPECT_EQ(switched, std::vector<CStockInfo*>{&stock});
    // Command 29849 lies five above 29844, the one-minute command, and carries code 6.
    EXPECT_EQ(CTechChartView::PeriodKeys(), std::vector<LPARAM>{static_cast<LPARAM>((6 << 16) | g_msgParent)});
    EXPECT_TRUE(PageMessages().empty()) << "the table page";
}

// 多日线 asks for the period's length first and stops on Cancel, unless
// the asking switch is off.
TEST_F(SystemCommandTest, TheMultiDayPeriodAsksForItsLengthFirst) {
    ASSERT_NE(OpenPage(), nullptr);
    // The message both confirmed runs must produce; code 9 is the period of several days.
    const std::vector<PageMessage> f8{{WM_KEYDOWN, VK_F8, static_cast<LPARAM>((9 << 16) | g_msgParent)}};
    Send(29852);
    ASSERT_EQ(dialogs_.size(), 1u);
    EXPECT_EQ(dialogs_[0].objectClass, RUNTIME_CLASS(CInputMultiPeriod));
    EXPECT_TRUE(PageMessages().empty()) << "cancelled";
    dialogAnswer_ = IDOK;
    Send(29852);
    EXPECT_EQ(PageMessages(), f8);

    PageMessages().clear();
    // The switch belongs to the class and not to the page. It is turned on again right after the
    // command, before the checks, so later tests are asked as usual.
    CKxChildFrame::SetAskMultiPeriod(false);
    Send(29852);
    CKxChildFrame::SetAskMultiPeriod(true);
    EXPECT_EQ(dialogs_.size(), 2u) << "not asked";
    EXPECT_EQ(PageMessages(), f8);
}

TEST_F(SystemCommandTest, KeysThatDependOnThePageGoOnlyToItsPage) {
    ASSERT_NE(OpenPage(), nullptr);
    // With the default answers neither command applies: the page is a K-line page, and its record
    // type 0 is no analysis page.
    Send(29806);
    Send(29843);
    EXPECT_TRUE(PageMessages().empty()) << "no report view, no analysis page record";

    Answers().recordType = 105;
    Send(29843);
    // 0x7493 is 29843, so the high word carries the command's own id where the period commands
    // carry a period code.
    EXPECT_EQ(PageMessages(), (std::vector<PageMessage>{
                                  {WM_KEYDOWN, VK_F5, static_cast<LPARAM>((0x7493 << 16) | g_msgParent)}}));
}

TEST_F(SystemCommandTest, UnnamedIdsReachThePageViewAsCommands) {
    ASSERT_NE(OpenPage(), nullptr);
    for (const UINT id : {29794U, 30123U, 30294U, 30090U, 29989U}) Send(id);
    // This command does not arrive as WM_COMMAND but as WM_USER + 101 with 0x8000, as the last
    // entry of the expected list shows.
    Send(29981);
    // Commands with nothing to do here, or whose windows are elsewhere, stay.
    for (const UINT id : {29875U, 30000U, 30112U, 29858U}) Send(id);
    EXPECT_EQ(PageMessages(), (std::vector<PageMessage>{{WM_COMMAND, 29794, 0},
                                                         {WM_COMMAND, 30123, 0},
                                                         {WM_COMMAND, 30294, 0},
                                                         {WM_COMMAND, 30090, 0},
                                                         {WM_COMMAND, 29989, 0},
                                                         {WM_USER + 101, 0x8000, 0}}));

    // The same kinds of command are sent again with a plain view active. That view would log them,
    // so the empty list is a real result and not a lack of logging.
    ASSERT_NE(OpenPage(RUNTIME_CLASS(CPlainContentView)), nullptr);
    for (const UINT id : {29794U, 30123U, 29882U}) Send(id);
    EXPECT_TRUE(PageMessages().empty()) << "a view that is no page view is told nothing";
}

TEST_F(SystemCommandTest, CrosshairFlipsItsFlagRepaintsThePagesAndIsTickedInTheMenu) {
    CChildFrame* frame = OpenPage();
    ASSERT_NE(frame, nullptr);
    CMenu menu;
    menu.CreatePopupMenu();
    // The update is given a menu that holds the item, as it would have when the user opens the
    // menu; the second update below runs without one.
    menu.AppendMenu(MF_STRING, 29801, "十字光标");

    ReceivedMessages().clear();
    Send(29801);
    EXPECT_NE(Flags() & 0x200, 0U);
    // Switching the flag is not enough: a page repaints only when it is told, so an update must
    // have reached at least one view.
    EXPECT_FALSE(UpdatedWindows().empty()) << "the page views were told the settings changed";
    ItemUpdate update = Update(29801, &menu);
    EXPECT_EQ(update.enabled, TRUE);
    EXPECT_EQ(update.checked, 1);

    Send(29801);
    EXPECT_EQ(Flags() & 0x200, 0U);
    EXPECT_EQ(Update(29801).checked, 0);

    Answers().kind = 3;
    update = Update(29801);
    EXPECT_EQ(update.enabled, FALSE) << "only on a K-line page";
    // The tick is left untouched here, not set to 0; this checks that the optional is empty.
    EXPECT_FALSE(update.checked);
}

TEST_F(SystemCommandTest, AMenuOpeningShowsTheSwitchesAndGrowsItsLists) {
    ASSERT_NE(OpenPage(), nullptr);
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, 29801, "十字光标");
    menu.AppendMenu(MF_STRING, 30036, "期货");
    menu.AppendMenu(MF_STRING, 29925, "前复权");
    menu.AppendMenu(MF_STRING, 29928, "不复权");
    // Two switches are turned on before the menu opens, one in front of the list item and one
    // behind it, so both halves of the walk have something to tick.
    Send(29801);
    Send(29925);
    // Opening the pop-up is what makes the frame walk its items. The handlers change the real menu
    // here, unlike the tests that use ItemUpdate.
    Main()->SendMessage(WM_INITMENUPOPUP, static_cast<WPARAM>(menu.m_hMenu.value), 0);

    // The futures item was replaced by one line of text, so the count stays at four. With no
    // futures data the list holds only that message.
    ASSERT_EQ(menu.GetMenuItemCount(), 4U);
    CString text;
    menu.GetMenuString(1, text, MF_BYPOSITION);
    EXPECT_EQ(text, CString("服务端不支持期货数据源"));
    EXPECT_NE(menu.GetMenuState(29801, MF_BYCOMMAND) & MF_CHECKED, 0U);
    EXPECT_NE(menu.GetMenuState(29925, MF_BYCOMMAND) & MF_CHECKED, 0U) << "the walk went on after the list";
    EXPECT_EQ(menu.GetMenuState(29928, MF_BYCOMMAND) & MF_CHECKED, 0U);
}

// The main menu's "全部分类" keeps its first three items and puts each
// class's sub-markets after them, a separator before a class when the
// class before it added items; the walk goes on behind the list. Its
// "排名菜单" hands 沪深排名项 to the report container's ranking menu with
// its update.
TEST_F(SystemCommandTest, TheMarketClassAndRankingItemsGrowTheirLists) {
    ASSERT_NE(OpenPage(), nullptr);
    CMenu mainMenu;
    ASSERT_TRUE(mainMenu.LoadMenu(24101));
    CMenu* quotes = mainMenu.GetSubMenu(0);
    ASSERT_NE(quotes, nullptr);
    // A pop-up entry has no command id of its own, so it is looked up by its text. Null is
    // returned if no entry has that text.
    auto popupNamed = [quotes](const char* text) -> CMenu* {
        for (UINT i = 0; i < quotes->GetMenuItemCount(); ++i) {
            CString name;
            quotes->GetMenuString(i, name, MF_BYPOSITION);
            if (name == text) return quotes->GetSubMenu(static_cast<int>(i));
        }
        return nullptr;
    };
    CMenu* categories = popupNamed("全部分类");
    CMenu* ranking = popupNamed("排名菜单");
    ASSERT_TRUE(categories && ranking);
    CMenu& menu = *categories;
    // The futures class has no market.
    GetFrameServices().appendMarketClassMenu = [](CMenu* into, int marketClass, bool, bool, bool leading) {
        // Class 0x4000 adds nothing and answers 0, which lets the test see that the next class
        // gets no separator.
        if (marketClass == 0x4000) return 0;
        if (leading) into->AppendMenu(MF_SEPARATOR);
        into->AppendMenu(MF_STRING, static_cast<UINT>(marketClass), "市场");
        // The result counts the separator as well, because the caller moves its position in the
        // menu by this number.
        return leading ? 2 : 1;
    };
    ItemUpdate update = Update(30037, &menu);
    // A default-built FrameServices holds the standard functions, so one member copied from it
    // undoes the replacement.
    GetFrameServices().appendMarketClassMenu = FrameServices().appendMarketClassMenu;
    std::vector<UINT> ids;
    for (UINT i = 0; i < menu.GetMenuItemCount(); ++i) ids.push_back(menu.GetMenuItemID(static_cast<int>(i)));
    // 28768, 24201 and the separator are the three items that stay. 0x2000 and 0x8000 come behind
    // a separator, 0x5000 does not, because 0x4000 before it added nothing.
    EXPECT_EQ(ids, (std::vector<UINT>{28768, 24201, 0, 0x1000, 0, 0x2000, 0x5000, 0, 0x8000}));
    // The menu now has nine items. The index is left on the last one, 8, so the walk steps to 9
    // and ends instead of visiting the new items.
    EXPECT_EQ(update.m_nIndex, 8u);
    EXPECT_EQ(update.m_nIndexMax, 9u);

    // Static, so that the replaced function, which captures nothing, can write them.
    static const CMenu* handed = nullptr;
    static CWnd* owner = nullptr;
    GetFrameServices().showRankingMenu = [](int, int, CWnd* frame, CCmdUI* item, int) {
        // Keeps the menu only if the item itself was passed along with the right id; otherwise
        // null makes the check below fail.
        handed = item != nullptr && item->m_nID == 30047 ? item->m_pMenu : nullptr;
        owner = frame;
        return 1;
    };
    Update(30047, ranking);
    GetFrameServices().showRankingMenu = FrameServices().showRankingMenu;
    EXPECT_EQ(handed, ranking);
    EXPECT_NE(dynamic_cast<CKxChildFrame*>(owner), nullptr);
}

// "定义指标图…" keeps itself and lists the page's indicator combinations
// after it in place of the old ones, every time its menu opens; the walk
// goes on behind them. Without a page view only the old items go.
TEST_F(SystemCommandTest, TheChartDefinitionItemListsThePagesCombinationsBehindIt) {
    ASSERT_NE(OpenPage(), nullptr);
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, 29883, "定义指标图…");
    // An entry of an earlier opening. It has to disappear in each of the cases below, also where
    // nothing takes its place.
    menu.AppendMenu(MF_STRING, 28860, "旧");
    // Opens the menu as the program would and returns the ids it then holds; separators read as 0.
    const auto dropped = [this, &menu] {
        Main()->SendMessage(WM_INITMENUPOPUP, static_cast<WPARAM>(menu.m_hMenu.value), 0);
        std::vector<UINT> ids;
        for (UINT i = 0; i < menu.GetMenuItemCount(); ++i) ids.push_back(menu.GetMenuItemID(static_cast<int>(i)));
        return ids;
    };
    EXPECT_EQ(dropped(), (std::vector<UINT>{29883, 0, 28858}));
    // The second opening must give the same list. If the old entries were not removed first, the
    // separator and 28858 would be there twice.
    EXPECT_EQ(dropped(), (std::vector<UINT>{29883, 0, 28858}));
    EXPECT_EQ(Update(29883).enabled, std::nullopt) << "an item of no menu is left alone";

    ASSERT_NE(OpenPage(RUNTIME_CLASS(CPlainContentView)), nullptr);
    EXPECT_EQ(dropped(), (std::vector<UINT>{29883}));
}

TEST_F(SystemCommandTest, RightInfoBarKeepsItsCopyFlagAndRenamesTheItem) {
    ASSERT_NE(OpenPage(), nullptr);
    for (int round = 0; round < 3; ++round) {
        Send(29974);
        const bool shown = (Flags() & 0x80) != 0;
        // The switch starts off, so it is on after rounds 0 and 2 and off after round 1. The bit
        // 0x20000000 has to follow it each time, and the item's text names the opposite action.
        EXPECT_EQ(shown, round % 2 == 0);
        EXPECT_EQ((Flags() & 0x20000000) != 0, shown);
        EXPECT_EQ(Update(29974).text, CString(shown ? "隐藏右边信息栏" : "显示右边信息栏"));
    }
}

TEST_F(SystemCommandTest, FullScreenAsksOnceAndTwiceReturnsTheWindow) {
    ASSERT_NE(OpenPage(), nullptr);
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, 29996, "全屏显示");
    const HWND main = Main()->m_hWnd;

    Send(29996);
    EXPECT_NE(Flags() & 0x100, 0U);
    // Maximised and visible are masked out because they change with the window's state. What
    // remains, 0x80880000, is WS_POPUP, WS_BORDER and WS_SYSMENU, so there is no caption and no
    // sizing frame.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLong(main, GWL_STYLE)) & ~(WS_MAXIMIZE | WS_VISIBLE), 0x80880000U);
    EXPECT_TRUE(IsZoomed(main));
    ASSERT_EQ(boxes_.size(), 1U);
    EXPECT_EQ(boxes_[0], CString("将切换到全屏状态。\n可用Alt+Enter组合键或是单击左下角的“菜单”返回到非全屏状态!"));
    EXPECT_EQ(Update(29996, &menu).text, CString("关闭全屏显示\tALT+ENTER"));
    EXPECT_FALSE(Update(29996).text) << "a toolbar button keeps its text";
    // A double click on the menu bar restores and maximises the window,
    // which stays without caption or frame.
    CExtMenuControlBar& bar = Main()->GetMenuBar();
    // The first double click restores the window and the second maximises it again.
    for (const bool zoomed : {false, true}) {
        CRect free;
        bar.GetClientRect(&free);
        // The point lies two pixels from the right edge, half way down, where the bar is free of
        // menu items.
        bar.SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(free.right - 2, free.bottom / 2));
        EXPECT_EQ(IsZoomed(main) != FALSE, zoomed);
        // WS_CAPTION consists of two bits, 0x00C00000. Only the border bit 0x00800000 is left,
        // which means no caption.
        EXPECT_EQ(static_cast<DWORD>(GetWindowLong(main, GWL_STYLE)) & WS_CAPTION, 0x00800000U) << zoomed;
        RECT client;
        RECT window;
        ::GetClientRect(main, &client);
        ::GetWindowRect(main, &window);
        // The style still has the border bit, so equal client and window widths show that no frame
        // takes up room.
        EXPECT_EQ(client.right - client.left, window.right - window.left) << zoomed;
    }

    Send(29996);
    EXPECT_EQ(Flags() & 0x100, 0U);
    // The main frame drops its caption while maximised.
    const auto windowed = static_cast<DWORD>(GetWindowLong(main, GWL_STYLE));
    // 0x000F0000 is the system menu, the sizing frame and the minimise and maximise boxes. The
    // caption bits are masked out as well, for the reason given above.
    EXPECT_EQ(windowed & ~(WS_MAXIMIZE | WS_VISIBLE | WS_CAPTION), 0x000F0000U);
    EXPECT_TRUE(IsZoomed(main));
    EXPECT_EQ(boxes_.size(), 1U) << "no question on the way back";
    EXPECT_EQ(Update(29996, &menu).text, CString("全屏显示\tALT+ENTER"));
}

TEST_F(SystemCommandTest, ExRightsCommandsSwitchAndCycleTheAdjustment) {
    ASSERT_NE(OpenPage(), nullptr);
    // Reads the three ticks in the order forward, backward, none, so exactly one of them should be
    // 1.
    const auto ticks = [this] {
        return std::array<std::optional<int>, 3>{Update(29925).checked, Update(29926).checked, Update(29928).checked};
    };
    using Ticks = std::array<std::optional<int>, 3>;

    Send(29925);
    // The choice is kept twice, with different bits: forward is 0x40000 in the chart flags and
    // 0x20000 in the flags of the data source. Both must change together, or the menu and the data
    // would disagree.
    EXPECT_EQ(Flags() & 0xC0000, 0x40000U);
    EXPECT_EQ(DataFlags() & 0x60000, 0x20000U);
    EXPECT_EQ(ticks(), (Ticks{1, 0, 0}));
    Send(29925);
    EXPECT_EQ(Flags() & 0xC0000, 0U) << "forward again switches the adjustment off";
    EXPECT_EQ(DataFlags() & 0x60000, 0U);
    EXPECT_EQ(ticks(), (Ticks{0, 0, 1}));

    // The cycle: forward, backward, none, forward.
    const std::uint32_t cycle[] = {0x20000, 0x40000, 0, 0x20000};
    // The adjustment was just switched off, so the cycle starts with forward. The fourth step
    // shows that it comes round again.
    for (const std::uint32_t expected : cycle) {
        Send(29929);
        EXPECT_EQ(DataFlags() & 0x60000, expected);
    }
    Send(29926);
    EXPECT_EQ(ticks(), (Ticks{0, 1, 0}));

    // The current stock's records are switched off and on, and the page
    // asks again to adjust its prices anew.
    EmptyExRightsData();
    CStockInfo stock;
    stock.code.marketType = 0x1101;
    stock.code.SetCode("600000");
    // One record is enough to see the switching; its list is made on this first request for the
    // code.
    GetOrCreateExRights(&stock.code)->push_back(std::make_unique<ExRightsRecord>());
    // The record is held by a pointer in the list, and the list is not changed below, so the
    // reference stays good while the commands run.
    const ExRightsRecord& record = *GetOrCreateExRights(&stock.code)->front();
    Answers().stock = &stock;
    Answers().pageAgain = 0;
    Send(29928);
    EXPECT_EQ(record.valid, 0);
    Send(29925);
    EXPECT_EQ(record.valid, 1);
    // One request when the adjustment goes off and one when it comes back.
    EXPECT_EQ(Answers().pageAgain, 2);
    // The stock is a local, so the pages forget it before the rest of the test goes on; the
    // records made for it are removed too.
    Answers().stock = nullptr;
    ClearExRightsData(TRUE);

    Answers().multiChart = TRUE;
    PageMessages().clear();
    Send(29928);
    Send(29925);
    // Still the forward setting from the command before: with several charts the frame changes no
    // flag and only passes the commands on.
    EXPECT_EQ(Flags() & 0xC0000, 0x40000U) << "a page of several charts adjusts by itself";
    EXPECT_EQ(PageMessages(), (std::vector<PageMessage>{{WM_COMMAND, 29928, 0}, {WM_COMMAND, 29929, 0}}))
        << "its 前复权 goes on as 29929";
}

// Kept in a function with a static, so that the replaced service, which captures nothing, can
// count its calls.
int& IndexBarRuns() {
    static int runs = 0;
    return runs;
}

// The parents and start pages the settings sheet was opened with.
std::vector<std::pair<HWND, int>>& SettingsRuns() {
    static std::vector<std::pair<HWND, int>> runs;
    return runs;
}

TEST_F(SystemCommandTest, PickersAndDialogsRunModally) {
    CChildFrame* frame = OpenPage();
    ASSERT_NE(frame, nullptr);
    IndexBarRuns() = 0;
    GetShellServices().runIndexBarSettings = [](CWnd*, IndexBarSettingsRequest& request) -> INT_PTR {
        ++IndexBarRuns();
        // Checked inside the service because the request exists only while the command runs.
        EXPECT_NE(request.data, nullptr) << "the status bar's tickers";
        return IDCANCEL;
    };
    Send(29992);
    // Put back before the checks, so a failing test does not leave its own function behind.
    GetShellServices().runIndexBarSettings = ShellServices().runIndexBarSettings;
    EXPECT_EQ(IndexBarRuns(), 1);

    SettingsRuns().clear();
    GetShellServices().runSystemSettings = [](CWnd* parent, int start) -> INT_PTR {
        SettingsRuns().emplace_back(parent->m_hWnd, start);
        return IDOK;
    };
    // Five commands open the same settings sheet and differ in the start page. The list below is
    // in the order of these ids, so 30000 goes with 130 and 28901 with 10020.
    for (const UINT id : {30000U, 29993U, 29883U, 29885U, 28901U}) Send(id);
    GetShellServices().runSystemSettings = ShellServices().runSystemSettings;
    EXPECT_EQ(SettingsRuns(), (std::vector<std::pair<HWND, int>>{{frame->m_hWnd, 130},
                                                                   {frame->m_hWnd, 30853},
                                                                   {frame->m_hWnd, 10091},
                                                                   {frame->m_hWnd, 10021},
                                                                   {frame->m_hWnd, 10020}}))
        << "the colour, font, chart definition, option and external program pages";

    Send(29862);
    ASSERT_EQ(dialogs_.size(), 1U) << "the indicator picker";
    // The picker may belong to the page frame or to the main frame, and both are accepted.
    EXPECT_TRUE(dialogs_[0].owner == frame->m_hWnd || dialogs_[0].owner == Main()->m_hWnd);
}

TEST_F(SystemCommandTest, ChangePasswordSendsItsRequestOnlyOnOk) {
    ASSERT_NE(OpenPage(), nullptr);
    // The target registers itself as the offline provider while it exists, so it must be there
    // before the command runs. What the program sends then ends up in its list.
    RecordingOfflineTarget target;
    Send(30057);
    ASSERT_EQ(dialogs_.size(), 1U);
    EXPECT_EQ(dialogs_[0].templateId, 10192U);
    EXPECT_TRUE(target.handed.empty()) << "cancelled";

    dialogAnswer_ = IDOK;
    Send(30057);
    ASSERT_EQ(target.handed.size(), 1U);
    const std::string& packet = target.handed[0].packet;
    // Checked with ASSERT, so that the reads at fixed offsets below stay inside the packet.
    ASSERT_EQ(packet.size(), 228U);
    // Reads the type at offset 0 and then jumps to the word at offset 16, which must be 25.
    plat::ByteReader reader(packet);
    EXPECT_EQ(reader.Read<std::uint16_t>(), 0x010C);
    reader.Seek(16);
    EXPECT_EQ(reader.Read<std::uint16_t>(), 25);
}

TEST_F(SystemCommandTest, RestoreDefaultsCopiesBothBackupsAndSaysHowItWent) {
    CChildFrame* frame = OpenPage();
    ASSERT_NE(frame, nullptr);
    const CString folder = GetAppPath(4);
    const auto write = [](const CString& path, const char* text) {
        // The file is closed when the lambda returns, so the command that follows finds the
        // complete contents.
        CFile file(path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
        file.Write(text, static_cast<UINT>(std::strlen(text)));
    };
    const auto read = [](const CString& path) {
        CFile file(path, CFile::modeRead | CFile::typeBinary);
        std::string text(static_cast<std::size_t>(file.GetLength()), '\0');
        file.Read(text.data(), static_cast<UINT>(text.size()));
        return text;
    };
    write(folder + "ColorTempl.cfg", "changed");
    write(folder + "ColorTempl.cfg.bak", "colours");
    // Only the colour backup exists in the first run. It is copied although the command as a whole
    // fails, so a missing backup does not stop the other one.
    Send(30063);
    EXPECT_EQ(read(folder + "ColorTempl.cfg"), "colours");
    ASSERT_EQ(boxes_.size(), 1U);
    EXPECT_EQ(boxes_[0], CString("恢复默认设置失败.")) << "the font backup is missing";

    write(folder + "FontTempl.cfg.bak", "fonts");
    Send(30063);
    EXPECT_EQ(read(folder + "FontTempl.cfg"), "fonts");
    // With both backups present the second run reports success. Only the last box is compared,
    // because the failure text is still in the list.
    EXPECT_EQ(boxes_.back(), CString("恢复默认设置成功,重新运行软件."));
}

TEST_F(SystemCommandTest, ReloadingDataEmptiesItsFolderAndAsksEveryServerAgain) {
    auto* frame = static_cast<CReloadingFrame*>(
        Open(RUNTIME_CLASS(CCommandPageView), kPageTypeReport, RUNTIME_CLASS(CReloadingFrame)));
    ASSERT_NE(frame, nullptr);
    const CString folder = GetAppPath(19);
    CreateFolderPath(folder, TRUE);
    {
        // An empty file is all that is needed. The braces close it before the command tries to
        // remove it.
        CFile file(folder + "old.dat", CFile::modeCreate | CFile::modeWrite);
    }
    Send(29894);
    EXPECT_EQ(GetFileAttributes(folder + "old.dat"), INVALID_FILE_ATTRIBUTES);
    // With several servers six login types are asked for, all in mode 2. With the switch at 0 one
    // server holds everything and a single transfer, 0x102, is left.
    const std::vector<std::pair<DWORD, int>> all = {{0x102, 2}, {0x10B, 2}, {0x108, 2},
                                                    {0x109, 2}, {0x107, 2}, {0x10A, 2}};
    EXPECT_EQ(frame->transfers, all);

    SetMultiServerSwitch(0);
    frame->transfers.clear();
    Send(29894);
    // The switch is shared by the process, so it goes back to 1 before the check that might fail.
    SetMultiServerSwitch(1);
    EXPECT_EQ(frame->transfers, (std::vector<std::pair<DWORD, int>>{{0x102, 2}}));
}

// An account notice from a server has the page ask for its data again,
// whether or not it reminds the user of the account's end.
TEST_F(SystemCommandTest, AnAccountNoticeHasThePageAskForItsDataAgain) {
    ASSERT_NE(OpenPage(), nullptr);
    AccountNoticeRecord notice{};
    notice.daysLeft = 100;
    PacketWriter body;
    body.Put(notice);
    const std::string packet = testsupport::AnswerPackets::Answer(kPacketAccountNotice, body.Data());
    // The event refers to the packet, and both are locals. They have to live only during
    // SendMessage, which returns after the main frame has read them.
    CommEvent event = testsupport::CompleteAnswerEvent(packet);
    Main()->SendMessage(g_msgCommData, 0, reinterpret_cast<LPARAM>(&event));
    // The request is posted and not made inside the notice, so nothing has happened until the
    // queue is pumped.
    EXPECT_EQ(Answers().pageAgain, 0) << "posted";
    Pump();
    EXPECT_EQ(Answers().pageAgain, 1);
}

// Shift+F1, the key of 上下文相关帮助 in the help menu, turns the context
// help on and off from a page; Alt+Enter, the key of 全屏显示, the full
// screen.
TEST_F(SystemCommandTest, TheKeysOfContextHelpAndFullScreenTurnThemOnAndOff) {
    CChildFrame* frame = OpenPage();
    ASSERT_NE(frame, nullptr);
    struct Case {
        int modifier;
        int key;
        std::uint32_t flag;
    };
    for (const Case& c : {Case{VK_SHIFT, VK_F1, chartflag::kContextHelp}, Case{VK_MENU, VK_RETURN, chartflag::kFullScreen}}) {
        const auto press = [this, &c] {
            // The modifier is held down around the key, so that the key arrives as a combination.
            backend_->KeyDown(c.modifier);
            backend_->PressKey(c.key);
            backend_->KeyUp(c.modifier);
            // The keys the way the program's message loop sees them.
            MSG msg;
            while (PeekMessage(&msg, HWND(), 0, 0, PM_NOREMOVE)) AfxPumpMessage();
            return (Flags() & c.flag) != 0;
        };
        // The focus is set again before each press, because switching a mode may leave it on
        // another window where the key would not come from the page.
        frame->GetActivePageView()->SetFocus();
        EXPECT_TRUE(press()) << c.key;
        frame->GetActivePageView()->SetFocus();
        EXPECT_FALSE(press()) << c.key;
    }
    CMenu mainMenu;
    ASSERT_TRUE(mainMenu.LoadMenu(24101));
    CString text;
    // The menu shows the same key that was tested, so text and accelerator cannot drift apart
    // unnoticed.
    EXPECT_TRUE(mainMenu.GetMenuString(57669, text, MF_BYCOMMAND));
    EXPECT_EQ(text, "上下文相关帮助\tShift+F1");
}

// A window that notes where left releases reach it.
class ReleaseNotingWnd : public CWnd {
public:
    std::vector<CPoint> releases;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // The release is noted in the client coordinates of this window and then handled as usual.
        if (message == WM_LBUTTONUP) releases.emplace_back(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Context help (Shift+F1) answers at once where the cursor is: a page that
// shows a table hands the release to its grid, in the grid's coordinates.
TEST_F(SystemCommandTest, ContextHelpWithShiftHandsTheReleaseToThePagesGrid) {
    CChildFrame* frame = OpenPage();
    ASSERT_NE(frame, nullptr);
    CWnd* view = frame->GetActivePageView();
    ASSERT_NE(view, nullptr);
    ReleaseNotingWnd grid;
    // The grid sits at (10, 20) inside the view. A release passed on in the view's coordinates
    // would arrive as (40, 60) instead of the expected (30, 40).
    ASSERT_TRUE(grid.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(10, 20, 110, 120), view, 0));
    Answers().tableGrid = &grid;
    CPoint cursor(30, 40);
    grid.ClientToScreen(&cursor);
    backend_->MouseMove(cursor);
    // Shift stays down while the command runs; that is what makes the help answer at the cursor at
    // once instead of waiting for a click.
    backend_->KeyDown(VK_SHIFT);
    Pump();
    Send(57669);
    backend_->KeyUp(VK_SHIFT);
    Pump();
    EXPECT_EQ(grid.releases, std::vector<CPoint>{CPoint(30, 40)});
    EXPECT_NE(Flags() & chartflag::kContextHelp, 0u) << "the grid ends the mode itself";
    // The grid is a local, so the view must forget it before it is destroyed.
    Answers().tableGrid = nullptr;
    grid.DestroyWindow();
}

// 跑马灯 on any page: ticked while the ticker shows in the shown status
// bar; with the status bar hidden it is grey.
TEST_F(SystemCommandTest, TheNewsTickerItemFollowsTheTickerAndTheStatusBarOnAnyPage) {
    ASSERT_NE(OpenPage(), nullptr);
    ASSERT_NE(ProgramStatusWindow(), nullptr);
    CDlgToolBarBase* status = Main()->GetBarTable().Find(CDlgToolBarBase::kStatusBarId);
    ASSERT_NE(status, nullptr);
    // The bar may be open or closed after the start. It is opened here, so that the toggles below
    // begin from a known state.
    if (!status->IsBarOpen()) Send(syscmd::kStatusBar);
    ASSERT_TRUE(status->IsBarOpen());
    CWnd ticker;
    ASSERT_TRUE(ticker.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10),
                                ProgramStatusWindow(), 0));
    CWnd* const saved = ProgramNewsTicker();
    // The program's ticker pointer is replaced by a plain window, which shows and hides without
    // any news. The old pointer is put back at the end, before the window goes.
    ProgramNewsTicker() = &ticker;

    ItemUpdate update = Update(syscmd::kNewsTicker);
    EXPECT_EQ(update.enabled, TRUE);
    EXPECT_EQ(update.checked, 1);
    Send(syscmd::kNewsTicker);
    EXPECT_FALSE(ticker.IsWindowVisible());
    EXPECT_EQ(Update(syscmd::kNewsTicker).checked, 0);
    Send(syscmd::kNewsTicker);
    EXPECT_EQ(Update(syscmd::kNewsTicker).checked, 1);
    Send(syscmd::kStatusBar);
    update = Update(syscmd::kNewsTicker);
    EXPECT_EQ(update.enabled, FALSE) << "no ticker without its status bar";
    // The ticker itself was switched on again just before; hiding the bar around it is enough to
    // make the tick disappear.
    EXPECT_EQ(update.checked, 0);
    // Opens the bar again, so the test leaves it as it was during the checks.
    Send(syscmd::kStatusBar);

    ProgramNewsTicker() = saved;
    ticker.DestroyWindow();
}

TEST_F(SystemCommandTest, NavigatorAndBarsToggleAndAreTicked) {
    ASSERT_NE(OpenPage(), nullptr);
    // The tick is untouched while there is no navigator. Later, with a hidden navigator, it is set
    // to 0, which is a different answer.
    EXPECT_FALSE(Update(29884).checked) << "no navigator yet";
    Send(29884);
    CDlgToolBarNavigator* navigator = GetNavigatorBar(false);
    ASSERT_NE(navigator, nullptr);
    EXPECT_TRUE(navigator->IsWindowVisible());
    EXPECT_NE(navigator->FindPage(CDlgToolBarNavigator::kBlockPage), nullptr);
    EXPECT_EQ(Update(29884).checked, 1);
    Send(29884);
    EXPECT_FALSE(navigator->IsWindowVisible());
    EXPECT_EQ(Update(29884).checked, 0);

    Send(29797);
    ASSERT_NE(Main()->GetFloatingToolBar(), nullptr);
    EXPECT_EQ(Update(29797).checked, 1);
    Send(29797);
    EXPECT_EQ(Update(29797).checked, 0);

    CDlgToolBarBase* status = Main()->GetBarTable().Find(CDlgToolBarBase::kStatusBarId);
    ASSERT_NE(status, nullptr);
    // The state at the start is not assumed: the test only asks that the command turns it over and
    // that the tick agrees.
    const BOOL open = status->IsBarOpen();
    Send(29799);
    EXPECT_NE(status->IsBarOpen(), open);
    EXPECT_EQ(Update(29799).checked, open ? 0 : 1);

    const BYTE tabs = GetPublicData()->GetPageStyle().showWindowTab;
    Send(29802);
    // Only the lowest bit is the switch, so the other bits of the byte are masked out of the
    // comparison.
    EXPECT_EQ(GetPublicData()->GetPageStyle().showWindowTab & 1, (tabs & 1) ^ 1) << "the window tabs switched";
    EXPECT_EQ(Update(29802).checked, 1);
    EXPECT_EQ(Update(30005).enabled, FALSE) << "nothing connected";
}

// The navigator's function page is the function menu: its folders, then
// the trading entry, and every leaf a command the page frame serves.
TEST_F(SystemCommandTest, TheNavigatorsFunctionPageListsTheFunctionMenuByFolder) {
    ASSERT_NE(OpenPage(), nullptr);
    Send(29884);
    CDlgToolBarNavigator* navigator = GetNavigatorBar(false);
    ASSERT_NE(navigator, nullptr);
    CTreeCtrl* functions = navigator->GetFunctionTree();
    std::vector<CString> folders;
    // Walks the top level of the tree. An entry without children, like the trading entry, is noted
    // by its name only.
    for (HTREEITEM item = functions->GetRootItem(); item; item = functions->GetNextSiblingItem(item)) {
        folders.push_back(functions->GetItemText(item));
        if (!functions->ItemHasChildren(item)) continue;
        for (HTREEITEM leaf = functions->GetChildItem(item); leaf; leaf = functions->GetNextSiblingItem(leaf)) {
            const auto command = static_cast<UINT>(functions->GetItemData(leaf));
            AFX_CMDHANDLERINFO handler{};
            // With a handler record passed, OnCmdMsg only looks for a handler and does not run it.
            // So every leaf is checked without opening its window.
            EXPECT_TRUE(Main()->OnCmdMsg(command, CN_COMMAND, nullptr, &handler))
                << functions->GetItemText(leaf).GetString() << " " << command;
        }
    }
    EXPECT_EQ(folders, (std::vector<CString>{"大盘分析", "报价分析", "报表分析", "即时分析", "专家分析", "预警系统",
                                             "功    能", "工　　具", "设　　置", "交易委托"}));
}

// A colour scheme change reaches the open navigator's trees, not only
// the pages.
TEST_F(SystemCommandTest, ASchemeChangeRecoloursTheNavigatorTrees) {
    CKxChildFrame* frame = OpenPage();
    ASSERT_NE(frame, nullptr);
    Send(29884);
    CDlgToolBarNavigator* navigator = GetNavigatorBar(false);
    ASSERT_NE(navigator, nullptr);
    CTreeCtrl* blocks = navigator->GetBlockTree();
    ASSERT_NE(blocks, nullptr);
    ColorItem* background = GetPublicData()->GetColorItem(83);
    ColorItem* text = GetPublicData()->GetColorItem(84);
    ASSERT_TRUE(background && text);
    // Copies of both items, because the colours belong to the shared public data and must be put
    // back at the end of the test.
    const ColorItem kept[] = {*background, *text};
    background->colour = RGB(1, 2, 3);
    text->colour = RGB(4, 5, 6);
    // Makes sure the tree does not have the new colour already, so the match after the broadcast
    // is really a change.
    ASSERT_NE(blocks->GetBkColor(), RGB(1, 2, 3));
    CKxChildFrame::BroadcastSettingsChanged(frame);
    EXPECT_EQ(blocks->GetBkColor(), RGB(1, 2, 3));
    EXPECT_EQ(blocks->GetTextColor(), RGB(4, 5, 6));
    EXPECT_EQ(navigator->GetFunctionTree()->GetBkColor(), RGB(1, 2, 3));
    *background = kept[0];
    *text = kept[1];
}

TEST_F(SystemCommandTest, WithoutAPageViewTwelveItemsAreEnabledAndStockItemsDisabled) {
    ASSERT_NE(OpenPage(RUNTIME_CLASS(CPlainContentView)), nullptr);
    for (const UINT id : {29797U, 29894U, 29925U, 29926U, 29928U, 29998U, 30009U, 30012U, 30013U, 30014U, 30017U,
                          30045U}) {
        const ItemUpdate update = Update(id);
        EXPECT_EQ(update.enabled, TRUE) << id;
        // An empty optional is asked for here: the items are enabled, but no rule ticks or unticks
        // them.
        EXPECT_FALSE(update.checked) << id;
    }
    // Rules that read the page view leave their items; commands the
    // program cannot carry out yet stay grey.
    for (const UINT id : {30070U, 29803U}) EXPECT_FALSE(Update(id).enabled.has_value()) << id;
    for (const UINT id : {29999U, 30044U, 30027U}) EXPECT_FALSE(Update(id).enabled.has_value()) << id;
    for (const UINT id : {29873U, 29877U, 30024U, 30040U, 30074U, 30075U}) EXPECT_EQ(Update(id).enabled, FALSE) << id;
    for (const UINT id : {29981U, 29844U}) {
        // All four properties are looked at, because an item that is left alone must not even get
        // a text.
        const ItemUpdate update = Update(id);
        EXPECT_FALSE(update.enabled || update.checked || update.radio || update.text) << id << " is left alone";
    }
    EXPECT_EQ(Update(29801).enabled, TRUE) << "the crosshair needs no page";
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, 30036, "期货");
    // The item needs its menu, since its handler replaces the placeholder by a line of text.
    Update(30036, &menu);
    CString text;
    menu.GetMenuString(0, text, MF_BYPOSITION);
    EXPECT_EQ(text, CString("服务端不支持期货数据源")) << "the category lists need no page";
}

// A report page: what opens the same windows on every page is enabled
// (the screening windows, the alarm system, the account dialog and the
// background requester's window among them),
// the main tool bar shows and hides, and what cannot act yet is grey.
TEST_F(SystemCommandTest, ProgramWideCommandsWorkOnEveryPageAndTheRestStaysGrey) {
    ASSERT_NE(OpenPage(), nullptr);
    // Kind 1 is a report page, which has no chart, so the items below cannot owe their state to
    // the chart rules.
    Answers().kind = 1;
    for (const UINT id : {30000U, 29993U, 30004U, 30006U, 30020U, 30057U, 29796U, 29799U, 29813U, 29814U, 29815U,
                          29818U, 30059U, 30025U, 30026U, 29810U, 29998U, 30023U, 30039U, 30045U, 30034U,
                          29864U, 29865U, 29866U, 29869U, 29811U, 29930U}) {
        EXPECT_EQ(Update(id).enabled, TRUE) << id;
    }
    for (const UINT id : {29878U, 29879U}) {
        EXPECT_EQ(Update(id).enabled, FALSE) << id;
    }
    // The tool bar starts hidden. The test switches it on and off again and so ends where it
    // began.
    EXPECT_FALSE(Main()->GetMainToolBar().IsWindowVisible());
    Send(29796);
    EXPECT_TRUE(Main()->GetMainToolBar().IsWindowVisible());
    EXPECT_EQ(Update(29796).checked, 1);
    Send(29796);
    EXPECT_FALSE(Main()->GetMainToolBar().IsWindowVisible());
}

TEST_F(SystemCommandTest, PageItemsFollowThePageView) {
    ASSERT_NE(OpenPage(), nullptr);
    Answers().period = 9;
    // The period is 9, the code that goes with 29852. Command 29849 stands for code 6 and must
    // lose its mark.
    EXPECT_EQ(Update(29852).radio, TRUE);
    EXPECT_EQ(Update(29849).radio, FALSE);

    Answers().panning = TRUE;
    EXPECT_EQ(Update(29981).checked, 1);
    EXPECT_EQ(Update(30090).enabled, TRUE) << "line tools on a K-line page";
    Answers().kind = 3;
    EXPECT_EQ(Update(30090).enabled, FALSE);
    EXPECT_EQ(Update(30000).enabled, TRUE) << "the settings on any page";
    EXPECT_EQ(Update(29993).enabled, TRUE);
    // Several days of trend and the replay on a trend page; the predicted
    // bars on K-line pages only.
    EXPECT_EQ(Update(29940).enabled, TRUE);
    // The kind is changed from 3 to 5 and back, so one item is seen enabled and disabled on the
    // same page and nothing but the kind can be the reason.
    Answers().kind = 5;
    EXPECT_EQ(Update(29940).enabled, FALSE);
    Answers().kind = 3;
    EXPECT_EQ(Update(30070).enabled, TRUE);
    EXPECT_EQ(Update(30071).enabled, FALSE);

    Answers().figure = TRUE;
    Answers().autoTurning = TRUE;
    EXPECT_EQ(Update(29803).text, CString("停止自动换页"));
    EXPECT_EQ(Update(30038).enabled, TRUE);
    Answers().figureStyle = 0x400000;
    // The figure is still there; its style bit 0x400000 alone switches the item off.
    EXPECT_EQ(Update(30038).enabled, FALSE) << "already the tick chart";

    // Three record types follow. 144 greys all three items, while 131 and 114 allow the export
    // command 30040 for different reasons.
    Answers().recordType = 144;
    EXPECT_EQ(Update(30012).enabled, FALSE);
    EXPECT_EQ(Update(29856).enabled, FALSE);
    EXPECT_EQ(Update(30040).enabled, FALSE);
    Answers().recordType = 131;
    EXPECT_EQ(Update(30040).enabled, TRUE) << "a report's record exports";
    Answers().recordType = 114;
    EXPECT_EQ(Update(30040).enabled, TRUE) << "the star field writes its stars";

    Answers().ownUpdates = {30012};
    EXPECT_EQ(Update(30012).text, CString("own")) << "the page view's own update comes first";
    // On record type 144 the frame's rule disabled this item. Now enabled is untouched, so that
    // rule did not run after the view's update.
    EXPECT_FALSE(Update(30012).enabled);
}

TEST_F(SystemCommandTest, StockItemsFollowTheMarketOfTheStock) {
    ASSERT_NE(OpenPage(), nullptr);
    CStockInfo stock;
    Answers().stock = &stock;
    struct Case {
        WORD market;
        BOOL stockFile;
        BOOL gann;
        BOOL starField;
    };
    const Case cases[] = {
        {0x1101, TRUE, TRUE, TRUE},   {0x1100, FALSE, TRUE, TRUE}, {0x1200, FALSE, TRUE, TRUE},
        {0x1400, TRUE, FALSE, TRUE},  {0x2401, TRUE, FALSE, FALSE}, {0x4100, TRUE, TRUE, FALSE},
    };
    for (const Case& c : cases) {
        // The same stock object is reused and only its market word changes, so the view's pointer
        // stays good for all cases.
        stock.code.marketType = c.market;
        EXPECT_EQ(Update(30014).enabled, c.stockFile) << std::hex << c.market;
        EXPECT_EQ(Update(30075).enabled, c.gann) << std::hex << c.market;
        // The table's last column looks at the market alone. Index codes are taken out here, so a
        // row with TRUE can still expect the item to be disabled.
        EXPECT_EQ(Update(30024).enabled, c.starField && !IsIndexCodeType(c.market)) << std::hex << c.market;
    }
    EXPECT_EQ(Update(29877).enabled, FALSE) << "grey until the Gann square opens";
    EXPECT_EQ(Update(29873).enabled, TRUE) << "the rating of the current stock";
}

TEST_F(SystemCommandTest, SelfSelectToggleTakesOutOnlyTheStockAndKeepsTheRest) {
    ASSERT_NE(OpenPage(), nullptr);
    // Builds a code by hand. Looking it up would not work, because no market holds these codes in
    // this test.
    const auto code = [](WORD market, const char* text) {
        StockCode made;
        made.marketType = market;
        made.SetCode(text);
        return made;
    };
    // No market knows these codes at the moment.
    const StockCode first = code(0x1101, "600000");
    const StockCode chosen = code(0x1201, "000001");
    const StockCode last = code(0x1101, "600001");
    {
        // Writes the block file directly: the magic number and then the raw codes in order. The
        // braces close the file before the command reads it.
        CFile file(GetBlockStockFilePath(kSelfBlockName), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
        file.Write(&kBlockFileMagic, sizeof(kBlockFileMagic));
        for (const StockCode& entry : {first, chosen, last}) file.Write(&entry, sizeof(entry));
    }
    CStockInfo stock;
    stock.code = chosen;
    Send(29997);
    // Without a current stock the command must leave the file as it is, with three codes.
    EXPECT_EQ(ReadBlockCodes(kSelfBlockName).value_or(std::vector<StockCode>()).size(), 3U) << "no current stock";

    Answers().stock = &stock;
    Send(29997);
    EXPECT_EQ(ReadBlockCodes(kSelfBlockName).value_or(std::vector<StockCode>()),
              (std::vector<StockCode>{first, last}));
    // The marks the report draws follow each toggle.
    EXPECT_EQ(SelfBlockCodeSet(), (std::set<CString>{"600000", "600001"}));
    Send(29997);
    EXPECT_EQ(ReadBlockCodes(kSelfBlockName).value_or(std::vector<StockCode>()),
              (std::vector<StockCode>{first, last, chosen}));
    EXPECT_EQ(SelfBlockCodeSet(), (std::set<CString>{"600000", "600001", "000001"}));

    // The self-select block always exists: a missing file is made.
    ASSERT_TRUE(DeleteFile(GetBlockStockFilePath(kSelfBlockName)));
    Send(29997);
    // Only the chosen code is in the new file: the two others were in the deleted file and must
    // not come back from the marks held in memory.
    EXPECT_EQ(ReadBlockCodes(kSelfBlockName).value_or(std::vector<StockCode>()), std::vector<StockCode>{chosen});
    EXPECT_EQ(SelfBlockCodeSet(), std::set<CString>{"000001"});
}

TEST_F(SystemCommandTest, HongKongCategoriesPopUpForTheFrame) {
    CChildFrame* frame = OpenPage();
    ASSERT_NE(frame, nullptr);
    Send(30049);
    // The command came through the main frame, but the menu belongs to the page frame, so the
    // choice is sent back there.
    EXPECT_EQ(menuOwners_, (std::vector<HWND>{frame->m_hWnd}));
}

TEST_F(SystemCommandTest, CommunicationOptionsSaveTheSiteRecordOfAConnectedSite) {
    CChildFrame* frame = OpenPage();
    ASSERT_NE(frame, nullptr);
    const CString saved = GetAppPath(4) + "Communication_Default.ini";
    // The program's start made the channels; the test makes its own.
    GetCommDataManager().CloseAllChannels();
    Send(30022);
    // With all channels closed the command does nothing, and the missing file is the proof of it.
    EXPECT_EQ(GetFileAttributes(saved), INVALID_FILE_ATTRIBUTES) << "no connection, nothing to set";

    // Only the first of the switches is TRUE, so the test has the main channel and no others.
    GetCommDataManager().CreateChannels(frame->m_hWnd, g_msgCommData, TRUE, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE,
                                        nullptr);
    Send(30022);
    // Closed before the check, so a failure leaves no channel behind that points to this frame's
    // window.
    GetCommDataManager().CloseAllChannels();
    EXPECT_NE(GetFileAttributes(saved), INVALID_FILE_ATTRIBUTES);
}

// 29933: the main channel's transport link turns the requests' packet
// timing over; without a channel the user is told.
TEST_F(SystemCommandTest, TheMainLinkTurnsThePacketTimingOver) {
    CChildFrame* frame = OpenPage();
    ASSERT_NE(frame, nullptr);
    GetCommDataManager().CloseAllChannels();
    Send(29933);
    ASSERT_EQ(boxes_.size(), 1U);
    EXPECT_EQ(boxes_[0], CString("与服务器的连接已断开"));
    // The message box is not the only sign: without a channel the switch itself has to stay at 0.
    EXPECT_EQ(PacketTimingSwitch(), 0);

    GetCommDataManager().CreateChannels(frame->m_hWnd, g_msgCommData, TRUE, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE,
                                        nullptr);
    Send(29933);
    EXPECT_EQ(PacketTimingSwitch(), 1);
    // The second command switches the timing off again, which also leaves the shared switch at 0
    // for later tests.
    Send(29933);
    EXPECT_EQ(PacketTimingSwitch(), 0);
    GetCommDataManager().CloseAllChannels();
    // Still the one box from the start: with a channel there is no message.
    EXPECT_EQ(boxes_.size(), 1U);
}

TEST_F(SystemCommandTest, SearchPageOpensFromAPageView) {
    CChildFrame* plain = OpenPage(RUNTIME_CLASS(CPlainContentView));
    ASSERT_NE(plain, nullptr);
    Send(30054);
    // The active page is unchanged, so no search page was opened.
    EXPECT_EQ(Main()->MDIGetActive(), plain) << "no page view";

    ASSERT_NE(OpenPage(), nullptr);
    Send(30054);
    auto* search = dynamic_cast<CKxChildFrame*>(Main()->MDIGetActive());
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->m_nPageType, kPageTypeSearch);
}

// The memo browser opens from every page kind (the information page
// offers it as a tab), with the page's stock or none.
TEST_F(SystemCommandTest, TheStockMemoOpensFromEveryPageWithThePagesStock) {
    static std::vector<CString> opened;
    // A static keeps its contents if the test is run again in the same process, so it is emptied
    // first.
    opened.clear();
    const CMemoBrowseDialogBase::Maker saved = GetWidgetServices().makeMemoBrowser;
    GetWidgetServices().makeMemoBrowser = [](CWnd*, CMemoBrowseDialogBase**, const StockCode* stock,
                                             int) -> CMemoBrowseDialogBase* {
        // The code is noted at once, with "-" for a call without a stock, so both runs can be
        // compared in one list.
        opened.push_back(stock ? stock->GetCode() : CString("-"));
        // No browser window is made; the command has to cope with null here.
        return nullptr;
    };
    CStockInfo stock;
    stock.code.SetCode("600000");
    ASSERT_NE(OpenPage(), nullptr);
    for (const int kind : {viewkind::kStockKLine, viewkind::kTablePane, viewkind::kTrend}) {
        Answers().kind = kind;
        EXPECT_EQ(Update(syscmd::kStockMemo).enabled, TRUE) << kind;
    }
    Send(syscmd::kStockMemo);
    Answers().stock = &stock;
    Send(syscmd::kStockMemo);
    EXPECT_EQ(opened, (std::vector<CString>{"-", "600000"}));
    GetWidgetServices().makeMemoBrowser = saved;
}

// The formula manager's screening window as a service-tree item opens it:
// the request's name and the slot the window writes its handle into.
struct ScreeningOpen {
    std::uint32_t type;
    CString name;
    void* target;
};
std::vector<ScreeningOpen>& ScreeningOpens() {
    static std::vector<ScreeningOpen> opens;
    return opens;
}
// Takes the place of the library's entry. The request lives only during the call, so its name is
// copied, while the target is kept as an address and not followed.
LRESULT RecordScreeningOpen(LONG_PTR, CompManRequest* request) {
    ScreeningOpens().push_back({request->type, static_cast<LPCSTR>(request->first), request->second});
    return 0;
}
// Registers the function under a library name of its own when the program starts. CCompManLib with
// that name then finds it without any real library, and other tests are not affected.
const plat::LibraryRegistry::EntryRegistrar kRecordScreeningOpen("ServiceTreeCompMan.dll", kZelOpenExpressEntry,
                                                                 &RecordScreeningOpen);

TEST_F(SystemCommandTest, AServiceTreeScreeningItemOpensTheScreeningWindowIntoTheFramesSlot) {
    // Command 41122 + n runs the item of index n.
    const CString tree = GetAppPath(kPathSetting) + "ServiceTree.ini";
    // The order of the two entries decides their index: the address entry is 0 and the screening
    // entry is 1, so the command sent below is the first service command plus 1.
    IniWriteString("服务", "说明", "http://none.example/;url", tree);
    IniWriteString("服务", "选股", "放量上攻;express;Select", tree);
    CCompManLib lib("ServiceTreeCompMan.dll");
    // The old library is kept and put back right after the command. The new one is a local, and an
    // ASSERT that fails later would otherwise leave a pointer to it.
    CCompManLib* previous = SetCompManLib(&lib);
    ScreeningOpens().clear();
    CStockInfo stock;
    stock.code.SetCode("600000");
    ASSERT_NE(OpenPage(), nullptr);
    Answers().stock = &stock;
    Send(InfoTreeItems::kFirstServiceCommand + 1);
    SetCompManLib(previous);
    ASSERT_EQ(ScreeningOpens().size(), 1u);
    EXPECT_EQ(ScreeningOpens()[0].type, 0x0900u);
    EXPECT_EQ(ScreeningOpens()[0].name, "放量上攻");
    // The slot must be the one in the shared state and not a copy, since the window writes its
    // handle there later.
    EXPECT_EQ(ScreeningOpens()[0].target, &GetCompileDataState().screeningWindow);
}

// The 资讯 pull-down's pages are enabled on every page kind, as a menu
// asks (an item without a handler is grey), and open their pages.
TEST_F(SystemCommandTest, InformationPagesAreEnabledOnEveryPageAndOpen) {
    ASSERT_NE(OpenPage(), nullptr);
    for (const int kind : {viewkind::kStockKLine, viewkind::kTablePane, viewkind::kTrend}) {
        Answers().kind = kind;
        for (const UINT id : {UINT{syscmd::kSearchPage}, UINT{syscmd::kSpecialPage}}) {
            ItemUpdate update;
            update.m_nID = id;
            // TRUE greys an item that has no handler, as an opening menu does. The Update helper
            // passes FALSE and would not notice a missing handler.
            update.DoUpdate(Main(), TRUE);
            EXPECT_EQ(update.enabled, TRUE) << id << " on page kind " << kind;
        }
    }
    Send(syscmd::kSpecialPage);
    auto* special = dynamic_cast<CKxChildFrame*>(Main()->MDIGetActive());
    ASSERT_NE(special, nullptr);
    EXPECT_EQ(special->m_nPageType, kPageTypeSpecial);
    Send(syscmd::kSpecialPage);
    // The same frame is active after the second command. A new one would show as a different
    // pointer.
    EXPECT_EQ(Main()->MDIGetActive(), special) << "the open page is reused";
}

TEST_F(SystemCommandTest, APageTypesEntryIsReadUnderTheTypesName) {
    ASSERT_NE(OpenPage(), nullptr);
    Send(30054);
    auto* search = dynamic_cast<CKxChildFrame*>(Main()->MDIGetActive());
    ASSERT_NE(search, nullptr);
    // Starts empty, so each value checked below was filled in by the frame.
    PageEntry entry;
    EXPECT_EQ(search->FillPageTypeEntry(&entry), 1);
    EXPECT_EQ(entry.name, PageTypeNameFromId(kPageTypeSearch));
    EXPECT_EQ(entry.pageType, kPageTypeSearch);
    EXPECT_EQ(entry.showInMainMenu, 0) << "a system page stays out of the main menu";
}

TEST_F(SystemCommandTest, PreviousPageActivatesTheOtherPage) {
    CChildFrame* first = OpenPage();
    CChildFrame* second = OpenPage();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(Main()->MDIGetActive(), second);
    Send(30017);
    // The start page is open too, so the test does not say which page comes forward, only that it
    // is another one.
    EXPECT_NE(Main()->MDIGetActive(), second);
}

using ReportCommandTest = SystemCommandTest;

TEST_F(ReportCommandTest, ReportCommandsReachThePageViewAndTheLastOneIsTicked) {
    ASSERT_NE(OpenPage(), nullptr);
    for (const UINT id : {26203U, 27820U, 26227U, 28401U}) Send(id);
    // 26227 is missing on purpose: it is a report command that the frame does not pass to the
    // view.
    EXPECT_EQ(Answers().reportCalls, (std::vector<std::string>{"report 26203", "report 27820", "report 28401"}));

    // The star field's lists tick the last report command, 26227 included.
    Answers().kind = viewkind::kStarField;
    Send(27820);
    EXPECT_EQ(Update(27820).checked, std::optional<int>(1));
    EXPECT_EQ(Update(27821).checked, std::optional<int>(0));
    Answers().kind = viewkind::kStockKLine;
    // On a K-line page the tick is not touched at all, although 27820 is still the last report
    // command.
    EXPECT_FALSE(Update(27820).checked);

    // A ranking page marks its ranking; the order details are off on page 144.
    Answers().recordType = 272;
    // 27322 is 0x6ABA, and the flag on top of it makes 0x6BBA. The frame has to take the flag off
    // before it compares, or no ranking would be marked.
    Answers().recordFlags = static_cast<int>(27322 | 0x100);
    EXPECT_EQ(Update(27322).radio, std::optional<BOOL>(TRUE));
    EXPECT_EQ(Update(27323).radio, std::optional<BOOL>(FALSE));
    // The item is untouched on page 272; only page 144 below disables it.
    EXPECT_FALSE(Update(26233).enabled);
    Answers().recordType = 144;
    EXPECT_EQ(Update(26233).enabled, std::optional<BOOL>(FALSE));
    Answers().bigFont = TRUE;
    EXPECT_EQ(Update(27332).checked, std::optional<int>(1));
}

TEST_F(ReportCommandTest, IndexPageCommandsReachThePageView) {
    ASSERT_NE(OpenPage(), nullptr);
    // The ids stand on both sides of the range's ends: 28464 and 28489 are passed on, 28463 and
    // 28490 are not.
    for (const UINT id : {28463U, 28464U, 28489U, 28490U}) Send(id);
    EXPECT_EQ(Answers().reportCalls, (std::vector<std::string>{"index 28464", "index 28489"}));
}

TEST_F(ReportCommandTest, FinanceGraphicsOpenForSharesOnly) {
    ASSERT_NE(OpenPage(), nullptr);
    Send(30648);
    EXPECT_TRUE(Answers().reportCalls.empty()) << "disabled without a stock";
    CStockInfo share;
    share.code.marketType = 0x1101;
    Answers().stock = &share;
    // Only the middle one belongs to the finance graphics, so one call is expected from the three
    // commands.
    for (const UINT id : {30647U, 30648U, 30654U}) Send(id);
    EXPECT_EQ(Answers().reportCalls, (std::vector<std::string>{"finance"}));
    Answers().stock = nullptr;

    EXPECT_EQ(Update(30648).enabled, std::optional<BOOL>(FALSE)) << "no stock";
    const struct {
        WORD market;
        BOOL enabled;
    } cases[] = {{0x1101, TRUE}, {0x1200, FALSE}, {0x110E, FALSE}, {0x2101, FALSE}, {0x4101, FALSE}};
    for (const auto& c : cases) {
        CStockInfo stock;
        stock.code.marketType = c.market;
        // The stock lives for one round of the loop, so the pointer is cleared again at the end of
        // that round.
        Answers().stock = &stock;
        EXPECT_EQ(Update(30648).enabled, std::optional<BOOL>(c.enabled)) << std::hex << c.market;
        Answers().stock = nullptr;
    }
    EXPECT_FALSE(Update(30649).enabled) << "the other ids keep their state";
}

TEST_F(ReportCommandTest, TheStartCategoryAndPageCommandsGoThroughTheFrame) {
    CChildFrame* frame = OpenPage();
    ASSERT_NE(frame, nullptr);
    frame->ShowReportCategory(0x1100);
    frame->RunPageCommand(26203);
    const UINT outside = 29801;
    // The id is passed by address and may be missing. 29801 belongs to none of the ranges and
    // brings up the index, and the call with null adds nothing to the list.
    frame->OnFrameCommand(&outside, nullptr);
    frame->OnFrameCommand(nullptr, nullptr);
    EXPECT_EQ(Answers().reportCalls, (std::vector<std::string>{"open 130 33024 4352", "report 26203", "stock 000001"}))
        << "a command outside the ranges shows the first main index the markets know";
}

// Other windows run commands for a stock through the frame: the multi-chart
// builds with the caller's record and stocks; the drag record's stock, else
// the first main index the markets know, goes into the page's record; the
// page commands go to the page view and clear the command.
TEST_F(ReportCommandTest, TheFrameRunsCommandsForAnotherWindowsStock) {
    // The destructor removes the market tables on every way out of the test, also when an ASSERT
    // returns early.
    struct MarketsGone {
        ~MarketsGone() { DestroyAllMarketTables(); }
    } gone;
    shelltest::AddTickerMarket(0x1100, 1000, {{0x1100, "000001", "上证指数", 0}, {0x1101, "600001", "乙", 0}});
    CChildFrame* frame = OpenPage();
    ASSERT_NE(frame, nullptr);
    Answers().record = ViewParamBlock{};
    ViewParamBlock record{};
    record.pageWord = 96;
    CStockInfo other;
    std::vector<CStockInfo*> stocks{&other, &other};
    UINT command = 29857;
    EXPECT_EQ(frame->RunFrameCommand(&command, &record, &stocks, nullptr), 1);
    // The view gets the caller's record, page 96, and both entries of the stock list, not the
    // page's own record.
    EXPECT_EQ(Answers().chartCalls, (std::vector<std::string>{"build 29857 96 2"}));

    // Each row gives the command, whether a drag record is passed, the code that must be in the
    // page's record afterwards, the value left in the command and the expected messages and calls.
    const struct {
        UINT command;
        bool dragged;
        const char* shown;
        UINT left;
        std::vector<frametest::PageMessage> messages;
        std::vector<std::string> calls;
    } cases[] = {
        {30012, true, "600001", 0, {{WM_COMMAND, 30012, 0}}, {"fundamental 0"}},
        {30013, false, "000001", 0, {{WM_COMMAND, 30013, 0}}, {"fundamental 0"}},
        {29801, true, "600001", 29801, {}, {"stock 600001"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        PageMessages().clear();
        Answers().reportCalls.clear();
        Answers().record = ViewParamBlock{};
        DragDataRecord drag;
        drag.stockCode = shelltest::TickerCode(0x1101, "600001");
        command = c.command;
        EXPECT_EQ(frame->RunFrameCommand(&command, nullptr, nullptr, c.dragged ? &drag : nullptr), 1);
        // 0 means that the page view has taken the command. 29801 is no page command, so it stays
        // in the variable and the stock is shown instead.
        EXPECT_EQ(command, c.left);
        ASSERT_TRUE(Answers().record.has_value());
        // With a drag record its stock wins. Without one the first main index is used, here 000001
        // from the table added above.
        EXPECT_EQ(Answers().record->stockCode.CodeView(), c.shown);
        EXPECT_EQ(PageMessages(), c.messages);
        EXPECT_EQ(Answers().reportCalls, c.calls);
        if (c.dragged) {
            // The frame empties the record, so the same drag cannot be used a second time.
            EXPECT_TRUE(drag.stockCode.CodeView().empty()) << "the drag record is used up";
        }
    }
}

// The windows of other layers by class name: the screen capture and the
// selection window need no page, the selection window opens once, its pool
// is filled before its block opens, the ranking fields' chooser runs in its
// template's mode, and the star field's in its own.
TEST_F(ReportCommandTest, SelectionCaptureAndFieldWindowsOpenByTheirClassNames) {
    auto* frame = static_cast<CCompileRecordingFrame*>(
        Open(RUNTIME_CLASS(CPlainContentView), kPageTypeReport, RUNTIME_CLASS(CCompileRecordingFrame)));
    ASSERT_NE(frame, nullptr);
    dialogs_.clear();
    QorDlgSrvCondition::Pools().clear();
    // 27189 is sent twice to show that the selection window opens only once. The four commands
    // leave one modal dialog, the screen capture, because the selection window is not modal.
    for (const UINT id : {27191U, 27189U, 27189U, 27190U}) Send(id);
    ASSERT_EQ(dialogs_.size(), 1u);
    EXPECT_EQ(dialogs_[0].objectClass, RUNTIME_CLASS(CCatchScreenDlg));
    ASSERT_TRUE(IsNamedSingletonShown("QorDlgSrvCondition"));
    // For a window that is already open this returns that window. It is destroyed here, so that
    // later tests start without it.
    ShowNamedSingleton("QorDlgSrvCondition", nullptr)->DestroyWindow();
    EXPECT_EQ(QorDlgSrvCondition::Pools(), std::vector<CString>{"系统股票池"});
    // The block reaches the frame under the same name as the pool, and once each.
    EXPECT_EQ(frame->blocks, std::vector<CString>{"系统股票池"});

    // The field choosers need a page view, unlike the windows above, so a page with one is opened
    // now.
    ASSERT_NE(OpenPage(), nullptr);
    dialogs_.clear();
    Send(27220);
    EXPECT_EQ(CDlgFieldChooser::LastMode(), 30842);
    Send(29232);
    EXPECT_EQ(CDlgFieldChooser::LastMode(), 10138);
    EXPECT_EQ(dialogs_.size(), 2u);
    EXPECT_TRUE(Answers().reportCalls.empty()) << "27220 is no report of the page";
}

TEST_F(ReportCommandTest, TheBlockListPlaceholdersGiveWayToTheirBlocks) {
    ASSERT_NE(OpenPage(), nullptr);
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 26263, "板块");
    menu.AppendMenu(MF_STRING, 41224, "板块二");
    Update(26263, &menu);
    Update(41224, &menu);
    ASSERT_EQ(menu.GetMenuItemCount(), 2);
    CString text;
    menu.GetMenuString(0, text, MF_BYPOSITION);
    // The view's own block list wrote the item, with the file name as its text. The id 26266 is
    // one above the base the frame passed, 26265; the second list got its own file and the base
    // 41224.
    EXPECT_EQ(std::string(text), "block.def");
    EXPECT_EQ(menu.GetMenuItemID(0), 26266U);
    menu.GetMenuString(1, text, MF_BYPOSITION);
    EXPECT_EQ(std::string(text), "block.2");
    EXPECT_EQ(menu.GetMenuItemID(1), 41225U);
}

// The page's selection the block edits take: the one stock given.
class OneStockSelection : public BlockEditFrame {
public:
    // Registers itself as the source of the selection for its lifetime and leaves null behind, so
    // there can be one of these at a time. The stock is borrowed and must outlive it.
    explicit OneStockSelection(CStockInfo* stock) : stock_(stock) { GetCommServices().blockEditFrame = this; }
    ~OneStockSelection() override { GetCommServices().blockEditFrame = nullptr; }
    HWND GetFrameWindow() const override { return HWND(); }
    int GetSelectedStocks(std::vector<CStockInfo*>& stocks) const override {
        stocks.push_back(stock_);
        return 1;
    }

private:
    CStockInfo* stock_;
};

// Every entry of "加入到板块" (the user blocks, "自选板块" the first, from
// ReportCommands::kFirstAddToBlockCommand on) adds the page's stock to the
// block it shows and to no other; the self-select marks follow at once.
TEST_F(ReportCommandTest, EveryEntryOfTheAddToBlockMenuAddsToTheBlockItShows) {
    ASSERT_NE(OpenPage(), nullptr);
    std::vector<CString> blocks{kSelfBlockName};
    std::string definitions = "[自定义板块]\r\n";
    // Nineteen user blocks and the self-select block make the twenty entries of the menu. The
    // names also go into the definitions file, one key without a value for each block.
    for (int i = 1; i < 20; ++i) {
        blocks.push_back(CString("块") + std::to_string(i).c_str());
        definitions += blocks.back().str() + "=\r\n";
    }
    ASSERT_TRUE(plat::ReplaceFileContents(GetBlockFolderFile(kUserBlockDefinitions).str(), definitions));
    // A block file that holds only the magic number is a valid block without stocks. A file is
    // written for every block, so that each one can be read from the start.
    const std::string empty(reinterpret_cast<const char*>(&kBlockFileMagic), sizeof kBlockFileMagic);
    for (const CString& block : blocks) ASSERT_TRUE(plat::ReplaceFileContents(GetBlockStockFilePath(block).str(), empty));
    CStockInfo stock;
    stock.code.marketType = 0x1201;
    stock.code.SetCode("000001");
    const OneStockSelection selection(&stock);
    SelfBlockCodeSet().clear();
    const auto codesOf = [](const CString& block) { return ReadBlockCodes(block).value_or(std::vector<StockCode>()); };
    for (UINT entry = 0; entry < blocks.size(); ++entry) {
        Send(ReportCommands::kFirstAddToBlockCommand + entry);
        for (UINT other = 0; other < blocks.size(); ++other) {
            // After entry n the blocks 0 to n hold the stock and the later ones are still empty.
            // After entry 2, for example, blocks 0, 1 and 2 have one code and blocks 3 to 19 have
            // none, so an entry that hit a wrong block is noticed at once.
            EXPECT_EQ(codesOf(blocks[other]).size(), other <= entry ? 1U : 0U) << entry << " " << other;
        }
        EXPECT_TRUE(SelfBlockCodeSet().contains("000001")) << entry;
    }
    EXPECT_EQ(codesOf(kSelfBlockName), std::vector<StockCode>{stock.code});
    Send(ReportCommands::kLastAddToBlockCommand + 1);
    // One command past the range adds nothing: every block still has its single code.
    for (const CString& block : blocks) EXPECT_EQ(codesOf(block).size(), 1U) << block.str();
}

TEST_F(ReportCommandTest, ABlockGroupItemOpensItsBlockOnlyWithAName) {
    CChildFrame* frame = OpenPage();
    ASSERT_NE(frame, nullptr);
    MenuCommandRecord named{41240, "煤炭"};
    MenuCommandRecord blank{41240, ""};
    const auto send = [&](WPARAM id, const MenuCommandRecord& item) {
        // The record is passed by address and read during the call, so the two locals are enough.
        return frame->SendMessage(g_msgAllMenu, id, reinterpret_cast<LPARAM>(&item));
    };
    EXPECT_EQ(send(41240, named), 1);
    EXPECT_EQ(send(41240, blank), 0);
    // The name alone does not help: the ids 41236 and 41438 lie outside the range and are refused.
    EXPECT_EQ(send(41236, named), 0);
    EXPECT_EQ(send(41438, named), 0);
}

TEST_F(ReportCommandTest, ImportingATextBlockTakesTheKnownStocksOfWellFormedLines) {
    struct MarketsGone {
        ~MarketsGone() { DestroyAllMarketTables(); }
    } gone;
    shelltest::AddTickerMarket(0x1100, 1000, {{0x1101, "600000", "甲", 0}, {0x1101, "600001", "乙", 0}});
    ASSERT_NE(OpenPage(), nullptr);
    const std::string path = GetAppPath(kPathSelfDir).GetString() + std::string("导入.txt");
    // 4353 is 0x1101 in decimal. The second line has no code and the third a code that no market
    // knows, so two of the four lines give stocks, in the order of the file.
    ASSERT_TRUE(plat::ReplaceFileContents(path, "4353 600001 乙\r\n4353\r\n4353 999999\r\n4353 600000\r\n"));
    Answers().tabName = "导入板块";
    hook_.emplace([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.kind == plat::ModalKind::MessageBox) boxes_.push_back(request.text);
        if (request.kind != plat::ModalKind::FileDialog) return IDCANCEL;
        // Acts as the user's choice: the path goes into the buffer the program supplied with its
        // record, and IDOK confirms it.
        std::strcpy(static_cast<OPENFILENAME*>(request.record)->lpstrFile, path.c_str());
        return IDOK;
    });
    Send(30066);
    const auto codes = ReadBlockCodes("导入板块").value_or(std::vector<StockCode>());
    ASSERT_EQ(codes.size(), 2U);
    EXPECT_EQ(codes[0].GetCode(), "600001");
    EXPECT_EQ(codes[1].GetCode(), "600000");

    // The second run chooses a file that no longer exists. The list then holds one box, which also
    // shows that the successful import said nothing.
    ASSERT_TRUE(plat::DeleteTree(path));
    Send(30066);
    EXPECT_EQ(boxes_, (std::vector<CString>{"导入板块失败, 请重试!"}));
}

// The left information bar as the page frames see it: the pages it was
// asked to show and the refreshes it got.
class FakeInfoTreeBar : public CExtControlBar, public InfoTreeBar {
public:
    void ShowPage(int pageId) override { shown.push_back(pageId); }
    void ApplyDisplaySettings() override {}
    std::vector<int> shown;
    int refreshes = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // The refresh is counted and still passed on, so the bar behaves as usual.
        if (message == g_msgInfoTreeRefresh) ++refreshes;
        return CExtControlBar::WindowProc(message, wParam, lParam);
    }
};

CControlBar* MakeFakeInfoTreeBar(CFrameWnd* frame, UINT barId) {
    // The service is asked for bars by id. Null means that none was made, so the frame gets
    // nothing for any other id.
    if (barId != InfoTreeBar::kBarId) return nullptr;
    auto* bar = new FakeInfoTreeBar;
    // The bar is made with new and kept by nobody here; with this flag it deletes itself when its
    // window is destroyed.
    bar->m_bAutoDelete = TRUE;
    if (!bar->Create("资讯", frame, barId, WS_CHILD | CBRS_LEFT)) return nullptr;
    bar->EnableDocking(CBRS_ALIGN_LEFT);
    frame->DockControlBar(bar);
    return bar;
}

TEST_F(SystemCommandTest, TheInformationTreeCommandTogglesTheLeftBarAndTicksItsItem) {
    GetShellServices().makeDockingBar = &MakeFakeInfoTreeBar;
    ASSERT_NE(OpenPage(), nullptr);
    // Nothing is set while there is no bar. Once the bar exists, a hidden one is unticked with 0.
    EXPECT_FALSE(Update(InfoTreeBar::kToggleCommand).checked.has_value()) << "no bar, no tick";
    // The first command makes the bar, shows the information page and refreshes it, all of which
    // the next checks look for.
    Send(InfoTreeBar::kToggleCommand);
    auto* bar = dynamic_cast<FakeInfoTreeBar*>(FindInfoTreeBar());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->shown, std::vector<int>{InfoTreeBar::kInfoPage});
    EXPECT_EQ(bar->refreshes, 1);
    EXPECT_EQ(Update(InfoTreeBar::kToggleCommand).checked, 1);

    // Hidden, it is sent nothing.
    Send(InfoTreeBar::kToggleCommand);
    EXPECT_EQ(InfoTreeBarState(), 0);
    EXPECT_EQ(bar->refreshes, 1);
    EXPECT_EQ(Update(InfoTreeBar::kToggleCommand).checked, 0);
    Send(InfoTreeBar::kToggleCommand);
    EXPECT_EQ(InfoTreeBarState(), 1);
    EXPECT_EQ(bar->refreshes, 2);
    // Showing the bar again asks for its page again, so there are two entries after three
    // commands.
    EXPECT_EQ(bar->shown.size(), 2u);

    // A content view that is no page view leaves the bar alone.
    ASSERT_NE(OpenPage(RUNTIME_CLASS(CPlainContentView)), nullptr);
    Send(InfoTreeBar::kToggleCommand);
    EXPECT_EQ(InfoTreeBarState(), 1);
    // Destroyed before the standard service is put back, so no later test finds this bar.
    bar->DestroyWindow();
    GetShellServices().makeDockingBar = ShellServices().makeDockingBar;
}

// A stock picked in the keyboard spirit is offered to the active view;
// one it does not take (0x1000) opens on its own market's page, and only
// when that is no other page does the view take it after all.
TEST_F(SystemCommandTest, APickedStockTheViewDoesNotTakeOpensOnItsOwnMarketsPage) {
    shelltest::AddTickerMarket(0x2100, 1000, {{0x2101, "00263", "甲", 100}});
    const StockCode code = shelltest::TickerCode(0x2101, "00263");
    CChildFrame* own = Open(RUNTIME_CLASS(CSpiritTakingView));
    CChildFrame* other = Open(RUNTIME_CLASS(CSpiritTakingView), kPageTypeReport, RUNTIME_CLASS(CChildFrame), "港股实时");
    ASSERT_TRUE(own && other && own != other);
    auto* ownView = dynamic_cast<CSpiritTakingView*>(own->GetActiveView());
    auto* otherView = dynamic_cast<CSpiritTakingView*>(other->GetActiveView());
    ASSERT_TRUE(ownView && otherView);
    static PageFrame* opened = nullptr;
    // Decides what the frame finds as the stock's own page. Each case sets the variable before it
    // runs the command.
    GetFrameServices().openStockInPage = [](CStockInfo*) { return opened; };
    struct Case {
        int answer;
        PageFrame* page;
        bool ownTakes;
        bool otherOffered;
    };
    // In the first case the view takes the stock, so the page is not used. With 0x1000 the other
    // page's view is offered the stock; if the page found is the same page, or there is none, the
    // first view takes it after all.
    const Case cases[] = {{1, other, false, false}, {0x1000, other, false, true}, {0x1000, own, true, false}, {0x1000, nullptr, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.answer << (c.page == own ? " own" : c.page ? " other" : " none"));
        ownView->answer = c.answer;
        ownView->offered.clear();
        ownView->taken.clear();
        otherView->offered.clear();
        opened = c.page;
        DragDataRecord record;
        record.SetStockCode(&code);
        // Calls the frame's drag handling directly, with a record that lives only in this round of
        // the loop.
        own->DragData().RunCommand(0x1000, reinterpret_cast<LPARAM>(&record));
        EXPECT_EQ(ownView->offered, std::vector<StockCode>{code});
        EXPECT_EQ(ownView->taken, c.ownTakes ? std::vector<StockCode>{code} : std::vector<StockCode>{});
        EXPECT_EQ(otherView->offered, c.otherOffered ? std::vector<StockCode>{code} : std::vector<StockCode>{});
    }
    // Resets all services at once, so nothing refers to the static pointer after the test.
    GetFrameServices() = FrameServices();
    DestroyAllMarketTables();
}

// The trend commands open the intraday page of 1 to 12 days through the
// page view; without a page view nothing happens.
TEST_F(SystemCommandTest, TrendDayCommandsOpenTheTrendPageOfTheirDays) {
    ASSERT_NE(OpenPage(), nullptr);
    for (const UINT id : {29858U, 29937U, 29940U, 29947U}) Send(id);
    EXPECT_EQ(Answers().trendPages, (std::vector<UINT>{29858, 29937, 29940, 29947}));
    // The view's own method was used, so these commands must not arrive as WM_COMMAND as well.
    EXPECT_TRUE(PageMessages().empty());
    // The main menu checks the days the page's intraday chart shows.
    Answers().trendDays = 29939;
    for (const UINT id : {29858U, 29937U, 29939U, 29947U}) {
        // The view answers with the command of the days it shows, 29939, and exactly that item
        // gets the mark.
        EXPECT_EQ(Update(id).radio, std::optional<BOOL>(id == 29939 ? TRUE : FALSE)) << id;
    }
    ASSERT_NE(OpenPage(RUNTIME_CLASS(CPlainContentView)), nullptr);
    Send(29940);
    // Still the four commands from before: with a plain view 29940 opens nothing.
    EXPECT_EQ(Answers().trendPages.size(), 4u);
    EXPECT_TRUE(PageMessages().empty());
}

// The block and trend items of the main menu go to the main-menu page's
// actions, with or without a page view.
TEST_F(SystemCommandTest, MainMenuPageItemsHandTheirActionsToTheMenuPage) {
    static std::vector<CString> actions;
    actions.clear();
    GetFrameServices().openMenuAction = [](const CString& action) {
        actions.push_back(action);
        return 1;
    };
    // No page has been opened by the test yet, so these six run without one of its page views.
    // 29891 is repeated afterwards with one and must give the same action.
    for (const UINT id : {29887U, 29888U, 29889U, 29891U, 29892U, 29893U}) Send(id);
    ASSERT_NE(OpenPage(), nullptr);
    Send(29891);
    GetFrameServices().openMenuAction = FrameServices().openMenuAction;
    // The numbers do not follow the order of the ids: 29887 gives 768, while 29888 and 29889 give
    // 256 and 512.
    EXPECT_EQ(actions, (std::vector<CString>{"130;768", "130;256", "130;512", "96;48", "96;49", "96;50", "96;48"}));
    EXPECT_TRUE(PageMessages().empty());
}

// The main menu's command ranges, sent through the main frame.
class MenuCommandTest : public SystemCommandTest {
protected:
    void SetUp() override {
        SystemCommandTest::SetUp();
        // The start may have loaded markets of its own. The tests of the shortcuts count on
        // finding only the tables they add.
        DestroyAllMarketTables();
        // A step of 0 takes the font zoom back to its start value.
        GetPublicData()->StepFontZoom(0);
        // The page style is part of the shared public data; the tests change its name, so a copy
        // is put back afterwards.
        savedStyle_ = GetPublicData()->GetPageStyle();
        // Applying the schemes is replaced by a counter, so a test sees how often it would have
        // happened.
        GetShellServices().applyStartSchemes = [] { ++AppliedSchemes(); };
        AppliedSchemes() = 0;
    }
    void TearDown() override {
        DestroyAllMarketTables();
        GetPublicData()->StepFontZoom(0);
        GetPublicData()->GetPageStyle() = savedStyle_;
        GetShellServices().applyStartSchemes = ShellServices().applyStartSchemes;
        SystemCommandTest::TearDown();
    }
    static int& AppliedSchemes() {
        static int count = 0;
        return count;
    }
    // A market table with a sub-market per command; a command of 0 leaves
    // its record unused.
    static void AddTable(WORD type, std::initializer_list<int> commands) {
        auto table = std::make_unique<CMarketTable>(type);
        MarketImage& image = table->marketImage;
        for (const int command : commands) {
            // The old count is the index of the new sub-market, so the commands fill the slots in
            // the order given, starting at 0.
            const int index = image.header.subMarketCount++;
            // A record counts as used once it has a name; one letter is enough.
            if (command != 0) image.subMarkets[index].name[0] = 'A';
            image.subMarketCommands[index] = command;
        }
        // The registry takes over the table. Tests that still need it keep the pointer this call
        // returns.
        RegisterMarketTable(std::move(table));
    }
    static std::string RunLog() {
        const auto text = plat::ReadFileContents((GetAppPath(kPathSetting) + "runlog.dat").str());
        // A log that does not exist reads as empty, so a search in it fails as a normal check.
        return text ? *text : std::string();
    }
    static CString Setting(const char* file) { return GetAppPath(kPathSetting) + file; }

    PageStyleInfo savedStyle_;
};

TEST_F(MenuCommandTest, MarketShortcutsShowTheReportOfTheirSubMarketAndNeedItsTable) {
    ASSERT_NE(OpenPage(), nullptr);
    // Each table has another shape, so each shortcut has one right answer: 26638 is the second of
    // two, 26719 the last of three, and 26838 the first after an unused slot.
    AddTable(0x1100, {26637, 26638});
    AddTable(0x2100, {26717, 26718, 26719});
    AddTable(0x5000, {0, 26838, 26839});
    AddTable(0x8200, {26937});
    ViewParamBlock record;
    record.pageWord = 105;
    // Filled with 7, so that the zero found below was written by the command. The page word next
    // to it has to survive.
    std::fill(std::begin(record.words), std::end(record.words), 7);
    Answers().record = record;
    // Shanghai and Shenzhen: sub-market 2; Hong Kong: the last; foreign
    // markets: the first used record's; foreign exchange (found by its
    // class): sub-market 1.
    for (const UINT id : {28768U, 28769U, 28771U, 28772U}) Send(id);
    EXPECT_EQ(Answers().reportCalls,
              (std::vector<std::string>{"report 26638", "report 26719", "report 26838", "report 26937"}));
    EXPECT_EQ(Answers().record->words[0], 0) << "the further parameters are cleared";
    EXPECT_EQ(Answers().record->pageWord, 105u);
    EXPECT_NE(RunLog().find("打开外汇ID 26937"), std::string::npos);

    // No futures table; a Shanghai table of one sub-market is not enough.
    RemoveMarketTable(0x1100);
    AddTable(0x1100, {26637});
    Answers().reportCalls.clear();
    Send(28770);
    Send(28768);
    EXPECT_TRUE(Answers().reportCalls.empty());
    EXPECT_NE(RunLog().find("出错了"), std::string::npos);

    CMenu menu;
    menu.CreatePopupMenu();
    EXPECT_EQ(Update(28770, &menu).enabled, FALSE);
    // The item asks only whether the table is there. It is enabled although the command itself
    // found too few sub-markets.
    EXPECT_EQ(Update(28768, &menu).enabled, TRUE);
    // Futures of one sub-market show it, though the shortcut names the second.
    AddTable(0x4200, {26777});
    Send(28770);
    EXPECT_EQ(Answers().reportCalls, std::vector<std::string>{"report 26777"});
    EXPECT_FALSE(Update(28770).enabled.has_value()) << "a tool bar button is left alone";
}

TEST_F(MenuCommandTest, ZoomKeysGoToChartPagesAndTheirItemsFollowTheFontZoomLimits) {
    CChildFrame* frame = OpenPage();
    ASSERT_NE(frame, nullptr);
    // The page has no record at this point, so the zoom key goes nowhere. The same holds below for
    // page 36, which is no chart page.
    Send(28773);
    ViewParamBlock record;
    record.pageWord = 36;
    Answers().record = record;
    Send(28773);
    // Two page types and two commands make the four keys expected below: 28773 is the down key and
    // 28774 the up key.
    for (const std::uint32_t type : {96U, 105U}) {
        Answers().record->pageWord = type;
        Send(28773);
        Send(28774);
    }
    // The keys are posted, so the queue must be emptied before the log is read.
    Pump();
    EXPECT_EQ(PageMessages(), (std::vector<PageMessage>{{WM_KEYDOWN, VK_DOWN, 0},
                                                         {WM_KEYDOWN, VK_UP, 0},
                                                         {WM_KEYDOWN, VK_DOWN, 0},
                                                         {WM_KEYDOWN, VK_UP, 0}}));
    // The zoom's float widened: 1.2 lies a little above 1.2.
    struct Case {
        int steps;
        BOOL smaller;
        BOOL larger;
    };
    for (const Case c : {Case{2, TRUE, FALSE}, Case{1, TRUE, TRUE}, Case{-2, FALSE, TRUE}}) {
        // Each case begins at the start value, so the steps do not add up from one case to the
        // next. Two steps either way reach a limit, and one step up leaves both items enabled.
        GetPublicData()->StepFontZoom(0);
        for (int i = 0; i < std::abs(c.steps); ++i) GetPublicData()->StepFontZoom(c.steps > 0 ? 1 : -1);
        EXPECT_EQ(Update(28773).enabled, c.smaller) << c.steps;
        EXPECT_EQ(Update(28774).enabled, c.larger) << c.steps;
    }
}

// A font scheme made anew hands the data tip the fonts it now holds: the
// tip draws with copies made when it is handed them.
TEST_F(MenuCommandTest, AFontSchemeHandsTheDataTipItsNewFonts) {
    ASSERT_NE(OpenPage(), nullptr);
    GetPublicData()->GetPageStyle().styleName = "式";
    // One scheme in the file makes 28890 its item. The style is given another font name, because
    // choosing the scheme it already has would do nothing.
    IniWriteString("小", "k", "1", Setting("FontTempl.cfg"));
    GetPublicData()->WriteStyleTemplates("", "大", "");
    static std::vector<CFont*> handed;
    handed.clear();
    // A host with two functions: the first ignores the tips, the second notes the fonts it is
    // given.
    static const DataTipHost host{
        [](POINT, const CString&, const CString&, int, HWND, bool) {},
        [](CFont* text, CFont* title, const COLORREF*, const COLORREF*, const COLORREF*, const COLORREF*) {
            handed = {text, title};
        }};
    const DataTipHost* previous = GetFoundationServices().dataTipHost;
    GetFoundationServices().dataTipHost = &host;
    // The scheme makes the tip's fonts anew.
    GetShellServices().applyStartSchemes = [] {
        for (const int id : {2022, 2021}) {
            FontItem* item = GetPublicData()->GetFontItem(id);
            // Replaces the font inside the item while the scheme is applied. Fonts handed over
            // before this point would be the old ones.
            item->font = std::move(item->MakeDefaultCopy()->font);
        }
    };
    Send(28890);
    GetFoundationServices().dataTipHost = previous;
    // The text font is 2022 and the title font 2021, in this order, and both must be the ones the
    // items hold after the change.
    EXPECT_EQ(handed, (std::vector<CFont*>{GetPublicData()->GetFontItem(2022)->GetFont(),
                                           GetPublicData()->GetFontItem(2021)->GetFont()}));
}

TEST_F(MenuCommandTest, SchemeItemsMakeTheirSchemeTheStylesAndTickTheCurrentColours) {
    ASSERT_NE(OpenPage(), nullptr);
    GetPublicData()->GetPageStyle().styleName = "式";
    IniWriteString("红", "k", "1", Setting("ColorTempl.cfg"));
    IniWriteString("蓝", "k", "1", Setting("ColorTempl.cfg"));
    IniWriteString("小", "k", "1", Setting("FontTempl.cfg"));
    // The style starts with the colours 红 and the fonts 大. 28880 and 28881 are the two colour
    // schemes in the file's order, and 28890 is the only font scheme.
    GetPublicData()->WriteStyleTemplates("红", "大", "");
    auto templates = [] {
        CString colour, font, keys;
        GetPublicData()->ReadStyleTemplates(colour, font, keys);
        return std::make_pair(colour, font);
    };
    // 28879 and items past the schemes do nothing.
    for (const UINT id : {28879U, 28882U, 28891U}) Send(id);
    EXPECT_EQ(AppliedSchemes(), 0);
    Send(28880);
    EXPECT_EQ(AppliedSchemes(), 0) << "the scheme the style has";
    Send(28881);
    // Only the colour name changes; the font name of the style has to stay.
    EXPECT_EQ(templates(), std::make_pair(CString("蓝"), CString("大")));
    EXPECT_EQ(AppliedSchemes(), 1);
    EXPECT_TRUE(Main()->IsWindowVisible()) << "shown again after its repaint";
    EXPECT_EQ(Update(28881).checked, 1);
    EXPECT_EQ(Update(28880).checked, 0);

    // Zoomed by one step first, so the zoom of 1.0 found below is the work of the font scheme.
    GetPublicData()->StepFontZoom(1);
    Send(28890);
    EXPECT_EQ(templates(), std::make_pair(CString("蓝"), CString("小")));
    EXPECT_EQ(AppliedSchemes(), 2);
    EXPECT_EQ(GetPublicData()->GetFontZoom(), 1.0F) << "a font scheme starts unzoomed";
    EXPECT_EQ(Update(28890).checked, 1) << "the font list, made once, follows the style";
    EXPECT_EQ(Update(28891).checked, 0);
}

TEST_F(MenuCommandTest, AddressesAndExternalProgramsOpenWhatTheProfileHoldsUnderTheirOwnIds) {
    ASSERT_NE(OpenPage(), nullptr);
    auto desktop = std::make_shared<plat::HeadlessDesktop>();
    // Installs a desktop that only notes the addresses it should open. It is taken out again
    // further down, before the programs are tested.
    plat::Desktop::Install(desktop);
    AfxGetApp()->WriteProfileString("system", "28796", "http://quotes.example/");
    Send(28795);
    Send(28796);
    Send(28794);
    const std::vector<std::string> calls = desktop->Calls();
    // Three commands give two calls: nothing is stored for 28795, and 28794 has an address without
    // an entry.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_NE(calls[0].find("quotes.example"), std::string::npos);
    EXPECT_NE(calls[1].find("jolenstar"), std::string::npos) << "the home page";
    plat::Desktop::Install(nullptr);

    // The third program runs the one stored under its own id.
    const CString program = GetAppFolder() + "Trade\\third";
    ASSERT_TRUE(plat::CreateFolders((GetAppFolder() + "Trade\\").str()));
    ASSERT_TRUE(plat::ReplaceFileContents(program.str(), "#!/bin/sh\n"));
    chmod(plat::HostPath(program.str()).c_str(), 0755);
    AfxGetApp()->WriteProfileString("外部程序", "28904", "三;" + program + ";-x;无;无;48");
    // The second program has a name but no path, so 28903 must start nothing. For 28902 there is
    // no entry at all.
    AfxGetApp()->WriteProfileString("外部程序", "28903", "二;无;-x;无;无;48");
    for (const UINT id : {28902U, 28903U, 28904U}) Send(id);
    // The process control only notes its starts, so exactly one entry shows that the third command
    // used its own line and neither of the others.
    ASSERT_EQ(processes_.starts.size(), 1u);
    EXPECT_EQ(processes_.starts[0].program, program.str());
    EXPECT_EQ(processes_.starts[0].arguments, (std::vector<std::string>{"-x"}));
}

// The indicator groups of "TechList.ini" pop up; a known indicator chosen
// brings a technical-analysis page, and the formula commands hand theirs
// to the active page.
TEST_F(MenuCommandTest, IndicatorPopupsAndFormulaCommandsHandTheirFormulaToAChart) {
    CChildFrame* frame = OpenPage();
    ASSERT_NE(frame, nullptr);
    frame->AddPageView(frame->GetActivePageView());
    const CString file = Setting("TechList.ini");
    IniWriteString("摆动指标", "随机指标", "KDJX", file);
    // An entry without a formula; it is left out of the pop-up and takes no number.
    IniWriteString("摆动指标", "空", "", file);
    IniWriteString("摆动指标", "相对强弱", "红白圈", file);
    IniWriteString("趋势指标", "平滑", "MAX", file);
    std::vector<CString> items;
    hook_.emplace([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.kind != plat::ModalKind::PopupMenu) return std::nullopt;
        // The menu can be read only while the pop-up is being asked for, so its items are copied
        // here.
        CMenu* menu = CMenu::FromHandle(request.menu);
        for (UINT i = 0; i < menu->GetMenuItemCount(); ++i) {
            CString text;
            menu->GetMenuString(i, text, MF_BYPOSITION);
            items.push_back(text + "=" + std::to_string(menu->GetMenuItemID(static_cast<int>(i))).c_str());
        }
        // The program wants the chosen id as the result, so answering 2 chooses the second item,
        // 相对强弱.
        EXPECT_NE(request.style & TPM_RETURNCMD, 0u);
        return 2;
    });
    Send(28776);
    // Only the group of this command is listed. The entry of the other group, 平滑, does not appear,
    // and the numbers run on without a gap.
    EXPECT_EQ(items, (std::vector<CString>{"随机指标\tKDJX=1", "相对强弱\t红白圈=2"}));
    Send(29254);
    EXPECT_TRUE(PageMessages().empty()) << "a formula nobody knows is not handed over";
    // The chosen formula does not exist yet, so the page must not change. The same choice is made
    // again below, once the table knows it.
    EXPECT_EQ(GetActiveChildFrame(), static_cast<PageFrame*>(frame));

    GetPublicFormulaObjects().InitSharedObjects(*GetPublicData(), {});
    CFormulaMap* table = GetPublicFormulaObjects().GetFormulaTable(0);
    ASSERT_NE(table, nullptr);
    auto formula = std::make_unique<CExpValue>();
    formula->SetExpression(std::make_unique<CExpression>());
    CExpression* expression = formula->GetExpression();
    expression->SetName("红白圈");
    expression->SetKind(CExpression::kTechnical);
    expression->AddVariable("X", std::make_unique<CValue>());
    // The key is read after the name, kind and variable are set and before the formula moves into
    // the table.
    const CString key = expression->GetKeyName();
    table->Set(key, std::move(formula));
    Send(29254);
    // The page gets the address of the expression in the table. The pointer stays good after the
    // move, since only the owner changed.
    EXPECT_EQ(PageMessages(), (std::vector<PageMessage>{{g_msgCompileDragData, 0x1002, reinterpret_cast<LPARAM>(expression)}}));
    // Chosen in the pop-up, it brings the technical-analysis page.
    Send(28776);
    // Taken out before the check, so the shared table is left without this formula even if the
    // check fails.
    table->Remove(key);
    EXPECT_NE(GetActiveChildFrame(), static_cast<PageFrame*>(frame));
}

// The calculator is the program's: closing the page it was opened over
// leaves it open.
TEST_F(MenuCommandTest, TheProgramsToolWindowsOutliveThePageTheyWereOpenedOver) {
    CChildFrame* page = Open(RUNTIME_CLASS(CCommandPageView), kPageTypeReport, RUNTIME_CLASS(CChildFrame));
    ASSERT_NE(page, nullptr);
    Send(29815);
    const HWND calculator = NamedSingletonWindow("CDlgInvestCalc");
    ASSERT_TRUE(::IsWindow(calculator));
    // The frame may be gone after this line, so only the window handles are looked at from here
    // on.
    page->SendMessage(WM_CLOSE);
    EXPECT_EQ(NamedSingletonWindow("CDlgInvestCalc"), calculator);
    ::DestroyWindow(calculator);
    // The program has to notice that the window is gone, so the lookup gives no handle instead of
    // a dead one.
    EXPECT_EQ(NamedSingletonWindow("CDlgInvestCalc"), HWND());
}

// The calculator comes centred on the main window; the other placements
// go to the main window's corners and an unknown one moves nothing.
TEST_F(MenuCommandTest, TheCalculatorComesCentredOnTheMainWindow) {
    CChildFrame* page = Open(RUNTIME_CLASS(CCommandPageView), kPageTypeReport, RUNTIME_CLASS(CChildFrame));
    ASSERT_NE(page, nullptr);
    Main()->SetWindowPos(nullptr, 100, 50, 800, 600, SWP_NOZORDER);
    Send(29815);
    const HWND calculator = NamedSingletonWindow("CDlgInvestCalc");
    // Gives the window a known size, since its template decides the first one. The second command
    // then has to place the window that is already open.
    ASSERT_TRUE(::IsWindow(calculator));
    ::SetWindowPos(calculator, HWND(), 0, 0, 200, 100, SWP_NOZORDER);
    Send(29815);
    RECT rect{};
    ::GetWindowRect(calculator, &rect);
    // The main window starts at 100 and is 800 wide: 100 + (800 - 200) / 2 is 400. For the top it
    // is 50 + (600 - 100) / 2, which is 300.
    EXPECT_EQ(rect.left, 400);
    EXPECT_EQ(rect.top, 300);
    EXPECT_EQ(rect.right - rect.left, 200);

    CWnd* window = CWnd::FromHandle(calculator);
    struct Placement {
        int where;
        BOOL moved;
        LONG left, top;
    };
    // 0 is the upper left corner. 2 is the lower right one, at 100 + 800 - 200 = 700 and 50 + 600
    // - 100 = 550. 3 is unknown, so the window stays where 2 put it.
    for (const Placement& placement : {Placement{0, TRUE, 100, 50}, Placement{2, TRUE, 700, 550},
                                       Placement{3, FALSE, 700, 550}}) {
        EXPECT_EQ(PlaceOnMainWindow(window, placement.where), placement.moved) << placement.where;
        ::GetWindowRect(calculator, &rect);
        EXPECT_EQ(rect.left, placement.left) << placement.where;
        EXPECT_EQ(rect.top, placement.top) << placement.where;
    }
    EXPECT_FALSE(PlaceOnMainWindow(nullptr, 1));
    ::DestroyWindow(calculator);
}

// The dialogs of the layers above open by the kinds their classes
// register: modally in their command's mode, or as the program's one
// window; a command no class registered for opens nothing. The alarm
// commands go to the frame, the pickers to the tools' dialogs, back to
// the page view.
TEST_F(MenuCommandTest, SystemCommandsReachTheirDialogsTheAlarmThePickersAndThePage) {
    auto* frame = static_cast<CCompileRecordingFrame*>(
        Open(RUNTIME_CLASS(CCommandPageView), kPageTypeReport, RUNTIME_CLASS(CCompileRecordingFrame)));
    ASSERT_NE(frame, nullptr);
    dialogs_.clear();
    for (const UINT id : {29818U, 29810U, 29998U, 30023U}) Send(id);
    // No class registered for 29810, so four commands open three dialogs. The last two are the
    // block manager, and its mode 8 belongs to the last command.
    ASSERT_EQ(dialogs_.size(), 3u) << "the block calculator is not built";
    EXPECT_EQ(dialogs_[0].objectClass, RUNTIME_CLASS(CDlgFuturesCalc));
    EXPECT_EQ(dialogs_[2].objectClass, RUNTIME_CLASS(CDlgBlockManager));
    EXPECT_EQ(CDlgBlockManager::LastMode(), 8);
    Send(29815);
    Send(29815);
    EXPECT_TRUE(IsNamedSingletonShown("CDlgInvestCalc"));
    EXPECT_EQ(dialogs_.size(), 3u) << "modeless";

    Send(29812);
    Send(29813);
    Send(29814);
    RecordingWnd alarms;
    ASSERT_TRUE(alarms.Make(Main()));
    static HWND alarmWindow;
    alarmWindow = alarms.m_hWnd;
    GetFrameServices().alarmListWindow = [] { return alarmWindow; };
    // The list is a window that does not answer as waiting for data, so its item is unticked. The
    // window is a local and is no longer found once the service is back.
    EXPECT_EQ(Update(29812).checked, 0) << "a list that does not wait for data";
    GetFrameServices().alarmListWindow = FrameServices().alarmListWindow;
    // The three alarm commands differ in the code they send to the frame: 29812 gives 40, 29813
    // gives 42 and 29814 gives 41.
    EXPECT_EQ(frame->compiles, (std::vector<std::pair<WPARAM, LPARAM>>{{40, 1}, {42, 0}, {41, 1}}));

    static std::vector<std::pair<WORD, WORD>> picks;
    picks.clear();
    GetFrameServices().selectStock = [](CWnd*, WORD options, WORD marketClass) { picks.emplace_back(options, marketClass); };
    GetFrameServices().selectRange = [](CWnd*) { picks.emplace_back(0, 0); };
    CStockInfo stock;
    stock.code.marketType = 0x1101;
    Answers().stock = &stock;
    for (const UINT id : {29878U, 29879U, 29890U}) Send(id);
    Answers().stock = nullptr;
    GetFrameServices().selectStock = FrameServices().selectStock;
    GetFrameServices().selectRange = FrameServices().selectRange;
    // The class 0x1000 comes from the market 0x1101 of the current stock. The pair of zeros is the
    // range picker, which gets no options.
    EXPECT_EQ(picks, (std::vector<std::pair<WORD, WORD>>{{0x200, 0x1000}, {0x100, 0x1000}, {0, 0}}));
    Send(30009);
    EXPECT_EQ(Answers().chartCalls, (std::vector<std::string>{"back"}));
}

// The page view's operations: the multi-chart pages, the hosted grid's
// commands (30030 is none of them and goes on as a command), the trade
// clicks with their codes, the analysis reports and the comparison page;
// without a page view nothing acts.
TEST_F(MenuCommandTest, PageOperationsReachThePageViewAndNothingWithoutOne) {
    ASSERT_NE(OpenPage(), nullptr);
    const std::vector<UINT> ids = {29856, 29857, 30062, 29999, 30027, 30030, 30033, 30044, 30064,
                                   29870, 29919, 29936, 29899, 29820, 29823};
    for (const UINT id : ids) Send(id);
    // Twelve of the fifteen commands reach a method of the view. The other three are in the
    // message log: 30030 as a command and the two trade clicks with the codes 4 and 3.
    EXPECT_EQ(Answers().chartCalls,
              (std::vector<std::string>{"multi 29856", "multi 29857", "multi 30062", "grid 29999", "grid 30027",
                                        "grid 30033", "grid 30044", "grid 30064", "report 29870", "report 29919",
                                        "report 29936", "compare"}));
    EXPECT_EQ(PageMessages(), (std::vector<PageMessage>{{WM_COMMAND, 30030, 0}, {WM_LBUTTONDBLCLK, 4, 0},
                                                        {WM_LBUTTONDBLCLK, 3, 0}}));
    for (const UINT id : {29856U, 30044U, 29870U}) EXPECT_NE(Update(id).enabled, std::optional<BOOL>(FALSE)) << id;
    // The page-turning items follow the hosted grid's mode.
    Answers().gridPageTurn = -1;
    EXPECT_EQ(Update(30027).enabled, FALSE);
    Answers().gridPageTurn = 2;
    EXPECT_EQ(Update(30027).enabled, TRUE);
    EXPECT_EQ(Update(30031).checked, 1);
    EXPECT_EQ(Update(30028).checked, 0);
    // The table menus' grid commands work on a report page, which is no
    // chart page, while it hosts a grid.
    Answers().kind = 1;
    for (const UINT id : {29999U, 30033U, 30044U, 30064U}) EXPECT_EQ(Update(id).enabled, TRUE) << id;
    Answers().gridPageTurn.reset();
    // Without a hosted grid the same item is grey on the same page, so the grid and not the page
    // kind decides.
    EXPECT_EQ(Update(30033).enabled, FALSE);
    Answers().kind = viewkind::kStockKLine;

    Answers().chartCalls.clear();
    PageMessages().clear();
    ASSERT_NE(OpenPage(RUNTIME_CLASS(CPlainContentView)), nullptr);
    // The same commands once more, with a plain view active: neither list may get an entry.
    for (const UINT id : ids) Send(id);
    EXPECT_TRUE(Answers().chartCalls.empty());
    EXPECT_TRUE(PageMessages().empty()) << "no page view takes the others either";
}

// The report menu's items (the stage-sort dialog and the analysis
// reports) are enabled on every page view, the quote table and the
// intraday chart as well as the chart pages, and open the report from
// there; without a page view they are left alone.
TEST_F(MenuCommandTest, ReportMenuItemsAreEnabledOnEveryPageViewAndOpenTheReport) {
    ASSERT_NE(OpenPage(), nullptr);
    for (const int kind : {viewkind::kTablePane, viewkind::kTrend, viewkind::kStockKLine}) {
        Answers().kind = kind;
        for (const UINT id : {29918U, 29895U, 29897U, 29870U, 29896U, 29913U}) {
            EXPECT_EQ(Update(id).enabled, TRUE) << id << " on page kind " << kind;
        }
    }
    Answers().kind = viewkind::kTablePane;
    // A table page was set just before, so the reports also open from a page without a chart and
    // not only look enabled there.
    Send(29897);
    Send(29896);
    EXPECT_EQ(Answers().chartCalls, (std::vector<std::string>{"report 29897", "report 29896"}));

    ASSERT_NE(OpenPage(RUNTIME_CLASS(CPlainContentView)), nullptr);
    for (const UINT id : {29918U, 29897U}) EXPECT_FALSE(Update(id).enabled.has_value()) << id;
}

// The windows of other subsystems by their class names: the finance and
// ex-rights dialog on the current stock, modal in mode 1 or the one
// "高级复权" window; the data-download window only once it lives; the
// HTML dialog through its service; classes nobody registered open nothing.
TEST_F(MenuCommandTest, OtherSubsystemsWindowsOpenByTheirClassNames) {
    ASSERT_NE(OpenPage(), nullptr);
    CStockInfo stock;
    Answers().stock = &stock;
    dialogs_.clear();
    CDlgFinanceExRight::Listed() = nullptr;
    Send(30019);
    // The hook answers the dialog at once, so what it was told has to be read from the statics of
    // its class.
    ASSERT_EQ(dialogs_.size(), 1u);
    EXPECT_EQ(dialogs_[0].objectClass, RUNTIME_CLASS(CDlgFinanceExRight));
    EXPECT_EQ(CDlgFinanceExRight::LastMode(), 1);
    EXPECT_EQ(CDlgFinanceExRight::Listed(), &stock) << "the modal dialog opens on the current stock";
    // Set back to null, so the second check cannot pass on the stock left by the modal run.
    CDlgFinanceExRight::Listed() = nullptr;
    Send(29927);
    ASSERT_TRUE(IsNamedSingletonShown("CDlgFinanceExRight"));
    EXPECT_EQ(CDlgFinanceExRight::Listed(), &stock);
    CWnd* advanced = ShowNamedSingleton("CDlgFinanceExRight", nullptr);
    CString caption;
    advanced->GetWindowText(caption);
    EXPECT_EQ(caption, CString("高级复权"));
    // The window is the only one of its class; it is destroyed, so that no later command finds it
    // open.
    advanced->DestroyWindow();

    static int shown = 0;
    shown = 0;
    GetFrameServices().showHtmlDialog = [](int showCommand) { shown = showCommand; };
    for (const UINT id : {29811U, 29930U, 30016U, 30021U, 30025U, 30055U}) Send(id);
    GetFrameServices().showHtmlDialog = FrameServices().showHtmlDialog;
    EXPECT_EQ(shown, 1);
    // Still the one dialog from the beginning: none of these six commands opened a modal window,
    // because their classes are not registered here.
    EXPECT_EQ(dialogs_.size(), 1u);
    EXPECT_FALSE(IsNamedSingletonShown("CDataDownloadTempl"));
    EXPECT_EQ(MainLinkCommands::UpdateCheckStarted(), 1) << "timer 8 starts no second check";
    // The update check was marked as started by one of the commands. The mark is shared by the
    // process, so it is cleared again.
    MainLinkCommands::UpdateCheckStarted() = 0;
    EXPECT_TRUE(PageMessages().empty());
    Answers().stock = nullptr;
}

// The Hong Kong index list names the instruments of the index market's
// sub-market from its first index, skipping unnamed ones; an item offers
// its instrument's code to the frame, counted as the list counts.
TEST_F(MenuCommandTest, TheHongKongIndexListAndItsItemsCountTheNamedInstruments) {
    auto* frame = static_cast<CCompileRecordingFrame*>(
        Open(RUNTIME_CLASS(CCommandPageView), kPageTypeReport, RUNTIME_CLASS(CCompileRecordingFrame)));
    ASSERT_NE(frame, nullptr);
    auto table = std::make_unique<CMarketTable>(0x2300);
    ASSERT_TRUE(table->ResizeStocks(5));
    const char* names[] = {"甲", "恒生指数", "", "国企指数", "乙"};
    // The sub-market set up below covers the indexes 1 to 3. The first and the last instrument are
    // outside, and number 2 has no name.
    for (int i = 0; i < 5; ++i) {
        table->GetStock(i)->SetName(names[i]);
        table->GetStock(i)->code.marketType = 0x2300;
        table->GetStock(i)->code.SetCode("HSI" + std::to_string(i));
    }
    MarketImage& image = table->marketImage;
    image.header.subMarketCount = 1;
    image.subMarkets[0].subMarketType = 0x2300;
    image.subMarkets[0].firstIndex = 1;
    image.subMarkets[0].stockCount = 3;
    // The table now belongs to the registry, and this pointer is used to change it later in the
    // test.
    CMarketTable* kept = RegisterMarketTable(std::move(table));
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, 40822, "无");
    auto items = [&menu] {
        std::vector<CString> texts;
        for (UINT i = 0; i < menu.GetMenuItemCount(); ++i) {
            CString text;
            menu.GetMenuString(i, text, MF_BYPOSITION);
            texts.push_back(text + "=" + std::to_string(menu.GetMenuItemID(static_cast<int>(i))).c_str());
        }
        return texts;
    };
    Update(40822, &menu);
    // The ids count the named instruments, not the indexes: index 1 becomes 40831 and index 3
    // becomes 40832.
    EXPECT_EQ(items(), (std::vector<CString>{"恒生指数=40831", "国企指数=40832"}));
    Send(40832);
    // One past the list. It must offer nothing, so a single code is expected in the frame.
    Send(40833);
    ASSERT_EQ(frame->dragged.size(), 1u);
    // The command counts as the menu does and skips the unnamed instrument, so the second item is
    // stock 3 and not stock 2.
    EXPECT_EQ(frame->dragged[0], kept->GetStock(3)->code);

    kept->marketImage.subMarkets[0].stockCount = 0;
    menu.AppendMenu(MF_STRING, 40822, "无");
    Update(40822, &menu);
    // An empty sub-market leaves the placeholder in the menu, while the two items of the earlier
    // list are gone.
    EXPECT_EQ(items(), (std::vector<CString>{"无=40822"}));
    kept->marketImage.subMarkets[0].firstIndex = -1;
    menu.AppendMenu(MF_STRING, 40823, "留");
    Update(40822, &menu);
    // -1 has the bit 0x8000 set. The menu is not touched at all, so the placeholder and the added
    // item are both still there.
    EXPECT_EQ(items().size(), 2u) << "a first index marked 0x8000 leaves the menu";
}

// The chart items: star-field commands go to the current region, the
// period pop-up keeps 180 minutes for foreign exchange only, the axis menus
// list the profile's fields (the eleventh in a new column, the current one
// marked), the favourite indicators and the market class menus fill.
TEST_F(MenuCommandTest, ChartItemsReachTheRegionAndTheirMenusFill) {
    ASSERT_NE(OpenPage(), nullptr);
    Send(29185);
    // 29232 opens the field chooser and is no region command, so only 29185 is found in the calls
    // at the end.
    Send(29232);
    std::vector<UINT> periods;
    hook_.emplace([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.kind != plat::ModalKind::PopupMenu) return std::nullopt;
        // Each pop-up replaces the list, so the checks see the menu that was opened last.
        periods.clear();
        CMenu* popup = CMenu::FromHandle(request.menu);
        for (UINT i = 0; i < popup->GetMenuItemCount(); ++i) periods.push_back(popup->GetMenuItemID(static_cast<int>(i)));
        return 0;
    });
    CStockInfo stock;
    // A foreign exchange market first and a share below. Only the item 29853 may differ; 29849 is
    // in both menus.
    stock.code.marketType = 0x8101;
    Answers().stock = &stock;
    Send(29252);
    EXPECT_EQ(std::count(periods.begin(), periods.end(), 29853u), 1);
    stock.code.marketType = 0x1101;
    Send(29252);
    Answers().stock = nullptr;
    EXPECT_EQ(std::count(periods.begin(), periods.end(), 29853u), 0);
    EXPECT_EQ(std::count(periods.begin(), periods.end(), 29849u), 1);
    // The two chart pop-ups: the favourite indicators the page lists, the
    // moving-average groups.
    Send(29249);
    EXPECT_EQ(periods, (std::vector<UINT>{28826, 28827}));
    Send(29250);
    EXPECT_EQ(periods, (std::vector<UINT>{29244}));

    for (int i = 0; i < 12; ++i) {
        // Twelve fields are stored, numbered 10 to 21, except that the fourth is 999. The replaced
        // title function knows no name for it, so eleven items remain.
        AfxGetApp()->WriteProfileInt("星空图X", std::to_string(29190 + i).c_str(), i == 3 ? 999 : 10 + i);
    }
    AfxGetApp()->WriteProfileInt("星空图X", "Current", 12);
    GetFrameServices().fieldTitle = [](WORD field) { return field < 100 ? CString("F") + std::to_string(field).c_str() : CString(); };
    CMenu axis;
    axis.CreatePopupMenu();
    axis.AppendMenu(MF_STRING, 29190, "X可选");
    Update(29190, &axis);
    GetFrameServices().fieldTitle = FrameServices().fieldTitle;
    ASSERT_EQ(axis.GetMenuItemCount(), 11u) << "the field without a definition is left out";
    CString text;
    axis.GetMenuString(0, text, MF_BYPOSITION);
    EXPECT_EQ(text, "F10");
    // The ids follow the stored position and not the place in the menu: position 3 was left out,
    // so the fourth item is i = 4 with 29194.
    EXPECT_EQ(axis.GetMenuItemID(3), 29191 + 3);
    EXPECT_NE(axis.GetMenuState(29200, MF_BYCOMMAND) & MF_MENUBREAK, 0u) << "the item for i = 10";
    EXPECT_EQ(axis.GetMenuState(29199, MF_BYCOMMAND) & MF_MENUBREAK, 0u);
    // The current field is stored by its number. Field 12 is i = 2, which makes the item 29192.
    EXPECT_NE(axis.GetMenuState(29192, MF_BYCOMMAND) & MF_CHECKED, 0u) << "field 12 is current";

    CMenu favourites;
    favourites.CreatePopupMenu();
    favourites.AppendMenu(MF_STRING, 28826, "设置常用指标...");
    favourites.AppendMenu(MF_STRING, 28830, "旧");
    Update(28826, &favourites);
    // The stale item is gone and the one from the page has taken its place behind the settings
    // item.
    EXPECT_EQ(favourites.GetMenuItemCount(), 2u);
    EXPECT_EQ(favourites.GetMenuItemID(1), 28827u);

    static std::vector<std::pair<int, bool>> classes;
    classes.clear();
    GetFrameServices().appendMarketClassMenu = [](CMenu* menu, int marketClass, bool, bool separators, bool) {
        classes.emplace_back(marketClass, separators);
        menu->AppendMenu(MF_STRING, 26700, "类");
        return 1;
    };
    CMenu markets;
    markets.CreatePopupMenu();
    markets.AppendMenu(MF_STRING, 28766, "无");
    Update(28766, &markets);
    GetFrameServices().appendMarketClassMenu = FrameServices().appendMarketClassMenu;
    // One class is listed here, and it is asked for without separators.
    EXPECT_EQ(classes, (std::vector<std::pair<int, bool>>{{0x5000, false}}));
    EXPECT_EQ(markets.GetMenuItemID(0), 26700u);
    // One entry comes from the pop-up of 29249 and one from the menu update of 28826.
    EXPECT_EQ(Answers().chartCalls, (std::vector<std::string>{"region 29185", "favourites", "favourites"}))
        << "the favourite indicators' pop-up filled too";
}

// Typed 15 asks for the special information of the shown stock's exchange
// ("深证信息" for a Shenzhen share), found in "InfoTree.ini"; a stock of
// another class finds no item and asks for nothing.
TEST_F(SystemCommandTest, TypedFifteenAsksForTheSpecialInformationOfTheStocksExchange) {
    shelltest::AddTickerMarket(0x1200, 1000, {{0x1201, "000001", "甲", 100}});
    shelltest::AddTickerMarket(0x2100, 1000, {{0x2101, "IF01", "乙", 100}});
    const CString tree = GetAppPath(kPathSetting) + "InfoTree.ini";
    IniWriteString("交易所资讯", "深证信息", "深证信息;info", tree);
    RecordingOfflineTarget target;
    CChildFrame* frame = Open(RUNTIME_CLASS(CCommandPageView));
    ASSERT_NE(frame, nullptr);
    for (const StockCode& code : {shelltest::TickerCode(0x1201, "000001"), shelltest::TickerCode(0x2101, "IF01")}) {
        Answers().stock = FindStockByCode(&code, FALSE);
        ASSERT_NE(Answers().stock, nullptr);
        // Emptied for each stock, so the second round cannot pass or fail on the packet of the
        // first.
        target.handed.clear();
        DragDataRecord record;
        record.SetName("15");
        // The result is 1 for both stocks: the typed number counts as handled even when no item
        // was found.
        EXPECT_EQ(frame->DragData().RunCommand(0x1000, reinterpret_cast<LPARAM>(&record)), 1);
        if (code.marketType == 0x2101) {
            EXPECT_TRUE(target.handed.empty());
            continue;
        }
        ASSERT_EQ(target.handed.size(), 1u);
        const std::string& packet = target.handed[0].packet;
        WORD type = 0;
        std::memcpy(&type, packet.data(), sizeof type);
        EXPECT_EQ(type, kPacketInfoIndex);
        // The code is searched for as raw bytes, including its market word, so the request names
        // this very stock.
        EXPECT_NE(packet.find(std::string(reinterpret_cast<const char*>(&code), sizeof code)), std::string::npos);
    }
    IniWriteString("交易所资讯", "深证信息", nullptr, tree);
    // The stocks handed to the page belong to these tables, so no page may be asked for its stock
    // after this line.
    DestroyAllMarketTables();
}

}  // namespace
}  // namespace frametest
