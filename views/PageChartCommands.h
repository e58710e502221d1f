#pragma once
// The page view's commands for its chart, a command target its view
// routes to: the intraday sub-figures, the commands its main region runs
// and their menu states, the K-line data loaded again and the system
// pages of the star field, TICK chart and Gann tools.

#include "platform/afx/CCmdTarget.h"

class CCmdUI;
class CViewCutPage;

class PageChartCommands : public CCmdTarget {
public:
    explicit PageChartCommands(CViewCutPage& view) : m_view(view) {}

protected:
    // 28403-28406 choose the intraday sub-figure (not on a tick chart,
    // which says so); each of 28403-28412 repaints the view.
    void OnSubChartCommand(UINT id);
    // The main region runs the command.
    void OnChartObjectCommand(UINT id);
    // The main chart's type checked among 28724-28730; the interval
    // statistics (28716) only on the chart pages of kinds 3 to 7; the
    // K-line region's merge modes, 圈叉线, 删除指示 and 显隐指标.
    void OnUpdateFigureCommand(CCmdUI* pCmdUI);
    // 成交明细 and 分价表 are off on a page without detail tables (144).
    void OnUpdateDetailCommand(CCmdUI* pCmdUI);
    // The star field, TICK chart and Gann pages of the command.
    void OnTrendSystemPageCommand(UINT id);
    // "参数设置..." of the Gann pages: the tool's parameters dialog.
    void OnGannParamsCommand();
    // Enabled where a Gann tool is shown, whatever the frame's rule for
    // the other system commands says.
    void OnUpdateGannParamsCommand(CCmdUI* pCmdUI);
    // 30072 on a K-line page: the local file of the shown period's bars
    // is deleted and the stock loaded again, so its bars come anew.
    void OnReloadKLineData();

    DECLARE_MESSAGE_MAP()

private:
    CViewCutPage& m_view;
};
