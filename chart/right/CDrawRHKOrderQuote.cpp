/*
 * Paints the bid and ask page of a Hong Kong stock by hand, using the inherited table as a grid of
 * rectangles. BuildRows lays out two groups of equal rows, bids on the left and asks on the right,
 * and sets the row count that Draw checks first. HkQuoteChanged copies the data object's quote
 * through FillOrderQuote, which also formats the two header prices. Draw takes volumes, counts and
 * prices from that copy, and SetStocks drops it.
 */
#include "chart/right/CDrawRHKOrderQuote.h"

#include "chart/core/ChartFontSelection.h"
#include "chart/core/ChartPenSelection.h"
#include "chart/right/RTableColours.h"
#include "comm/MarketAttributes.h"
#include "comm/MarketCategoryNames.h"
#include "comm/ServerFlags.h"
#include "foundation/FontItem.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/TextConstants.h"

IMPLEMENT_DYNCREATE(CDrawRHKOrderQuote, CDrawRTable)

namespace {

constexpr DWORD kOrderStyle = 0x4001000;
constexpr WORD kPlain = RTableLineDef::kShown | RTableLineDef::kEqualShare;
constexpr WORD kCentredBold = kPlain | RTableLineDef::kKeepPrefix;
constexpr int kBidTitleItem = 129;  // "港股买盘标题背景"
constexpr int kAskTitleItem = 130;  // "港股卖盘标题背景"
constexpr int kBookFontItem = 2027;  // "港股买卖盘字体"
constexpr int kOrderRows = 2 * CDrawRHKOrderQuote::kRowsPerGroup;

CFont* FontOfItem(int item) {
    FontItem* font = rtable::FontOf(item);
    return font != nullptr ? font->GetFont() : nullptr;
}

// A level's volume (blank before) or order count (blank after) as the
// page shows them.
CString LevelNumber(double value, bool blankBefore) {
    // Values below 1000 are cut to whole numbers, larger ones get two decimals: 850 gives "850",
    // 1250 gives "1.25K" and 1250000 gives "1.25M".
    CString number;
    if (value >= 1e6) {
        number.Format("%.2fM", value / 1e6);
    } else if (value < 1e3) {
        number.Format("%d", static_cast<int>(value));
    } else {
        number.Format("%.2fK", value / 1e3);
    }
    return blankBefore ? " " + number : number + " ";
}

// The rectangle is a copy because DrawText takes it by non-const pointer. DT_VCENTER works only
// together with DT_SINGLELINE, so both are added here.
void DrawIn(CDC* dc, const CString& text, CRect r, UINT format) {
    dc->DrawText(text, &r, format | DT_SINGLELINE | DT_VCENTER);
}

}  // namespace

CDrawRHKOrderQuote::CDrawRHKOrderQuote() : CDrawRTable(CRect()) {
    AddStyle(kOrderStyle);
    SetTitle("[港股-买卖盘报价]");
}

BOOL CDrawRHKOrderQuote::IsKindOfClass() const { return IsKindOf(RUNTIME_CLASS(CDrawRHKOrderQuote)); }

int CDrawRHKOrderQuote::BuildRows(CKxView* view) {
    std::vector<RTableLineDef> rows(kOrderRows);
    for (int index = 0; index < kOrderRows; ++index) {
        // Row number within the group, so rows 0 to 10 and 11 to 21 get the same layout.
        const int row = index % kRowsPerGroup;
        const bool centred = row == 1 || row == 2 || row == 3;
        rows[index].Set(0, "", row == 1 || row == 3 ? kCentredBold : kPlain, centred ? DT_CENTER : DT_RIGHT,
                        rtable::ColourOf(rtable::kFixedTextItem), nullptr);
        if (index == kLevelRow || index == kRowsPerGroup + kLevelRow) {
            rows[index].SetLine(kSeparatorStyle, 1, rtable::ColourOf(rtable::kRowLineItem),
                                rtable::ColourOf(rtable::kColumnLineItem));
        }
    }
    RTableLineDef column;
    column.Set(0, "", RTableLineDef::kStretch | RTableLineDef::kShown, DT_RIGHT, nullptr, nullptr);
    const int result = SetupTable(PanelSetup(1, kRowsPerGroup, 2, rtable::kTableFontItem), {column}, rows, view);
    m_nRowCount = kOrderRows;
    return result;
}

std::string CDrawRHKOrderQuote::BuildRequests(int, std::vector<const CStockInfo*>* stocks) {
    if (stocks != nullptr && GetStockInfo() != nullptr) stocks->push_back(GetStockInfo());
    return {};
}

void CDrawRHKOrderQuote::SetStocks(const CStockInfo* records, int count, CKxView* view) {
    CDrawRTable::SetStocks(records, count, view);
    // Without this reset the former stock's volumes and prices would be painted under the new
    // stock's name until a new quote was taken.
    m_quote = HkQuote();
    m_bidText.Empty();
    m_askText.Empty();
}

void CDrawRHKOrderQuote::FillOrderQuote(const HkQuote& quote) {
    const CStockInfo* stock = GetStockInfo();
    // An early return leaves the quote and both texts as they were, so the three stay in step.
    if (HkQuoteDelay.load() != 0 || stock == nullptr) return;
    const std::int32_t reference = stock->referencePrice;
    const int unit = GetPriceUnit(&stock->code);
    const auto decimals = static_cast<short>(GetRecordPriceDecimals(stock));
    m_quote = quote;
    // DrawHeaderBox picks the colour from the first character of these texts, so nothing may be
    // put in front of them. The trailing blank keeps the right-aligned price off the box edge.
    m_bidText = FormatInteger(quote.bid, reference, unit, decimals, 0) + " ";
    m_askText = FormatInteger(quote.ask, reference, unit, decimals, 0) + " ";
}

void CDrawRHKOrderQuote::HkQuoteChanged(CKxView* view) {
    if (!ShowsPanelStock() || GetMainData(view) == nullptr) return;
    FillOrderQuote(m_pData->GetHkQuote());
    if (IsVisible()) Invalidate(view != nullptr ? view : GetView());
}

// 300 bid against 100 ask gives 0.75. The test for zero avoids dividing by zero and puts Draw's
// split in the middle.
double CDrawRHKOrderQuote::BidShare() const {
    const double bids = m_quote.BidSum();
    const double total = bids + m_quote.AskSum();
    return total == 0 ? 0.5 : bids / total;
}

CRect CDrawRHKOrderQuote::Cell(int row) const {
    CRect r;
    GetCellRect(0, row, &r);
    return r;
}

void CDrawRHKOrderQuote::Draw(CDC* dc, const RECT& clip) {
    (void)clip;
    if (m_nRowCount <= 0) return;
    const ChartFontSelection font(dc, m_pFont != nullptr ? m_pFont->GetFont() : nullptr);
    const int mode = dc->SetBkMode(TRANSPARENT);
    DrawFrame(dc);
    if (m_nFirstRow < m_nRowCount) {
        const int divider = Cell(kHeaderRow).right;
        {
            const COLORREF* line = rtable::ColourOf(rtable::kRowLineItem);
            CPen pen(PS_SOLID, m_nHMargin, rtable::ColourValue(line));
            const ChartPenSelection selection(dc, &pen, nullptr);
            dc->MoveTo(divider, Cell(kHeaderRow).top);
            dc->LineTo(divider, m_rect.bottom);
        }
        // Comes after the divider so that the header strip covers the line's upper part;
        // DrawHeader leaves its own gap between the boxes.
        DrawHeader(dc, divider);
        DrawLevels(dc, kLevelRow, m_quote.bidVolume, m_quote.bidOrders);
        DrawLevels(dc, kRowsPerGroup + kLevelRow, m_quote.askVolume, m_quote.askOrders);
        const CRect bar = Cell(kBarRow);
        // Cut to whole pixels: a share of 0.75 on a table 200 wide that starts at 10 puts the
        // split at 160. Both fills use the same split, so they meet without gap or overlap.
        const int split = m_rect.left + static_cast<int>(m_rect.Width() * BidShare());
        dc->FillSolidRect(CRect(m_rect.left, bar.top, split, bar.bottom), *rtable::ColourOf(kBidTitleItem));
        dc->FillSolidRect(CRect(split, bar.top, m_rect.right, bar.bottom), *rtable::ColourOf(kAskTitleItem));
    }
    dc->SetBkMode(mode);
}

void CDrawRHKOrderQuote::DrawHeader(CDC* dc, int divider) {
    const CRect header = Cell(kHeaderRow);
    const CRect second = Cell(kHeaderRow + 1);
    // The boxes painted below leave a rim of this strip in view: two pixels above and below them
    // and two between them at the divider.
    dc->FillSolidRect(CRect(m_rect.left, header.top - 1, m_rect.right + 1, second.bottom - 5), kHeaderStrip);
    if (const CStockInfo* stock = GetStockInfo(); stock != nullptr && stock->code.marketType != 0) {
        CRect above(m_rect.left, m_rect.top, m_rect.right, header.top - 1);
        dc->SetTextColor(*rtable::ColourOf(rtable::kNameTextItem));
        {
            const ChartFontSelection codeFont(dc, FontOfItem(rtable::kCodeFontItem));
            const CString code = GetStockCodeText(&stock->code);
            DrawIn(dc, code, above, DT_LEFT);
            // Measured while the code's font is still selected. The name is then centred in the
            // room right of the code: a code 60 wide in a line of 200 leaves 140.
            above.left += dc->GetTextExtent(code).cx;
        }
        const ChartFontSelection nameFont(dc, FontOfItem(rtable::kNameFontItem));
        DrawIn(dc, CString(stock->NameView()), above, DT_CENTER);
    }
    const int top = header.top + 1;
    const int bottom = second.bottom - 7;
    DrawHeaderBox(dc, CRect(m_rect.left + 2, top, divider, bottom), "买", kBidTitleItem, m_bidText);
    DrawHeaderBox(dc, CRect(divider + 2, top, m_rect.right - 2, bottom), "卖", kAskTitleItem, m_askText);
}

void CDrawRHKOrderQuote::DrawHeaderBox(CDC* dc, CRect box, const char* side, int colourItem, const CString& price) {
    dc->FillSolidRect(&box, *rtable::ColourOf(rtable::kBackgroundItem));
    const ChartFontSelection font(dc, FontOfItem(kBookFontItem));
    dc->SetTextColor(*rtable::ColourOf(colourItem));
    DrawIn(dc, side, box, DT_LEFT);
    // Keeps price[0] from being read on an empty text; the box then shows just its side label.
    if (price.IsEmpty()) return;
    dc->SetTextColor(rtable::PrefixColour(price[0]));
    // The sign served to choose the colour and is cut off here: "+12.50 " is drawn as "12.50 ".
    DrawIn(dc, price[0] == '+' || price[0] == '-' ? price.Mid(1) : price, box, DT_RIGHT);
}

void CDrawRHKOrderQuote::DrawLevels(CDC* dc, int firstRow, const std::int32_t* volumes, const WORD* orders) {
    dc->SetTextColor(*rtable::ColourOf(rtable::kFixedTextItem));
    DrawIn(dc, " 股 数", Cell(firstRow), DT_LEFT);
    DrawIn(dc, "盘 数 ", Cell(firstRow), DT_RIGHT);
    // Level k goes to row firstRow + 1 + k, so the five levels of the left group end at row 9,
    // just above the bar. Both arrays must hold kLevels entries.
    for (int level = 0; level < HkQuote::kLevels; ++level) {
        const CRect line = Cell(firstRow + 1 + level);
        DrawIn(dc, LevelNumber(volumes[level], true), line, DT_LEFT);
        DrawIn(dc, LevelNumber(orders[level], false), line, DT_RIGHT);
    }
}
