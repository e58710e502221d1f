#pragma once
// What the page frames ask of the layers above them, one entry each, with
// a default that does what the frames do without it (sends nothing, shows
// nothing). The program fills the entries once as it starts
// (app/ProgramWiring.cpp) and its start-up check names every entry still
// at its default. A test sets the entries it needs and puts the defaults
// back when it ends.

#include <string>
#include <vector>

#include "comm/StockCode.h"
#include "disk/info/InfoFavRecord.h"
#include "disk/info/InfoFolders.h"
#include "disk/info/InfoIndexRecord.h"
#include "frame/ReceivedAnswerApi.h"
#include "frame/RequestSenderApi.h"
#include "frame/ServerNoticeHandler.h"

class CCmdUI;
class CMenu;
class PacketReader;
class CStockInfo;
class OptionItem;
class PageFrame;
struct ViewParamBlock;

namespace frameservices {

void NoRequestList(int requestIndex, std::vector<std::string>& packets, const StockRecordList& codes, UINT flags);
void NoRunNotice();
BOOL NoPromptDialog(CWnd* parent, const CString& text);
HWND NoInfoPrompt(CWnd* parent);
void NoStep();
PageFrame* NoStockPage(CStockInfo* stock);
BOOL NoAddress(CWnd* view, const CString& address, int barMode);
void NoInfoRecords(const std::vector<InfoFavRecord>& records, BYTE kind, const CString& caption, const CString& path);
BOOL NoWindow(CWnd* parent);
void NoIndexQuery(const InfoIndexRecord& record, HWND requester);
void NoIndexBrowse(CWnd* parent, const InfoPathFields& path, const std::vector<InfoIndexRecord>& records,
                   const CString& caption, const StockCode* stock);
LRESULT NoModuleAnswer(CWnd* frame, WPARAM wParam, LPARAM lParam);
HWND NoFrameWindow(CWnd* frame);
int NoCommentary(const PacketReader& answer);
void NoCostRefresh(BOOL recompute);
HWND NoAnswerWindow();
StockRecordList NoStocks();
CWnd* NoDataBox(CWnd* frame);
CWnd* NoSmallChartPage(CWnd* parent);
BOOL NoStockPick(CWnd* owner, WORD mode, ViewParamBlock& record);
int NoMenuAction(const CString& action);
CMenu* NoMenu();
int NoMarketClassMenu(CMenu* menu, int marketClass, bool newColumn, bool separators, bool leading);
int NoRankingMenu(int x, int y, CWnd* owner, CCmdUI* update, int flag);
CString NoFieldTitle(WORD fieldId);
void NoStockSelect(CWnd* owner, WORD options, WORD marketClass);
void NoRangeSelect(CWnd* owner);
BOOL NoSchemeWrite(OptionItem& option, int itemType, LPCTSTR valueText);
void NoShowCommand(int showCommand);
void NoReportSearch(const StockRecordList& stocks);
BOOL NoReportParam(CWnd* pageView, LPARAM value);
BOOL NoBackgroundRequests(std::vector<std::string>& packets);

}  // namespace frameservices

struct FrameServices {
    RequestListSender sendRequestList = &frameservices::NoRequestList;
    RunNoticeShower showRunNotice = &frameservices::NoRunNotice;
    PromptDialogOpener openPromptDialog = &frameservices::NoPromptDialog;
    InfoPromptMaker makeInfoPrompt = &frameservices::NoInfoPrompt;
    // The current page style's keyboard layout, loaded after the style changed.
    void (*loadKeyboardLayout)() = &frameservices::NoStep;
    // Opens the stock's page as a report row's Enter does, without a table
    // or page view; the frame that shows it, or null.
    PageFrame* (*openStockInPage)(CStockInfo* stock) = &frameservices::NoStockPage;
    // The information view shows the address (with its address bar for a
    // bar mode of 1); FALSE when the window is no information view.
    BOOL (*showInfoAddress)(CWnd* view, const CString& address, int barMode) = &frameservices::NoAddress;
    // The records in the program's information browser, of the load kind,
    // under the caption; path names where they came from.
    void (*showInfoRecords)(const std::vector<InfoFavRecord>& records, BYTE kind, const CString& caption,
                            const CString& path) = &frameservices::NoInfoRecords;
    // The dialogs of the information menu over the window: the provider
    // settings (modal), the information search and the information entry
    // (modeless); FALSE when not shown.
    BOOL (*showInfoProviderSettings)(CWnd* parent) = &frameservices::NoWindow;
    BOOL (*openInfoSearch)(CWnd* parent) = &frameservices::NoWindow;
    BOOL (*openInfoEntry)(CWnd* parent) = &frameservices::NoWindow;
    // Tells the consulting service which information item the requester
    // (the information browser) opened; no answer is awaited.
    void (*sendInfoIndexQuery)(const InfoIndexRecord& record, HWND requester) = &frameservices::NoIndexQuery;
    // The index records of a path entry in the program's information
    // browser over the parent, the first one shown, under the caption; the
    // stock they were picked for, or null.
    void (*showInfoIndexRecords)(CWnd* parent, const InfoPathFields& path, const std::vector<InfoIndexRecord>& records,
                                 const CString& caption, const StockCode* stock) = &frameservices::NoIndexBrowse;
    // The trees of the main frame's information bar read again from their
    // files; nothing without the bar.
    void (*reloadInfoTrees)() = &frameservices::NoStep;
    // The information module's answer to "Info Module Operate Message"
    // sent to the page frame: the frame's information page for a page
    // request, the favourites and the left information bar kept for the
    // favourites operations; 0 when nothing answers.
    LRESULT (*answerInfoModule)(CWnd* frame, WPARAM wParam, LPARAM lParam) = &frameservices::NoModuleAnswer;
    // The real-time commentary window: the open one (0 for none), one made
    // over the frame (0 when it cannot be) and the answer handed to it (1
    // when it took it).
    HWND (*commentaryWindow)() = &frameservices::NoAnswerWindow;
    HWND (*makeCommentaryWindow)(CWnd* frame) = &frameservices::NoFrameWindow;
    int (*giveCommentary)(const PacketReader& answer) = &frameservices::NoCommentary;
    // The cost distribution's colours reloaded and the active page's
    // distribution computed again (recompute), then the active page's
    // chart repainted.
    void (*refreshCostDistribution)(BOOL recompute) = &frameservices::NoCostRefresh;
    // The program-wide windows that wait for the pages' answers, each
    // kept by its own subsystem; none while there is none: the pop-up
    // information browser, the alarm list, the linked-share analysis, the
    // broker list and the history window's page frame.
    HWND (*infoBrowserWindow)() = &frameservices::NoAnswerWindow;
    HWND (*alarmListWindow)() = &frameservices::NoAnswerWindow;
    HWND (*uniteAnalysisWindow)() = &frameservices::NoAnswerWindow;
    HWND (*brokerListWindow)() = &frameservices::NoAnswerWindow;
    HWND (*historyFrameWindow)() = &frameservices::NoAnswerWindow;
    // The stocks of the main frame's order bar while it shows; none
    // without one.
    StockRecordList (*orderBarStocks)() = &frameservices::NoStocks;
    // The floating data box of the page frame, made over it; the frame
    // deletes it. Null when none is made.
    CWnd* (*makeDataBox)(CWnd* frame) = &frameservices::NoDataBox;
    // The right-hand pane's small page (the HTML page of the options
    // file's "右边小图htm", "right.htm" by default) as a hidden child of
    // the view with an empty rectangle; null when it cannot be made.
    CWnd* (*makeSmallChartPage)(CWnd* parent) = &frameservices::NoSmallChartPage;
    // The content menu of the split pages' units, built on the first
    // frame of a split page.
    void (*buildContentMenu)() = &frameservices::NoStep;
    // The stock picker ("选择股票") over the owner in the mode (0x0800 a
    // stock, 0x1000 a category or block) filling the record; FALSE when
    // it was closed without OK.
    BOOL (*pickStock)(CWnd* owner, WORD mode, ViewParamBlock& record) = &frameservices::NoStockPick;
    // The main-menu page's action text ("page type;parameter"): the page
    // it names opened for a stock or list; 0 when none was opened.
    int (*openMenuAction)(const CString& action) = &frameservices::NoMenuAction;
    // The populated sub-markets of every market of the class appended (a
    // new column, separators between markets, a leading separator as
    // asked); the items appended.
    int (*appendMarketClassMenu)(CMenu* menu, int marketClass, bool newColumn, bool separators, bool leading) =
        &frameservices::NoMarketClassMenu;
    // The report container's ranking orders: a pop-up for the owner at
    // the point, or in place of the update's placeholder item; 1 when
    // shown or expanded.
    int (*showRankingMenu)(int x, int y, CWnd* owner, CCmdUI* update, int flag) = &frameservices::NoRankingMenu;
    // The stock picker over the owner with its options (0x0100 overlay,
    // 0x0200 the pick sent as drag data), offering the markets of the
    // class (0 all), modal; and the range picker.
    void (*selectStock)(CWnd* owner, WORD options, WORD marketClass) = &frameservices::NoStockSelect;
    void (*selectRange)(CWnd* owner) = &frameservices::NoRangeSelect;
    // The title of a field's column definition; empty when it has none.
    CString (*fieldTitle)(WORD fieldId) = &frameservices::NoFieldTitle;
    // A copy of the split views' content menu ("插入内容"); null without one.
    CMenu* (*buildSplitMenu)() = &frameservices::NoMenu;
    // The option's line ("%s-%i") in the current colour scheme's template
    // file, its value text taken into the option first; FALSE when no
    // scheme is current. Without it the option only takes the text.
    BOOL (*writeOptionToScheme)(OptionItem& option, int itemType, LPCTSTR valueText) = &frameservices::NoSchemeWrite;
    // The program's one HTML dialog shown with the show command, made
    // first when there is none.
    void (*showHtmlDialog)(int showCommand) = &frameservices::NoShowCommand;
    // The open report page's active grid opens its current stock again
    // (the full re-request); nothing without that page.
    void (*reopenReportPageStock)() = &frameservices::NoStep;
    // The active grid of the page view's table container takes a report
    // parameter; FALSE when the view hosts no table container.
    BOOL (*setReportParam)(CWnd* pageView, LPARAM value) = &frameservices::NoReportParam;
    // The consulting service's grade wizard while it shows, which hears
    // the service's answers; none while none shows.
    HWND (*gradeDialogWindow)() = &frameservices::NoAnswerWindow;
    // A new research-report window searching the reports of the stocks.
    void (*searchResearchReports)(const StockRecordList& stocks) = &frameservices::NoReportSearch;
    // A new data download dialog, in a thread of its own.
    void (*openDataDownload)() = &frameservices::NoStep;
    // The background requester shown; nothing while there is none.
    void (*showBackgroundRequester)() = &frameservices::NoStep;
    // The background requester's window; none while there is none.
    HWND (*backgroundRequesterWindow)() = &frameservices::NoAnswerWindow;
    // The packets handed to the background requester as one batch, sent
    // on its own connection; FALSE, the packets left, while there is none.
    BOOL (*sendBackgroundRequests)(std::vector<std::string>& packets) = &frameservices::NoBackgroundRequests;
    // The higher layers' part of the program-wide set-up that the first
    // page frame runs (ProgramInitApi.h), after the frame's own tables are
    // read and the tickers made; once per set-up.
    void (*finishProgramSetUp)() = &frameservices::NoStep;

    // The names of the entries still at their defaults.
    std::vector<const char*> EmptyEntries() const;
};

FrameServices& GetFrameServices();
