/*
 * Sets up what the series tests stand on: the public formula objects are made ready for the suite,
 * and a test starts with six day bars in the data source. A formula is written to a memory archive
 * in its stored form, loaded back, given its parameters, compiled and filed in formula table 0.
 * The table and the data source outlive a single test, so TearDown takes out the formulas the test
 * added and empties the series cache.
 */
#include "tests/chart/kline/SeriesFixture.h"

#include <memory>
#include <span>

#include "formula/CExpValue.h"
#include "formula/CFormulaMap.h"
#include "formula/CNumericValue.h"
#include "formula/CompileError.h"
#include "formula/FormulaDataContext.h"
#include "formula/PublicFormulaObjects.h"
#include "foundation/CPublicData.h"
#include "platform/core/CArchive.h"
#include "platform/sys/CMemFile.h"

namespace {

constexpr int kSeriesPriceUnit = 100;

// The stored form of a formula, so that the fields only a load sets (the
// disabled periods) take the values given.
void LoadExpression(CExpression& expression, const char* name, int kind, const char* source,
                    std::uint16_t disabledPeriods, std::uint32_t flags) {
    CMemFile file;
    {
        // The storing archive is closed and gone before the file is rewound, so its buffered bytes
        // are in the file when the loading archive starts.
        CArchive ar(&file, CArchive::store);
        // Order and width of these fields must match what CExpression::Serialize reads; a field of
        // another size would shift all that follow.
        ar << LONG{2} << static_cast<BYTE>(kind) << CString(name) << CString() << CString(source) << CString()
           << CString() << CString() << CString() << WORD{disabledPeriods} << WORD{CExpression::kDefaultManagerOptions}
           << DWORD{flags | 0x10} << LONG{0};
        ar.Close();
    }
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    expression.Serialize(ar);
}

}  // namespace

void SeriesTest::SetUpTestSuite() {
    // The static runs this once per process, even if the suite is set up again.
    [[maybe_unused]] static const int registered = GetPublicData()->InitDefaultItems();
    GetPublicFormulaObjects().InitSharedObjects(*GetPublicData(), {});
}

void SeriesTest::SetUp() {
    library_.Install();
    SetFormulaDataSource(&GetPublicFormulaObjects().GetDataSource());
    ClearCompileErrors();
    FeedCloses({10, 11, 12, 13, 14, 15});
}

void SeriesTest::TearDown() {
    CFormulaMap* table = GetPublicFormulaObjects().GetFormulaTable(0);
    for (const auto& [name, kind] : added_) table->RemoveFormula(name, kind);
    // The settings' data source outlives the value memory its series
    // come from.
    GetPublicFormulaObjects().GetDataSource().ClearSeriesCache();
    ClearCompileErrors();
}

CExpression& SeriesTest::AddFormula(const char* name, int kind, const char* source,
                                    const std::vector<std::pair<const char*, double>>& parameters,
                                    std::uint16_t disabledPeriods, std::uint32_t flags) {
    auto expression = std::make_unique<CExpression>();
    LoadExpression(*expression, name, kind, source, disabledPeriods, flags);
    for (const auto& [parameter, value] : parameters) {
        auto number = std::make_unique<CNumericValue>();
        number->SetValue(value);
        expression->AddParameter(parameter, std::move(number));
    }
    EXPECT_EQ(expression->CompileAndCount(), 0) << source;
    // Taken before the pointer moves into the entry; the reference ends with the entry, at the
    // latest in TearDown.
    CExpression& added = *expression;
    auto entry = std::make_unique<CExpValue>();
    entry->SetExpression(std::move(expression));
    GetPublicFormulaObjects().GetFormulaTable(0)->Set(added.GetKeyName(), std::move(entry));
    added_.emplace_back(name, kind);
    return added;
}

void SeriesTest::FeedCloses(const std::vector<double>& closes) {
    bars_.clear();
    for (std::size_t i = 0; i < closes.size(); ++i) {
        // Prices are hundredths, cut off after two decimals: a close of 10 gives close 1000, open
        // 900, high 1200 and low 800.
        const auto close = static_cast<std::int32_t>(closes[i] * kSeriesPriceUnit);
        KLineRecord bar{};
        // Dates count up by plain addition; the thirtieth bar is 20240131.
        bar.time = 20240102 + static_cast<std::int32_t>(i);
        bar.open = close - kSeriesPriceUnit;
        bar.high = close + 2 * kSeriesPriceUnit;
        bar.low = close - 2 * kSeriesPriceUnit;
        bar.close = close;
        bar.volume = 1000;
        bars_.push_back(bar);
    }
    GetPublicFormulaObjects().GetDataSource().SetKLineData(bars_.data(), static_cast<int>(bars_.size()), 1, 1,
                                                            kSeriesPriceUnit, 2, false);
}
