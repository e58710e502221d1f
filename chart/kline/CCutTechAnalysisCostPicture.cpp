// The small picture beside the data box of a K-line page whose bars are
// too narrow to read: the bars around the cursor bar drawn at a readable
// width, the overlaid stocks' over them, and the volume below a line.

#include <algorithm>

#include "chart/core/CChartPainter.h"
#include "chart/core/CKxView.h"
#include "chart/kline/CCutTechAnalysis.h"
#include "chart/kline/CDrawTechKLine.h"
#include "foundation/ColorItem.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/GdiConstants.h"

namespace {

constexpr int kPictureWidth = 150;
constexpr int kPictureHeight = 120;
// The widest bar pitch that still shows the picture.
constexpr float kPictureLargestPitch = 3.0F;
// The public background colour, and the line above the volume.
constexpr int kPictureBackgroundColour = 4;
constexpr COLORREF kPictureLineColour = RGB(128, 128, 128);
constexpr int kPictureGap = 2;

}  // namespace

int CCutTechAnalysis::AttachToView(CKxView* view, BOOL addSelf) {
    if (view != nullptr && m_pCostPicture == nullptr) m_pCostPicture = std::make_unique<CKxDrawObj>();
    if (m_pCostPicture != nullptr) m_pCostPicture->SetView(view);
    return CCutBase::AttachToView(view, addSelf);
}

void CCutTechAnalysis::PlaceDataBox(BOOL show, const RECT& rect) {
    CCutBase::PlaceDataBox(show, rect);
    if (m_pCostPicture == nullptr || m_pMainFigure == nullptr) return;
    CRect place = m_pCostPicture->GetRect();
    if (place.IsRectEmpty()) place.SetRect(0, 0, kPictureWidth, kPictureHeight);
    const CKxDrawObj* box = GetDataBox();
    const bool boxShown = box != nullptr && box->IsVisible();
    if (boxShown && !box->GetRect().IsRectEmpty()) {
        // Beside the box, on the side away from the region's edge.
        const CRect beside = box->GetRect();
        const bool atRight = beside.right >= m_rect.right - kPictureGap;
        const int left = atRight ? beside.left - kPictureGap - place.Width() : beside.right + kPictureGap;
        place.OffsetRect(left - place.left, beside.top - place.top);
    } else {
        // A box floating in a window of its own stands at the view's left:
        // the picture takes the main chart's other corner.
        const CRect chart = m_pMainFigure->GetChartPainter()->GetDrawArea();
        place.OffsetRect(chart.right - kPictureGap - place.Width() - place.left, chart.top + kPictureGap - place.top);
    }
    m_pCostPicture->SetRect(place, m_pView);
    m_pCostPicture->Show(boxShown && m_pMainFigure->GetBarPitch() <= kPictureLargestPitch ? TRUE : FALSE, m_pView);
}

void CCutTechAnalysis::DrawCostPicture(CDC* dc) {
    if (dc == nullptr || m_pCostPicture == nullptr || !m_pCostPicture->IsVisible() || m_pMainFigure == nullptr ||
        m_pMainBlock == nullptr || m_pMainBlock->GetBarCount() == 0) {
        return;
    }
    const int bar = m_nCursorBar >= 0 ? std::min(m_nCursorBar, m_pMainBlock->GetBarCount() - 1)
                                      : m_pMainBlock->GetBarCount() - 1;
    const CRect area = m_pCostPicture->GetRect();
    const ColorItem* background = CChartPainter::FindColorItem(kPictureBackgroundColour);
    CBrush brush(background != nullptr ? background->GetColor() : RGB(0, 0, 0));
    dc->FillRect(&area, &brush);
    CDrawTechKLine* volume = GetFigure(kVolumeFigureId);
    CRect upper = area;
    if (volume != nullptr) upper.bottom = area.top + area.Height() * 2 / 3;
    m_pMainFigure->DrawSmallChart(dc, bar, upper);
    for (std::size_t i = 1; i < m_arrBlocks.size(); ++i) {
        for (CDrawTechKLine* figure : KLineFigures(m_arrBlocks[i].get())) figure->DrawSmallChart(dc, bar, upper);
    }
    if (volume == nullptr) return;
    CPen pen(PS_SOLID, 1, kPictureLineColour);
    CPen* previous = dc->SelectObject(&pen);
    dc->MoveTo(area.left, upper.bottom);
    dc->LineTo(area.right, upper.bottom);
    dc->SelectObject(previous);
    volume->DrawSmallChart(dc, bar, CRect(area.left, upper.bottom + 1, area.right, area.bottom));
}
