/*
 * Supplies the do-nothing functions that a fresh service table points at, the check for entries
 * nobody replaced, and the one table the program shares. Frame code calls straight through the
 * table without testing for null, because each entry starts at a function of the right signature.
 * The table must therefore be filled before the frames use it: an entry read too early quietly
 * runs its default and returns null, zero, FALSE or an empty value. EmptyEntries finds such
 * entries by comparing each one with a newly made table.
 */
#include "frame/FrameServices.h"

#include "foundation/OptionItem.h"

namespace frameservices {

// Leaves the packets as they are, so the caller still holds them afterwards.
void NoRequestList(int, std::vector<std::string>&, const StockRecordList&, UINT) {}

void NoRunNotice() {}

BOOL NoPromptDialog(CWnd*, const CString&) { return FALSE; }

HWND NoInfoPrompt(CWnd*) { return HWND(); }

// Stands behind several entries that take nothing and return nothing. Sharing it does not blur the
// check in EmptyEntries, which compares entry with entry and never asks which function is behind
// it.
void NoStep() {}

PageFrame* NoStockPage(CStockInfo*) { return nullptr; }

BOOL NoAddress(CWnd*, const CString&, int) { return FALSE; }

void NoInfoRecords(const std::vector<InfoFavRecord>&, BYTE, const CString&, const CString&) {}

// One default for the three information dialogs; FALSE reports that none was shown.
BOOL NoWindow(CWnd*) { return FALSE; }
void NoIndexQuery(const InfoIndexRecord&, HWND) {}
void NoIndexBrowse(CWnd*, const InfoPathFields&, const std::vector<InfoIndexRecord>&, const CString&, const StockCode*) {}

LRESULT NoModuleAnswer(CWnd*, WPARAM, LPARAM) { return 0; }

HWND NoFrameWindow(CWnd*) { return HWND(); }

int NoCommentary(const PacketReader&) { return 0; }

void NoCostRefresh(BOOL) {}
// The null handle means "no such window now", which is also what a real entry answers while its
// window is closed, so callers handle both cases with one test.
HWND NoAnswerWindow() { return HWND(); }

StockRecordList NoStocks() { return {}; }

CWnd* NoDataBox(CWnd*) { return nullptr; }
CWnd* NoSmallChartPage(CWnd*) { return nullptr; }

// The record is not touched, so a caller must look at the result before it reads a pick from it.
BOOL NoStockPick(CWnd*, WORD, ViewParamBlock&) { return FALSE; }

int NoMenuAction(const CString&) { return 0; }
CMenu* NoMenu() { return nullptr; }

// Zero is the number of items appended; the menu stays as it was.
int NoMarketClassMenu(CMenu*, int, bool, bool, bool) { return 0; }
int NoRankingMenu(int, int, CWnd*, CCmdUI*, int) { return 0; }

CString NoFieldTitle(WORD) { return CString(); }

void NoStockSelect(CWnd*, WORD, WORD) {}

void NoRangeSelect(CWnd*) {}

// The one default here with an effect: the option holds the new text in memory even though no
// scheme file is written, and FALSE reports only the missing write.
BOOL NoSchemeWrite(OptionItem& option, int, LPCTSTR valueText) {
    option.value = valueText;
    return FALSE;
}

void NoShowCommand(int) {}
// FALSE with the packets untouched is a contract the caller relies on: FrameTimerWindow::OnTimer
// then sends the same packets itself.
BOOL NoBackgroundRequests(std::vector<std::string>&) { return FALSE; }

void NoReportSearch(const StockRecordList&) {}
BOOL NoReportParam(CWnd*, LPARAM) { return FALSE; }

}  // namespace frameservices

// Compares function addresses entry by entry and returns the names in the order of the tests. An
// entry set by hand to its own default still counts as empty, while a null one differs from the
// default and is not named. A new entry in the struct needs its own line here, or the start-up
// check cannot report it.
std::vector<const char*> FrameServices::EmptyEntries() const {
    // A new local table carries the initialisers of the header, whatever has been written to the
    // shared one.
    const FrameServices defaults;
    // Holds pointers to string literals, which live as long as the program, so the result may
    // outlast this object.
    std::vector<const char*> empty;
    // On an untouched table every test holds and all names come back; once only sendRequestList is
    // replaced, just that name drops out. Replacing loadKeyboardLayout likewise leaves
    // reloadInfoTrees listed, though both start at NoStep.
    if (sendRequestList == defaults.sendRequestList) empty.push_back("sendRequestList");
    if (showRunNotice == defaults.showRunNotice) empty.push_back("showRunNotice");
    if (openPromptDialog == defaults.openPromptDialog) empty.push_back("openPromptDialog");
    if (makeInfoPrompt == defaults.makeInfoPrompt) empty.push_back("makeInfoPrompt");
    if (loadKeyboardLayout == defaults.loadKeyboardLayout) empty.push_back("loadKeyboardLayout");
    if (openStockInPage == defaults.openStockInPage) empty.push_back("openStockInPage");
    if (showInfoAddress == defaults.showInfoAddress) empty.push_back("showInfoAddress");
    if (showInfoRecords == defaults.showInfoRecords) empty.push_back("showInfoRecords");
    if (showInfoProviderSettings == defaults.showInfoProviderSettings) empty.push_back("showInfoProviderSettings");
    if (openInfoSearch == defaults.openInfoSearch) empty.push_back("openInfoSearch");
    if (openInfoEntry == defaults.openInfoEntry) empty.push_back("openInfoEntry");
    if (sendInfoIndexQuery == defaults.sendInfoIndexQuery) empty.push_back("sendInfoIndexQuery");
    if (showInfoIndexRecords == defaults.showInfoIndexRecords) empty.push_back("showInfoIndexRecords");
    if (reloadInfoTrees == defaults.reloadInfoTrees) empty.push_back("reloadInfoTrees");
    if (answerInfoModule == defaults.answerInfoModule) empty.push_back("answerInfoModule");
    if (commentaryWindow == defaults.commentaryWindow) empty.push_back("commentaryWindow");
    if (makeCommentaryWindow == defaults.makeCommentaryWindow) empty.push_back("makeCommentaryWindow");
    if (giveCommentary == defaults.giveCommentary) empty.push_back("giveCommentary");
    if (refreshCostDistribution == defaults.refreshCostDistribution) empty.push_back("refreshCostDistribution");
    if (alarmListWindow == defaults.alarmListWindow) empty.push_back("alarmListWindow");
    if (uniteAnalysisWindow == defaults.uniteAnalysisWindow) empty.push_back("uniteAnalysisWindow");
    if (brokerListWindow == defaults.brokerListWindow) empty.push_back("brokerListWindow");
    if (historyFrameWindow == defaults.historyFrameWindow) empty.push_back("historyFrameWindow");
    if (orderBarStocks == defaults.orderBarStocks) empty.push_back("orderBarStocks");
    if (infoBrowserWindow == defaults.infoBrowserWindow) empty.push_back("infoBrowserWindow");
    if (makeDataBox == defaults.makeDataBox) empty.push_back("makeDataBox");
    if (makeSmallChartPage == defaults.makeSmallChartPage) empty.push_back("makeSmallChartPage");
    if (buildContentMenu == defaults.buildContentMenu) empty.push_back("buildContentMenu");
    if (pickStock == defaults.pickStock) empty.push_back("pickStock");
    if (openMenuAction == defaults.openMenuAction) empty.push_back("openMenuAction");
    if (buildSplitMenu == defaults.buildSplitMenu) empty.push_back("buildSplitMenu");
    if (appendMarketClassMenu == defaults.appendMarketClassMenu) empty.push_back("appendMarketClassMenu");
    if (showRankingMenu == defaults.showRankingMenu) empty.push_back("showRankingMenu");
    if (fieldTitle == defaults.fieldTitle) empty.push_back("fieldTitle");
    if (selectStock == defaults.selectStock) empty.push_back("selectStock");
    if (selectRange == defaults.selectRange) empty.push_back("selectRange");
    if (writeOptionToScheme == defaults.writeOptionToScheme) empty.push_back("writeOptionToScheme");
    if (showHtmlDialog == defaults.showHtmlDialog) empty.push_back("showHtmlDialog");
    if (reopenReportPageStock == defaults.reopenReportPageStock) empty.push_back("reopenReportPageStock");
    if (setReportParam == defaults.setReportParam) empty.push_back("setReportParam");
    if (gradeDialogWindow == defaults.gradeDialogWindow) empty.push_back("gradeDialogWindow");
    if (searchResearchReports == defaults.searchResearchReports) empty.push_back("searchResearchReports");
    if (openDataDownload == defaults.openDataDownload) empty.push_back("openDataDownload");
    if (showBackgroundRequester == defaults.showBackgroundRequester) empty.push_back("showBackgroundRequester");
    if (backgroundRequesterWindow == defaults.backgroundRequesterWindow) empty.push_back("backgroundRequesterWindow");
    if (sendBackgroundRequests == defaults.sendBackgroundRequests) empty.push_back("sendBackgroundRequests");
    if (finishProgramSetUp == defaults.finishProgramSetUp) empty.push_back("finishProgramSetUp");
    return empty;
}

// The table is built on the first call, so it is ready even for code that runs during static
// initialisation. The reference lets one caller's writes reach all the others; nothing locks the
// entries, so change them only while no other thread calls through them.
FrameServices& GetFrameServices() {
    static FrameServices services;
    return services;
}
