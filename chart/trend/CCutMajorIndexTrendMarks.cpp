// The index region's information marks: the minutes of the day's
// information items, and the tip that lists the items near the mouse.

#include <algorithm>

#include "chart/core/CChartPainter.h"
#include "chart/core/ChartInfoBrowser.h"
#include "chart/figure/CAreaStatChart.h"
#include "chart/core/CKxView.h"
#include "chart/trend/CCutMajorIndexTrend.h"
#include "chart/trend/CDrawTMajorIndexTrend.h"
#include "comm/TradingMinutes.h"
#include "platform/base/ObjectIdTable.h"

namespace {

// Minutes searched on either side of the mouse for a mark.
constexpr int kIndexMarkReach = 3;
constexpr char kIndexInfoKeyPattern[] = "%s分时资讯路径";
constexpr char kIndexInfoPathFile[] = "infopath.ini";

}  // namespace

// Takes ownership of the groups; null just drops the present ones. The points are not touched
// here, so MarkPoints has to follow for the minutes to carry the new ids.
void CCutMajorIndexTrend::ReplaceInfoGroups(std::unique_ptr<InfoDateGroupList> groups) {
    // The table is given plain pointers to the groups, so their ids must leave it before the
    // assignment below destroys the old list.
    for (DWORD id : m_groupIds) plat::ObjectIdTable::Instance().Remove(id);
    m_groupIds.clear();
    m_pInfoGroups = std::move(groups);
    if (!m_pInfoGroups) return;
    // The points name their group by id; the list stays as it is until
    // it is replaced.
    for (InfoDateGroup& group : *m_pInfoGroups) m_groupIds.push_back(plat::ObjectIdTable::Instance().Add(&group));
}

int CCutMajorIndexTrend::InfoRecordMinute(const InfoIndexRecord& record) const {
    const CStockInfo* stock = GetStockInfo();
    if (stock == nullptr) return 0;
    // The division drops the last two digits of the time: 93512 becomes 935.
    return ClockToMinuteIndex(stock->code.marketType, record.Time() / 100);
}

// Needs both the groups and the points; while either is missing it changes nothing.
void CCutMajorIndexTrend::MarkPoints() {
    if (!m_pInfoGroups || m_series.Points() == nullptr) return;
    for (std::size_t g = 0; g < m_pInfoGroups->size(); ++g) {
        for (const InfoIndexRecord& record : (*m_pInfoGroups)[g].records) {
            const int minute = InfoRecordMinute(record);
            // The limit is the whole day, so a minute not filled yet can be marked already;
            // MarkedGroupAt passes it over until it is filled.
            if (minute < 0 || minute >= m_series.GetPointCount()) continue;
            TrendPoint& point = m_series.PointAt(minute);
            // The mark is added to the flags with an OR, so the point's other flags stay.
            point.flags = static_cast<std::uint16_t>(point.flags | TrendPoint::kHasInfo);
            // m_groupIds runs parallel to the groups, so the index g fits both. A point has room
            // for one id: if two groups have items at the same minute, the later group's id stays.
            point.value = static_cast<std::int32_t>(m_groupIds[g]);
        }
    }
    RepaintRegion(m_pView);
}

const InfoDateGroup* CCutMajorIndexTrend::MarkedGroupAt(int minute) const {
    if (!m_pInfoGroups || minute < 0 || minute >= m_series.GetFilledCount()) return nullptr;
    const TrendPoint& point = m_series.PointAt(minute);
    if ((point.flags & TrendPoint::kHasInfo) == 0) return nullptr;
    return plat::ObjectIdTable::Instance().Find<InfoDateGroup>(static_cast<DWORD>(point.value));
}

int CCutMajorIndexTrend::NearMarkedMinute(int p) const {
    const int end = std::min(p + kIndexMarkReach, m_series.GetFilledCount());
    // The search runs upwards, so the lowest marked minute wins and not the nearest. For p 10 with
    // enough filled minutes it looks at 7 to 12; marks at 7 and 10 give 7. The bounds keep it
    // inside the filled minutes.
    for (int minute = std::max(p - kIndexMarkReach, 0); minute < end; ++minute) {
        const TrendPoint& point = m_series.PointAt(minute);
        if (point.value != 0) return minute;
    }
    return p;
}

// Goes from the point to a minute, from there to a marked minute close by, and through its id to
// the group whose items make the text. An empty text means there is no tip.
CString CCutMajorIndexTrend::InfoTipText(CPoint point) {
    if (m_pIndexFigure == nullptr || m_series.Points() == nullptr) return CString();
    if (!m_pIndexFigure->GetPainter()->GetDrawArea().PtInRect(point)) return CString();
    const int minute = NearMarkedMinute(m_pIndexFigure->HitTestBar(point.x, point.y, TRUE));
    const InfoDateGroup* group = MarkedGroupAt(minute);
    if (group == nullptr) return CString();
    CString text;
    const int count = static_cast<int>(group->records.size());
    for (int i = 0; i < count; ++i) {
        // A group can hold items of other minutes too, so each item's own minute is compared
        // before it is listed.
        if (InfoRecordMinute(group->records[i]) == minute) {
            // Trim changes the string it is called on, so it works on a local copy of the title.
            CString title = group->records[i].Title();
            CString line;
            line.Format("%i、%s", i + 1, static_cast<LPCTSTR>(title.Trim()));
            text += line;
        }
        if (i + 1 < count) text += "\r\n";
    }
    return text;
}

int CCutMajorIndexTrend::GetTipText(ChartTip* tip, int value, CPoint point) {
    (void)value;
    if (tip == nullptr) return 0;
    // The tip is filled only when there is text, so on a 0 its fields are unchanged.
    const CString text = InfoTipText(point);
    if (text.IsEmpty()) return 0;
    tip->title = "大盘信息地雷";
    tip->text = text;
    return 1;
}

bool CCutMajorIndexTrend::OpenInfoAtMinute(int minute) {
    const InfoDateGroup* group = MarkedGroupAt(minute);
    if (group == nullptr || group->records.empty()) return false;
    ChartInfoRequest request;
    request.window = m_pView != nullptr ? m_pView->GetSafeHwnd() : HWND();
    request.keyPattern = kIndexInfoKeyPattern;
    // The request carries plain pointers into the region's list, so they are good only until
    // ReplaceInfoGroups puts another list in its place.
    request.item = &group->records.front();
    request.stock = GetStockInfo();
    request.dayGroups = m_pInfoGroups.get();
    request.pathFile = kIndexInfoPathFile;
    ShowChartInfoBrowser(request);
    return true;
}

int CCutMajorIndexTrend::OnLButtonDblClk(UINT flags, int x, int y) {
    (void)flags;
    if (m_pIndexFigure == nullptr || m_series.Points() == nullptr) return 0;
    if (!m_pIndexFigure->GetPainter()->GetDrawArea().PtInRect(CPoint(x, y))) return 0;
    // The click only has to lie in the draw area; the minute comes from the cursor. A mark right
    // at the cursor is preferred, since the search would return a lower marked minute first.
    int p = m_nCursorPoint;
    if (MarkedGroupAt(p) == nullptr) p = NearMarkedMinute(p);
    return OpenInfoAtMinute(p) ? 1 : 0;
}

int CCutMajorIndexTrend::OpenInfoAtCursor() {
    if (m_pInfoGroups) OpenInfoAtMinute(m_nCursorPoint);
    return 2;
}
