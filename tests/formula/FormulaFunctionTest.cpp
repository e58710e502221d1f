/*
 * Checks the formula function library against slow, plain computations of the same results. The
 * helpers at the top recompute each window or recursion directly from the fixture's series, and
 * one test first checks some of them against hand values, since the others lean on them. Further
 * tests cover bars without a value, lengths that vary by bar, lengths and divisors at their
 * limits, and exactness over long series. Each test that needs other bars passes them to Feed
 * before it evaluates, and later evaluations in that test read the bars fed last.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <numeric>
#include <string>

#include "formula/FormulaMarkers.h"
#include "tests/formula/FormulaBarFixture.h"

namespace {

using Values = std::vector<double>;

// The fixture's bars, and straightforward computations to check the
// library's single-pass ones against.
struct Bars {
    // FixtureValues fills these by position, so their order must match the order of the series
    // listed there.
    Values o, h, l, c, v;
    int n() const { return static_cast<int>(c.size()); }
};

// f(i) for every bar, the invalid marker before bar first.
Values Each(const Bars& bars, int first, const std::function<double(int)>& f) {
    Values out;
    for (int i = 0; i < bars.n(); ++i) out.push_back(i < first ? kFormulaInvalid : f(i));
    return out;
}

// f over the window of the last period values of x ending at each bar.
Values Windowed(const Values& x, int period, const std::function<double(const Values&)>& f) {
    Values out;
    for (int i = 0; i < static_cast<int>(x.size()); ++i) {
        // With a period of 3, indexes 0 and 1 get the marker and index 2 is the first result,
        // taken from elements 0 to 2.
        if (i + 1 < period) {
            out.push_back(kFormulaInvalid);
            continue;
        }
        // Each window is copied out afresh and nothing is carried from bar to bar, so rounding
        // errors cannot build up in the expected values.
        out.push_back(f(Values(x.begin() + (i + 1 - period), x.begin() + i + 1)));
    }
    return out;
}

// The window must not be empty, as its size is the divisor.
double Mean(const Values& w) { return std::accumulate(w.begin(), w.end(), 0.0) / w.size(); }

// Gives the undivided sum, so that each caller picks its divisor: N - 1 for STD and VAR, N for
// STDP, none for DEVSQ.
double SquaredDeviations(const Values& w) {
    const double mean = Mean(w);
    double sum = 0;
    for (double x : w) sum += (x - mean) * (x - mean);
    return sum;
}

// Least squares through (k, w[k]): {slope, intercept}.
std::pair<double, double> Regression(const Values& w) {
    const double n = w.size();
    double st = 0, sx = 0, stt = 0, stx = 0;
    for (int k = 0; k < static_cast<int>(w.size()); ++k) {
        st += k;
        sx += w[k];
        stt += k * k;
        stx += k * w[k];
    }
    // For {1, 3, 5} the sums are st = 3, sx = 9, stt = 5 and stx = 13, so the slope is (39 - 27) /
    // (15 - 9) = 2 and the intercept (9 - 6) / 3 = 1. A single value would make the divisor 0, so
    // at least two are needed.
    const double slope = (n * stx - st * sx) / (n * stt - st * st);
    return {slope, (sx - slope * st) / n};
}

// y = a * x + (1 - a) * y from the first value.
Values Recursive(const Values& x, double a) {
    // The first value seeds the recursion unweighted, which means x must hold at least one value.
    Values out{x[0]};
    for (std::size_t i = 1; i < x.size(); ++i) out.push_back(a * x[i] + (1 - a) * out.back());
    return out;
}

Values Map(const Values& x, const std::function<double(double)>& f) {
    Values out;
    for (double value : x) out.push_back(f(value));
    return out;
}

class FormulaFunctionTest : public FormulaBarTest {
protected:
    Bars FixtureValues() {
        return {Series(CKxDataSource::kOpen), Series(CKxDataSource::kHigh), Series(CKxDataSource::kLow),
                Series(CKxDataSource::kClose), Series(CKxDataSource::kVolume)};
    }
    // Each window function with lengths that change from bar to bar gives
    // at each bar what it gives with that bar's length throughout.
    void ExpectWindowsOfEachBarsLength();
};

TEST_F(FormulaFunctionTest, TheStraightforwardComputationsMatchHandValues) {
    const Bars b = FixtureValues();
    EXPECT_NEAR(Windowed(b.c, 3, Mean)[2], (10.0 + 10.5 + 10.2) / 3, 1e-12);
    // A length of 2 corresponds to a weight of 2 / 3, so the second value is two thirds of 10.5
    // plus one third of 10.0.
    EXPECT_NEAR(Recursive(b.c, 2.0 / 3)[1], (2 * 10.5 + 10.0) / 3, 1e-12);
    EXPECT_NEAR(Regression({1, 3, 5}).first, 2.0, 1e-12);
    EXPECT_DOUBLE_EQ(b.h[1], 10.70);
    EXPECT_DOUBLE_EQ(b.l[2], 9.90);
}

TEST_F(FormulaFunctionTest, FunctionsMatchStraightforwardComputations) {
    const Bars b = FixtureValues();
    auto max = [](const Values& w) { return *std::max_element(w.begin(), w.end()); };
    auto min = [](const Values& w) { return *std::min_element(w.begin(), w.end()); };
    auto sum = [](const Values& w) { return std::accumulate(w.begin(), w.end(), 0.0); };
    // Mapping to 0.0 only gives the series its length; the loop then marks the bars that close
    // above their open. The EXIST case takes a bar that is not rising as a falling one, which
    // holds because no fixture bar closes exactly at its open.
    Values rising = Map(b.c, [](double) { return 0.0; });
    for (int i = 0; i < b.n(); ++i) rising[i] = b.c[i] > b.o[i] ? 1.0 : 0.0;
    // A series of bar numbers lets Windowed hand over positions instead of prices, which the
    // HHVBARS and LLVBARS cases need to measure distances.
    const Values indexes = Each(b, 0, [](int i) { return static_cast<double>(i); });

    // The weights follow from the arguments: EMA with length N uses 2 / (N + 1), so 5 gives 2 / 6,
    // while SMA uses M / N, so 5 and 2 give 2 / 5. A length of 0 means all bars from the first one
    // on. The literal rows were worked out by hand: FILTER with 2 silences the two bars after each
    // hit, and CROSS starts at index 3 because it needs the average at the bar before as well.
    const std::pair<const char*, Values> cases[] = {
        {"MA(C,3)", Windowed(b.c, 3, Mean)},
        // Windows holding values that are no decimals, then only decimals again.
        {"MA(IF(MOD(BARSCOUNT(C),5)=2,C/7,C),3)",
         Windowed(Each(b, 0, [&](int i) { return (i + 1) % 5 == 2 ? b.c[i] / 7 : b.c[i]; }), 3, Mean)},
        {"EMA(C,5)", Recursive(b.c, 2.0 / 6)},
        {"SMA(C,5,2)", Recursive(b.c, 2.0 / 5)},
        {"DMA(C,0.25)", Recursive(b.c, 0.25)},
        {"WMA(C,3)", Windowed(b.c, 3, [](const Values& w) { return (w[0] + 2 * w[1] + 3 * w[2]) / 6; })},
        {"REF(C,2)", Each(b, 2, [&](int i) { return b.c[i - 2]; })},
        {"HHV(H,3)", Windowed(b.h, 3, max)},
        {"LLV(L,3)", Windowed(b.l, 3, min)},
        {"HHV(H,5)", Windowed(b.h, 5, max)},
        {"LLV(L,5)", Windowed(b.l, 5, min)},
        {"HHV(C,0)", Each(b, 0, [&](int i) { return *std::max_element(b.c.begin(), b.c.begin() + i + 1); })},
        {"HHVBARS(H,4)", Windowed(indexes, 4,
                                  [&](const Values& w) {
                                      int best = static_cast<int>(w[0]);
                                      // The >= lets a later bar take over on equal highs, so the
                                      // distance is counted to the most recent highest bar.
                                      for (double k : w)
                                          best = b.h[static_cast<int>(k)] >= b.h[best] ? static_cast<int>(k) : best;
                                      return w.back() - best;
                                  })},
        {"LLVBARS(L,4)", Windowed(indexes, 4,
                                  [&](const Values& w) {
                                      int best = static_cast<int>(w[0]);
                                      // On equal lows the later bar wins too, by <=.
                                      for (double k : w)
                                          best = b.l[static_cast<int>(k)] <= b.l[best] ? static_cast<int>(k) : best;
                                      return w.back() - best;
                                  })},
        {"SUM(V,3)", Windowed(b.v, 3, sum)},
        {"SUM(V,0)", Each(b, 0, [&](int i) { return std::accumulate(b.v.begin(), b.v.begin() + i + 1, 0.0); })},
        {"COUNT(C>O,4)", Windowed(rising, 4, sum)},
        {"EVERY(C>O,2)", Windowed(rising, 2, [](const Values& w) { return w[0] * w[1]; })},
        {"EXIST(C<O,3)", Windowed(rising, 3, [&](const Values& w) { return sum(w) < 3 ? 1.0 : 0.0; })},
        {"LAST(C>10.1,3,1)",
         Each(b, 3, [&](int i) { return b.c[i - 3] > 10.1 && b.c[i - 2] > 10.1 && b.c[i - 1] > 10.1; })},
        {"FILTER(C>O,2)", Values{1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 1, 0}},
        {"BARSLAST(C<O)", Values{kFormulaInvalid, kFormulaInvalid, 0, 1, 2, 0, 1, 0, 1, 0, 1, 2}},
        {"BARSCOUNT(C)", Each(b, 0, [](int i) { return i + 1.0; })},
        {"CROSS(C,MA(C,3))", Values{kFormulaInvalid, kFormulaInvalid, kFormulaInvalid, 1, 0, 0, 1, 0, 0, 0, 0, 0}},
        {"STD(C,5)", Windowed(b.c, 5, [](const Values& w) { return std::sqrt(SquaredDeviations(w) / 4); })},
        {"STDP(C,5)", Windowed(b.c, 5, [](const Values& w) { return std::sqrt(SquaredDeviations(w) / 5); })},
        {"VAR(C,5)", Windowed(b.c, 5, [](const Values& w) { return SquaredDeviations(w) / 4; })},
        {"DEVSQ(C,5)", Windowed(b.c, 5, SquaredDeviations)},
        {"AVEDEV(C,5)", Windowed(b.c, 5,
                                 [](const Values& w) {
                                     double deviations = 0;
                                     // The divisor 5 below is the full window length, not one less
                                     // as in STD.
                                     for (double x : w) deviations += std::fabs(x - Mean(w));
                                     return deviations / 5;
                                 })},
        {"SLOPE(C,5)", Windowed(b.c, 5, [](const Values& w) { return Regression(w).first; })},
        {"FORCAST(C,5)",
         Windowed(b.c, 5, [](const Values& w) { return Regression(w).second + Regression(w).first * 4; })},
        {"IF(C>O,H,L)", Each(b, 0, [&](int i) { return b.c[i] > b.o[i] ? b.h[i] : b.l[i]; })},
        {"MAX(O,C)", Each(b, 0, [&](int i) { return std::max(b.o[i], b.c[i]); })},
        {"MIN(O,C)", Each(b, 0, [&](int i) { return std::min(b.o[i], b.c[i]); })},
        {"ABS(O-C)", Each(b, 0, [&](int i) { return std::fabs(b.o[i] - b.c[i]); })},
        {"ROUND(C*2)", Map(b.c, [](double x) { return std::round(x * 2); })},
        {"INTPART(C)", Map(b.c, [](double x) { return std::trunc(x); })},
        {"MOD(V,7)", Map(b.v, [](double x) { return std::fmod(x, 7); })},
        {"POW(C,2)", Map(b.c, [](double x) { return x * x; })},
        {"LN(C)", Map(b.c, [](double x) { return std::log(x); })},
        {"LOG(C)", Map(b.c, [](double x) { return std::log10(x); })},
        {"SIGN(C-11)", Map(b.c, [](double x) { return x > 11   ? 1.0
                                                      : x < 11 ? -1.0
                                                               : 0.0; })},
        {"NOT(C>11)", Map(b.c, [](double x) { return x > 11 ? 0.0 : 1.0; })},
        {"BETWEEN(C,11.5,10.5)", Map(b.c, [](double x) { return x >= 10.5 && x <= 11.5 ? 1.0 : 0.0; })},
        {"REVERSE(C)", Map(b.c, [](double x) { return -x; })},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        const FormulaOutcome outcome = Evaluate(text);
        // A result that is a single number has no series to compare, so the test stops here and
        // the trace names the formula.
        ASSERT_TRUE(outcome.isSeries);
        ExpectSeriesNear(outcome.values, expected, 1e-9);
    }
}

TEST_F(FormulaFunctionTest, ArgumentsWithoutValuesAndSingleValues) {
    std::vector<KLineRecord> bars = FixtureBars();
    // 0x7FFFFFFF as a stored close marks a bar without a value.
    bars[4].close = 0x7FFFFFFF;
    Feed(bars);
    const Bars b = FixtureValues();
    // A window holding a bar without a value has none.
    const FormulaOutcome average = Evaluate("MA(C,3)");
    // The windows ending at bars 4, 5 and 6 all contain bar 4; bar 7 is the first whose three
    // closes are all present.
    EXPECT_EQ(average.values[4], kFormulaInvalid);
    EXPECT_EQ(average.values[6], kFormulaInvalid);
    EXPECT_NEAR(average.values[7], (b.c[5] + b.c[6] + b.c[7]) / 3, 1e-9);
    // Recursions pass it by; element-wise functions give 0.0 as operators do.
    const FormulaOutcome ema = Evaluate("EMA(C,3)");
    EXPECT_EQ(ema.values[4], kFormulaInvalid);
    // A length of 3 gives the weight 2 / 4 = 0.5, and bar 5 continues from the average at bar 3 as
    // though bar 4 were not there.
    EXPECT_NEAR(ema.values[5], 0.5 * b.c[5] + 0.5 * ema.values[3], 1e-9);
    EXPECT_EQ(Evaluate("MAX(C,0)").values[4], 0.0);
    EXPECT_EQ(Evaluate("IF(C>11,1,0)").values[4], 0.0);
    // At bar 5 REF looks back one bar and lands on the missing one.
    EXPECT_EQ(Evaluate("REF(C,1)").values[5], kFormulaInvalid);
    const FormulaOutcome highest = Evaluate("HHV(C,2)");
    EXPECT_EQ(highest.values[5], kFormulaInvalid);
    // The window of bars 5 and 6 is free of the gap again, so the marker must not stay behind in
    // the running maximum.
    EXPECT_EQ(highest.values[6], std::max(b.c[5], b.c[6]));
    // With a length of 0 the missing bar is passed over instead of spoiling every later result;
    // the first close is the lowest of the series.
    EXPECT_EQ(Evaluate("LLV(C,0)").values[11], b.c[0]);

    // REF reads a series N bar by bar.
    const FormulaOutcome sinceOpen = Evaluate("REF(C,BARSCOUNT(C)-1)");
    // At the last bar the count is 12, so N is 11 and REF reaches back to bar 0.
    EXPECT_EQ(sinceOpen.values[11], b.c[0]);

    // Formulas whose inputs are single numbers stay single. CONST turns a series into one number,
    // that of the last bar, and a remainder by 0 or the logarithm of 0 gives 0.0 rather than an
    // infinity or NaN.
    const std::pair<const char*, double> singles[] = {
        {"MAX(3,7)", 7.0}, {"IF(0,1,2)", 2.0},    {"MOD(7,0)", 0.0},
        {"LN(0)", 0.0},    {"CONST(C)", b.c[11]}, {"REF(5,2)", 5.0},
    };
    for (const auto& [text, expected] : singles) {
        const FormulaOutcome outcome = Evaluate(text);
        EXPECT_FALSE(outcome.isSeries) << text;
        EXPECT_EQ(outcome.single, expected) << text;
    }
    // A single value as the series of a window function spans the bars.
    const FormulaOutcome counted = Evaluate("SUM(1,0)");
    ASSERT_TRUE(counted.isSeries);
    // The 1 counts once for each of the twelve bars.
    EXPECT_EQ(counted.values[11], 12.0);
    const FormulaOutcome constantAverage = Evaluate("MA(5,3)");
    ASSERT_TRUE(constantAverage.isSeries);
    // A constant gets no head start: the first two bars still lack a full window of three.
    EXPECT_EQ(constantAverage.values[1], kFormulaInvalid);
    EXPECT_EQ(constantAverage.values[2], 5.0);
}

// A window length that changes from bar to bar is read at each bar: the
// result at bar i is that of the length at bar i, in a chart's line as in
// a whole evaluation.
TEST_F(FormulaFunctionTest, WindowLengthsReadBarByBar) {
    std::vector<KLineRecord> missing = FixtureBars();
    // The second round adds a bar without a value, so that varying lengths are also tried on
    // windows that take in a gap and leave it again.
    missing[4].close = 0x7FFFFFFF;
    for (const auto& bars : {FixtureBars(), missing}) {
        Feed(bars);
        ExpectWindowsOfEachBarsLength();
    }
    // The loop above ends with the gap still in the bars, and the literal expectations below need
    // the complete ones.
    Feed(FixtureBars());
    // The highest high since the last falling bar, as written in formulas.
    EXPECT_EQ(Evaluate("HHV(H,BARSLAST(C<O)+1)").values[4], FixtureValues().h[4]);
    // FILTER reads N where X is true, LAST its two lengths at each bar.
    EXPECT_EQ(Evaluate("FILTER(C>O,IF(BARSCOUNT(C)<5,0,3))").values,
              Values({1, 1, 0, 1, 1, 0, 0, 0, 1, 0, 0, 0}));
    // With B = 0 the range ends at the current bar. Index 4 has the length 2 and covers bars 2 to
    // 4, of which bar 2 falls, so it gives 0; with the length 1 of its neighbours it would give 1.
    EXPECT_EQ(Evaluate("LAST(C>O,IF(BARSCOUNT(C)=5,2,1),0)").values,
              Values({kFormulaInvalid, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
    // The recursive averages weigh each bar with its own N (and M).
    const Values c = FixtureValues().c;
    Values following = c;
    // For bars 0 to 5 the length is 1, which makes the average the close itself. From bar 6 on EMA
    // with 3 weighs 2 / 4 and SMA with 2 and 1 weighs 1 / 2, so both halve the sum of the close
    // and the previous average.
    for (int i = 6; i < static_cast<int>(c.size()); ++i) following[i] = (c[i] + following[i - 1]) / 2;
    Values smoothed = c;
    // Here N stays 3 and M changes: 3 / 3 returns the close, and from bar 6 on 1 / 3 leaves two
    // thirds to the previous average.
    for (int i = 6; i < static_cast<int>(c.size()); ++i) smoothed[i] = (c[i] + 2 * smoothed[i - 1]) / 3;
    const std::pair<const char*, Values> averages[] = {
        {"EMA(C,IF(BARSCOUNT(C)<7,1,3))", following},
        {"SMA(C,IF(BARSCOUNT(C)<7,1,2),1)", following},
        {"SMA(C,3,IF(BARSCOUNT(C)<7,3,1))", smoothed},
    };
    for (const auto& [text, expected] : averages) {
        SCOPED_TRACE(text);
        ExpectSeriesNear(Evaluate(text).values, expected, 1e-9);
        // The same text is computed again as a named line, because a line's calculation must agree
        // with the bare evaluation.
        ExpectSeriesNear(Lines((std::string("X:") + text + ";").c_str())["X"], expected, 1e-9);
    }
    // An EMA of length 1 returns its input, so B must repeat A while reading it as an earlier
    // line.
    ExpectSeriesNear(Lines("A:EMA(C,IF(BARSCOUNT(C)<7,1,3));B:EMA(A,1);")["B"], following, 1e-9);
}

// For each bar the length found there is written into the formula as a constant, the formula is
// evaluated over all bars, and only the result at that bar is kept. The collected values are what
// the varying length must give. It works on the bars fed last, so the caller feeds them first.
void FormulaFunctionTest::ExpectWindowsOfEachBarsLength() {
    const int n = FixtureValues().n();
    // The lengths move in different ways: restarting at each falling bar, growing by one, jumping
    // from 0 to 3, shrinking from 12 to 1, and climbing to 7 before dropping back to 1 at index 7.
    // A sliding window that only handles growth or a fixed width would fail on some of them.
    const char* lengths[] = {"BARSLAST(C<O)+1", "BARSCOUNT(C)", "IF(BARSCOUNT(C)>6,3,0)", "13-BARSCOUNT(C)",
                             "IF(BARSCOUNT(C)>7,BARSCOUNT(C)-7,BARSCOUNT(C))"};
    const char* functions[] = {"HHV(H,%s)", "LLV(L,%s)",    "HHVBARS(H,%s)", "LLVBARS(L,%s)", "SUM(V,%s)",
                               "COUNT(C>O,%s)", "EVERY(C>O,%s)", "EXIST(C<O,%s)", "MA(C,%s)",  "WMA(C,%s)",
                               "STD(C,%s)", "STDP(C,%s)",   "VAR(C,%s)",     "DEVSQ(C,%s)",   "AVEDEV(C,%s)",
                               "SLOPE(C,%s)", "FORCAST(C,%s)"};
    for (const char* length : lengths) {
        const Values periods = Evaluate(length).values;
        for (const char* function : functions) {
            char text[96];
            std::snprintf(text, sizeof text, function, length);
            SCOPED_TRACE(text);
            Values expected;
            for (int i = 0; i < n; ++i) {
                char fixed[96];
                std::snprintf(fixed, sizeof fixed, function, std::to_string(static_cast<int>(periods[i])).c_str());
                const FormulaOutcome outcome = Evaluate(fixed);
                // A constant length that gives no series at all, such as MA with 0 or STD with 1,
                // counts as the invalid marker at that one bar, since the varying form still has
                // to return a series.
                expected.push_back(outcome.isSeries ? outcome.values[i] : kFormulaInvalid);
            }
            ExpectSeriesNear(Evaluate(text).values, expected, 1e-9);
            // The larger buffer leaves room for the three characters added around text that may
            // fill its own.
            char line[112];
            std::snprintf(line, sizeof line, "X:%s;", text);
            ExpectSeriesNear(Lines(line)["X"], expected, 1e-9);
        }
    }
}

// Lengths beyond the bars, of no bars or below none, divisors of 0 and
// empty histories give no value (or 0.0 as the operators do), never a
// number made up or a fault.
TEST_F(FormulaFunctionTest, LengthsAndDivisorsAtTheirEdges) {
    // The shapes separate two kinds of failure. A length larger than the bars still gives a
    // series, with no value at any bar, while a length the function cannot work with gives a
    // single invalid result.
    enum Shape { kNoValue, kAllInvalid, kAllZero };
    // The bounds sit at twelve bars: REF by 12 points before the first bar even from the last one.
    // STD and VAR with 1 would divide by N - 1 = 0, and SLOPE cannot lay a line through one point.
    // ASIN receives closes far above 1, and EXP of a close times 100 overflows a double, as 10.0
    // already asks for e to the 1000th.
    const std::pair<const char*, Shape> cases[] = {
        {"MA(C,13)", kAllInvalid},  {"HHV(H,100)", kAllInvalid}, {"SUM(V,13)", kAllInvalid},
        {"REF(C,12)", kAllInvalid}, {"REF(C,-1)", kAllInvalid},  {"STD(C,20)", kAllInvalid},
        {"SLOPE(C,13)", kAllInvalid}, {"COUNT(C>O,13)", kAllInvalid}, {"MA(C,0)", kNoValue},
        {"MA(C,-1)", kNoValue},     {"EMA(C,0)", kNoValue},      {"WMA(C,0)", kNoValue},
        {"STD(C,1)", kNoValue},     {"VAR(C,1)", kNoValue},      {"SLOPE(C,1)", kNoValue},
        {"LLV(L,-1)", kNoValue},    {"LAST(C>O,3,5)", kNoValue}, {"FILTER(C>O,-1)", kNoValue},
        {"C/0", kAllZero},          {"MOD(V,0)", kAllZero},      {"C/(C-C)", kAllZero},
        {"LN(C-C)", kAllZero},      {"ASIN(C)", kAllZero},       {"EXP(C*100)", kAllZero},
    };
    auto check = [](const char* text, const FormulaOutcome& outcome, Shape shape, int n) {
        if (shape == kNoValue) {
            EXPECT_FALSE(outcome.isSeries) << text;
            EXPECT_EQ(outcome.single, kFormulaInvalid) << text;
            return;
        }
        ASSERT_TRUE(outcome.isSeries) << text;
        EXPECT_EQ(outcome.values, Values(n, shape == kAllZero ? 0.0 : kFormulaInvalid)) << text;
    };
    for (const auto& [text, shape] : cases) check(text, Evaluate(text), shape, 12);
    // With no bars at all nothing is a series and nothing faults.
    Feed({});
    for (const auto& [text, shape] : cases) {
        // Even the formulas that gave a full series of markers or zeros above must now give no
        // series, as there is no bar to hold a value.
        const FormulaOutcome outcome = Evaluate(text);
        EXPECT_FALSE(outcome.isSeries) << text;
    }
}

// A window of one price (a suspended stock) deviates by exactly nothing,
// however the running sums of earlier bars rounded.
TEST_F(FormulaFunctionTest, FlatWindowsDeviateByExactlyNothing) {
    WalkShape shape;
    shape.seed = 3;
    // The close stands still over these bars while the price moves before and after, so running
    // sums enter the flat stretch with rounding already in them.
    shape.flatFrom = 5;
    shape.flatTo = 40;
    Feed(WalkBars(60, shape));
    const char* zeros[] = {"STD(C,5)", "STDP(C,5)", "VAR(C,5)", "DEVSQ(C,5)", "AVEDEV(C,5)", "SLOPE(C,5)",
                           "FORCAST(C,5)-C", "STD(C,BARSLAST(C<>REF(C,1))+1)"};
    for (const char* text : zeros) {
        const Values values = Evaluate(text).values;
        ASSERT_EQ(values.size(), 60u) << text;
        // Index 9 is the first whose five-bar window, bars 5 to 9, lies wholly in the flat
        // stretch. The comparison is exact on purpose, because a tiny remainder would already
        // count as a deviation.
        for (int i = 9; i < 40; ++i) EXPECT_EQ(values[i], 0.0) << text << " at " << i;
        // Past the flat stretch the results must differ from 0 again, which rules out a function
        // that simply returns zeros.
        EXPECT_GT(std::fabs(values[45]), 1e-4) << text;
    }
    // The comparison inside the formula is true only when the deviation is exactly 0, so this
    // shows the effect a formula writer would see.
    EXPECT_EQ(Evaluate("STD(C,5)=0").values[20], 1.0);
}

// Day bars whose closes (in hundredths) are drawn from five prices, so that
// windows of 5 and 10 bars often have equal means.
std::vector<KLineRecord> TiedBars(int count, unsigned seed) {
    std::vector<KLineRecord> bars(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Unsigned arithmetic wraps, so each seed yields the same bars on every run.
        seed = seed * 1103515245u + 12345u;
        // These numbers only need to rise from bar to bar; they soon stop being calendar dates.
        bars[i].time = 20000101 + i;
        // The result lies between 938 and 942, and drawing from so few prices is what makes equal
        // sums frequent.
        bars[i].close = 938 + static_cast<std::int32_t>((seed >> 16) % 5);
        bars[i].open = bars[i].high = bars[i].low = bars[i].close;
    }
    return bars;
}

// The sums of the closes (hundredths) of the windows of period bars.
std::vector<std::int64_t> WindowSums(const std::vector<KLineRecord>& bars, int period) {
    std::vector<std::int64_t> sums(bars.size());
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < bars.size(); ++i) {
        // Each step adds the new close and, once the window is full, takes away the one that
        // leaves it. Integers keep this exact, but entries before index period - 1 hold only
        // partial sums and must not be compared.
        sum += bars[i].close - (i >= static_cast<std::size_t>(period) ? bars[i - period].close : 0);
        sums[i] = sum;
    }
    return sums;
}

// Averages of decimals are the decimals' exact means: equal means compare
// equal, so CROSS(MA(C,5),MA(C,10)) crosses where the exact means cross
// and nowhere else, and MA and SUM are the nearest doubles to the exact
// values however long the series (no drift).
TEST_F(FormulaFunctionTest, AveragesOfDecimalsAreExactSoTiesCompareEqual) {
    for (unsigned stock = 1; stock <= 200; ++stock) {
        SCOPED_TRACE(stock);
        const std::vector<KLineRecord> bars = TiedBars(500, stock);
        Feed(bars);
        const std::vector<std::int64_t> five = WindowSums(bars, 5);
        const std::vector<std::int64_t> ten = WindowSums(bars, 10);
        const Values fast = Evaluate("MA(C,5)").values;
        const Values slow = Evaluate("MA(C,10)").values;
        const Values crossed = Evaluate("CROSS(MA(C,5),MA(C,10))").values;
        int mismatches = 0;
        // Starting at 10 keeps the look back at i - 1 on index 9, the first with a full window of
        // ten.
        for (std::size_t i = 10; i < bars.size(); ++i) {
            // fast > slow exactly when 2 * five > ten.
            const bool above = 2 * five[i] > ten[i];
            const bool wasAbove = 2 * five[i - 1] > ten[i - 1];
            // The sum is in hundredths over five bars, hence 500: closes of 938, 939, 940, 941 and
            // 942 add up to 4700 and average 9.4.
            mismatches += fast[i] != static_cast<double>(five[i]) / 500 ? 1 : 0;
            // The means are equal exactly when twice the five-bar sum equals the ten-bar sum, so
            // the doubles must be equal in those cases and in no others.
            mismatches += (fast[i] == slow[i]) != (2 * five[i] == ten[i]) ? 1 : 0;
            // A cross needs the fast average above now and not above one bar earlier, so a tie on
            // the earlier bar still lets the next one cross.
            mismatches += crossed[i] != (above && !wasAbove ? 1.0 : 0.0) ? 1 : 0;
        }
        // Mismatches are counted and asserted once per stock, which keeps a failure from printing
        // a line for each bar.
        ASSERT_EQ(mismatches, 0);
    }
    std::vector<KLineRecord> walk = TiedBars(1000000, 7);
    // The walk starts at 1000.00, and each step is the drawn price less 940, which is -2 to 2
    // hundredths. Over a million bars the rounding of a plain running sum would show.
    walk[0].close = 100000;
    // The right side reads the drawn price of bar i before it is overwritten, while bar i - 1
    // already holds the walked price.
    for (std::size_t i = 1; i < walk.size(); ++i) walk[i].close = walk[i - 1].close + walk[i].close - 940;
    Feed(walk);
    const std::vector<std::int64_t> sums = WindowSums(walk, 5);
    const Values average = Evaluate("MA(C,5)").values;
    const Values summed = Evaluate("SUM(C,5)").values;
    int drifted = 0;
    for (std::size_t i = 4; i < walk.size(); ++i) {
        // The average divides by five bars times 100, the sum only by 100, and both must match to
        // the last bit.
        drifted += average[i] != static_cast<double>(sums[i]) / 500 ? 1 : 0;
        drifted += summed[i] != static_cast<double>(sums[i]) / 100 ? 1 : 0;
    }
    EXPECT_EQ(drifted, 0);
}

TEST_F(FormulaFunctionTest, MinuteBarsGiveDateAndTime) {
    std::vector<KLineRecord> bars = FixtureBars();
    // (2024 - 1990) * 10^8 + MMDDhhmm, beyond the signed 32-bit range.
    bars[0].time = static_cast<std::int32_t>(3401021030u);
    // Stored in a signed field, 3401021030 turns into -893946266, so the values below come out
    // right only if the word is read back as unsigned.
    bars[1].time = static_cast<std::int32_t>(3401021035u);
    bars.resize(2);
    SourceStockRecord record;
    // The second argument decides how the stored time is read: with 1 it is taken apart into a
    // date, with 1990 added to the year, and a time of day.
    source_.SetStockCode(&record, 1);
    Feed(bars);
    EXPECT_EQ(Evaluate("DATE").values, Values({20240102, 20240102}));
    EXPECT_EQ(Evaluate("TIME").values, Values({1030, 1035}));
    // The bars stay as they are and only the second argument changes. With 6 the stored number is
    // passed on whole as DATE, and TIME is the single value 0.0.
    source_.SetStockCode(&record, 6);
    EXPECT_EQ(Evaluate("TIME").single, 0.0);
    EXPECT_EQ(Evaluate("DATE").values, Values({3401021030.0, 3401021035.0}));
}

TEST_F(FormulaFunctionTest, LineStyleKeywordsGiveTheirValues) {
    // The keywords act as plain numbers in an expression. In the two colours red is the low byte
    // and green the next, so yellow sets both, and LINETHICK3 gives the digit in its name.
    const std::pair<const char*, double> keywords[] = {
        {"COLORRED", 0x0000FF},   {"COLORYELLOW", 0x00FFFF}, {"LINETHICK3", 3},
        {"COLORSTICK", 0x200002}, {"NODRAW", 0x100000},
    };
    for (const auto& [text, expected] : keywords) EXPECT_EQ(Evaluate(text).single, expected) << text;
}

}  // namespace
