/*
 * Checks what a page can put on an intraday chart region: formulas dropped on its figures, and
 * overlaid stocks that step aside while their own page is shown. The formulas are compiled into
 * the shared public table, dropped on a region by address, and then calculated on the region's
 * minute bars, so a new stock's answer or a live quote has to reach their lines. Further tests
 * store and reload a region and ask for the data under a point. The table, the series cache and
 * the page format version outlive a test, so each test has to put them back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "chart/core/ChartPointInfo.h"
#include "chart/kline/CTechAnalysisObj.h"
#include "chart/trend/CCutStockTrend.h"
#include "chart/trend/CDrawTBuySellForce.h"
#include "chart/trend/CDrawTOverlayTrend.h"
#include "chart/trend/CDrawTStockTrend.h"
#include "chart/trend/CDrawTVolume.h"
#include "formula/CExpValue.h"
#include "formula/CExpression.h"
#include "formula/CFormulaMap.h"
#include "formula/FormulaDataContext.h"
#include "formula/FormulaLineResult.h"
#include "formula/FormulaMarkers.h"
#include "formula/FormulaLibrary.h"
#include "formula/PublicFormulaObjects.h"
#include "foundation/CPublicData.h"
#include "platform/core/CArchive.h"
#include "platform/sys/CMemFile.h"
#include "shell/CKxDoc.h"
#include "tests/chart/trend/StockTrendFixture.h"

namespace trendtest {
namespace {

// Two formulas a page can drop on its intraday chart: one drawn over the
// prices (flag 8) and one of its own.
class StockTrendDropsTest : public StockTrendTest {
protected:
    static void SetUpTestSuite() {
        // The function-local static runs the default items once per process, even when the suite
        // is set up again in a repeated run.
        [[maybe_unused]] static const int items = GetPublicData()->InitDefaultItems();
        GetPublicFormulaObjects().InitSharedObjects(*GetPublicData(), {});
    }
    void SetUp() override {
        // The base fixture goes first. The formula library and data source have to be in place
        // before the formulas are compiled and used.
        StockTrendTest::SetUp();
        library_.Install();
        SetFormulaDataSource(&GetPublicFormulaObjects().GetDataSource());
        overPrices_ = &Add("OVERPRICE", "A:CLOSE;", 0x8);
        own_ = &Add("OWNLINE", "B:VOL;", 0);
    }
    void TearDown() override {
        // The table is shared by the whole process, so formulas left in it would meet the next
        // test's. One test removes OWNLINE itself and reaches this loop with that name already
        // gone.
        for (const char* name : {"OVERPRICE", "OWNLINE"}) GetPublicFormulaObjects().GetFormulaTable(0)->RemoveFormula(name, 1);
        GetPublicFormulaObjects().GetDataSource().ClearSeriesCache();
        // StoredAndRead changes this shared version, and later tests expect the current one.
        CKxDoc::SetPageFormatVersion(CKxDoc::kPageFormatVersion);
        StockTrendTest::TearDown();
    }

    // Compiles a formula and hands it to the public table, which owns it from then on. The
    // returned reference is valid until the formula is removed from the table.
    CExpression& Add(const char* name, const char* source, std::uint32_t flags) {
        auto expression = std::make_unique<CExpression>();
        expression->SetName(name);
        expression->SetKind(1);
        expression->SetFlags(flags);
        expression->SetSource(source);
        EXPECT_EQ(expression->CompileAndCount(), 0);
        // Taken before the move: the pointer is empty afterwards, but the object keeps its
        // address, which the tests compare with what a figure holds.
        CExpression& added = *expression;
        auto entry = std::make_unique<CExpValue>();
        entry->SetExpression(std::move(expression));
        GetPublicFormulaObjects().GetFormulaTable(0)->Set(added.GetKeyName(), std::move(entry));
        return added;
    }

    static const CExpression* FormulaOf(const CDrawTechKLine* figure) {
        const CTechAnalysisObj* series = figure->GetSeries();
        // A figure without a series and a series without a formula both give null, so a null
        // result means no formula is shown.
        return series != nullptr ? series->GetExpression() : nullptr;
    }

    std::unique_ptr<CCutStockTrend> FilledRegion() {
        auto region = Region();
        // The running totals 100, 300 and 600 become 1, 2 and 3 lots, the values OWNLINE gives for
        // this day.
        Deliver(*region, MinuteAnswer(*region, 1000, {{1000, 100}, {1010, 300}, {990, 600}}));
        return region;
    }

    // The region stored with the format version, read into a new one.
    std::unique_ptr<CCutStockTrend> StoredAndRead(CCutStockTrend& region, WORD version) {
        // The version applies to storing and loading alike, so the region is read back in the
        // format it was written in.
        CKxDoc::SetPageFormatVersion(version);
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            region.Serialize(ar);
            // The storing archive is closed and gone before the file is rewound, so its buffered
            // bytes are in the file when the loading archive starts.
            ar.Close();
        }
        file.SeekToBegin();
        // The new region already holds a day, so a formula read from the file has minutes to
        // calculate on.
        auto read = FilledRegion();
        CArchive ar(&file, CArchive::load);
        read->Serialize(ar);
        return read;
    }

    CExpression* overPrices_ = nullptr;
    CExpression* own_ = nullptr;

private:
    FormulaLibrary library_;
};

TEST_F(StockTrendDropsTest, ADroppedFormulaLandsOnTheFigureItBelongsTo) {
    auto region = FilledRegion();
    // No figure is named, so the formula's flags choose: 8 leads to the price figure, anything
    // else to the volume figure.
    EXPECT_EQ(region->OnDrop(CCutStockTrend::kDropFormula, nullptr, reinterpret_cast<LPARAM>(overPrices_)), 1);
    EXPECT_EQ(FormulaOf(region->GetPriceFigure()), overPrices_) << "a formula over the prices";
    EXPECT_EQ(region->OnDrop(CCutStockTrend::kDropFormula, nullptr, reinterpret_cast<LPARAM>(own_)), 1);
    EXPECT_EQ(FormulaOf(region->GetVolumeFigure()), own_) << "any other below the volume";
    // The region's minutes are what it calculates on.
    EXPECT_EQ(region->GetVolumeFigure()->GetSeries()->GetDataCount(), region->GetSlotCount());

    // With a figure named the flags do not matter, and the same formula may stand on two figures
    // at once.
    region->OnDrop(CCutStockTrend::kDropOnFigure, region->GetBuySellFigure(), reinterpret_cast<LPARAM>(own_));
    EXPECT_EQ(FormulaOf(region->GetBuySellFigure()), own_) << "-9999 names its figure";

    auto small = Region(CCutStockTrend::kStyleSmallPanel);
    EXPECT_EQ(small->OnDrop(CCutStockTrend::kDropFormula, nullptr, reinterpret_cast<LPARAM>(own_)), 0);
    EXPECT_EQ(FormulaOf(small->GetVolumeFigure()), nullptr) << "small panels take no drops";
}

// The first line of a figure's formula, as many values as minutes.
std::vector<double> LineValues(const CDrawTechKLine* figure, int count) {
    // Reads without checks: the figure must have a formula whose first line holds at least count
    // values.
    const FormulaLineResult* line = figure->GetSeries()->GetLine(0);
    std::vector<double> values;
    for (int i = 0; i < count; ++i) values.push_back(line->values[i]);
    return values;
}

TEST_F(StockTrendDropsTest, AFormulaOnAFigureFollowsTheNextStocksDayAndTheLiveQuotes) {
    auto region = FilledRegion();
    // Picked in the keyboard spirit: the page hands it on as a drop.
    RegionDropRecord drop;
    // The drop record carries the formula's address as a plain number, and the record's own
    // address is passed on in the same way.
    drop.data = reinterpret_cast<LPARAM>(own_);
    ASSERT_EQ(region->OnDragData(0, reinterpret_cast<LPARAM>(&drop)), 1);
    const CDrawTechKLine* volume = region->GetVolumeFigure();
    EXPECT_EQ(LineValues(volume, 3), (std::vector<double>{1, 2, 3})) << "lots of 600000";

    // The next stock's day, not the last stock's lines.
    region->SetStock(Stock(kShares, "600001"));
    Deliver(*region, MinuteAnswer(*region, 500, {{500, 700}, {510, 1600}}));
    // 700 shares are 7 lots and 1600 - 700 = 900 are 9. Values of 1, 2 or 3 would be left over
    // from the stock before.
    EXPECT_EQ(LineValues(volume, 2), (std::vector<double>{7, 9}));

    // A live quote of the last minute moves its value.
    const StockCode code = region->GetStockInfo()->code;
    // The quote's volume is the day's total: minute 1 now has 2100 - 700 = 1400 shares, so its 9
    // lots become 14 and no slot is added.
    Deliver(*region, Push(kPacketCodeList, {QuoteRecord(code, {.minute = 1, .last = 520, .volume = 2100})}));
    EXPECT_EQ(LineValues(volume, 2), (std::vector<double>{7, 14}));
    // Minute 2 is new and appends a value: 2400 - 2100 = 300 shares, or 3 lots.
    Deliver(*region, Push(kPacketCodeList, {QuoteRecord(code, {.minute = 2, .last = 515, .volume = 2400})}));
    EXPECT_EQ(LineValues(volume, 3), (std::vector<double>{7, 14, 3})) << "a new minute";
}

// The quotes before a formula came are in the bars it calculates on.
TEST_F(StockTrendDropsTest, AFormulaDroppedAfterLiveQuotesTakesTheirMinutes) {
    auto region = FilledRegion();
    const StockCode code = region->GetStockInfo()->code;
    Deliver(*region, Push(kPacketCodeList, {QuoteRecord(code, {.minute = 2, .last = 995, .volume = 1200})}));
    Deliver(*region, Push(kPacketCodeList, {QuoteRecord(code, {.minute = 4, .last = 1005, .volume = 1500})}));
    RegionDropRecord drop;
    drop.data = reinterpret_cast<LPARAM>(own_);
    ASSERT_EQ(region->OnDragData(0, reinterpret_cast<LPARAM>(&drop)), 1);
    // Minute 2 grew to 1200 - 300 = 900 shares, replacing its 3 lots by 9. No quote came for
    // minute 3, which shows 0, and minute 4 has 1500 - 1200 = 300 shares.
    EXPECT_EQ(LineValues(region->GetVolumeFigure(), 5), (std::vector<double>{1, 2, 9, 0, 3}));
    Deliver(*region, Push(kPacketCodeList, {QuoteRecord(code, {.minute = 5, .last = 1000, .volume = 1900})}));
    EXPECT_EQ(LineValues(region->GetVolumeFigure(), 6), (std::vector<double>{1, 2, 9, 0, 3, 4}));
}

// A stock turned to before its day came (offline, or the answer still
// on its way) shows no line of the last stock's day.
TEST_F(StockTrendDropsTest, AFormulasLineGoesWithTheLastStocksDay) {
    auto region = FilledRegion();
    region->OnDrop(CCutStockTrend::kDropOnFigure, region->GetVolumeFigure(), reinterpret_cast<LPARAM>(own_));
    const CDrawTechKLine* volume = region->GetVolumeFigure();
    ASSERT_EQ(LineValues(volume, 3), (std::vector<double>{1, 2, 3}));

    region->SetStock(Stock(kShares, "600001"));
    const CTechAnalysisObj* series = volume->GetSeries();
    ASSERT_NE(series, nullptr) << "the figure keeps its formula";
    const FormulaLineResult* line = series->GetLine(0);
    // Any of these counts as nothing drawn: no line, an empty one, no data, or only invalid
    // values. The order matters, since LineValues may run only once a line with data is known to
    // exist.
    const bool drawn = line != nullptr && !line->IsEmpty() && series->GetDataCount() > 0 &&
                       std::ranges::any_of(LineValues(volume, 3), IsFormulaValid);
    EXPECT_FALSE(drawn) << "no line before the answer";

    Deliver(*region, MinuteAnswer(*region, 500, {{500, 700}, {510, 1600}}));
    EXPECT_EQ(LineValues(volume, 2), (std::vector<double>{7, 9})) << "the answer's line";
}

TEST_F(StockTrendDropsTest, ThePageStoresTheFiguresFormulasFromFormatThreeOn) {
    auto region = FilledRegion();
    region->OnDrop(CCutStockTrend::kDropOnFigure, region->GetVolumeFigure(), reinterpret_cast<LPARAM>(own_));
    // The formula meant for the prices goes on the buy/sell figure on purpose: after loading it
    // has to be found there, not on the figure its flags would choose.
    region->OnDrop(CCutStockTrend::kDropOnFigure, region->GetBuySellFigure(), reinterpret_cast<LPARAM>(overPrices_));

    auto read = StoredAndRead(*region, CKxDoc::kPageFormatVersion);
    EXPECT_EQ(FormulaOf(read->GetVolumeFigure()), own_);
    EXPECT_EQ(FormulaOf(read->GetBuySellFigure()), overPrices_);
    EXPECT_EQ(FormulaOf(read->GetPriceFigure()), nullptr);

    // The loaded region is a temporary that lives until the end of this statement, long enough for
    // its formula to be compared.
    EXPECT_EQ(FormulaOf(StoredAndRead(*region, 2)->GetVolumeFigure()), nullptr) << "format 2 stores none";

    // A formula gone since keeps the figure's default.
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        region->Serialize(ar);
        ar.Close();
    }
    GetPublicFormulaObjects().GetFormulaTable(0)->RemoveFormula("OWNLINE", 1);
    file.SeekToBegin();
    auto without = FilledRegion();
    CArchive ar(&file, CArchive::load);
    without->Serialize(ar);
    EXPECT_EQ(FormulaOf(without->GetVolumeFigure()), nullptr);
}

TEST_F(StockTrendDropsTest, TheCompanionLeavesTheOverlaysWhileShownAndComesBack) {
    auto region = FilledRegion();
    const CStockInfo* other = Stock(kShares, "600001");
    const CStockInfo* index = Stock(kIndexes, "1A0001");
    ASSERT_NE(region->AddOverlay(other, &view_), nullptr);
    ASSERT_NE(region->AddOverlay(index, &view_), nullptr);

    // The page turns to the overlaid stock: it is not drawn over itself.
    region->SetStock(other);
    EXPECT_EQ(region->GetCompanion(), other);
    EXPECT_EQ(region->FindOverlay(other), nullptr);
    // The companion does not count as an overlay, so only the index is left.
    EXPECT_EQ(region->GetOverlayCount(), 1);
    // With a companion only two others fit.
    const CStockInfo* third = Stock(kShares, "600000");
    EXPECT_NE(region->AddOverlay(third, &view_), nullptr);
    EXPECT_EQ(region->GetOverlayCount(), 2);

    // Back to the first stock: the companion is overlaid again.
    region->RemoveOverlay(third, FALSE);
    region->SetStock(third);
    EXPECT_EQ(region->GetCompanion(), nullptr);
    EXPECT_NE(region->FindOverlay(other), nullptr);
    // The index stayed throughout and the former companion is back, which makes two.
    EXPECT_EQ(region->GetOverlayCount(), 2);

    region->SetStock(other);
    region->RemoveOverlays(CCutStockTrend::kRemoveAllOverlays, FALSE);
    EXPECT_EQ(region->GetCompanion(), nullptr) << "removing all forgets the companion";
}

TEST_F(StockTrendDropsTest, APointTellsTheStockAndThePriceOfItsMinute) {
    auto region = FilledRegion();
    // Figures get their rectangles here, and the x positions asked for next depend on them.
    region->Layout(CRect(0, 0, 400, 300), &view_, FALSE);
    // One pixel to the right of the slot's x, so that the point falls on minute 1 and not on the
    // border before it.
    const int x = static_cast<int>(region->GetPriceFigure()->GetPointX(1)) + 1;
    ChartPointInfo info;
    ASSERT_EQ(region->GetPointInfo(CPoint(x, 100), &view_, &info), 1);
    EXPECT_EQ(info.code, region->GetStockInfo()->code);
    // Exactly eight characters of each name are compared, so neither needs a terminating zero.
    EXPECT_EQ(std::string(info.name, 8), std::string(region->GetStockInfo()->name, 8));
    // Minute 1 was delivered as 1010 in units of 1000, which reads 1.01.
    EXPECT_DOUBLE_EQ(info.price, 1.01);
    // Slot 5 has a place on the axis, but only slots 0 to 2 hold minutes.
    const int past = static_cast<int>(region->GetPriceFigure()->GetPointX(5)) + 1;
    EXPECT_EQ(region->GetPointInfo(CPoint(past, 100), &view_, &info), 0) << "a minute not received";
}

}  // namespace
}  // namespace trendtest
