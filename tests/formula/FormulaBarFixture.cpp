/*
 * Gives formula tests an installed library, a current data source and bars made in memory. SetUp
 * makes the source current and feeds it; Evaluate and Lines then compile a text and compute it
 * over whatever bars were fed last. The expressions and line results they create stay in the
 * fixture until TearDown. Free helpers build longer pseudo-random bars and compare series, either
 * within a tolerance or bit by bit.
 */
#include "tests/formula/FormulaBarFixture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "formula/CFormulaMap.h"
#include "formula/CValue.h"
#include "formula/CompileError.h"
#include "formula/EvalValue.h"
#include "formula/FormulaDataContext.h"
#include "formula/FormulaMarkers.h"

void FormulaBarTest::SetUp() {
    // A derived SetUp that wants other bars calls this one first and then feeds its own, as
    // feeding again replaces the bars.
    library_.Install();
    SetFormulaDataSource(&source_);
    ClearCompileErrors();
    Feed(FixtureBars());
}

void FormulaBarTest::TearDown() {
    // Results and expressions are freed while the data source is still the current one.
    lines_.clear();
    expressions_.clear();
    SetFormulaDataSource(nullptr);
    ClearCompileErrors();
}

KLineRecord FormulaBarTest::Bar(int date, double open, double high, double low, double close, std::uint32_t volume) {
    // Rounds instead of truncating, so a product that falls a hair below a whole number does not
    // lose a hundredth.
    auto price = [](double value) { return static_cast<std::int32_t>(std::lround(value * kPriceUnit)); };
    KLineRecord bar{};
    bar.time = date;
    bar.open = price(open);
    bar.high = price(high);
    bar.low = price(low);
    bar.close = price(close);
    // The amount is in whole currency units, not hundredths: 10.00 times 1000 gives 10000.
    bar.amount = static_cast<std::int32_t>(std::lround(close * volume));
    bar.volume = volume;
    return bar;
}

std::vector<KLineRecord> FormulaBarTest::FixtureBars() {
    const double closes[] = {10.00, 10.50, 10.20, 10.80, 11.00, 10.90, 11.30, 11.20, 11.60, 11.50, 11.90, 12.40};
    std::vector<KLineRecord> bars;
    double open = 9.90;
    for (int i = 0; i < 12; ++i) {
        const double close = closes[i];
        bars.push_back(
            Bar(20240102 + i, open, std::max(open, close) + 0.20, std::min(open, close) - 0.30, close, 1000 + 100 * i));
        open = close;
    }
    return bars;
}

void FormulaBarTest::Feed(const std::vector<KLineRecord>& bars) {
    source_.SetKLineData(bars.data(), static_cast<int>(bars.size()), 1, 1, kPriceUnit, 2, false);
}

void FormulaBarTest::ShowStock(WORD market, const char* code) {
    SourceStockRecord shown;
    shown.code.marketType = market;
    shown.code.SetCode(code);
    source_.SetStockCode(&shown, 6);
}

std::vector<double> FormulaBarTest::Series(int id) {
    const FormulaSeries* series = source_.GetSeries(id);
    // A series the source does not have and one without elements both come back empty.
    if (series == nullptr) return {};
    return {series->Values(), series->Values() + series->Count()};
}

FormulaOutcome FormulaBarTest::Evaluate(const char* text, std::uint32_t flags) {
    auto& expression = expressions_.emplace_back(std::make_unique<CExpression>());
    expression->SetSource(text);
    EXPECT_EQ(expression->CompileAndCount(), 0) << text;
    EvalValue record(flags);
    FormulaOutcome outcome;
    outcome.single = expression->Evaluate(expression->Root(), &record);
    outcome.isSeries = record.Series() != nullptr;
    // The values are copied out because record ends with this call. For a series, the outcome is
    // in values; otherwise single holds it.
    if (outcome.isSeries) outcome.values.assign(record.Data(), record.Data() + record.Count());
    return outcome;
}

std::map<std::string, std::vector<double>> FormulaBarTest::Lines(CExpression& expression) {
    std::map<std::string, std::vector<double>> values;
    const CFormulaMap* symbols = expression.Variables();
    if (symbols == nullptr) return values;
    // The order matters, since a line may read an earlier one, as DEA:EMA(DIF,9) reads DIF. Each
    // result is allocated on its own, so its address holds while lines_ grows.
    for (CObject* entry : symbols->Order()) {
        auto& line = lines_.emplace_back(std::make_unique<FormulaLineResult>());
        dynamic_cast<CValue*>(entry)->CalculateLine(line.get(), 0, 0, nullptr);
        values[symbols->KeyOf(entry).str()] = LineValues(*line);
    }
    return values;
}

std::map<std::string, std::vector<double>> FormulaBarTest::Lines(const char* text) {
    auto& expression = expressions_.emplace_back(std::make_unique<CExpression>());
    expression->SetSource(text);
    EXPECT_EQ(expression->CompileAndCount(), 0) << text;
    return Lines(*expression);
}

std::vector<double> LineValues(const FormulaLineResult& line) {
    if (line.IsEmpty()) return {};
    return {line.values.Values(), line.values.Values() + line.Count()};
}

void ExpectSeriesNear(const std::vector<double>& actual, const std::vector<double>& expected, double tolerance) {
    // A failed ASSERT leaves this function only; the calling test goes on.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        // An invalid element has to match exactly, so that no tolerance can pass a number off as
        // the marker.
        if (expected[i] == kFormulaInvalid || actual[i] == kFormulaInvalid) {
            EXPECT_EQ(actual[i], expected[i]) << "at " << i;
        } else {
            EXPECT_NEAR(actual[i], expected[i], tolerance) << "at " << i;
        }
    }
}

std::vector<KLineRecord> WalkBars(int count, const WalkShape& shape) {
    constexpr std::int32_t kMissing = 0x7FFFFFFF;
    std::vector<KLineRecord> bars;
    unsigned seed = shape.seed;
    std::int32_t close = 1000;
    for (int i = 0; i < count; ++i) {
        // Unsigned arithmetic wraps around, so a seed gives the same bars on each run. It advances
        // on flat and missing bars too.
        seed = seed * 1103515245u + 12345u;
        KLineRecord bar{};
        bar.time = 20000101 + i;
        bar.open = close;
        const bool flat = i >= shape.flatFrom && i < shape.flatTo;
        // The step lies between -20 and 20 hundredths, and the close never drops below 100. Seed
        // 17 becomes 1579902326 in the first round; shifted by 16 bits that is 24107, modulo 41 it
        // is 40, so the close goes from 1000 to 1020.
        if (!flat) close = std::max(100, close + static_cast<std::int32_t>((seed >> 16) % 41) - 20);
        bar.close = close;
        const bool flatRange = flat && shape.flatRange;
        bar.high = flatRange ? close : std::max(bar.open, close) + static_cast<std::int32_t>((seed >> 8) % 15);
        bar.low = flatRange ? close : std::min(bar.open, close) - static_cast<std::int32_t>((seed >> 4) % 15);
        bar.volume = 1000 + seed % 500;
        bar.amount = 10 * close;
        // Only the prices in the bar are replaced. The variable close keeps its value, so the walk
        // goes on from there after the gap.
        if (shape.missing && shape.missing(i)) bar.open = bar.high = bar.low = bar.close = kMissing;
        bars.push_back(bar);
    }
    return bars;
}

bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
    // Comparing bytes is stricter than ==: 0.0 and -0.0 count as different, while NaNs with the
    // same bits count as equal.
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}
