#pragma once
// The page frame's main-menu command ranges (28752-29793, 40821-41121):
// the report shortcuts per market, the chart zoom keys, the indicator
// pop-ups of "TechList.ini", the colour and font schemes, the user's web
// addresses and external programs, the favourite indicators, the lists of
// registered and open pages and the indicator hand-overs. The frame claims
// the whole ranges: an id without an action here does nothing. The
// updates fill the lists and grey what cannot act.

#include "platform/afx/CCmdTarget.h"
#include "platform/base/WinTypes.h"

class CCmdUI;
class CKxChildFrame;
class CWnd;
class PageViewCommands;

class MenuCommands : public CCmdTarget {
public:
    static constexpr UINT kFirstCommand = 28752;
    static constexpr UINT kLastCommand = 29793;
    // 沪深排名 and 港股综合排名 of the main menus' first pull-down menu.
    static constexpr UINT kFirstRankingCommand = 24201;
    static constexpr UINT kLastRankingCommand = 24202;
    static constexpr UINT kFirstListCommand = 40821;
    static constexpr UINT kLastListCommand = 41121;

    explicit MenuCommands(CKxChildFrame& frame) : m_frame(frame) {}

    void Run(UINT id);
    void Update(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

private:
    // Each answers whether it took the id.
    bool RunPageCommand(UINT id);
    bool RunSchemeCommand(UINT id);
    bool RunLinkCommand(UINT id);
    bool RunFormulaCommand(UINT id);
    bool RunChartCommand(UINT id);
    bool RunWindowCommand(UINT id);

    // The report of the market's shortcut (28768-28772) shown through the
    // frame's report command; "出错了" in the run log without a table
    // that has the sub-markets it needs.
    void OpenMarketReport(UINT id);
    // The comprehensive ranking of the A shares (as the code 80 opens it)
    // or of the first Hong Kong board, in the multi-chart page.
    void OpenComprehensiveRanking(UINT id);
    // The colour (28880 up) or font (28890 up) scheme of the index made the
    // page style's and applied.
    void SwitchScheme(int index, bool colours);
    // The indicator group of the command as a pop-up menu; a chosen
    // indicator goes to a technical-analysis chart.
    void ShowIndicatorPopup(UINT id);
    // The formula of the name and type handed to the active page.
    static void HandOverFormula(const char* name, int type);

    // The chart pop-up menu of the resource (its first submenu) at the
    // main tool bar's right edge; the period menu keeps 180 minutes only
    // for a foreign-exchange instrument.
    void ShowChartPopup(UINT menuId);
    // The feedback dialog, given the program's version.
    void ShowFeedback();
    // The block hot-spot page, brought to the front.
    void OpenBlockHotPage();

    // Enabled while the market class has a table.
    static void EnableForMarketClass(CCmdUI* pCmdUI, WORD marketClass);
    // 28763-28767: the popup of the market class's sub-markets.
    static void UpdateMarketClassMenu(CCmdUI* pCmdUI);
    // 28826 and 29233: the page view's favourite indicators and moving-
    // average groups.
    void UpdateIndicatorList(CCmdUI* pCmdUI);
    // 29190 and 29211: the star field's axis fields of the profile.
    static void UpdateStarFieldAxis(CCmdUI* pCmdUI);

    // The frame's active page view, as the window and as its commands.
    CWnd* ActivePage();
    PageViewCommands* ActivePageCommands();

    CKxChildFrame& m_frame;
};
