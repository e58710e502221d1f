/*
 * Checks the right-hand tables through their public calls: layout and scrolling, keys and mouse,
 * drawing, and the orders and requests they build. Two helpers on the fixture make the tables, one
 * from plain cell texts and one from generated ticks. Drawing is judged from the text, fill and
 * frame records of a recording DC, and orders from the commands that main_ collects through view_.
 * A table therefore needs view_ before a double click can reach main_.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "chart/right/CDrawRStockInfo.h"
#include "chart/right/CDrawRTable.h"
#include "chart/right/CDrawRTickDetail.h"
#include "chart/right/RTableColours.h"
#include "comm/PacketWriter.h"
#include "comm/RequestHeader.h"
#include "foundation/ValueText.h"
#include "platform/gdi/TextConstants.h"
#include "tests/chart/right/RightTableFixture.h"

namespace righttest {
namespace {

class RightTableBaseTest : public RightTableTest {
protected:
    // A one-column table with a value row per text, row labels and the
    // flags given.
    std::unique_ptr<CDrawRTable> LabelledTable(const std::vector<const char*>& texts, WORD flags,
                                               DWORD style = 0) {
        // The 200 by 200 table puts all the texts in one group, since rowsPerGroup equals their
        // number. The row count is set before the cells are filled.
        auto table = std::make_unique<CDrawRTable>(CRect(0, 0, 200, 200));
        table->AddStyle(CDrawRTable::kStyleRowLabels | style);
        std::vector<RTableLineDef> rows;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            RTableLineDef row;
            // Every row carries the same flags, so a test that needs one kept and one dropped
            // prefix builds two tables.
            row.Set(0, "行", flags, DT_RIGHT, nullptr, nullptr);
            rows.push_back(row);
        }
        RTableLineDef column;
        column.Set(0, "", RTableLineDef::kStretch | RTableLineDef::kShown, DT_RIGHT, nullptr, nullptr);
        CDrawRTable::Setup setup;
        setup.rowsPerGroup = static_cast<int>(texts.size());
        table->SetupTable(setup, {column}, rows, nullptr);
        table->SetRowCount(static_cast<int>(texts.size()));
        for (std::size_t i = 0; i < texts.size(); ++i) table->SetCellText(0, static_cast<int>(i), CString(texts[i]));
        return table;
    }

    // Builds a list with its stock and ticks and leaves it scrolled to the end. With zero ticks it
    // still has its row layout. Minute, price and volume all rise with i, so ticks stay distinct:
    // tick 29 has price 10290 and volume 3000.
    std::unique_ptr<CDrawRTickDetail> TickList(int height, int ticks) {
        auto list = std::make_unique<CDrawRTickDetail>(CRect(0, 0, 200, height));
        list->SetView(&view_);
        list->BuildRows(&view_, CDrawRTickDetail::kLayoutStock);
        list->SetStocks(Stock(kShares, "600000"), 1, &view_);
        for (int i = 0; i < ticks; ++i) {
            TickRecord tick;
            tick.minuteIndex = static_cast<WORD>(i);
            tick.price = 10000 + i * 10;
            tick.volume = 100u * (i + 1);
            list->AddTick(tick, -1, 0, FALSE);
        }
        list->ScrollToEnd(&view_);
        return list;
    }
};

TEST_F(RightTableBaseTest, OneRowTemplateFillsTheHeightAndGrowsItsCells) {
    auto list = TickList(200, 0);
    const int rowHeight = list->GetRowDefs()[0].size;
    ASSERT_GT(rowHeight, 0);
    // The rect snaps to whole rows and may overrun the given height by up to 10. A row height of
    // 21, for example, would give 210 / 21 = 10 rows and a rect 210 high.
    EXPECT_EQ(list->GetRowsPerGroup(), (200 + 10) / rowHeight);
    EXPECT_EQ(list->GetRect().Height(), rowHeight * list->GetRowsPerGroup());
    const int cells = list->GetCellCount();
    list->SetRect(CRect(0, 0, 200, 400), &view_);
    EXPECT_EQ(list->GetRowsPerGroup(), (400 + 10) / rowHeight);
    EXPECT_GT(list->GetCellCount(), cells);
    EXPECT_EQ(list->GetRect().Height() % rowHeight, 0);
}

TEST_F(RightTableBaseTest, TwoGroupsStandSideBySideAndKey39JumpsAcrossAndWraps) {
    CDrawRStockInfo table(CRect(0, 0, 240, 500), CDrawRStockInfo::kLayoutStock);
    table.BuildRows(nullptr);
    const int half = table.GetRowsPerGroup();
    // Cell (0, half) below is the top row of the right group only while a group holds 18 rows, so
    // a layout change stops the test here.
    ASSERT_EQ(half, 18);
    CRect first;
    CRect right;
    ASSERT_TRUE(table.GetCellRect(0, 0, &first));
    ASSERT_TRUE(table.GetCellRect(0, half, &right));
    EXPECT_EQ(right.top, first.top);
    EXPECT_GE(right.left, table.GetRect().left + table.GetRect().Width() / 2);

    // Keys are virtual key codes: 38 is up, 39 right and 40 down. A result of 0 means the key
    // moved nothing.
    EXPECT_EQ(table.OnCursorKey(38, 0, 0, nullptr), 0) << "no row above row 0";
    EXPECT_EQ(table.OnCursorKey(40, 0, 0, nullptr), 0) << "every row is shown";
    ASSERT_EQ(table.OnCursorKey(39, 0, 0, nullptr), 1);
    // In the selection x is the column and y the row. The key adds one group, 0 + 18 = 18; a
    // second step would reach 36.
    EXPECT_EQ(table.GetSelection(), CPoint(0, half));
    ASSERT_EQ(table.OnCursorKey(39, 0, 0, nullptr), 1);
    EXPECT_EQ(table.GetSelection(), CPoint(0, 0)) << "past the rows it wraps to the left group";
}

TEST_F(RightTableBaseTest, TheWheelSendsOneKeyPer120AndAnswersForSmallTurns) {
    auto list = TickList(100, 30);
    const int end = list->GetRowCount() - list->GetRowsPerGroup();
    ASSERT_EQ(list->GetFirstRow(), end);
    const CPoint inside = list->GetRect().CenterPoint();
    EXPECT_EQ(list->OnMouseWheel(0, 240, inside.x, inside.y), 1);
    EXPECT_EQ(list->GetFirstRow(), end - 2) << "one row per step";
    // A turn of 60 is less than one step, yet it is answered with 1 and the rows stay put.
    EXPECT_EQ(list->OnMouseWheel(0, 60, inside.x, inside.y), 1);
    EXPECT_EQ(list->GetFirstRow(), end - 2);
    EXPECT_EQ(list->OnMouseWheel(0, -240, inside.x, inside.y), 1);
    // Two steps down from end - 2. The earlier 60 does not count against this turn: a sum of -180
    // would make one step and stop at end - 1.
    EXPECT_EQ(list->GetFirstRow(), end);
    EXPECT_EQ(list->OnCursorKey(40, 0, 0, &view_), 0) << "the last row is at the bottom";
    EXPECT_EQ(list->OnMouseWheel(0, -120, 500, 500), 0) << "outside the list";
}

TEST_F(RightTableBaseTest, PrefixesChooseColoursAndOnlyKeptMinusSignsAreDrawn) {
    const COLORREF rise = *rtable::ColourOf(rtable::kRiseItem);
    const COLORREF fall = *rtable::ColourOf(rtable::kFallItem);
    auto kept = LabelledTable({"-1.25", "+1.25"}, RTableLineDef::kShown | RTableLineDef::kKeepPrefix);
    auto texts = Texts(*kept);
    const plat::DrawRecord* minus = FindText(texts, "-1.25");
    ASSERT_NE(minus, nullptr);
    EXPECT_EQ(minus->color, fall);
    // FindText compares whole strings, so this match shows the plus sign is not drawn even with
    // kKeepPrefix. It still chooses the colour.
    const plat::DrawRecord* plus = FindText(texts, "1.25");
    ASSERT_NE(plus, nullptr);
    EXPECT_EQ(plus->color, rise);

    auto dropped = LabelledTable({"-1.25", "+1.25"}, RTableLineDef::kShown);
    // This assignment replaces the records that minus and plus point into, so neither may be used
    // from here on.
    texts = Texts(*dropped);
    EXPECT_EQ(FindText(texts, "-1.25"), nullptr);
    int bare = 0;
    // FindText stops at the first match, so the two bare values are counted by hand.
    for (const plat::DrawRecord& record : texts) bare += record.text == "1.25";
    EXPECT_EQ(bare, 2);
}

TEST_F(RightTableBaseTest, EmptyCellsShowThePlaceholderWithoutMarkerAndHiddenRowsNeverDraw) {
    auto table = LabelledTable({"", "+2.00"}, RTableLineDef::kShown | RTableLineDef::kMarkerBefore);
    plat::RecordingDC dc(600, 600);
    table->Draw(&dc, CRect(0, 0, 600, 600));
    EXPECT_NE(FindText(dc.RecordsOf(plat::DrawOp::Text), "－"), nullptr);
    EXPECT_EQ(Cell(*table, 0), GetEmptyValueText());
    // One marker (a filled triangle) for the number, none for the placeholder.
    EXPECT_EQ(dc.RecordsOf(plat::DrawOp::FillRegion).size(), 1u);

    auto hidden = LabelledTable({"+3.00"}, RTableLineDef::kEqualShare);
    // The search leaves out the plus sign because a drawn cell would lose it; looking for "+3.00"
    // would pass even if the row were drawn. The pointer refers into a temporary vector, so it is
    // compared within this expression and not kept.
    EXPECT_EQ(FindText(Texts(*hidden), "3.00"), nullptr);
}

TEST_F(RightTableBaseTest, HoverFillsTheValueBlueAndTheSelectedCellGetsARedFrame) {
    auto table = LabelledTable({" 10.50", " 10.40"}, RTableLineDef::kShown, CDrawRTable::kStyleSelectable);
    table->SetView(&view_);
    CString text;
    plat::RecordingDC measure(10, 10);
    CRect cell;
    ASSERT_TRUE(table->GetCellRect(0, 1, &cell));
    // The text is right-aligned, so a point 3 pixels inside the right edge lies on it, while the
    // cell's left edge does not.
    const CPoint point(cell.right - 3, cell.CenterPoint().y);
    ASSERT_EQ(table->HitTestText(point.x, point.y, &view_, &text), 1);
    // The leading space is the prefix position and is left out of the returned text.
    EXPECT_EQ(text, "10.40");
    EXPECT_EQ(table->HitTestText(cell.left, cell.CenterPoint().y, &view_, nullptr), -1) << "left of the text";

    EXPECT_EQ(table->OnMouseMove(0, point.x, point.y), 1);
    EXPECT_EQ(table->GetHoverCell(), 1);
    plat::RecordingDC dc(600, 600);
    table->Draw(&dc, CRect(0, 0, 600, 600));
    bool blue = false;
    // A COLORREF is laid out as 0x00BBGGRR, so 0xFF0000 is blue and 0x0000FF below is red.
    for (const plat::DrawRecord& fill : dc.RecordsOf(plat::DrawOp::SolidRect)) blue = blue || fill.color == 0xFF0000;
    EXPECT_TRUE(blue);
    bool red = false;
    for (const plat::DrawRecord& frame : dc.RecordsOf(plat::DrawOp::Rectangle)) {
        red = red || frame.pen.lopnColor == 0x0000FF;
    }
    EXPECT_TRUE(red) << "cell (0, 0) is selected from the start";

    EXPECT_EQ(table->OnMouseMove(0, 500, 500), 0);
    EXPECT_EQ(table->GetHoverCell(), -1);
}

TEST_F(RightTableBaseTest, ADoubleClickedPriceGoesToTheTradingSideAsAnOrder) {
    auto table = LabelledTable({" 10.50", "-0.25"}, RTableLineDef::kShown | RTableLineDef::kKeepPrefix);
    table->SetView(&view_);
    table->SetStocks(Stock(kShares, "600000"), 1, &view_);
    // The count and cells are set again after SetStocks, so the test does not depend on them
    // outlasting a change of stock.
    table->SetRowCount(2);
    table->SetCellText(0, 0, CString(" 10.50"));
    table->SetCellText(0, 1, CString("-0.25"));
    CRect cell;
    ASSERT_TRUE(table->GetCellRect(0, 1, &cell));
    ASSERT_EQ(table->OnLButtonDblClk(1, cell.right - 3, cell.CenterPoint().y), 1);
    ASSERT_EQ(main_.commands.size(), 1u);
    EXPECT_EQ(main_.commands[0].id, CDrawRTable::kOrderCommand);
    EXPECT_EQ(main_.commands[0].kind, 5);
    // The sign is dropped from the order price, although kKeepPrefix keeps it in the drawn text.
    EXPECT_FLOAT_EQ(main_.commands[0].price, 0.25F);
    EXPECT_EQ(main_.commands[0].stock, "600000");

    // Kinds 2-5 take the selected cell.
    ASSERT_EQ(table->OnLButtonDblClk(3, 0, 0), 1);
    EXPECT_EQ(main_.commands[1].kind, 1);
    // The price comes from cell (0, 0), selected from the start; the point (0, 0) passed in plays
    // no part.
    EXPECT_FLOAT_EQ(main_.commands[1].price, 10.5F);

    table->AddStyle(CKxBase::kStyleHistory);
    // The same click gave 1 before the history style was added.
    EXPECT_EQ(table->OnLButtonDblClk(1, cell.right - 3, cell.CenterPoint().y), 0);
    EXPECT_EQ(table->OnContextMenu(cell.right - 3, cell.CenterPoint().y), 0);
}

TEST_F(RightTableBaseTest, TheQuoteRequestNamesTheStockTwice) {
    CDrawRTable table(CRect(0, 0, 100, 100));
    // Without a stock there is nothing to ask for, and the list of stocks may be null.
    EXPECT_TRUE(table.BuildRequests(7, nullptr).empty());
    const CStockInfo* stock = Stock(kShares, "600000");
    table.SetStocks(stock, 1, nullptr);
    std::vector<const CStockInfo*> stocks;
    const std::string packet = table.BuildRequests(7, &stocks);
    RequestHeader header;
    header.type = kPacketQuotes;
    header.requestIndex = 7;
    // The key is taken from the table, so the byte comparison below checks its place in the packet
    // and not its value.
    header.key = table.GetRequestKey();
    header.code = stock->code;
    header.count = 1;
    PacketWriter expected(header);
    expected.Put(stock->code);
    EXPECT_EQ(packet, expected.Take());
    ASSERT_EQ(stocks.size(), 1u);
    EXPECT_TRUE(table.IsShowingStock(stock->code));
}

TEST_F(RightTableBaseTest, LabelsAreCutTo63BytesOnACharacterBoundary) {
    RTableLineDef def;
    std::string label = "a";
    for (int i = 0; i < 40; ++i) label += "价";  // 1 + 80 bytes of GBK
    def.SetLabel(CString(label.c_str()).GetString());
    // One byte for "a" and 31 two-byte characters make exactly 63. With "b" in front, 2 + 30 * 2 =
    // 62, and another character would need 64.
    EXPECT_EQ(std::strlen(def.label), 63u);
    def.SetLabel(CString(("b" + label).c_str()).GetString());
    EXPECT_EQ(std::strlen(def.label), 62u) << "the 63rd byte would split a character";
}

}  // namespace
}  // namespace righttest
