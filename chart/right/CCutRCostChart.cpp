/*
 * Hosts one K-line figure in a rectangle and lends it to the main data object under the chart's
 * variant number. CreateFigure makes and stores the figure, GetFigure registers it, Layout places
 * it, and the destructor withdraws the registration. The figure has to exist before GetFigure or
 * Layout has anything to work on, so CreateFigure comes first.
 */
#include "chart/right/CCutRCostChart.h"

#include "chart/core/CChartPainter.h"
#include "chart/core/CKxView.h"
#include "chart/core/CostColorSet.h"
#include "chart/kline/CDrawTechKLine.h"
#include "chart/figure/CAreaStatChart.h"
#include "formula/CZelMainLink.h"

IMPLEMENT_DYNCREATE(CCutRCostChart, CCutBase)

namespace {

constexpr int kVariantLevel = 4;
constexpr WORD kVariantFlagBits = 0x2000;
// The second variant's figure is made with a right margin of one pixel.
constexpr RECT kVariantMargins{0, 0, 1, 0};

}  // namespace

CCutRCostChart::CCutRCostChart(const RECT& rect, const CStockInfo* stock, CKxView* view, int variant)
    : CCutBase(rect, view), m_nVariant(variant) {
    SetStockInfo(stock);
}

CCutRCostChart::~CCutRCostChart() {
    if (CZelMainBase* main = MainData()) {
        // With a figure of its own, the chart clears the slot only while it still holds that
        // figure; one registered later by another chart stays.
        if (m_arrFigures.empty() || main->GetCostFigure(m_nVariant) == m_arrFigures.front().get()) {
            main->SetCostFigure(m_nVariant, nullptr);
        }
    }
}

BOOL CCutRCostChart::IsKindOfClass() const { return IsKindOf(RUNTIME_CLASS(CCutRCostChart)); }

CZelMainBase* CCutRCostChart::MainData() const {
    CKxView* view = GetView();
    return GetZelMain(view != nullptr ? view->GetMainData() : nullptr);
}

CDrawTechKLine* CCutRCostChart::CreateFigure(int mode) {
    (void)mode;
    CDrawTechKLine* figure = nullptr;
    // The cost figure draws its value axis at neither side.
    if (m_nVariant == 0) {
        figure = new CDrawTechKLine();
        figure->GetPainter()->RemoveFlags(CChartPainter::kRightAxis);
        figure->SetFixedId(CDrawTechKLine::kCostFigureId, kDragBoth);
    } else if (m_nVariant == 1) {
        figure = new CDrawTechKLine(CRect(), kVariantMargins, kVariantFormula, kVariantLevel, nullptr, nullptr);
        figure->GetPainter()->RemoveFlags(CChartPainter::kLeftAxis | CChartPainter::kRightAxis);
        figure->ToggleFigureFlags(kVariantFlagBits);
    } else {
        return nullptr;
    }
    figure->GetPainter()->AddFlags(CChartPainter::kTopMargin | CChartPainter::kTopLabel);
    figure->GetPainter()->SetFigureLists(&m_arrFigures, nullptr);
    figure->SetView(m_pView);
    figure->SetParent(this);
    // m_arrFigures owns the figure; m_arrChildren below holds only the plain pointer.
    m_arrFigures.emplace_back(figure);
    m_arrChildren.push_back(figure);
    return figure;
}

CKxBase* CCutRCostChart::GetFigure(int mode) {
    CKxBase* figure = m_arrFigures.empty() ? nullptr : m_arrFigures.front().get();
    if (figure != nullptr) {
        // Registration happens for mode 0 too, although the region itself is then returned.
        if (CZelMainBase* main = MainData()) main->SetCostFigure(m_nVariant, figure);
    }
    return mode != 0 ? figure : this;
}

int CCutRCostChart::Layout(const RECT& rect, CKxView* view, int flag) {
    (void)view, (void)flag;
    if (m_arrFigures.empty()) return 0;
    CRect place(rect);
    // Dividing before multiplying rounds down to an even number: a height of 100 gives 33 * 2 =
    // 66.
    if (m_nVariant == 1) place.bottom = place.top + place.Height() / 3 * 2;
    m_arrFigures.front()->MoveTo(place);
    return 0;
}

int CCutRCostChart::SetRect(const RECT& rect, CKxView* view) {
    // An unchanged rectangle causes no layout, so a figure made after it was set needs a Layout
    // call of its own.
    if (CRect(rect) == m_rect) return 0;
    CCutBase::SetRect(rect, view);
    Layout(rect, view, 1);
    return 1;
}

void CCutRCostChart::OnCompileUpdate(CKxView* view, WPARAM wParam, LPARAM lParam) {
    (void)wParam, (void)lParam;
    if (m_nVariant == 0) LoadFigureColors();
    Invalidate(view);
}
