#pragma once
// The region parts of the K-line figures: besides the minute figures'
// parts, what the region core asks of a K-line figure and its series
// (whether the figure is drawn over another of its pane, the series'
// expression and kind byte, its picked signals). Installed while the
// program loads, in place of the minute figures' parts.

#include "chart/figure/MinuteFigureParts.h"

class KLineFigureParts : public MinuteFigureParts {
public:
    static KLineFigureParts& Instance();

    // Whether a signal of the figure's series is picked.
    BOOL HasFigureMarks(CKxBase* figure) override;
    void ClearFigureMarks(CKxBase* figure) override;
    // A figure its region draws over the first figure of its pane.
    BOOL IsOverlayFigure(CKxBase* figure) override;
    // Of the figure's series; null and 0 without one.
    const CExpression* GetFigureExpression(CKxBase* figure) override;
    BYTE GetFigureKind(CKxBase* figure) override;
};
