/*
 * Evaluates short formula texts over a fixed run of bars and compares the outcome with values
 * computed here in C++. Evaluate returns either a series with one element per bar or one number;
 * isSeries tells which, and for a series the field single holds kFormulaSeriesMarker. The tables
 * depend on the closes of the fixture: the first is 10, the sixth 10.9 and the seventh 11.3, so
 * other bars would upset the expectations tied to an index. Errors go to a list that stays filled
 * after the evaluation.
 */
#include <cmath>
#include <functional>

#include "formula/CompileError.h"
#include "formula/EvalValue.h"
#include "formula/FormulaMarkers.h"
#include "tests/formula/FormulaBarFixture.h"

namespace {

using FormulaOperatorTest = FormulaBarTest;

// expected gets the whole run of closes and not just c[i], because an average looks back over
// earlier bars.
struct SeriesCase {
    const char* text;
    // Element i from the closes c.
    std::function<double(const std::vector<double>& c, int i)> expected;
};

TEST_F(FormulaOperatorTest, SeriesFollowTheElementRules) {
    const SeriesCase cases[] = {
        {"C+1", [](auto& c, int i) { return c[i] + 1; }},
        {"C*C-C", [](auto& c, int i) { return c[i] * c[i] - c[i]; }},
        // Before the first computed element: the invalid marker.
        {"MA(C,10)+C",
         [](auto& c, int i) {
             // The average needs ten closes, so indices 0 to 8 have none; index 9 is the first,
             // summing c[0] to c[9].
             if (i < 9) return kFormulaInvalid;
             double sum = 0;
             for (int k = i - 9; k <= i; ++k) sum += c[k];
             return sum / 10 + c[i];
         }},
        // A zero divisor in the middle leaves 0.0, at the start the marker.
        {"C/(C-10.9)", [](auto& c, int i) { return i == 5 ? 0.0 : c[i] / (c[i] - 10.9); }},
        {"1/(C-10)", [](auto& c, int i) { return i == 0 ? kFormulaInvalid : 1 / (c[i] - 10); }},
        {"C/0", [](auto&, int) { return 0.0; }},
        {"SQRT(C-11)", [](auto& c, int i) { return i < 4       ? kFormulaInvalid
                                                   : c[i] < 11 ? 0.0
                                                               : std::sqrt(c[i] - 11); }},
        {"TG(C-11)", [](auto& c, int i) { return std::tan(c[i] - 11); }},
        // A single value without a value against a series: no element.
        {"CAPITAL+C", [](auto&, int) { return 0.0; }},
        {"!(C-10.9)", [](auto&, int i) { return i == 5 ? 1.0 : 0.0; }},
        {"C>11 AND C<12", [](auto& c, int i) { return c[i] > 11 && c[i] < 12 ? 1.0 : 0.0; }},
        {"C<10.5 OR C>=12.4", [](auto& c, int i) { return c[i] < 10.5 || c[i] >= 12.4 ? 1.0 : 0.0; }},
        {"C<>10.5", [](auto& c, int i) { return c[i] != 10.5 ? 1.0 : 0.0; }},
        {"|10.9-C|", [](auto& c, int i) { return std::fabs(10.9 - c[i]); }},
        // Results that are not numbers are never computed.
        {"ASIN(C)", [](auto&, int) { return 0.0; }},
        {"(0-C)^0.5", [](auto&, int) { return 0.0; }},
    };
    const std::vector<double> closes = Series(CKxDataSource::kClose);
    for (const auto& testCase : cases) {
        const FormulaOutcome outcome = Evaluate(testCase.text);
        ASSERT_TRUE(outcome.isSeries) << testCase.text;
        EXPECT_EQ(outcome.single, kFormulaSeriesMarker) << testCase.text;
        ASSERT_EQ(outcome.values.size(), closes.size()) << testCase.text;
        for (int i = 0; i < static_cast<int>(closes.size()); ++i) {
            EXPECT_NEAR(outcome.values[i], testCase.expected(closes, i), 1e-9) << testCase.text << " at " << i;
        }
    }
}

TEST_F(FormulaOperatorTest, SingleValuesStaySingle) {
    // The minus covers the whole sum after it, so -3+5 is -(3+5) = -8, and powers group from the
    // left, so 2^3^2 is 8^2 = 64. A zero divisor, a domain error and an overflow such as EXP(1000)
    // give 0 here, not the marker.
    const std::pair<const char*, double> cases[] = {
        {"2+3", 5.0},       {"-3+5", -8.0},   {"(-3+4)*2", -14.0}, {"2^3^2", 64.0},       {"7/0", 0.0},
        {"CAPITAL*2", 0.0}, {"1>2", 0.0},     {"2>=2", 1.0},       {"!0", 1.0},           {"3 AND 0", 0.0},
        {"0 OR 2", 1.0},    {"ASIN(2)", 0.0}, {"EXP(1000)", 0.0},  {"LOGX(EXP(2))", 2.0}, {"CTG(1)", 1 / std::tan(1.0)},
    };
    for (const auto& [text, expected] : cases) {
        const FormulaOutcome outcome = Evaluate(text);
        EXPECT_FALSE(outcome.isSeries) << text;
        EXPECT_NEAR(outcome.single, expected, 1e-12) << text;
    }
}

TEST_F(FormulaOperatorTest, DomainErrorsArePostedOnlyForReportedSingleValues) {
    EXPECT_EQ(Evaluate("LOGX(0)").single, 0.0);
    EXPECT_TRUE(CompileErrors().empty());
    EXPECT_EQ(Evaluate("SQRT(-4)", EvalValue::kReportErrors).single, 0.0);
    ASSERT_EQ(CompileErrors().size(), 1u);
    EXPECT_EQ(CompileErrors()[0].code, -1004);
    // The -1004 of SQRT(-4) would otherwise stay in the list and fail the last check.
    ClearCompileErrors();
    // The first four closes lie below 11, outside both domains, yet a series posts nothing even
    // with reporting on.
    Evaluate("SQRT(C-11)+LOGX(C-11)", EvalValue::kReportErrors);
    EXPECT_TRUE(CompileErrors().empty());
}

TEST_F(FormulaOperatorTest, AMissingElementInTheMiddleGivesZero) {
    std::vector<KLineRecord> bars = FixtureBars();
    // 0x7FFFFFFF marks a missing price. Valid bars come before it, so the gap yields 0.0, and bar
    // 6 still gives 11.3 + 1 = 12.3.
    bars[5].close = 0x7FFFFFFF;
    Feed(bars);
    const FormulaOutcome outcome = Evaluate("C+1");
    ASSERT_TRUE(outcome.isSeries);
    EXPECT_EQ(outcome.values[5], 0.0);
    EXPECT_DOUBLE_EQ(outcome.values[6], 12.3);
}

}  // namespace
