/*
 * Holds what the level-based tools share: loading, storing and copying the level list, looking
 * levels up, and drawing labels. Derived classes pass their section key, starting style and
 * defaults to the constructor, then build their segments from Level() and PositiveLevelCount().
 */
#include "chart/lines/CDrawLineLevels.h"

#include <algorithm>

#include "platform/core/CArchive.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/TextConstants.h"

IMPLEMENT_DYNAMIC(CDrawLineLevels, CDrawLineTool)

namespace {

constexpr int kLevelLabelWidth = 60;
constexpr int kLevelLabelHeight = 20;

}  // namespace

// The key is kept as a bare pointer for EditProperties, so the string must outlive the tool; a
// literal does.
CDrawLineLevels::CDrawLineLevels(const RECT& rect, CKxMinuteFigure* owner, LPCTSTR key, DWORD startStyle,
                                 std::initializer_list<double> defaults)
    : CDrawLineTool(rect, owner), m_key(key) {
    AddStyle(startStyle);
    // Surplus defaults are cut off at kLevelCount, and positions without a default stay 0, which
    // counts as no level. This has to come before LoadPercents, or the defaults would overwrite
    // the user's values.
    std::copy_n(defaults.begin(), std::min<std::size_t>(defaults.size(), kLevelCount), m_levels.begin());
    LoadStyle(key);
    LoadPercents(key, m_levels.data(), kLevelCount);
}

void CDrawLineLevels::Serialize(CArchive& ar) {
    CDrawLineTool::Serialize(ar);
    for (double& level : m_levels) {
        if (ar.IsStoring()) {
            ar << level;
        } else {
            ar >> level;
        }
    }
}

void CDrawLineLevels::CopyLine(const CDrawLineTool& source) {
    CDrawLineTool::CopyLine(source);
    if (const auto* levels = dynamic_cast<const CDrawLineLevels*>(&source)) m_levels = levels->m_levels;
}

void CDrawLineLevels::EditProperties(int, CKxView* view) { RequestProperties(view, m_key, {}); }

int CDrawLineLevels::PositiveLevelCount() const {
    return static_cast<int>(std::count_if(m_levels.begin(), m_levels.end(), [](double level) { return level > 0; }));
}

// The range check lets callers pass a computed position, even a negative one, and read 0 as no
// level.
double CDrawLineLevels::Level(int index) const {
    return index >= 0 && index < kLevelCount ? m_levels[static_cast<std::size_t>(index)] : 0.0;
}

void CDrawLineLevels::DrawLabel(CDC* dc, CPoint bottomLeft, const CString& text) const {
    CRect area(bottomLeft.x, bottomLeft.y - kLevelLabelHeight, bottomLeft.x + kLevelLabelWidth, bottomLeft.y);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    // The previous colour and mode are put back below, so later drawing on the same context is
    // unaffected.
    const COLORREF oldColour = dc->SetTextColor(m_pen.lopnColor);
    dc->DrawText(text, &area, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    dc->SetTextColor(oldColour);
    dc->SetBkMode(oldMode);
}

CPoint CDrawLineLevels::PointHandle(int handle) const {
    if (handle == 1) return m_rect.TopLeft();
    return handle == 2 ? m_rect.BottomRight() : CPoint(kNoHandlePoint);
}
