// The tab strip's painting: the background of its look, the left items,
// the tabs (one or two rows), the current and hover tabs highlighted over
// them, and the right items.

#include <algorithm>
#include <limits>

#include "foundation/CPublicData.h"
#include "formula/PublicFormulaObjects.h"
#include "platform/afx/CPaintDC.h"
#include "platform/base/CRect.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/gdi/TextConstants.h"
#include "views/CZelCoolTab.h"
#include "widgets/CMemDC.h"

namespace {

// COLORREF holds blue in its high byte, so 0xBEA488 is red 0x88, green 0xA4, blue 0xBE.
constexpr COLORREF kStripBand = 0xBEA488;
constexpr COLORREF kDarkBackground = 0x484848;
constexpr COLORREF kLightBackground = 0xFFFFFF;
constexpr COLORREF kStripBlack = 0x000000;
constexpr COLORREF kStripWhite = 0xFFFFFF;
// The display settings' colour of stock codes ("代码文本").
constexpr int kCoolTabCodeMember = 38;
constexpr int kCoolTabBandHeight = 2;
constexpr int kCoolTabFramedOverhang = 48;
constexpr int kCoolTabTabsIndent = 5;
constexpr int kCoolTabMultiRowIndent = 2;

}  // namespace

void CZelCoolTab::OnPaint() {
    CPaintDC paint(this);
    // The paint DC is made before this test on purpose: constructing it validates the update
    // region, and returning without that would bring WM_PAINT again and again.
    if (IsListMode()) return;
    CRect client;
    GetClientRect(&client);
    CMemDC dc(&paint);
    DrawStrip(&dc, client);
}

// The strip paints every pixel itself.
BOOL CZelCoolTab::OnEraseBkgnd(CDC*) { return TRUE; }

// Turns the strip's style bits into flags for one item. The bits are copied independently, so an
// item can see both multiRow and framed, although DrawBackground lets the multi-row look win.
CoolTabItem::DrawArgs CZelCoolTab::ArgsFor(CoolTabItem::Kind kind, int width) const {
    CoolTabItem::DrawArgs args;
    args.kind = kind;
    args.multiRow = (m_dwStyle & kMultiRow) != 0;
    args.equalWidth = (m_dwStyle & kEqualWidth) != 0;
    args.framed = (m_dwStyle & kFramed) != 0;
    args.dark = (m_dwStyle & kDark) != 0;
    args.width = width;
    args.images = GetPublicFormulaObjects().GetImageList();
    return args;
}

// The order carries the layout: the background yields the working area, the left items yield the x
// where the tabs begin, and the right items' width is taken off the client edge before the tabs
// are placed.
void CZelCoolTab::DrawStrip(CDC* dc, const CRect& client) {
    // FillSolidRect changes the DC's background colour, so in opaque mode later text would stand
    // in a box of the last fill.
    dc->SetBkMode(TRANSPARENT);
    CFont* font = StripFont();
    CFont* oldFont = font ? dc->SelectObject(font) : nullptr;
    const CRect work = DrawBackground(dc, client);
    CRect firstRow(work);
    // Side items stay in the top row: a working height of 40 with two rows gives them 20. The max
    // keeps a row count of 0 from dividing.
    if (m_dwStyle & kMultiRow) firstRow.bottom = firstRow.top + work.Height() / std::max(1, m_nRows);
    const int tabsLeft = m_leftItems.empty() ? client.left + kCoolTabTabsIndent
                                             : DrawSideItems(dc, m_leftItems, firstRow, CoolTabItem::Kind::Left);
    DrawStockCode(dc);
    const int rightPart = client.right - GetRightPartWidth();
    CRect tabs(work);
    tabs.left = tabsLeft;
    DrawTabs(dc, tabs, rightPart);
    CRect right(firstRow);
    right.left = rightPart;
    DrawSideItems(dc, m_rightItems, right, CoolTabItem::Kind::Right);
    // The font must leave the DC before it can be deleted, so the earlier one is put back.
    if (oldFont) dc->SelectObject(oldFont);
}

// The working area left inside the look's frame and band.
CRect CZelCoolTab::DrawBackground(CDC* dc, const CRect& client) const {
    // Each look trims only the top and bottom, so the left and right of the result are still the
    // client's.
    const COLORREF background = (m_dwStyle & kDark) ? kDarkBackground : kLightBackground;
    CRect work(client);
    if (m_dwStyle & kMultiRow) {
        dc->FillSolidRect(&client, kStripBand);
        CRect inner(client);
        inner.DeflateRect(2, 2);
        dc->FillSolidRect(&inner, background);
        dc->Draw3dRect(&inner, kStripBlack, kStripBlack);
        work.DeflateRect(0, 2);
    } else if (m_dwStyle & kFramed) {
        CRect wide(client);
        wide.right += kCoolTabFramedOverhang;
        dc->FillSolidRect(&wide, background);
        const CRect band(client.left, client.bottom - kCoolTabBandHeight, client.right, client.bottom);
        dc->FillSolidRect(&band, kStripBand);
        CRect bandFrame(band);
        // Grown by one pixel, the frame has its sides and bottom line outside the client. Only its
        // top line shows, at y 27 for a client 30 high, just above the band's rows 28 and 29.
        bandFrame.InflateRect(1, 1);
        dc->Draw3dRect(&bandFrame, kStripBlack, kStripBlack);
        CRect edge(client);
        // With a height of 30 this edge's white bottom line falls on y 28, over the upper row of
        // the band, so it has to be drawn after the band.
        edge.bottom -= 1;
        dc->Draw3dRect(&edge, GetSysColor(COLOR_GRAYTEXT), kStripWhite);
        work.DeflateRect(0, 2);
    } else {
        dc->FillSolidRect(&client, background);
        const CRect band(client.left, client.top, client.right, client.top + kCoolTabBandHeight);
        dc->FillSolidRect(&band, kStripBand);
        // For a client starting at 0 the black lines fall on rows 0 and 2 and the sides outside,
        // which leaves row 1 in the band colour.
        const CRect bandFrame(band.left - 1, band.top, band.right + 1, band.bottom + 1);
        dc->Draw3dRect(&bandFrame, kStripBlack, kStripBlack);
        work.top += kCoolTabBandHeight;
    }
    return work;
}

// The left of the cursor after the items.
int CZelCoolTab::DrawSideItems(CDC* dc, ItemList& items, CRect cursor, CoolTabItem::Kind kind) const {
    // The cursor is a copy, so the caller's rectangle stays as it was and the left edge reached
    // has to be returned.
    const CoolTabItem::DrawArgs args = ArgsFor(kind, std::numeric_limits<int>::max());
    for (auto& item : items) item->Draw(dc, cursor, args);
    return cursor.left;
}

// The code characters centred under the first left item.
void CZelCoolTab::DrawStockCode(CDC* dc) const {
    if (m_stockCode.marketType == 0 || m_leftItems.empty()) return;
    const CRect& first = m_leftItems.front()->rect;
    const int height = first.Height();
    // The vertical place counts from the strip's top, not from the item's: an item 18 high puts
    // the code between y 21 and 39.
    CRect band(first.left, height + 3, first.right, 2 * height + 3);
    dc->SetTextColor(GetPublicData()->ColorMember(kCoolTabCodeMember).GetColor());
    dc->DrawText(m_stockCode.GetCode(), &band, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void CZelCoolTab::DrawTabs(CDC* dc, CRect cursor, int right) {
    const int count = static_cast<int>(m_tabs.size());
    if (count == 0) return;
    int first = 0;
    int width = 0;
    if (m_dwStyle & kMultiRow) {
        cursor.left += kCoolTabMultiRowIndent;
        const int rows = std::max(1, m_nRows);
        const int rowHeight = cursor.Height() / rows;
        // Rounds up for two rows: 7 tabs give 4 above and 3 below. The max keeps the divisor at 1
        // or more, as with one tab and three rows.
        const int perRow = std::max(1, (count + 1) / rows);
        width = (right - cursor.left) / perRow;
        CRect row(cursor.left, cursor.top, right, cursor.top + rowHeight);
        for (int index = 0; index < count; ++index) {
            // The whole rectangle is set anew so that the second row starts again at the left
            // edge.
            if (index == perRow) row.SetRect(cursor.left, cursor.top + rowHeight, right, cursor.top + 2 * rowHeight);
            m_tabs[static_cast<std::size_t>(index)]->Draw(dc, row, ArgsFor(CoolTabItem::Kind::Tab, width));
        }
    } else {
        if (m_dwStyle & kEqualWidth) {
            // Equal tabs share the full width, so a scroll position left from another style is
            // dropped.
            m_nFirstVisible = 0;
            width = (right - cursor.left) / count;
            // With more tabs than pixels the division gives 0 or less, and nothing is drawn,
            // highlights included.
            if (width < 1) return;
        }
        // Tabs may have gone since the position was stored. Clamping a local copy keeps the index
        // valid and leaves the member alone.
        first = std::clamp(m_nFirstVisible, 0, count - 1);
        for (int index = first; index < count; ++index) {
            m_tabs[static_cast<std::size_t>(index)]->Draw(dc, cursor, ArgsFor(CoolTabItem::Kind::Tab, width));
        }
    }
    // Only a tab drawn now has a place to be highlighted at.
    for (const int index : {m_nCurrent, m_nHover}) {
        // An index of -1 fails the first test, and a tab scrolled off to the left fails it too.
        if (index < first || index >= count) continue;
        // This rectangle carries no position, so the highlighted tab has to rely on the place it
        // got when drawn above.
        CRect unused;
        m_tabs[static_cast<std::size_t>(index)]->Draw(dc, unused, ArgsFor(CoolTabItem::Kind::Highlighted, width));
    }
}
