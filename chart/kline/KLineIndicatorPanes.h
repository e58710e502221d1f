#pragma once
// What a technical-analysis region's panes show, as its menus and drops
// change it: a formula dropped on the region goes into a new pane, over a
// pane or in place of a pane's formula; the common indicators (28827 to
// 28856) drop theirs; 删除指示 (28750) deletes the figures of trade
// signals and 显隐指标 (28751) shows or hides the main pane's indications.

#include <vector>

#include "platform/base/WinTypes.h"

class CCutTechAnalysis;
class CDrawTechKLine;
class CExpression;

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

    CCutTechAnalysis& m_region;
};
