/*
 * Answers the region code's requests about figures it knows only as base pointers. Painter
 * requests go through PainterOf and figure requests through a cast to CKxMinuteFigure; a figure of
 * another type is ignored or answered with FALSE. Data boxes are made as links, which FillDataBox
 * later fills with texts.
 */
#include "chart/figure/MinuteFigureParts.h"

#include "chart/core/CChartPainter.h"
#include "chart/core/ChartPainterOwner.h"
#include "chart/figure/CDrawHint.h"
#include "chart/figure/CKxMinuteFigure.h"
#include "chart/figure/PageDataBoxLink.h"

namespace {

// A null figure also ends up as null, since dynamic_cast passes null through; callers need only
// test the result.
CChartPainter* PainterOf(CKxBase* figure) {
    auto* owner = dynamic_cast<ChartPainterOwner*>(figure);
    return owner != nullptr ? owner->GetChartPainter() : nullptr;
}

}  // namespace

MinuteFigureParts& MinuteFigureParts::Instance() {
    static MinuteFigureParts parts;
    return parts;
}

std::unique_ptr<CKxDrawObj> MinuteFigureParts::MakeHintBox() { return std::make_unique<CDrawHint>(CRect()); }

std::unique_ptr<CKxDrawObj> MinuteFigureParts::MakeDataBox(CKxView*, int kind) {
    return std::make_unique<PageDataBoxLink>(kind);
}

void MinuteFigureParts::FillDataBox(CKxDrawObj* box, int, void* data) {
    auto* link = dynamic_cast<PageDataBoxLink*>(box);
    // The void pointer cannot be checked, so data must really point to a std::vector<CString>;
    // only null is caught.
    const auto* texts = static_cast<const std::vector<CString>*>(data);
    if (link == nullptr || texts == nullptr) return;
    // The stock comes from the link's parent, so a link without a parent is filled with a null
    // stock.
    const CKxBase* region = link->GetParent();
    link->Fill(*texts, region != nullptr ? region->GetStockInfo() : nullptr);
}

void MinuteFigureParts::ChangePainterFlags(CKxBase* figure, int operation, DWORD bits) {
    CChartPainter* painter = PainterOf(figure);
    if (painter == nullptr) return;
    switch (operation) {
    case kSetFlags: painter->AddFlags(bits); break;
    case kClearFlags: painter->RemoveFlags(bits); break;
    case kUpdateFlags: painter->SetFlags(bits); break;
    default: break;
    }
}

BOOL MinuteFigureParts::IsMinuteFigure(CKxBase* figure) { return dynamic_cast<CKxMinuteFigure*>(figure) != nullptr; }

BOOL MinuteFigureParts::IsKLineFigure(CKxBase* figure) {
    const auto* minute = dynamic_cast<CKxMinuteFigure*>(figure);
    return minute != nullptr && minute->IsKLineFigure();
}

void MinuteFigureParts::ClearSelectRect(CKxBase* figure) {
    if (CChartPainter* painter = PainterOf(figure)) painter->ClearSelectRect();
}

void MinuteFigureParts::ToggleFigureFlags(CKxBase* figure, WORD bits) {
    if (auto* minute = dynamic_cast<CKxMinuteFigure*>(figure)) minute->ToggleFigureFlags(bits);
}
