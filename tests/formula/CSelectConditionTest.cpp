/*
 * Checks the Chinese texts that show a selection condition to the user, from the comparison and
 * the period name up to the line that Describe builds from them, the formula's name and its
 * parameters. The test formula library has to exist for the parameters to appear.
 */
#include <gtest/gtest.h>

#include "formula/CExpression.h"
#include "formula/CSelectCondition.h"
#include "formula/CValue.h"
#include "tests/formula/FormulaTestLibrary.h"

namespace {

// Trailing zeros are dropped, so "12.500" shows as 12.5. For comparisons 6 and 7 the first text is
// a number of periods and the second the level. An unknown comparison gives an empty text.
TEST(CSelectConditionTest, ComparisonTexts) {
    const struct {
        SelectComparison comparison;
        const char* text;
    } cases[] = {
        {{0, "12.500", ""}, "大于12.5"},
        {{3, "10.00", "20.50"}, "介于10与20.5之间"},
        {{5, "0.0", ""}, "下破"},
        {{6, "5", "20.0"}, "5周期后上穿20"},
        {{7, "3", "1.5"}, "3周期后下破1.5"},
        {{255, "1", ""}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(CSelectCondition::ComparisonText(c.comparison).str(), c.text);
}

TEST(CSelectConditionTest, PeriodNames) {
    int index = 0;
    // The index is the type less one, and -1 for an unknown type; the pointer may be left out.
    EXPECT_EQ(CSelectCondition::PeriodName(6, &index).str(), "日线");
    EXPECT_EQ(index, 5);
    EXPECT_EQ(CSelectCondition::PeriodName(9).str(), "多日线");
    EXPECT_EQ(CSelectCondition::PeriodName(64, &index).str(), "");
    EXPECT_EQ(index, -1);
}

TEST(CSelectConditionTest, DescribeByKind) {
    CString text("stale");
    CSelectCondition fresh;
    // A condition without a kind has to empty the text, or the caller would show the stale one.
    fresh.Describe(text, "条件1");
    EXPECT_EQ(text.str(), "");
    fresh.Describe(text, nullptr);
    EXPECT_EQ(text.str(), "");

    FormulaTestLibrary library;
    CSelectCondition technical;
    technical.formulaName = "MACD";
    technical.formulaKind = 1;
    technical.lineName = "DIF";
    technical.comparison = {4, "0", ""};
    technical.Describe(text, "条件1");
    EXPECT_EQ(text.str(), "[]条件1:MACD(12,9)指标线DIF上穿0");
    // A formula condition needs a label to be described, while the line condition further down
    // does without one.
    technical.Describe(text, nullptr);
    EXPECT_EQ(text.str(), "");

    CSelectCondition screening;
    screening.formulaName = "UNKNOWN";
    screening.formulaKind = 2;
    screening.periodType = 6;
    screening.Describe(text, "A");
    EXPECT_EQ(text.str(), "[日线]A:UNKNOWN");

    CSelectCondition line;
    line.formulaName = "KDJ";
    line.formulaKind = CSelectCondition::kLineCondition;
    line.lineName = "K";
    line.comparison = {3, "10.00", "20.50"};
    line.Describe(text, nullptr);
    EXPECT_EQ(text.str(), "KDJ:[K]介于10与20.5之间");
}

TEST(CSelectConditionTest, DescribingLeavesTheFormulaUncompiled) {
    FormulaTestLibrary library;
    auto* formula = dynamic_cast<CValue*>(library.Formulas().LookupFormula("MACD", 1));
    ASSERT_NE(formula, nullptr);
    CSelectCondition condition;
    condition.formulaName = "MACD";
    condition.formulaKind = 1;
    CString text;
    condition.Describe(text, "X");
    // Describe has to find the parameters without compiling as a side effect, and this is the
    // library's own object, on which it would show.
    EXPECT_FALSE(formula->GetExpression()->IsCompiled());

    CSelectCondition copy;
    copy.CopyFrom(&condition);
    // Copying from null must leave the earlier copy as it is.
    copy.CopyFrom(nullptr);
    EXPECT_EQ(copy.formulaName.str(), "MACD");
}

}  // namespace
