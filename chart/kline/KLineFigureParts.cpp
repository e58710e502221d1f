/*
 * Answers questions about a figure by finding the series behind it and asking that. Figures of
 * another type, and K-line figures without a series, get the neutral answer: FALSE, null or 0.
 */
#include "chart/kline/KLineFigureParts.h"

#include "chart/kline/CDrawTechKLine.h"
#include "chart/kline/CTechAnalysisObj.h"

namespace {

// The cast gives null for a null figure as well as for one of another type, so the callers need a
// single null test to cover every case.
CTechAnalysisObj* SeriesOfKLineFigure(CKxBase* figure) {
    auto* kline = dynamic_cast<CDrawTechKLine*>(figure);
    return kline != nullptr ? kline->GetSeries() : nullptr;
}

}  // namespace

KLineFigureParts& KLineFigureParts::Instance() {
    static KLineFigureParts parts;
    return parts;
}

BOOL KLineFigureParts::HasFigureMarks(CKxBase* figure) {
    const CTechAnalysisObj* series = SeriesOfKLineFigure(figure);
    return series != nullptr && series->GetSignalMarks() != 0 ? TRUE : FALSE;
}

void KLineFigureParts::ClearFigureMarks(CKxBase* figure) {
    if (CTechAnalysisObj* series = SeriesOfKLineFigure(figure)) series->ClearSignalMarks();
}

BOOL KLineFigureParts::IsOverlayFigure(CKxBase* figure) {
    const auto* kline = dynamic_cast<CDrawTechKLine*>(figure);
    return kline != nullptr && kline->IsSharedArea() ? TRUE : FALSE;
}

const CExpression* KLineFigureParts::GetFigureExpression(CKxBase* figure) {
    const CTechAnalysisObj* series = SeriesOfKLineFigure(figure);
    return series != nullptr ? series->GetExpression() : nullptr;
}

BYTE KLineFigureParts::GetFigureKind(CKxBase* figure) {
    const CTechAnalysisObj* series = SeriesOfKLineFigure(figure);
    return series != nullptr ? static_cast<BYTE>(series->GetKind()) : 0;
}
