/*
 * Checks the system formulas against numbers computed independently in plain C++. SetUp loads a
 * stock and an index made from the same bars; a test then compiles a formula, takes its output
 * lines by name as series and compares them bar by bar or at the last bar. The two averaging
 * helpers supply the recursive references, and kFormulaInvalid marks bars where a line has no
 * value yet. The band test feeds a longer history, because the standard twelve bars are too few
 * for it.
 */
#include <algorithm>
#include <cmath>

#include "formula/CFormulaMap.h"
#include "formula/CValue.h"
#include "formula/CompileError.h"
#include "formula/FormulaMarkers.h"
#include "tests/formula/FormulaBarFixture.h"
#include "tests/formula/FormulaDataWindowStub.h"

namespace {

using Values = std::vector<double>;

// The exact recursive forms, from the first value.
Values ExponentialAverage(const Values& x, int n) {
    // The first value seeds the average, so x must not be empty. With n = 12 each later step
    // weighs the new value 2/13 and the previous average 11/13.
    Values y{x[0]};
    for (std::size_t i = 1; i < x.size(); ++i) y.push_back((2 * x[i] + (n - 1) * y.back()) / (n + 1));
    return y;
}

// Starts at index first with that value unchanged and leaves earlier positions invalid; x before
// first is never read, so it may hold markers. With n = 3 and m = 1 a step is (x + 2 * previous) /
// 3.
Values SmoothedAverage(const Values& x, std::size_t first, int n, int m) {
    Values y(x.size(), kFormulaInvalid);
    y[first] = x[first];
    for (std::size_t i = first + 1; i < x.size(); ++i) y[i] = (m * x[i] + (n - m) * y[i - 1]) / n;
    return y;
}

class FormulaSystemFormulaTest : public FormulaBarTest {
protected:
    void SetUp() override {
        FormulaBarTest::SetUp();
        ShowStock(0x1101, "600000");
        std::vector<KLineRecord> index = FixtureBars();
        // Changes the copy only. Closes are stored in hundredths, so 12.40 is 1240 and becomes
        // 1240 * 30 + 1000 = 38200, an index level of 382.
        for (KLineRecord& bar : index) bar.close = bar.close * 30 + 1000;
        window_.AddStock(0x1100, "1A0001", index, 100, 2);
        window_.AddStock(0x1101, "600000", FixtureBars());
        std::array<float, 40> finance{};
        finance[0] = 1.0f;
        finance[9] = 100.0f;  // circulating A shares, in ten thousands
        window_.SetFinance("600000", finance);
    }

    std::map<std::string, Values> System(const char* name) {
        auto* formula = dynamic_cast<CValue*>(library_.Formulas().LookupFormula(name, CExpression::kTechnical));
        CExpression* compiled = formula != nullptr ? formula->GetCompiledExpression() : nullptr;
        EXPECT_NE(compiled, nullptr) << name;
        return compiled != nullptr ? Lines(*compiled) : std::map<std::string, Values>();
    }

    FormulaDataWindowStub window_;
};

TEST_F(FormulaSystemFormulaTest, EverySystemFormulaCompilesAndEvaluates) {
    for (CObject* entry : library_.Formulas().Order()) {
        const CString key = library_.Formulas().KeyOf(entry);
        SCOPED_TRACE(key.str());
        auto* formula = dynamic_cast<CValue*>(entry);
        CExpression* compiled = formula->GetCompiledExpression();
        ASSERT_NE(compiled, nullptr);
        EXPECT_TRUE(CompileErrors().empty());
        const auto lines = Lines(*compiled);
        ASSERT_FALSE(lines.empty());
        for (const auto& [name, values] : lines) EXPECT_EQ(values.size(), 12u) << name;
    }
    for (const char* name : {"KLINE", "MA", "VOL", "MACD", "KDJ", "RSI", "BOLL", "OPI", "净值", "TLFX", "QIANGDU"}) {
        EXPECT_NE(library_.Formulas().LookupFormula(name, CExpression::kTechnical), nullptr) << name;
    }
}

TEST_F(FormulaSystemFormulaTest, IndicatorsFollowTheirConventionalDefinitions) {
    const Values c = Series(CKxDataSource::kClose);
    const Values h = Series(CKxDataSource::kHigh);
    const Values l = Series(CKxDataSource::kLow);

    auto macd = System("MACD");
    const Values fast = ExponentialAverage(c, 12);
    const Values slow = ExponentialAverage(c, 26);
    Values dif;
    for (std::size_t i = 0; i < c.size(); ++i) dif.push_back(fast[i] - slow[i]);
    const Values dea = ExponentialAverage(dif, 9);
    ExpectSeriesNear(macd["DIF"], dif);
    ExpectSeriesNear(macd["DEA"], dea);
    EXPECT_NEAR(macd["MACD"][11], (dif[11] - dea[11]) * 2, 1e-9);

    auto kdj = System("KDJ");
    Values rsv(c.size(), kFormulaInvalid);
    // The window is nine bars, from i - 8 to i inclusive, so bar 8 is the first with a value, and
    // both averages below start there.
    for (std::size_t i = 8; i < c.size(); ++i) {
        const double high = *std::max_element(h.begin() + (i - 8), h.begin() + i + 1);
        const double low = *std::min_element(l.begin() + (i - 8), l.begin() + i + 1);
        rsv[i] = (c[i] - low) / (high - low) * 100;
    }
    const Values k = SmoothedAverage(rsv, 8, 3, 1);
    const Values d = SmoothedAverage(k, 8, 3, 1);
    ExpectSeriesNear(kdj["K"], k);
    ExpectSeriesNear(kdj["D"], d);
    EXPECT_NEAR(kdj["J"][11], 3 * k[11] - 2 * d[11], 1e-9);

    auto rsi = System("RSI");
    Values up(c.size(), kFormulaInvalid);
    Values move(c.size(), kFormulaInvalid);
    // Bar 0 has no previous close, so both series start at bar 1 and RSI1 is invalid at bar 0.
    for (std::size_t i = 1; i < c.size(); ++i) {
        up[i] = std::max(c[i] - c[i - 1], 0.0);
        move[i] = std::fabs(c[i] - c[i - 1]);
    }
    const Values gains = SmoothedAverage(up, 1, 6, 1);
    const Values moves = SmoothedAverage(move, 1, 6, 1);
    EXPECT_EQ(rsi["RSI1"][0], kFormulaInvalid);
    for (std::size_t i = 1; i < c.size(); ++i) EXPECT_NEAR(rsi["RSI1"][i], gains[i] / moves[i] * 100, 1e-9) << i;

    // Twelve bars are too few for a band of twenty.
    EXPECT_EQ(System("BOLL")["BOLL"], Values(12, kFormulaInvalid));
}

TEST_F(FormulaSystemFormulaTest, BollingerBandsOverTwentyBars) {
    std::vector<KLineRecord> bars = FixtureBars();
    for (int i = 0; i < 10; ++i) bars.push_back(Bar(20240201 + i, 12, 12.5, 11.5, 12 + 0.1 * i, 1000));
    Feed(bars);
    const Values c = Series(CKxDataSource::kClose);
    auto boll = System("BOLL");
    double mean = 0;
    // Twelve fixture bars and ten more make 22, so the last twenty are indices 2 to 21.
    for (int i = 2; i < 22; ++i) mean += c[i] / 20;
    double squares = 0;
    for (int i = 2; i < 22; ++i) squares += (c[i] - mean) * (c[i] - mean);
    EXPECT_NEAR(boll["BOLL"][21], mean, 1e-9);
    // Dividing by 19 rather than 20 gives the sample deviation, which is what the formula is
    // expected to use.
    EXPECT_NEAR(boll["UB"][21], mean + 2 * std::sqrt(squares / 19), 1e-9);
    EXPECT_NEAR(boll["LB"][21], mean - 2 * std::sqrt(squares / 19), 1e-9);
    // Bar 18 has only nineteen bars up to and including itself, one short of a band.
    EXPECT_EQ(boll["UB"][18], kFormulaInvalid);
}

TEST_F(FormulaSystemFormulaTest, ReportColumnsOverTheLastNBars) {
    auto lines = Lines(
        "CHANGE:\"ZHANGDIEFUDU\"(1);TURNOVER:\"HUANSHOULV\"(2);STRENGTH:\"QIANGDU\"(3);"
        "SWING:\"ZHENGDANGFUDU\"(3);BEGIN:\"BETWEENBEGINDATE\"(3);FIRST:\"BETWEENOPEN\"(3);"
        "SHARE:\"BETWEENSHICHANGBILI\"(2);");
    EXPECT_NEAR(lines["CHANGE"][11], (12.4 - 11.9) / 11.9 * 100, 1e-9);
    // 1000000 circulating shares (CAPITAL counts lots of 100); 2000 and
    // 2100 shares traded.
    EXPECT_NEAR(lines["TURNOVER"][11], (2000.0 + 2100.0) / 1000000 * 100, 1e-9);
    // The index closes at 30 times the stock's close plus 10.
    const double index = (12.4 * 30 + 10) / (11.6 * 30 + 10);
    // The stock's ratio is 12.4 / 11.6 = 1.0690 and the index's 382 / 358 = 1.0670, which leaves
    // about 0.193 percentage points.
    EXPECT_NEAR(lines["STRENGTH"][11], (12.4 / 11.6 - index) * 100, 1e-9);
    EXPECT_NEAR(lines["SWING"][11], (12.6 - 11.2) / 11.6 * 100, 1e-9);
    EXPECT_EQ(lines["BEGIN"][11], 20240111.0);
    EXPECT_DOUBLE_EQ(lines["FIRST"][11], 11.6);
    // The index traded the same amounts as the stock.
    EXPECT_NEAR(lines["SHARE"][11], 100.0, 1e-9);
}

}  // namespace
