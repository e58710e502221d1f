/*
 * Tests how conditions select a stock and how the results are kept. The fixture shows bars to a
 * CalcEngine and lets SelectionTester compare an output line with a number or another line,
 * leaving a date and bar index for each hit. The group tests combine the hits of several
 * conditions, either by shared dates or by collecting them all. The last test covers report
 * columns, where a callback returns a number and a type, and the type decides how the result is
 * stored.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "comm/CStockInfo.h"
#include "formula/AnalysisParams.h"
#include "formula/CalcEngine.h"
#include "formula/CalcJobContext.h"
#include "formula/ConditionCalcState.h"
#include "formula/ConditionGroupState.h"
#include "formula/EvalValue.h"
#include "formula/FormulaLibrary.h"
#include "formula/FormulaMarkers.h"
#include "formula/ReportColumnDef.h"
#include "formula/ResultColumnSet.h"
#include "formula/SelectionTester.h"
#include "tests/support/SelectionFixtures.h"

namespace {

using testsupport::Condition;
using testsupport::DayBars;

class SelectionTesterTest : public ::testing::Test {
protected:
    void SetUp() override {
        library_.Install();
        testsupport::AddFormula(formulas_, "PX", 1, "P:CLOSE;Q:12;");
        testsupport::AddFormula(formulas_, "TS", 4, "ENTERLONG:CLOSE>12;EXITLONG:CLOSE<11;");
        testsupport::AddFormula(formulas_, "NM", 1, "NONE:CLOSE;X:1;");
        stock_.code.marketType = 0x1101;
        stock_.code.SetCode("600001");
    }

    // The tester's result for the condition over the closes; the hits
    // are left in hits_.
    int Test(CSelectCondition& condition, const std::vector<int>& closes, bool history = false) {
        AnalysisParams record;
        record.condition = &condition;
        // The job is prepared first, then the mode is set and the bars are shown, and only then
        // does TestLines have line values to read.
        engine_.PrepareJob(HWND(), &formulas_, record);
        engine_.SetHistoryMode(history);
        ConditionCalcState state(&condition);
        const auto bars = DayBars(closes);
        engine_.ShowBars(stock_, bars.data(), static_cast<int>(bars.size()), state);
        const int result = SelectionTester(engine_).TestLines(state, 0, static_cast<int>(bars.size()));
        hits_ = state.hits;
        return result;
    }

    FormulaLibrary library_;
    CFormulaMap formulas_;
    std::atomic<int> state_{CalcJobContext::kRunning};
    std::atomic<int> lineIds_{CalcJobContext::kFirstLineId};
    // Built from the two atomics above, which must stay declared before it: members are destroyed
    // in reverse order, so they outlive the engine.
    CalcEngine engine_{state_, lineIds_};
    CStockInfo stock_;
    SelectionHitList hits_;
};

TEST_F(SelectionTesterTest, EachComparisonKindTestsTheLastBar) {
    struct Case {
        int kind;
        const char* first;
        const char* second;
        std::vector<int> closes;
        int expected;
    };
    // Kinds 0, 1 and 2 are above, below and equal; 4 and 5 are crossings up and down. Line Q is
    // constantly 12, so it stands for the same level as the number. The closes {12, 13} are no
    // upward crossing of 12, because the earlier bar has to lie below it.
    const Case cases[] = {
        {0, "12", "", {11, 13}, 1},  {0, "Q", "", {11, 13}, 1},   {0, "13", "", {11, 13}, 0},
        {1, "12", "", {13, 11}, 1},  {2, "12", "", {10, 12}, 1},  {2, "Q", "", {10, 13}, 0},
        // Between in either order, strictly.
        {3, "11", "13", {9, 12}, 1}, {3, "13", "11", {9, 12}, 1}, {3, "11", "13", {9, 13}, 0},
        {3, "Q", "13", {9, 12}, 0},
        // A crossing needs two bars.
        {4, "Q", "", {11, 13}, 1},   {4, "12", "", {13}, 0},      {4, "12", "", {12, 13}, 0},
        {5, "12", "", {13, 11}, 1},  {8, "", "", {0, 5}, 1},      {10, "", "", {5, 0}, 0},
        // Kinds that never select.
        {6, "12", "", {11, 13}, 0},  {7, "12", "", {11, 13}, 0},  {255, "12", "", {11, 13}, 0},
    };
    for (const Case& c : cases) {
        auto condition = Condition("PX", 1, "P", c.kind, c.first, c.second);
        EXPECT_EQ(Test(*condition, c.closes), c.expected) << c.kind << " " << c.first << " " << c.second;
        if (c.expected == 1) {
            // The bars are dated one day apart from 20240102, so two closes give a hit at 20240103
            // with index 1.
            EXPECT_EQ(hits_, (SelectionHitList{{20240102 + static_cast<int>(c.closes.size()) - 1,
                                                 static_cast<int>(c.closes.size()) - 1}}));
        }
    }
}

TEST_F(SelectionTesterTest, HistoryModeCountsEveryBarThatMeetsTheTest) {
    auto above = Condition("PX", 1, "P", 0, "12");
    EXPECT_EQ(Test(*above, {13, 10, 14, 12}, true), 2);
    EXPECT_EQ(hits_, (SelectionHitList{{20240102, 0}, {20240104, 2}}));
    auto crossing = Condition("PX", 1, "P", 4, "Q");
    // Bar 0 closes at 13 but has no earlier bar to cross from, so only the rises from 10 at bars 2
    // and 4 count.
    EXPECT_EQ(Test(*crossing, {13, 10, 14, 10, 13}, true), 2);
    EXPECT_EQ(hits_, (SelectionHitList{{20240104, 2}, {20240106, 4}}));
    auto missing = Condition("NOPE", 1, "P", 0, "12");
    EXPECT_EQ(Test(*missing, {13, 14}, true), 0);
    auto noLine = Condition("PX", 1, "Z", 0, "12");
    EXPECT_EQ(Test(*noLine, {13, 14}), 0);
}

TEST_F(SelectionTesterTest, ATradeSignalTestsEnterAndExitLongAndKeepsTheirNames) {
    auto signal = Condition("TS", 4, "", 9);
    // Close 14 meets ENTERLONG on the last bar; in history mode 10 also meets EXITLONG at bar 0,
    // which makes two hits. The test leaves the names of both lines in the condition, which was
    // created with an empty line name.
    EXPECT_EQ(Test(*signal, {10, 14}), 1);
    EXPECT_EQ(signal->lineName, "ENTERLONG");
    EXPECT_EQ(signal->comparison.first, "EXITLONG");
    EXPECT_EQ(Test(*signal, {10, 14}, true), 2);
    EXPECT_EQ(hits_, (SelectionHitList{{20240102, 0}, {20240103, 1}}));
}

TEST_F(SelectionTesterTest, FinanceConditionsCompareTheValueAndHitAnyDate) {
    struct Case {
        int kind;
        const char* value;
        int expected;
    };
    // The condition compares with 1, or with 1 and 2 for kind 3. The text is compared as a number,
    // so 1.000 equals 1. Kinds 4 and 8, which a line of bars can meet, select nothing here.
    const Case cases[] = {{0, "2.5", 1}, {0, "1.0", 0}, {1, "0.5", 1}, {2, "1.000", 1}, {3, "1.5", 1}, {3, "3.0", 0},
                          {4, "9.0", 0}, {8, "9.0", 0}};
    for (const Case& c : cases) {
        auto condition = Condition("", CSelectCondition::kLineCondition, "11195", c.kind, "1", c.kind == 3 ? "2" : "");
        ConditionCalcState state(condition.get());
        EXPECT_EQ(SelectionTester(engine_).TestFinance(state, c.value), c.expected) << c.kind << " " << c.value;
        EXPECT_EQ(state.hits.size(), static_cast<std::size_t>(c.expected));
        if (c.expected == 1) {
            // A finance value belongs to no bar, so its hit is a wildcard that fits any date when
            // groups are combined.
            EXPECT_TRUE(state.hits.front().IsWildcard());
        }
    }
}

TEST_F(SelectionTesterTest, OutputLinesAreNumberedIntoTheNameMap) {
    auto condition = Condition("NM", 1, "NONE", 0, "0");
    AnalysisParams record;
    record.condition = condition.get();
    engine_.PrepareJob(HWND(), &formulas_, record);
    ConditionCalcState state(condition.get());
    state.names = std::make_unique<ResultColumnSet>();
    const auto bars = DayBars({10, 12});
    engine_.ShowBars(stock_, bars.data(), 2, state);
    // The names are given in lower case and still match. The line called NONE takes the formula's
    // name alone, while X becomes NM.X.
    EXPECT_EQ(state.CalcConditionLines(engine_, "nm", 1, "none", "0", "", 0, 2), 1);
    ASSERT_EQ(state.names->Columns().size(), 2U);
    EXPECT_EQ(state.names->Columns()[0].name, "NM");
    EXPECT_EQ(state.names->Columns()[1].name, "NM.X");
    EXPECT_EQ(state.names->Columns()[0].id, CalcJobContext::kFirstLineId);
    EXPECT_EQ(lineIds_.load(), CalcJobContext::kFirstLineId + 2);
    // The last bar's value of every output line.
    EXPECT_EQ(state.names->Number(CalcJobContext::kFirstLineId), 12.0);
    EXPECT_EQ(state.names->Number(CalcJobContext::kFirstLineId + 1), 1.0);
}

// Group states whose conditions hold the given hits.
struct GroupFixture {
    explicit GroupFixture(int mode, const std::vector<std::pair<int, SelectionHitList>>& states) {
        group.mode = mode;
        for (const auto& [kind, hits] : states) {
            // Each state is given a plain pointer to its condition. The conditions are held by
            // unique_ptr, so they do not move when the vector grows, and being declared before
            // group they are destroyed after it.
            conditions.push_back(Condition("PX", kind, "P", 0));
            group.states.push_back(std::make_unique<ConditionCalcState>(conditions.back().get()));
            group.states.back()->hits = hits;
        }
    }
    std::vector<std::unique_ptr<CSelectCondition>> conditions;
    ConditionGroupState group;
};

TEST(ConditionGroupStateTest, AllModeKeepsTheDatesEveryConditionShares) {
    const SelectionHit wildcard;
    GroupFixture all(1, {{CSelectCondition::kLineCondition, {wildcard}},
                         {1, {{20240102, 0}, {20240103, 1}, {20240105, 3}}},
                         {1, {{20240103, 1}, {20240105, 3}, {20240106, 4}}}});
    // The zeros set no date limit. The wildcard matches every date, and the two dated lists share
    // 20240103 and 20240105, which come out newest first. Collecting also empties the states' own
    // lists.
    all.group.CollectHits(0, 0);
    EXPECT_EQ(all.group.hits, (SelectionHitList{{20240105, 3}, {20240103, 1}}));
    for (const auto& state : all.group.states) EXPECT_TRUE(state->hits.empty());

    GroupFixture filtered(1, {{1, {{20240103, 1}, {20240105, 3}}}, {1, {{20240103, 1}, {20240105, 3}}}});
    // Both conditions share two dates, but 20240103 lies before the first date allowed and falls
    // out.
    filtered.group.CollectHits(20240104, 20240110);
    EXPECT_EQ(filtered.group.hits, (SelectionHitList{{20240105, 3}}));

    GroupFixture missing(1, {{1, {{20240103, 1}}}, {1, {}}});
    missing.group.CollectHits(0, 0);
    EXPECT_TRUE(missing.group.hits.empty());
}

TEST(ConditionGroupStateTest, AnyModeTakesEveryHitFromTheLastStateBackwards) {
    const SelectionHit wildcard;
    GroupFixture any(0, {{1, {{20240102, 0}, {20240103, 1}}},
                         {CSelectCondition::kLineCondition, {wildcard}},
                         {1, {{20240105, 3}, {20240109, 7}}}});
    // The last state is taken first. 20240109 and 20240102 lie outside the range and drop out,
    // while the wildcard passes the limits.
    any.group.CollectHits(20240103, 20240106);
    EXPECT_EQ(any.group.hits, (SelectionHitList{{20240105, 3}, wildcard, {20240103, 1}}));

    ConditionGroupState later;
    // The other hit has to lie one to three places back, both ends included: from index 8 that
    // accepts 7 and 5 and refuses 8 and 4.
    later.windowA = 1;
    later.windowB = 3;
    const SelectionHit first{20240110, 8};
    EXPECT_FALSE(later.HitInDayWindow(first, {20240110, 8}));
    EXPECT_TRUE(later.HitInDayWindow(first, {20240109, 7}));
    EXPECT_TRUE(later.HitInDayWindow(first, {20240107, 5}));
    EXPECT_FALSE(later.HitInDayWindow(first, {20240106, 4}));
}

FormulaValue* InvalidColumn(FormulaValue* result, CExpression*, ColumnArguments*, EvalValue*, int* type) {
    *type = kColumnNumber;
    result->value = kFormulaInvalid;
    return result;
}

FormulaValue* RoundedColumn(FormulaValue* result, CExpression*, ColumnArguments*, EvalValue* operand, int* type) {
    *type = kColumnIntegerText;
    // For bar 12 this gives 12.6, which must be stored as the text 13, so the number is rounded
    // and not truncated.
    result->value = operand->barIndex + 0.6;
    return result;
}

// The last member of the block its argument carries.
FormulaValue* MemberColumn(FormulaValue* result, CExpression*, ColumnArguments* arguments, EvalValue*, int* type) {
    *type = 7;
    // The number is an index into the members: two members give 1, and type 7 turns that into the
    // code of the second.
    result->value = static_cast<double>(arguments->back()->source->members->size()) - 1.0;
    return result;
}

TEST(ResultColumnSetTest, ColumnFunctionsFillNumbersAndTexts) {
    ResultColumnSet set;
    ReportColumnDef number;
    number.id = 11400;
    number.function = &InvalidColumn;
    set.SetNumber(11400, 5.0);
    set.ResetValues();
    EXPECT_EQ(number.ComputeAtBar(&set, 3), kColumnNumber);
    EXPECT_EQ(set.Number(11400), kFormulaInvalid);

    ReportColumnDef rounded;
    rounded.id = 11401;
    rounded.function = &RoundedColumn;
    EXPECT_EQ(rounded.ComputeAtBar(&set, 12), kColumnIntegerText);
    EXPECT_EQ(set.Text(11401), "13");
    // Without a result set there is nowhere to store the value, and the answer is -1.
    EXPECT_EQ(rounded.ComputeAtBar(nullptr, 12), -1);

    CStockInfo first;
    first.code.SetCode("600001");
    CStockInfo second;
    second.code.SetCode("600002");
    const std::vector<const CStockInfo*> members{&first, &second};
    ReportColumnDef block;
    block.id = 11402;
    block.function = &MemberColumn;
    EXPECT_EQ(block.ComputeForBlock(&set, &members), 7);
    EXPECT_EQ(set.Text(11402), "600002");
    EXPECT_FALSE(block.HasArguments());
    const std::vector<const CStockInfo*> one{&first};
    // Clears the text 600002 of the earlier call, so that the empty text checked below belongs to
    // the new result: index 1 is past the end of a block with one member.
    set.ResetValues();
    block.function = [](FormulaValue* result, CExpression*, ColumnArguments*, EvalValue*, int* type) {
        *type = 7;
        result->value = 1.0;
        return result;
    };
    block.ComputeForBlock(&set, &one);
    EXPECT_EQ(set.Text(11402), "");
}

}  // namespace
