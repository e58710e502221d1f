/*
 * Wraps a device context and swaps screen colours for paper colours at the moment a pen, brush,
 * fill or text colour is set, as long as the printing flag is on. Pens and brushes are replaced by
 * shared objects that CreatePrintObjects must have made before; until then they pass unchanged.
 * Solid fills and text colours need no such object.
 */
#include "chart/kline/CChartDC.h"

#include "platform/gdi/CBrush.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiStructs.h"

namespace {

// Created by CreatePrintObjects and kept for the whole run.
struct ChartPrintObjects {
    CBrush* background = nullptr;
    CPen* pen = nullptr;
};

ChartPrintObjects& PrintObjects() {
    static ChartPrintObjects objects;
    return objects;
}

bool IsWhitePen(const CPen* pen) {
    LOGPEN log{};
    return pen != nullptr && pen->GetLogPen(&log) != 0 && log.lopnStyle != PS_NULL &&
           log.lopnColor == CChartDC::kPaperColor;
}

// The hollow brush reads as black too, yet paints nothing: it is kept.
bool IsBlackBrush(const CBrush* brush) {
    LOGBRUSH log{};
    return brush != nullptr && brush->GetLogBrush(&log) != 0 && log.lbStyle != BS_NULL &&
           log.lbColor == CChartDC::kInkColor;
}

}  // namespace

// The printing flag is copied once, so a later change in the source context is not seen here.
CChartDC::CChartDC(CDC* dc) : m_bOwns(FALSE) {
    m_hDC = dc->m_hDC;
    m_hAttribDC = dc->m_hAttribDC;
    m_bPrinting = dc->m_bPrinting;
}

CChartDC::~CChartDC() {
    if (!m_bOwns) {
        // Blanking the borrowed handles keeps the base destructor from deleting a context that
        // belongs to someone else.
        m_hDC = HDC();
        m_hAttribDC = HDC();
    }
}

BOOL CChartDC::CreatePrintObjects() {
    ChartPrintObjects& objects = PrintObjects();
    if (objects.background == nullptr) objects.background = new CBrush(kPaperColor);
    if (objects.pen == nullptr) objects.pen = new CPen(PS_SOLID, 1, kInkColor);
    return TRUE;
}

CBrush* CChartDC::PrintBrushFor(CBrush* brush) const {
    CBrush* background = PrintObjects().background;
    return m_bPrinting && background != nullptr && IsBlackBrush(brush) ? background : brush;
}

CPen* CChartDC::SelectPen(CPen* pen) {
    CPen* printPen = PrintObjects().pen;
    if (m_bPrinting && printPen != nullptr && IsWhitePen(pen)) pen = printPen;
    // The qualified call matters: the virtual SelectObject leads back to SelectPen and would
    // recurse without end.
    return CDC::SelectObject(pen);
}

CBrush* CChartDC::SelectBrush(CBrush* brush) { return CDC::SelectObject(PrintBrushFor(brush)); }

void CChartDC::FillRect(LPCRECT rect, CBrush* brush) { CDC::FillRect(rect, PrintBrushFor(brush)); }

void CChartDC::FillSolidRect(LPCRECT rect, COLORREF color) {
    if (m_bPrinting && color == kInkColor) color = kPaperColor;
    CDC::FillSolidRect(rect, color);
}

COLORREF CChartDC::SetTextColor(COLORREF color) {
    if (m_bPrinting && color == kPaperColor) color = kInkColor;
    return CDC::SetTextColor(color);
}
