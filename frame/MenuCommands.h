#pragma once
// The page frame's main-menu command ranges (28752-29793, 40821-41121):
// the report shortcuts per market, the chart zoom keys, the indicator
// pop-ups of "TechList.ini", the colour and font schemes, the user's web
// addresses and external programs, the favourite indicators, the lists of
// registered and open pages and the indicator hand-overs. The frame claims
// the whole ranges: an id without an action here does nothing. The
// updates fill the lists and grey what cannot act.

#include "platform/base/WinTypes.h"

class CCmdUI;
class CKxChildFrame;
class CWnd;
class PageViewCommands;

class MenuCommands {
public:
    static constexpr UINT kFirstCommand = 28752;
    static constexpr UINT kLastCommand = 29793;
    static constexpr UINT kFirstListCommand = 40821;
    static constexpr UINT kLastListCommand = 41121;

    explicit MenuCommands(CKxChildFrame& frame) : m_frame(frame) {}

    void Run(UINT id);
    void Update(CCmdUI* pCmdUI);

private:
    // Each answers whether it took the id.
    bool RunPageCommand(UINT id);
    bool RunSchemeCommand(UINT id);
    bool RunLinkCommand(UINT id);
    bool RunFormulaCommand(UINT id);

    // The report of the market's shortcut (28768-28772) shown through the
    // frame's report command; "出错了" in the run log without a table
    // that has the sub-markets it needs.
    void OpenMarketReport(UINT id);
    // The colour (28880 up) or font (28890 up) scheme of the index made the
    // page style's and applied.
    void SwitchScheme(int index, bool colours);
    // The indicator group of the command as a pop-up menu; a chosen
    // indicator goes to a technical-analysis chart.
    void ShowIndicatorPopup(UINT id);
    // The formula of the name and type handed to the active page.
    static void HandOverFormula(const char* name, int type);

    void UpdateMarketShortcut(CCmdUI* pCmdUI);

    // The frame's active page view, as the window and as its commands.
    CWnd* ActivePage();
    PageViewCommands* ActivePageCommands();

    CKxChildFrame& m_frame;
};
