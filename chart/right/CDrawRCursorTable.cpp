/*
 * Turns a kind's flags into label and value lines, then fills the value lines as the cursor moves.
 * BuildRows must run before SetValues, because it stores the keys, the kind and the row count that
 * later calls write and pair by. The values carry no names, so a caller must pass them in the item
 * order of the same kind. With an external data window set, the values also leave as text, and the
 * table keeps its width and is not repainted.
 */
#include "chart/right/CDrawRCursorTable.h"

#include <algorithm>

#include "chart/core/CKxView.h"
#include "chart/right/RTableColours.h"
#include "chart/right/RTableTextDC.h"
#include "foundation/CPublicData.h"
#include "messages/RegisteredMessages.h"
#include "platform/gdi/TextConstants.h"
#include "platform/win/MessageApi.h"

IMPLEMENT_DYNCREATE(CDrawRCursorTable, CDrawRTable)

namespace {

constexpr DWORD kCursorTableStyle = 0x9F42;
constexpr int kCursorWidthPadding = 8;
constexpr WORD kLabelLineFlags = RTableLineDef::kEqualShare;
constexpr WORD kValueLineFlags = RTableLineDef::kValueRow;
constexpr WORD kMarkedValueFlags = RTableLineDef::kValueRow | RTableLineDef::kMarkerBefore;

struct CursorItem {
    const char* label;
    int colourItem;  // 0: coloured by prefix
    WORD valueFlags;
};

using Kind = CDrawRCursorTable;

// The items of a kind, in order.
std::vector<CursorItem> CursorItemsOf(DWORD f) {
    // Any of three flags makes a bar kind, while some tests below look at kKindBars alone. Plain
    // bars (0x0004) give eleven items: date, open, high, low, close, volume, amount, change,
    // turnover, amplitude and value.
    const bool bars = (f & (Kind::kKindBars | Kind::kKindNetValueBars | Kind::kKindInterestBars)) != 0;
    const bool fund = (f & Kind::kKindFund) != 0;
    const bool ticks = (f & Kind::kKindTicks) != 0;
    std::vector<CursorItem> items;
    const auto add = [&](const char* label, int colour = 0, WORD flags = kValueLineFlags) {
        items.push_back({label, colour, flags});
    };
    add("日期", rtable::kCodeTextItem);
    // The second test is an equality: ticks alone get a time line, but ticks joined with another
    // flag get one only through kKindTime.
    if ((f & Kind::kKindTime) != 0 || f == Kind::kKindTicks) add("时间", rtable::kCodeTextItem);
    add(bars ? "开盘" : fund ? "市值" : (f & (Kind::kKindTime | Kind::kKindTicks)) != 0 ? "最新" : "指数");
    const WORD second = f == Kind::kKindBars ? kValueLineFlags : kMarkedValueFlags;
    add(bars ? "最高" : fund ? "净值" : !ticks ? "涨跌" : "涨跌    ", 0, second);
    if (bars) {
        add("最低");
        add("收盘");
    } else if (fund) {
        add("成本");
    } else if ((f & Kind::kKindTime) != 0) {
        add("均价");
    }
    // The volume line is left out only when kKindBars and kKindTicks are both set.
    if ((f & Kind::kKindBars) == 0 || !ticks) {
        add(bars ? "成交" : fund ? "利率" : ticks ? "跳动量" : (f & Kind::kKindTraded) != 0 ? "成交" : "手数");
    }
    const bool openInterest = (f & Kind::kKindOpenInterest) != 0;
    if ((f & Kind::kKindTime) != 0 && openInterest) add("总持", rtable::kVolumeRatioItem);
    if (!bars) return items;
    if (!ticks) add(openInterest ? "总持" : "金额");
    add("涨跌");
    if ((f & (Kind::kKindOpenInterest | Kind::kKindTicks | Kind::kKindNoTurnover)) == 0) add("换手");
    if ((f & Kind::kKindNetValueBars) != 0) add("净值");
    if ((f & Kind::kKindInterestBars) != 0) add("利率");
    add("振幅");
    add("数值");
    return items;
}

}  // namespace

CDrawRCursorTable::CDrawRCursorTable() : CDrawRCursorTable(CRect()) {}

// The table starts hidden, so Draw paints nothing until its owner shows it; SetValues fills and
// measures the cells all the same.
CDrawRCursorTable::CDrawRCursorTable(const RECT& rect) : CDrawRTable(rect) {
    AddStyle(kCursorTableStyle | kStyleHidden);
}

HWND& CDrawRCursorTable::ExternalDataWindow() {
    static HWND window = nullptr;
    return window;
}

BOOL CDrawRCursorTable::IsKindOfClass() const { return IsKindOf(RUNTIME_CLASS(CDrawRCursorTable)); }

int CDrawRCursorTable::BuildRows(CKxView* view, DWORD kind) {
    m_keys.clear();
    std::vector<RTableLineDef> rows;
    const COLORREF* labelColour = rtable::ColourOf(rtable::kCodeTextItem);
    // Each item gives two rows, so item i has its label in row 2i and its value in row 2i+1.
    // SetValues relies on this spacing, and m_keys keeps the labels under the same index i.
    for (const CursorItem& item : CursorItemsOf(kind)) {
        m_keys.emplace_back(item.label);
        rows.emplace_back().Set(0, item.label, kLabelLineFlags, DT_RIGHT, labelColour, nullptr);
        rows.emplace_back().Set(0, "", item.valueFlags, DT_RIGHT, labelColour,
                                item.colourItem != 0 ? rtable::ColourOf(item.colourItem) : nullptr);
    }
    m_nKind = kind;
    RTableLineDef column;
    column.Set(0, "", RTableLineDef::kStretch, DT_CENTER, nullptr, rtable::ColourOf(rtable::kCodeTextItem));
    m_nRowCount = static_cast<int>(rows.size());
    const int result = SetupTable(PanelSetup(1, m_nRowCount, 1, rtable::kAxisFontItem), {column}, rows, view);
    m_nRowCount = static_cast<int>(rows.size());
    return result;
}

void CDrawRCursorTable::SetValues(const std::vector<CString>& values, CKxView* view, CDC* dc) {
    view = ViewOr(view);
    int widest = 0;
    {
        // The measuring DC lives only in this block and is gone before the table is resized or
        // drawn. Values beyond the built rows are ignored; with fewer values than items, the
        // remaining cells keep their earlier text.
        RTableTextDC text(view, m_pFont);
        for (std::size_t i = 0; i < values.size() && static_cast<int>(2 * i + 1) < m_nRowCount; ++i) {
            SetCellText(0, static_cast<int>(2 * i + 1), values[i]);
            widest = std::max(widest, static_cast<int>(text.Get()->GetTextExtent(values[i]).cx));
        }
    }
    // Labels are not measured; an empty list leaves just the padding, a width of 8.
    const int width = widest + kCursorWidthPadding;
    if (ExternalDataWindow() != nullptr) {
        SendToDataWindow(values);
    } else {
        if (width != m_rect.Width()) SetRect(Widened(width), view);
        if (dc != nullptr) {
            Draw(dc, m_rect);
        } else if (view != nullptr) {
            view->RepaintObject(this);
        }
    }
    m_rcUpdate = m_rect;
}

CRect CDrawRCursorTable::Widened(int width) const {
    CRect rect = m_rect;
    // Only kKindBars grows leftward, keeping the right edge in place. A table from 100 to 160
    // given width 72 becomes 88 to 160 in that case, else 100 to 172.
    const bool leftward = (m_nKind & kKindBars) != 0 && (GetPublicData()->ChartFlags()[0] & chartflag::kKLineAxisRight) != 0;
    if (leftward) {
        rect.left = rect.right - width;
    } else {
        rect.right = rect.left + width;
    }
    return rect;
}

CString CDrawRCursorTable::PairsText(const std::vector<CString>& values) const {
    CString text;
    const std::size_t count = std::min(m_keys.size(), values.size());
    for (std::size_t i = 0; i < count; ++i) {
        // With an empty high between open 12.30 and low 12.10 the text is "|开盘=12.30|最低=12.10", so
        // a receiver must go by key and not by position.
        if (values[i].IsEmpty()) continue;
        text += "|" + m_keys[i] + "=" + values[i];
    }
    return text;
}

// SendMessage returns only after the window has handled the message, so the pointer to the local
// text is valid just that long; a receiver that wants the text later must copy it.
void CDrawRCursorTable::SendToDataWindow(const std::vector<CString>& values) const {
    const CString text = PairsText(values);
    if (text.IsEmpty()) return;
    ::SendMessage(ExternalDataWindow(), g_msgCompileData, static_cast<WPARAM>(text.GetLength()),
                  reinterpret_cast<LPARAM>(text.GetString()));
}

void CDrawRCursorTable::Draw(CDC* dc, const RECT& clip) {
    if (IsVisible()) CDrawRTable::Draw(dc, clip);
}
