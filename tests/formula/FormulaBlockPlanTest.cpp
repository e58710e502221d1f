#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "formula/CExpValue.h"
#include "formula/CFormulaMap.h"
#include "formula/EvalValue.h"
#include "formula/FormulaBlockPlan.h"
#include "formula/FormulaMarkers.h"
#include "formula/FormulaWindowStep.h"
#include "formula/FormulaWindowSum.h"
#include "tests/formula/FormulaBarFixture.h"

namespace {

// Bars spanning several blocks: a random walk whose bars lack a value
// here and there, in a run across a block boundary (with gaps; else only
// the first three), and a closing price that stays flat for a while (so
// differences are 0.0).
std::vector<KLineRecord> LongBars(int count, bool gaps = true) {
    return WalkBars(count, {.seed = 17, .flatFrom = 300, .flatTo = 401, .missing = [gaps](int i) {
                                return gaps ? i % 397 == 5 || (i >= FormulaBlockPlan::kBlockSize - 3 &&
                                                               i < FormulaBlockPlan::kBlockSize + 4)
                                            : i < 3;
                            }});
}

// Bars of the closes (in hundredths), every one with a value.
std::vector<KLineRecord> BarsOfCloses(const std::vector<std::int32_t>& closes) {
    std::vector<KLineRecord> bars(closes.size());
    for (std::size_t i = 0; i < closes.size(); ++i) {
        bars[i].time = 20000101 + static_cast<std::int32_t>(i);
        bars[i].open = bars[i].high = bars[i].low = bars[i].close = closes[i];
        bars[i].volume = 1000;
    }
    return bars;
}

}  // namespace

class FormulaBlockPlanTest : public FormulaBarTest {
protected:
    void SetUp() override {
        FormulaBarTest::SetUp();
        Feed(LongBars(kBars));
    }

    // Every line of text computed by a plan of its statement, else the
    // whole-series way, and checked against its tree evaluated whole, bit
    // for bit; inBlocks: whether every line is to be computed block-wise.
    void ExpectSameAsWholeSeries(const char* text, bool inBlocks) {
        auto& expression = expressions_.emplace_back(std::make_unique<CExpression>());
        expression->SetSource(text);
        ASSERT_EQ(expression->CompileAndCount(), 0) << text;
        const CFormulaMap& symbols = *expression->Variables();
        const int bars = source_.Count();
        for (CObject* entry : symbols.Order()) {
            auto* symbol = dynamic_cast<CExpValue*>(entry);
            CExpression& statement = *symbol->GetCompiledExpression();
            auto& line = lines_.emplace_back(std::make_unique<FormulaLineResult>());
            line->Resize(bars, 0);
            FormulaBlockPlan plan(*statement.Root());
            const bool ran = plan.CalculateLine(statement, EvalValue(), *line, 0, bars, nullptr);
            if (inBlocks) {
                EXPECT_TRUE(ran) << text;
            }
            if (!ran) statement.CalculateLine(line.get(), 0, bars, nullptr);
            // From element 1 on, so that a statement of one step runs in
            // blocks too (the whole line takes one).
            FormulaLineResult tail;
            tail.Resize(bars, 0);
            const bool tailRan = plan.CalculateLine(statement, EvalValue(), tail, 1, bars, nullptr);
            EXPECT_EQ(tailRan, ran) << text;
            symbol->SetLineValues(&line->values, line->Count(), 0, bars);

            EvalValue record;
            const double value = statement.Evaluate(statement.Root(), &record);
            std::vector<double> whole(bars, value);
            if (record.Series() != nullptr) std::copy(record.Data(), record.Data() + record.Count(), whole.begin());
            EXPECT_TRUE(SameBits(LineValues(*line), whole)) << text << " line " << symbols.KeyOf(entry).str();
            if (tailRan) {
                std::vector<double> fromOne = LineValues(tail);
                fromOne[0] = whole[0];
                EXPECT_TRUE(SameBits(fromOne, whole)) << text << " from 1, line " << symbols.KeyOf(entry).str();
            }
        }
    }

    static constexpr int kBars = 3 * FormulaBlockPlan::kBlockSize + 123;
};

TEST_F(FormulaBlockPlanTest, BlocksGiveWhatWholeSeriesGive) {
    const struct {
        const char* text;
        bool inBlocks;
    } formulas[] = {
        {"MA(C,5);", true},
        {"MA(C,9000);", true},  // a window longer than a block
        {"EMA(C,12);", true},
        {"SMA(C,3,1);", true},
        {"SUM(V,0);SUM(V,20);", true},
        {"HHV(H,9);LLV(L,9);HHV(H,0);LLV(L,10000);", true},
        {"REF(C,1);REF(C,8300);REF(C,-1);REF(C,1.5);", true},
        // Inputs whose values start past a block boundary.
        {"EMA(REF(C,8300),5);SMA(REF(C,8200),3,1);MA(REF(C,8200),5);HHV(REF(C,8200),3);SUM(REF(C,8200),4);", true},
        {"CROSS(MA(C,5),MA(C,10));", true},
        {"CROSS(C,MA(C,20))*2+1;", true},
        {"DIF:EMA(CLOSE,12)-EMA(CLOSE,26);DEA:EMA(DIF,9);MACD:(DIF-DEA)*2,COLORSTICK;", true},
        {"RSV:=(CLOSE-LLV(LOW,9))/(HHV(HIGH,9)-LLV(LOW,9))*100;K:SMA(RSV,3,1);D:SMA(K,3,1);J:3*K-2*D;", true},
        // Statements of many series take smaller blocks; values starting past one.
        {"(REF(C,4200)-LLV(L,9))/(HHV(H,9)-LLV(L,9))*100+SMA(REF(O,4160),3,1);", true},
        // Differences of 0.0 make divisions without a value, 0.0 afterwards.
        {"(C-O)/(C-REF(C,1));", true},
        {"C>O AND C>=REF(C,1);", true},
        {"C>O OR !(C<H);", true},
        {"|C-O|;", true},
        {"SQRT(C-O);", true},
        {"MA(C,5*2)+5/2;", true},
        // Products with constants fused into the operator that reads them
        // or taking its result: operands starting at other elements, a
        // unary minus, zero divisors, results that are the invalid marker.
        {"A:C*2+1;B:(C-O)*2;E:C-O*2;F:O+(-C);G:2*C*3;I:C*2+C*2;", true},
        {"A:2*REF(C,8300)-REF(O,30)*0.5;B:(C-O)/(C-REF(C,1))*100;E:100*(REF(C,8200)/O-1);", true},
        {"X:=(C>O)*2147483646;A:X*1+(C>O);B:(X+(C>O))*1-1;E:((C>O)*2-1)*1073741823.5*2;", true},
        // Differences fused into the operator that reads them: flat windows
        // (zero divisors), operands starting at other elements or past a
        // block boundary, one series read twice, differences beyond the
        // largest double and results that are the invalid marker.
        {"A:(C-LLV(C,5))/(HHV(C,5)-LLV(C,5))*100;B:(C-O)*(H-L);E:(C-O)-(H-L)*2;F:(H-L)+C;", true},
        {"A:(REF(C,8200)-O)/(H-REF(L,300));B:(O-REF(C,1))*(REF(C,8300)-L)*3;", true},
        {"X:=C*1000000000000000000000000000000000000000000000000000000000000;Y:=X*X*X*X*X*1000;"
         "A:(Y-(-Y))/(C-O);B:(Y-C)*(C-Y);",
         true},
        {"Y:=(C>O)*2147483648;A:(Y-(C>O))-(O-C)*0;B:(Y-(C>O))/(C-C+1);E:(Y-(C>O))*(C-O);", true},
        // Products beyond the largest double are not computed.
        {"X:=C*1000000000000000000000000000000000000000000000000000000000000;Y:=X*X*X*X*X;A:Y*100000-O;B:(Y-O)*100000;",
         true},
        // What the steps do not take goes the whole-series way.
        {"STD(C,5)+MA(C,5);C/0;C/(2-2)+C;MA(5,3);REF(C,V);N:=5;ABS(C-O);", false},
        // A fused product of singles, a zero single divisor, and an operator
        // that never computes an element.
        {"N:=5;A:C-N*2;B:N*2-C*3;E:C*2/(N-5);F:(C*2/(O-O))*3;G:(C-N)/(H-L);I:C/(C-C);", false},
        // Nothing of the difference has a value: every element is 0.0.
        {"MA(C,5000)-C;(MA(C,5000)-C)+(C-O);", false},
        // Windows far longer than the series, as formulas from fuzzing named.
        {"HHV(H,5000000);LLV(L,5000000);SUM(V,5000000);MA(C,5000000);", true},
        // Results that happen to be the invalid marker count as without a value.
        {"X:=(C>O)*2147483646+(C>O);MA(X,3);SUM(X,2);HHV(X,3);EMA(X,3);CROSS(X,C);X-C;REF(X,2)+1;", true},
        {"(C>O)*2147483646+(C>O)-MA(C,1);EMA((C>O)*2147483646+1,2)+SUM((C<O)*2147483646+1,3);", true},
    };
    // Bars lacking values here and there, where steps look element by
    // element, and bars lacking only the first values, where they know.
    for (const bool gaps : {true, false}) {
        Feed(LongBars(kBars, gaps));
        for (const auto& formula : formulas) ExpectSameAsWholeSeries(formula.text, formula.inBlocks);
    }
}

// CROSS(MA(X,N1),MA(X,N2)) compares the sums instead of the rounded means
// where that gives the same; the line then tells from which element on it
// has values. Closes whose means tie, differ by the least amount, or lie
// near the largest price, and windows the comparison refuses.
TEST_F(FormulaBlockPlanTest, CrossingAveragesGiveWhatTheAveragesCompared) {
    // The windows below are picked for this many bars.
    constexpr int kCrossedBars = 3195;
    std::vector<std::int32_t> walk;
    std::vector<std::int32_t> alternating;
    std::vector<std::int32_t> largest;
    for (const KLineRecord& bar : LongBars(kCrossedBars, false)) walk.push_back(bar.close);
    walk[0] = walk[1] = walk[2] = walk[3];
    for (int i = 0; i < kCrossedBars; ++i) {
        // Means a hundredth apart at most, crossing back and forth.
        alternating.push_back(1000 + (i % 2) + (i % 7 == 0 ? 1 : 0));
        largest.push_back(0x7FFFFFFE - (walk[i] % 3));
    }
    const struct {
        const char* text;
        bool inBlocks;
        // The first element with a value when compared as sums; 0: not so;
        // -1: not told, the crossings being read by another step.
        int comparedFrom;
        // Whether sums of the largest prices are compared too.
        bool largestToo;
    } formulas[] = {
        {"CROSS(MA(C,5),MA(C,10));", true, 10, true},
        {"CROSS(MA(C,10),MA(C,5));", true, 10, true},
        {"CROSS(MA(C,1),MA(C,2));", true, 2, true},
        {"CROSS(MA(C,3),MA(C,3));", true, 3, true},
        {"CROSS(MA(C,1),MA(C,1));", true, 1, true},
        {"N:=4;CROSS(MA(C,N),MA(C,N*3));", false, 12, true},
        {"X:=C*2;CROSS(MA(X,5),MA(X,10));", true, 10, true},
        {"CROSS(MA(C,5),MA(C,10))*2+CROSS(MA(C,20),MA(C,3)) AND C>=O;", true, -1, true},
        // Windows whose sums of the largest prices are too large to compare
        // exactly, windows longer than the series or without bars, elements
        // that are no decimals, and averages of two series.
        {"CROSS(MA(C,3195),MA(C,2));", true, 3195, false},
        {"CROSS(MA(C,1600),MA(C,1700));", true, 1700, false},
        {"CROSS(MA(C,5),MA(C,3196));", true, 0, false},
        {"CROSS(MA(C,0),MA(C,5));", false, 0, false},
        {"X:=C/3;CROSS(MA(X,5),MA(X,10));", true, 0, false},
        {"CROSS(MA(C,5),MA(O+0,10));", true, 0, false},
    };
    for (const auto* closes : {&walk, &alternating, &largest}) {
        Feed(BarsOfCloses(*closes));
        for (const auto& formula : formulas) {
            ExpectSameAsWholeSeries(formula.text, formula.inBlocks);
            if (formula.comparedFrom < 0) continue;
            const FormulaSeries::ValidSpan& valid = lines_.back()->values.Valid();
            const bool compared = formula.comparedFrom > 0 && (closes != &largest || formula.largestToo);
            EXPECT_EQ(valid.first, compared ? formula.comparedFrom : 0) << formula.text;
            EXPECT_EQ(valid.last, compared ? kCrossedBars : 0) << formula.text;
        }
    }
    // Bars lacking values are averaged as before.
    Feed(LongBars(kBars));
    ExpectSameAsWholeSeries("CROSS(MA(C,5),MA(C,10));", true);
    EXPECT_EQ(lines_.back()->values.Valid().last, 0);
}

TEST_F(FormulaBlockPlanTest, ALineTellsWhichOfItsElementsHaveAValue) {
    Feed(LongBars(kBars, false));
    EXPECT_EQ(source_.GetSeries(CKxDataSource::kClose)->Valid().first, 3);
    auto& expression = expressions_.emplace_back(std::make_unique<CExpression>());
    expression->SetSource("K:SMA(C,3,1);D:SMA(K,3,1)+K;");
    ASSERT_EQ(expression->CompileAndCount(), 0);
    const auto& order = expression->Variables()->Order();
    auto* k = dynamic_cast<CExpValue*>(order.front());
    FormulaLineResult line;
    line.Resize(kBars, 0);
    k->CalculateLine(&line, 0, kBars, nullptr);
    EXPECT_EQ(line.values.Valid().first, 3);
    EXPECT_EQ(line.values.Valid().last, kBars);
    // A sum may be the invalid marker: the line does not tell.
    FormulaLineResult sum;
    sum.Resize(kBars, 0);
    dynamic_cast<CExpValue*>(order.back())->CalculateLine(&sum, 0, kBars, nullptr);
    EXPECT_EQ(sum.values.Valid().last, 0);
    // Nor does a line computed in part, or written since.
    k->CalculateLine(&line, 1, kBars, nullptr);
    EXPECT_EQ(line.values.Valid().last, 0);
    k->CalculateLine(&line, 0, kBars, nullptr);
    line.values.WriteValues(0, &kFormulaInvalid, 1);
    EXPECT_EQ(line.values.Valid().last, 0);
}

// SMA(C,1,5) steps y to 5 * C - 4 * y, which passes the largest double
// in the middle of a chunk: from there on no result has a value, in
// blocks as on the whole series, as a plain loop says.
TEST_F(FormulaBlockPlanTest, ARecursiveAverageThatOverflowsHasNoValueFromThereOn) {
    Feed(LongBars(kBars, false));
    const std::vector<double> close = Series(CKxDataSource::kClose);
    std::vector<double> expected(kBars, kFormulaInvalid);
    double y = close[3];
    expected[3] = y;
    for (int i = 4; i < kBars; ++i) {
        const double next = 5 * close[i] - 4 * y;
        if (!std::isfinite(next)) continue;
        expected[i] = y = next;
    }
    ASSERT_FALSE(std::isfinite(5 * close[kBars - 1] - 4 * y)) << "the average overflows";
    auto& expression = expressions_.emplace_back(std::make_unique<CExpression>());
    expression->SetSource("SMA(C,1,5);");
    ASSERT_EQ(expression->CompileAndCount(), 0);
    CExpression& statement = *dynamic_cast<CExpValue*>(expression->Variables()->Order().front())->GetCompiledExpression();
    FormulaLineResult blocks;
    blocks.Resize(kBars, 0);
    ASSERT_TRUE(FormulaBlockPlan(*statement.Root()).CalculateLine(statement, EvalValue(), blocks, 0, kBars, nullptr));
    EXPECT_TRUE(SameBits(LineValues(blocks), expected));
    EvalValue whole;
    statement.Evaluate(statement.Root(), &whole);
    ASSERT_NE(whole.Series(), nullptr);
    EXPECT_TRUE(SameBits(std::vector<double>(whole.Data(), whole.Data() + whole.Count()), expected));
}

// A window longer than the series keeps no history beyond the series.
TEST(FormulaWindowStepTest, AWindowLongerThanTheSeriesLooksBackNoFurtherThanTheSeries) {
    const FormulaBlockStep::Input series{true};
    for (const double period : {101.0, 99999999.0, 2000000000.0}) {
        FormulaWindowStep<FormulaWindowSum<true>, 1> step;
        FormulaCall::Operand value;
        value.single = period;
        ASSERT_TRUE(step.Prepare(100, &series, &value));
        EXPECT_EQ(step.Lookback(), 101) << period;
    }
}

TEST_F(FormulaBlockPlanTest, PartialRangesAndWholeLinesMatchTheWholeSeriesRoad) {
    auto& expression = expressions_.emplace_back(std::make_unique<CExpression>());
    expression->SetSource("X:MA(C,5)-C;");
    ASSERT_EQ(expression->CompileAndCount(), 0);
    CValue* x = dynamic_cast<CValue*>(expression->Variables()->Order().front());
    const std::vector<double> whole = Lines(*expression)["X"];

    FormulaLineResult part;
    part.Resize(kBars, 0);
    part.values.AssignRange(0, kBars, 7.0);
    x->CalculateLine(&part, 1000, 2100, nullptr);
    std::vector<double> expected(kBars, 7.0);
    std::copy(whole.begin() + 1000, whole.begin() + 2100, expected.begin() + 1000);
    EXPECT_TRUE(SameBits(LineValues(part), expected));

    FormulaLineResult fresh;
    EvalValue extra;
    x->CalculateLine(&fresh, 0, 0, &extra);
    EXPECT_EQ(fresh.Count(), kBars);
    EXPECT_TRUE(SameBits(LineValues(fresh), whole));
    ASSERT_EQ(extra.Count(), kBars);
    EXPECT_TRUE(SameBits({extra.Data(), extra.Data() + kBars}, whole));
}

TEST_F(FormulaBlockPlanTest, ALineReadByItsOwnStatementIsNotOverwrittenWhileRead) {
    const auto lines = Lines("A:C*2;B:REF(A,1)+1;");
    auto& expression = *expressions_.back();

    // B computed into the line that holds A's values, which B reads.
    FormulaLineResult shared;
    shared.Resize(kBars, 0);
    auto* a = dynamic_cast<CExpValue*>(expression.FindVariable("A"));
    auto* b = dynamic_cast<CExpValue*>(expression.FindVariable("B"));
    a->CalculateLine(&shared, 0, kBars, nullptr);
    b->CalculateLine(&shared, 0, kBars, nullptr);
    EXPECT_TRUE(SameBits(LineValues(shared), lines.at("B")));
}
