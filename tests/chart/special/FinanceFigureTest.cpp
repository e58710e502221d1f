/*
 * Checks the finance figure from its item table up to the drawn bars. The first cases cover the
 * pure helpers: item order, reduction to yearly reports, choice of unit, and value and date texts.
 * The drawing cases then load reports into a figure set up for one item, draw it on a recording
 * surface, and look at the texts, gradients, hit tests and tips that result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/special/CKxGraphicFinanceFigure.h"
#include "chart/special/FinanceItemApi.h"
#include "platform/gdi/RecordingDC.h"

namespace financetest {
namespace {

// Item numbers start at 1 while the value array starts at 0, so item 22 lives in values[21]. The
// other values stay 0.
FinanceReportRecord Report(std::int32_t date, int item, float value) {
    FinanceReportRecord record{};
    record.date = date;
    record.values[item - 1] = value;
    return record;
}

std::vector<std::int32_t> DatesOf(const std::vector<FinanceReportRecord>& records) {
    std::vector<std::int32_t> dates;
    for (const FinanceReportRecord& record : records) dates.push_back(record.date);
    return dates;
}

TEST(FinanceItemsTest, ThePageShowsNineteenItemsInItsOrder) {
    EXPECT_EQ(FinanceItemAtPosition(0), 1);
    EXPECT_EQ(FinanceItemAtPosition(1), 22);
    // Positions run from 0 to 18 and map to item numbers in no numeric order; a position past the
    // end gives 0, which is no item number.
    EXPECT_EQ(FinanceItemAtPosition(18), 18);
    EXPECT_EQ(FinanceItemAtPosition(19), 0);
    EXPECT_STREQ(FindFinanceItem(22)->name, "主营收入");
    EXPECT_STREQ(FindFinanceItem(39)->descriptor.unit, "％");
    EXPECT_EQ(FindFinanceItem(40), nullptr);
    EXPECT_EQ(FinanceBarColour(4), FinanceBarColour(7));
    EXPECT_EQ(FinanceBarColour(11), RGB(0, 128, 0));
}

TEST(FinanceItemsTest, EachYearKeepsItsLatestReport) {
    // The two reports of 2022 come with the earlier one first, so the latest must be found by date
    // and not by position. The value check shows that the whole record was kept, not the date
    // alone.
    std::vector<FinanceReportRecord> records = {Report(20240630, 1, 1), Report(20231231, 1, 2), Report(20230630, 1, 3),
                                                Report(20220930, 1, 4), Report(20221231, 1, 5)};
    KeepYearlyReports(records);
    EXPECT_EQ(DatesOf(records), (std::vector<std::int32_t>{20240630, 20231231, 20221231}));
    EXPECT_FLOAT_EQ(records[2].values[0], 5);
}

TEST(FinanceFigureTest, UnitsFollowTheSmallestValue) {
    struct UnitCase {
        int scale;
        const char* unit;
        double smallest;
        int divisor;
        const char* shown;
    };
    // The smallest value picks the unit. 200000 thousand yuan is 2 亿元, since one 亿元 is 100000
    // thousand. 5000 thousand is 5 百万元, with divisor 1000. 500 thousand would fall below one
    // million, so it stays as it is. Percentages and values already in millions are never
    // converted here, whatever their size.
    for (const UnitCase& c : std::vector<UnitCase>{{1000, "千元", 200000, 100000, "亿元"},
                                                   {1000, "千元", 5000, 1000, "百万元"},
                                                   // Without a new unit nothing is divided.
                                                   {1000, "千元", 500, 1, "千元"},
                                                   {10000, "万股", 50000, 10000, "亿股"},
                                                   {10000, "万股", 500, 100, "百万股"},
                                                   {10000, "万股", 50, 1, "万股"},
                                                   {1, "％", 12.5, 1, "％"},
                                                   {1000000, "百万", 1e9, 1, "百万"}}) {
        CString shown;
        EXPECT_EQ(CKxGraphicFinanceFigure::GetValueDivisor(c.scale, c.unit, c.smallest, &shown), c.divisor)
            << c.scale << " " << c.smallest;
        EXPECT_EQ(shown, c.shown) << c.scale << " " << c.smallest;
    }
}

TEST(FinanceFigureTest, ValueAndDateTexts) {
    // Zero is shown as a mark instead of a number. 123456 / 1000 = 123.456 rounds to two decimals,
    // while the undivided 0.5 keeps five.
    EXPECT_EQ(CKxGraphicFinanceFigure::ValueText(0.0, 1000), "__");
    EXPECT_EQ(CKxGraphicFinanceFigure::ValueText(123456.0, 1000), "123.46");
    EXPECT_EQ(CKxGraphicFinanceFigure::ValueText(0.5, 1), "0.50000");
    EXPECT_EQ(CKxGraphicFinanceFigure::ValueText(-2500.0, 1000), "-2.50");
    // The short form drops month and day for a year-end date only; other reports keep theirs.
    EXPECT_EQ(CKxGraphicFinanceFigure::DateText(20231231, true), "2023");
    EXPECT_EQ(CKxGraphicFinanceFigure::DateText(20230630, true), "20230630");
    EXPECT_EQ(CKxGraphicFinanceFigure::DateText(20231231, false), "20231231");
}

class FinanceFigureDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        const FinanceItem* income = FindFinanceItem(22);
        // The figure counts items from 0, so index 21 is item 22. The descriptor supplies the unit
        // that later conversion starts from.
        figure_.SetItem(21, income->name);
        figure_.SetItemDescriptor(income->descriptor);
        figure_.SetRect(CRect(0, 0, 300, 200), nullptr);
    }
    void Draw() {
        plat::RecordingDC dc(300, 200);
        figure_.Draw(&dc, CRect(0, 0, 300, 200));
        for (const plat::DrawRecord& text : dc.RecordsOf(plat::DrawOp::Text)) texts_.push_back(text.text);
        gradients_ = dc.RecordsOf(plat::DrawOp::Gradient).size();
    }

    CKxGraphicFinanceFigure figure_;
    std::vector<std::string> texts_;
    std::size_t gradients_ = 0;
};

TEST_F(FinanceFigureDrawTest, BarsShowTheItemInItsUnitWithTips) {
    // The smaller value, 300000 thousand yuan, selects 亿元 for the whole figure, so 500000 is drawn
    // as 5.00. The tip further down still gives the undivided value in its source unit.
    figure_.LoadBars({Report(20231231, 22, 500000.0f), Report(20221231, 22, 300000.0f)});
    EXPECT_EQ(figure_.GetCaption(), "主营收入(亿元)");
    Draw();
    EXPECT_EQ(gradients_, 2u);
    EXPECT_NE(std::find(texts_.begin(), texts_.end(), "5.00"), texts_.end());
    EXPECT_NE(std::find(texts_.begin(), texts_.end(), "2023"), texts_.end());
    EXPECT_NE(std::find(texts_.begin(), texts_.end(), "主营收入(亿元)"), texts_.end());

    // -2 means outside the figure and -1 inside it but on no bar; bar indices start at 0.
    EXPECT_EQ(figure_.HitTestBar(CPoint(400, 10)), -2);
    EXPECT_EQ(figure_.HitTestBar(CPoint(10, 2)), -1) << "the title bar";
    EXPECT_EQ(figure_.HitTestBar(CPoint(200, 150)), 1);
    ChartTip tip;
    EXPECT_EQ(figure_.GetTipText(&tip, 0, CPoint(20, 150)), 1);
    EXPECT_EQ(tip.text, "主营收入  日期：20231231  数据：500000.000000 (千元)");
    EXPECT_EQ(figure_.GetTipText(&tip, 0, CPoint(10, 2)), 1);
    EXPECT_EQ(tip.text, "主营收入(亿元)");
    EXPECT_EQ(figure_.GetTipText(&tip, 0, CPoint(400, 2)), 0);
}

TEST_F(FinanceFigureDrawTest, AnItemOfZerosShowsMarksAndNoBars) {
    // The reports fill item 1 while the figure shows item 22, so both bars read 0 and the caption
    // keeps the source unit.
    figure_.LoadBars({Report(20231231, 1, 7.0f), Report(20221231, 1, 8.0f)});
    Draw();
    EXPECT_EQ(gradients_, 0u);
    EXPECT_EQ(std::count(texts_.begin(), texts_.end(), "__"), 2);
    EXPECT_EQ(figure_.GetCaption(), "主营收入(千元)");
}

TEST_F(FinanceFigureDrawTest, BarColoursTakeTheFirstForMissingOnes) {
    figure_.LoadBars({Report(20231231, 22, 1.0f), Report(20221231, 22, 2.0f)});
    // The side colour of -1 is replaced by the first colour; the third is given and is used
    // unchanged.
    figure_.SetBarColors(1, RGB(1, 2, 3), static_cast<COLORREF>(-1), RGB(4, 5, 6));
    EXPECT_EQ(figure_.GetBars()[1].faces[1], RGB(1, 2, 3));
    EXPECT_EQ(figure_.GetBars()[1].faces[2], RGB(4, 5, 6));
    EXPECT_EQ(figure_.GetBars()[0].faces[0], RGB(0, 192, 0)) << "only the bar named";
}

}  // namespace
}  // namespace financetest
