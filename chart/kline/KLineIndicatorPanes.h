#pragma once
// What a technical-analysis region's panes show, as its menus and drops
// change it: a formula dropped on the region goes into a new pane, over a
// pane or in place of a pane's formula; the common indicators (28827 to
// 28856) drop theirs; 删除指示 (28750) deletes the figures of trade
// signals and 显隐指标 (28751) shows or hides the main pane's indications.
// And the region's indicator sets: the formulas shown pane by pane, kept
// in the profile for new K-line pages, the panes rebuilt from such a set,
// and the main chart's series type.

#include <memory>
#include <vector>

#include "chart/core/IndicatorGroupEntry.h"
#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

class CCutTechAnalysis;
class CDrawTechKLine;
class CExpression;
class CKxView;
class CTechAnalysisObj;

class KLineIndicatorPanes {
public:
    explicit KLineIndicatorPanes(CCutTechAnalysis& region) : m_region(region) {}

    // The pane commands above; false for any other command.
    bool RunCommand(UINT id);
    // What 删除指示 and 显隐指标 act on: whether a figure shows signals;
    // the main pane's indications, none, all hidden or some shown.
    bool HasSignalFigures() const;
    enum class Indications { kNone, kHidden, kShown };
    Indications MainPaneIndications() const;
    // A formula dropped (the drop code) on the region: one drawn over the
    // main chart replaces the main pane's of its kind, or goes when shown
    // already; else it goes into the drop's target pane, or a new pane
    // with Ctrl or without a target.
    int DropFormula(int code, CExpression* formula);
    // A figure for the formula in a new pane, starting at the main figure's
    // first bar.
    CDrawTechKLine* AddFormulaPane(CExpression* formula);

    // The panes' formula names into the indicator-set record; false (the
    // record unchanged) when there are none or the view is in a mode.
    BOOL BuildIndicatorSetText();
    // The set written to the profile, with the hidden panes of a page
    // reduced to its main chart kept; 1 when written.
    int SaveInitialIndicators();
    // Every figure replaced by the panes of the list, a main chart first
    // (KLINE with MA and 净值 when the list has none); mode 1 keeps the
    // remembered main overlays; the main chart is titled by the stock and
    // takes its drawings.
    // 0 without a list.
    int ApplyIndicatorSet(int mode, const std::vector<IndicatorGroupEntry>* list);
    // The formulas drawn over the main chart when it is alone in its pane.
    void SetIndicatorList(const std::vector<CString>& names);
    // So many panes, the new ones showing the common indicators in order;
    // 0 when the list is too short.
    int SetGroupCount(int count);
    // The main chart and the overlaid stocks take the series of the name
    // (empty: the profile's "主图类型").
    void ApplyMainChartType(const CString& name);
    void ApplyMainChartSeries(const CString& name, CKxView* view);
    // Gives the figure (null: the main figure for a main-chart series, else
    // a new pane) the series; 0 when refused.
    int AttachSeriesToFigure(std::unique_ptr<CTechAnalysisObj> series, CKxView* view, CDrawTechKLine* figure);
    // The saved set of the profile, restored or reduced to the main pane
    // (the double click beside the figures).
    void RestoreIndicatorSet();

private:
    // Deletes the figures whose series carries one of the flags, then the
    // first with a selected line.
    void DeleteIndications();
    void ToggleMainPaneIndications();
    void DropCommonIndicator(UINT id);
    std::vector<CDrawTechKLine*> MainPaneIndicationFigures() const;
    // The figure a drop lands on: the picked pane, a K-line figure besides
    // the main one, else any visible figure.
    CDrawTechKLine* FindDropTarget(int code, const CExpression& formula) const;
    // The formula replaces the target's, or is drawn over the target's pane.
    int ReplaceFormula(CDrawTechKLine* target, CExpression* formula);
    int OverlayFormula(CDrawTechKLine* target, CExpression* formula);
    // The figure takes the main block's bars from the first bar on.
    void FeedNewFigure(CDrawTechKLine* figure, int firstBar);
    // The indicator set rebuilt from the list, the main overlays kept.
    void RebuildFromList(const std::vector<IndicatorGroupEntry>& list);

    CCutTechAnalysis& m_region;
};
