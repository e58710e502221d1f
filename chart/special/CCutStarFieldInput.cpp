// The star field's mouse, keys, cursor cross, tips and text export.

#include <algorithm>
#include <cstring>

#include "chart/core/CKxView.h"
#include "chart/core/ChartRequestRecords.h"
#include "chart/kline/CrossCursorPen.h"
#include "chart/figure/CDrawHint.h"
#include "chart/special/CCutStarField.h"
#include "chart/special/CDrawTStarField.h"
#include "comm/CStockInfo.h"
#include "frame/FrameServices.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/core/CTime.h"
#include "platform/gdi/CDC.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/InputApi.h"
#include "platform/win/VirtualKeys.h"

namespace {

constexpr char kStarTipTitle[] = "星空图";
constexpr char kStarNoDataFormat[] = "没有任何%s数据";
// The placeholders must match the arguments of the Format call in WriteExport in number, type and
// order, as variadic arguments are not converted to fit.
constexpr char kStarExportHeader[] =
    "标    题:星空图数据文本导出文件\r\n导出时间:%s\r\n分类名称:%s; 总:%d个\r\n横轴(X) :%s\r\n纵轴(Y) :%s\r\n\r\n"
    "代码   \t名称   \t\t横轴数值\t纵轴数值\r\n";
constexpr char kStarExportLine[] = "%s\t%s\t%.2f\t%.2f\r\n";
constexpr char kStarExportTime[] = "%Y-%m-%d %A %H:%M";
constexpr int kPictureExport = 2;
// Each value tag is this long along its axis.
constexpr int kValueTagLength = 100;

}  // namespace

int CCutStarField::OnLButtonDown(UINT flags, int x, int y) {
    CCutBase::OnLButtonDown(flags, x, y);
    // ClickAt comes first because it reads the texts that PlaceValueTags then shows.
    ClickAt(CPoint(x, y));
    // The tags show the values at once, not at the next mouse move.
    PlaceValueTags(CPoint(x, y));
    return 1;
}

void CCutStarField::ClickAt(CPoint point) {
    MoveCursor(point);
    // The texts are emptied before the checks, so a click outside the figure leaves them empty and
    // PlaceValueTags hides both tags.
    m_strXValue.Empty();
    m_strYValue.Empty();
    if (m_pFigure == nullptr || !m_pFigure->IsVisible() || !m_pFigure->GetRect().PtInRect(point)) return;
    m_pFigure->GetTipText(&m_tip, 0, point);
    m_pFigure->PointValueTexts(point, &m_strXValue, &m_strYValue);
}

void CCutStarField::MoveCursor(CPoint point) {
    if (point == m_cursor) return;
    m_cursor = point;
    Invalidate();
}

void CCutStarField::FollowCursor(CPoint point) {
    MoveCursor(point);
    const CKxBase* xTag = GetHintBox(0);
    // Tags that are hidden stay hidden. Shown ones only change place, since their texts are still
    // those of the last ClickAt.
    if (xTag != nullptr && xTag->IsVisible()) PlaceValueTags(point);
}

int CCutStarField::OnMouseMove(UINT flags, int x, int y) {
    (void)flags;
    // A mouse move carries the tags along but leaves m_cursor, and so the cross, where it was.
    PlaceValueTags(CPoint(x, y));
    return 0;
}

void CCutStarField::PlaceValueTags(CPoint point) {
    auto* xTag = dynamic_cast<CDrawHint*>(GetHintBox(0));
    auto* yTag = dynamic_cast<CDrawHint*>(GetHintBox(1));
    if (xTag == nullptr || yTag == nullptr || m_pFigure == nullptr) return;
    const CRect area = m_pFigure->GetPlotArea();
    const int line = m_pFigure->GetAxisLineHeight();
    // The X value below the plot on the side of the cursor where it fits
    // inside the page, the Y value in the value margin at the cursor.
    const int left = point.x + kValueTagLength <= m_rect.right ? point.x : point.x - kValueTagLength;
    const int top = point.y - line / 2;
    xTag->SetText(m_strXValue);
    // With the page's right edge at 800, a cursor at 700 puts the tag at 700 to 800; at 750 it
    // would end at 850, so it is placed at 650 to 750 instead.
    xTag->SetRect(CRect(left, area.bottom, left + kValueTagLength, area.bottom + line), m_pView);
    yTag->SetText(m_strYValue);
    // The tag ends at the plot's left edge and is cut to the page: with the plot starting at 60
    // and the page at 0, it is 60 wide instead of 100.
    yTag->SetRect(CRect(std::max(m_rect.left, area.left - kValueTagLength), top, area.left, top + line), m_pView);
    for (CDrawHint* tag : {xTag, yTag}) tag->Show(tag->GetText().IsEmpty() ? FALSE : TRUE, m_pView);
}

// Paging follows m_stocks, the order of the category, and not m_stars, which is sorted by x. The
// target's code is then looked up to get its star.
int CCutStarField::PageStock(bool next) {
    const CStockInfo* own = GetStockInfo();
    const auto at = std::ranges::find_if(m_stocks, [&](const CStockInfo* stock) {
        return own != nullptr && std::memcmp(&stock->code, &own->code, sizeof own->code) == 0;
    });
    if (at == m_stocks.end()) return 0;
    const auto position = at - m_stocks.begin();
    // The positions are signed, so stepping back from the first stock gives -1, which the range
    // check catches.
    const auto target = next ? position + 1 : position - 1;
    if (target < 0 || target >= static_cast<std::ptrdiff_t>(m_stocks.size())) return 0;
    const int index = FindStar(m_stocks[static_cast<std::size_t>(target)]->code);
    if (index < 0) return 0;
    SelectStar(index);
    return 1;
}

int CCutStarField::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    (void)repeat, (void)flags;
    if (m_pView == nullptr || m_pFigure == nullptr) return 0;
    const CRect area = m_pFigure->GetStarArea();
    const int step = ::GetKeyState(VK_SHIFT) < 0 ? kShiftCursorStep : kCursorStep;
    CPoint point = m_cursor;
    switch (key) {
    // Enter acts as a double click at the cross. This key and the two paging keys return here,
    // without the cursor step below.
    case VK_RETURN: return m_pFigure->OnLButtonDblClk(0, m_cursor.x, m_cursor.y);
    case VK_PRIOR: return PageStock(false);
    case VK_NEXT: return PageStock(true);
    case VK_HOME: point.x = area.left; break;
    case VK_END: point.x = area.right; break;
    case VK_LEFT: point.x -= step; break;
    case VK_RIGHT: point.x += step; break;
    case VK_UP: point.y -= step; break;
    case VK_DOWN: point.y += step; break;
    default: return 0;
    }
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow, when the area is empty or inverted. With a right edge of 750, Shift and Right
    // from 700 stop at 750 instead of 780. From the initial cursor of -1, -1 an arrow key brings
    // the cross into the area.
    point.x = std::clamp(point.x, area.left, std::max(area.left, area.right));
    point.y = std::clamp(point.y, area.top, std::max(area.top, area.bottom));
    ClickAt(point);
    PlaceValueTags(point);
    return 1;
}

int CCutStarField::OnCursorKey(UINT key, int repeat, int flags, CKxView* view) {
    (void)view;
    if (key == VK_ESCAPE) return 0;
    return OnKeyDown(key, static_cast<UINT>(repeat), static_cast<UINT>(flags));
}

int CCutStarField::LoadInfoMines(CPoint point) {
    if (m_pView == nullptr || m_pFigure == nullptr) return 0;
    // The tip is the same member that ClickAt fills, so its contents last only until the next
    // click or tip request.
    m_pFigure->GetTipText(&m_tip, 0, point);
    if (m_tip.text.IsEmpty()) return 0;
    if (m_tip.title.IsEmpty()) m_tip.title = kStarTipTitle;
    // The request lives on the stack and is passed by address, so it is valid only during the
    // call.
    ChartTipRequest tip{m_tip.title, m_tip.text};
    return m_pView->OnObjectRequest(kTipRequest, &tip);
}

void CCutStarField::Draw(CDC* dc, const RECT& clip) {
    (void)clip;
    if (m_pFigure == nullptr) return;
    const CRect plot = m_pFigure->GetPlotArea();
    // The initial cursor of -1, -1 normally lies outside the plot, so no cross appears before the
    // first click or key. PtInRect also excludes the right and bottom edges.
    if (!plot.PtInRect(m_cursor)) return;
    CrossCursorPen pen(dc);
    dc->MoveTo(m_cursor.x, plot.top + 1);
    dc->LineTo(m_cursor.x, plot.bottom - 1);
    dc->MoveTo(plot.left + 1, m_cursor.y);
    dc->LineTo(plot.right - 1, m_cursor.y);
}

// Being const, this cannot take in waiting quotes, so the caller has to apply them first.
bool CCutStarField::WriteExport(LPCTSTR path) const {
    const FrameServices& services = GetFrameServices();
    CString text;
    text.Format(kStarExportHeader, CTime::GetCurrentTime().Format(kStarExportTime).GetString(),
                GetCategoryName().GetString(), static_cast<int>(m_stars.size()),
                services.fieldTitle(static_cast<WORD>(m_nXField)).GetString(),
                services.fieldTitle(static_cast<WORD>(m_nYField)).GetString());
    for (const StarRecord& star : m_stars) {
        if (star.stock == nullptr) continue;
        // The temporary strings behind GetString live until the end of the whole call, so their
        // pointers are valid while the line is formatted.
        text.AppendFormat(kStarExportLine, star.stock->code.GetCode().GetString(), star.stock->GetName().GetString(),
                          star.x, star.y);
    }
    // Replaced whole: an export that cannot be written leaves an older file.
    return plat::ReplaceFileContents(path, text.str());
}

int CCutStarField::ExportData(LPCTSTR path, int kind, CKxView* view) {
    if (kind == kPictureExport) return CCutBase::ExportData(path, kind, view);
    if (m_stars.empty() || m_pFigure == nullptr) {
        const HWND parent = view != nullptr ? view->GetSafeHwnd() : HWND();
        // Without a window to own the message box the failure is reported by the return value
        // alone.
        if (parent) {
            CString message;
            message.Format(kStarNoDataFormat, kStarTipTitle);
            ::MessageBox(parent, message, kStarTipTitle, MB_ICONERROR);
        }
        return -1;
    }
    ApplyPushedQuotes();
    return WriteExport(path) ? 1 : -1;
}
