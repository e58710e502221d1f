#pragma once
// The formula library installed and a current data source fed with day
// bars built in memory (prices in hundredths), for tests that evaluate
// formulas.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "formula/CExpression.h"
#include "formula/CKxDataSource.h"
#include "formula/FormulaLibrary.h"
#include "formula/FormulaLineResult.h"

// What an evaluation gave: a series, or a single value.
struct FormulaOutcome {
    bool isSeries = false;
    double single = 0.0;
    std::vector<double> values;
};

class FormulaBarTest : public ::testing::Test {
protected:
    static constexpr int kPriceUnit = 100;

    void SetUp() override;
    void TearDown() override;

    static KLineRecord Bar(int date, double open, double high, double low, double close, std::uint32_t volume);
    // Twelve trading days of a rising stock.
    static std::vector<KLineRecord> FixtureBars();
    // Feeds bars to the current data source.
    void Feed(const std::vector<KLineRecord>& bars);
    // Names the stock of the current data source (day bars).
    void ShowStock(WORD market, const char* code);
    // A series of the data source as numbers.
    std::vector<double> Series(int id);

    // Compiles text (one expression) and evaluates it over the bars.
    FormulaOutcome Evaluate(const char* text, std::uint32_t flags = 0);
    // Computes every line of expression in order over the whole data, as
    // a chart does; the values by line name.
    std::map<std::string, std::vector<double>> Lines(CExpression& expression);
    // The same for a text, compiled first (no errors expected).
    std::map<std::string, std::vector<double>> Lines(const char* text);

    FormulaLibrary library_;
    CKxDataSource source_;
    std::vector<std::unique_ptr<CExpression>> expressions_;
    std::vector<std::unique_ptr<FormulaLineResult>> lines_;
};

// The values of a line, as a vector.
std::vector<double> LineValues(const FormulaLineResult& line);
// Same length, the invalid marker at the same places, the rest within
// tolerance.
void ExpectSeriesNear(const std::vector<double>& actual, const std::vector<double>& expected, double tolerance = 1e-9);

// The shape of a random walk of day bars for tests that compare two ways
// of computing over many bars: the close stays flat over bars [flatFrom,
// flatTo) (its high and low too when flatRange, so ranges are 0.0), and
// the bars missing(i) names lack every price.
struct WalkShape {
    unsigned seed = 0;
    int flatFrom = 0;
    int flatTo = 0;
    bool flatRange = false;
    std::function<bool(int)> missing;
};
std::vector<KLineRecord> WalkBars(int count, const WalkShape& shape);
// Same length and the same bits in every element.
bool SameBits(const std::vector<double>& a, const std::vector<double>& b);
