/*
 * Turns formulas into grid columns and checks the column ids, line styles and computed values. The
 * fixture joins two test setups: GridFixture supplies the windows and profile, and a Formulas
 * member supplies the formula table and bars. A test adds a formula, has the table adopt it with
 * SetFormula, and then reads the table's lines or runs it over stocks. The order matters, since
 * SetFormula fails for a formula the table cannot find.
 */
#include <gtest/gtest.h>

#include <vector>

#include "formula/FormulaLineResult.h"
#include "foundation/CPublicData.h"
#include "grid/CGridIndicatorHelper.h"
#include "grid/CKxGridTable.h"
#include "grid/ReportFieldIds.h"
#include "tests/chart/kline/SeriesFixture.h"
#include "tests/formula/FormulaDataWindowStub.h"
#include "tests/grid/GridFixture.h"

namespace indicatorcolumns_test {

// The formula table and the bars of the series tests, set up by hand.
class Formulas : public SeriesTest {
public:
    using SeriesTest::AddFormula;
    using SeriesTest::Bars;
    using SeriesTest::SetUp;
    using SeriesTest::SetUpTestSuite;
    using SeriesTest::TearDown;
    // The framework's test class leaves this pure virtual, so an empty body is needed to make
    // Formulas an object that can be held as a member. It is never run as a test.
    void TestBody() override {}
};

class IndicatorColumnsTest : public gridtest::GridFixture {
protected:
    // The framework calls the suite and test setup of this class but not those of a member object,
    // so both are called by hand for formulas_. The table gets its code and name columns and
    // header row before any formula can append columns to it.
    void SetUp() override {
        GridFixture::SetUp();
        Formulas::SetUpTestSuite();
        formulas_.SetUp();
        parent_ = CWnd::FromHandle(MakeTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 800, 600}));
        table_ = new CKxGridTable();
        ASSERT_TRUE(table_->Create(CRect(0, 0, 600, 400), parent_, 100, WS_CHILD | WS_VISIBLE));
        SetUpColumns(*table_, {kFieldCode, kFieldName});
        table_->SetFixedColumnCount(2);
    }
    // Undoes the setup in reverse order: the formulas go first, then the windows and the profile
    // they were set up after. The table window is not deleted here because it goes with its
    // parent.
    void TearDown() override {
        formulas_.TearDown();
        GridFixture::TearDown();
    }

    Formulas formulas_;
    CKxGridTable* table_ = nullptr;
};

// The output lines become columns with ids from 11324 (one per line, the
// variable's too) and take the attributes their formula writes.
TEST_F(IndicatorColumnsTest, OutputLinesBecomeStyledColumns) {
    // Three lines result: the variable X and the outputs A and B. The numbers after an output are
    // its style, colour, pen style, pen width and a further value, so B has style 1, no colour of
    // its own, pen style 2, width 3 and 4.
    formulas_.AddFormula("M", 1, "X:=C;A:C,-1,255,7,12;B:C*2,1,-1,2,3,4;", {{"N", 12}});
    // Neither an empty name nor a known name with the wrong type is accepted. M was added under
    // type 1, so type 3 does not find it.
    EXPECT_FALSE(table_->SetFormula("", 1));
    EXPECT_FALSE(table_->SetFormula("M", 3));
    ASSERT_TRUE(table_->SetFormula("M", 1));
    EXPECT_EQ(table_->Indicator().thirdText, CString("(12)"));
    const auto& lines = table_->IndicatorLines();
    ASSERT_EQ(lines.size(), 3U);
    EXPECT_EQ(lines[0]->TestStyle(CGridIndicatorHelper::kOutputLine), 0U);
    // Style -1: a plain output line; colour 255; kind 7 and width 12 out
    // of range.
    EXPECT_EQ(lines[1]->styleFlags, CGridIndicatorHelper::kOutputLine);
    EXPECT_EQ(lines[1]->lineStyle.GetColor(), 255U);
    EXPECT_EQ(lines[1]->lineStyle.penStyle, 0);
    EXPECT_EQ(lines[1]->lineStyle.penWidth, 0);
    // Colour -1 keeps the table's colour of the line.
    EXPECT_EQ(lines[2]->lineStyle.GetColor(), GetPublicData()->GetIndicatorLineColor(2)->GetColor());
    EXPECT_EQ(lines[2]->styleFlags, 1U | CGridIndicatorHelper::kOutputLine);
    EXPECT_EQ(lines[2]->lineStyle.penStyle, 2);
    EXPECT_EQ(lines[2]->lineStyle.penWidth, 3);
    EXPECT_EQ(lines[2]->word16, 4);
    // X takes the first id, 11324, but as a variable it has no column. A and B therefore start at
    // 11325, and the ids stay in step with the positions of the lines.
    EXPECT_LT(table_->FindColumnByField(11324), 0);
    EXPECT_GE(table_->FindColumnByField(11325), 0);
    EXPECT_GE(table_->FindColumnByField(11326), 0);
}

// A run over stocks loads each stock's bars and lists its line values.
TEST_F(IndicatorColumnsTest, RunOverStocksListsEachStocksValues) {
    FormulaDataWindowStub window;
    std::vector<KLineRecord> bars = formulas_.Bars();
    window.AddStock(0x1101, "600000", bars);
    // Doubling the closes after the first stock is added makes the two stocks' rows easy to tell
    // apart: the first bar shows 10.000 for one and 20.000 for the other.
    for (KLineRecord& bar : bars) bar.close *= 2;
    window.AddStock(0x1101, "600036", bars);
    formulas_.AddFormula("CL", 1, "A:C;");
    ASSERT_TRUE(table_->SetFormula("CL", 1));
    StockCode first;
    first.marketType = 0x1101;
    first.SetCode("600000");
    StockCode second = first;
    second.SetCode("600036");
    table_->RunOverStocks({first, second}, CGridIndicatorHelper::RunRecord());
    const int column = table_->FindColumnByField(CGridIndicatorHelper::kFirstLineId);
    ASSERT_GE(column, 0);
    const int count = static_cast<int>(bars.size());
    // Row 0 is the header, rows 1 to count belong to the first stock and the next count rows to
    // the second. The rows are read straight after the call, so the run has to be finished when
    // RunOverStocks returns.
    ASSERT_EQ(table_->GetRowCount(), 1 + 2 * count);
    EXPECT_EQ(table_->GetItemText(1, column), CString("10.000"));
    EXPECT_EQ(table_->GetItemText(count, column), CString("15.000"));
    EXPECT_EQ(table_->GetItemText(count + 1, column), CString("20.000"));
    EXPECT_EQ(table_->GetState(), CThreadHolder::kIdle);
}

}  // namespace indicatorcolumns_test
