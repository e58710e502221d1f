/*
 * Feeds hand-built quote bytes to GridRowWriter and compares the cell texts and flags it produces.
 * Part lays numbers at fixed byte offsets, the writer asks RowRecorder which column shows a field,
 * and the recorder formats and keeps what is written, so no window is needed. A cell that was
 * never written reads "<unset>", which is different from the dash the writer puts in a cell that
 * has no value. Finance records live outside the fixture object, so they are cleared before and
 * after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "comm/CStockInfo.h"
#include "comm/FinanceData.h"
#include "comm/HkStaticTable.h"
#include "foundation/ValueText.h"
#include "grid/GridRowWriter.h"
#include "grid/ReportFieldIds.h"

namespace gridrowwriter_test {

// A table row with a column for each of the given fields; it keeps the
// texts the table's writers would show and the flags of each write.
class RowRecorder : public GridRowWriter::Target {
public:
    // The sizes are right because fields_ is declared before texts_ and so is initialized first:
    // texts_ measures the member that was moved into, not the emptied parameter.
    explicit RowRecorder(std::vector<WORD> fields) : fields_(std::move(fields)), texts_(fields_.size(), "<unset>") {}

    // Returns the position of the first match, or -1 when the row lacks the field. fixedText is
    // touched only if the test stored a fixed text for that field, so otherwise the caller's
    // string stays as it was.
    int FindFieldColumn(WORD fieldId, CString& fixedText) override {
        const auto at = std::find(fields_.begin(), fields_.end(), fieldId);
        if (at == fields_.end()) return -1;
        if (const auto fixed = fixedTexts.find(fieldId); fixed != fixedTexts.end()) fixedText = fixed->second;
        return static_cast<int>(at - fields_.begin());
    }
    void WriteText(int column, const CString& text, unsigned flags) override { Store(column, text, flags); }
    // Numbers pass through the same kind of text formatting as in the grid, so the tests compare
    // shown strings with their sign and decimals: 9900 against 10000 with divisor 1000 and two
    // decimals gives "-9.90".
    void WriteNumber(int column, int value, int reference, int divisor, short decimals, unsigned flags) override {
        Store(column, FormatIntText(value, reference, divisor, decimals, 0), flags);
    }
    void WriteValue(int column, float value, int reference, int divisor, short decimals, unsigned flags) override {
        Store(column, FormatDoubleText(value, reference, divisor, decimals, 0), flags);
    }

    // Throws std::out_of_range for a field that is not in the row, because Column then returns the
    // number of fields, one past the last text.
    CString Text(WORD fieldId) const { return texts_.at(Column(fieldId)); }
    // Throws if the field was never written. Flags have no "<unset>" entry, so a skipped cell
    // cannot pass for one written with flags 0.
    unsigned Flags(WORD fieldId) const { return flags_.at(fieldId); }

    std::map<WORD, CString> fixedTexts;

private:
    std::size_t Column(WORD fieldId) const {
        return static_cast<std::size_t>(std::find(fields_.begin(), fields_.end(), fieldId) - fields_.begin());
    }
    // A later write to the same column replaces the text and flags, so one recorder can serve
    // several writer runs and shows the last one. A column outside the row throws.
    void Store(int column, const CString& text, unsigned flags) {
        texts_.at(column) = text;
        flags_[fields_.at(column)] = flags;
    }

    std::vector<WORD> fields_;
    std::vector<CString> texts_;
    std::map<WORD, unsigned> flags_;
};

// A record part built by offsets.
struct Part {
    // The bytes start as zero, so a field the test does not set reads as 0 in the writer.
    explicit Part(std::size_t size) : bytes(size) {}
    // Copies four bytes at a byte offset and returns the part itself for chaining. The offset plus
    // 4 must not exceed the size, as nothing checks it here. A call on a named part changes that
    // part for later uses too.
    Part& Int(std::size_t offset, std::int32_t value) {
        std::memcpy(bytes.data() + offset, &value, sizeof value);
        return *this;
    }
    Part& Float(std::size_t offset, float value) {
        std::memcpy(bytes.data() + offset, &value, sizeof value);
        return *this;
    }
    std::vector<BYTE> bytes;
};

class GridRowWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        stock_.code.marketType = 0x1101;
        stock_.code.SetCode("600001");
        stock_.referencePrice = 10000;  // 10.00 at a price unit of 1000
        ClearFinanceData(TRUE);
    }
    void TearDown() override { ClearFinanceData(TRUE); }

    // Prices count in thousandths and show two decimals, so 10500 reads 10.50. A reference of 0
    // stands for a stock with no price to compare with.
    GridRowWriter::Row StockRow(int reference, unsigned flags = 0x18, bool styled = false) const {
        return {stock_, 1000, 2, reference, flags, styled};
    }

    // A stock's quote: open 9.90, high 10.80, low 9.80, last 10.50,
    // 123456 shares for 1296288 yuan; bid 1 10.49 x 500 and ask 1
    // 10.51 x 300, the other four levels 0.01 apart, 100 shares each.
    static Part StockQuote(int last = 10500, int tradingUnit = 0) {
        // Prices and volumes alternate in 8-byte pairs, bids from offset 24 and asks from 64, so
        // level 2 of the bids has its price at 32 and its volume at 36. The last price is at 12,
        // the volume at 16, the amount at 20 and the trading unit at 104.
        Part quote(112);
        quote.Int(0, 9900).Int(4, 10800).Int(8, 9800).Int(12, last).Int(16, 123456).Float(20, 1296288.0f);
        quote.Int(24, 10490).Int(28, 500).Int(64, 10510).Int(68, 300);
        // Four more levels of 100 shares bring the bids to 900 and the asks to 700, the sums
        // behind the ratio and difference columns.
        for (int level = 1; level < 5; ++level) {
            quote.Int(24 + 8 * level, 10490 - 10 * level).Int(28 + 8 * level, 100);
            quote.Int(64 + 8 * level, 10510 + 10 * level).Int(68 + 8 * level, 100);
        }
        return quote.Int(104, tradingUnit);
    }
    // Offset 4 holds the current volume, 8 the outer and 12 the inner volume. Returning by value
    // copies the part before the temporary it was built in is gone.
    static Part Extra() { return Part(24).Int(0, 119).Int(4, 1200).Int(8, 5000).Int(12, 4000); }

    CStockInfo stock_;
};

// A sign tells how a value stands to the reference, with a space when they are equal, as for the
// previous close. The quote's trading unit is 0 here and volumes are then divided by 100: 123456
// rounds to 1235. Amplitude is (10800 - 9800) / 10000, or 10 percent, and the average price is
// 1296288 / 123456 = 10.50.
TEST_F(GridRowWriterTest, StockRowShowsPricesSignedAgainstTheReferenceAndVolumesInTradingUnits) {
    const struct {
        WORD field;
        const char* text;
    } expected[] = {
        {kFieldDirectionMark, "+"},  {kFieldOpen, "-9.90"},      {kFieldPrice, "+10.50"},
        {kFieldChange, "+0.50"},     {kFieldTotalVolume, "+1235"}, {kFieldCurrentVolume, "+12"},
        {kFieldChangePercent, "+5.00"}, {kFieldPreviousClose, " 10.00"}, {kFieldBidVolume, "+5"},
        {kFieldOuterVolume, "+50"},  {kFieldInnerVolume, "+40"},
        {kFieldAmount, "+129.63"},   // in units of ten thousand
        {kFieldAveragePrice, "+10.50"}, {kFieldAmplitude, "+10.00"},
        {kFieldBidAskRatio, "+12.50"},  // (900 - 700) / (900 + 700)
        {kFieldBidAskDifference, "+2"}, {kFieldBidPrice1 + 2, "+10.48"}, {kFieldAskVolume1, "+3"},
        {kFieldReciprocal, "-0.10"},  // one over 10.50, signed against 10.00
        {kFieldTurnoverRate, " －"},   {kFieldPriceEarnings, " －"},  // no finance record
    };
    std::vector<WORD> fields;
    // The row's columns are taken from the expectations, so a case added to the table gets its
    // column without further change.
    for (const auto& cell : expected) fields.push_back(cell.field);
    RowRecorder row(fields);
    GridRowWriter(row, StockRow(10000)).WriteStockRow(StockQuote().bytes, Extra().bytes);
    for (const auto& cell : expected) EXPECT_EQ(row.Text(cell.field), CString(cell.text)) << cell.field;
}

// A share priced in three decimals (a B share) keeps them in its prices;
// its change percent shows two, as every percent does.
TEST_F(GridRowWriterTest, PercentsShowTwoDecimalsWhateverThePricesShow) {
    RowRecorder row({kFieldPrice, kFieldChangePercent, kFieldAmplitude});
    GridRowWriter(row, {stock_, 1000, 3, 10000, 0x18, false}).WriteStockRow(StockQuote(10139).bytes, Extra().bytes);
    EXPECT_EQ(row.Text(kFieldPrice), "+10.139");
    // (10139 - 10000) / 10000 is 1.39 percent. The row asks for three decimals, which the price
    // above follows and the percent does not.
    EXPECT_EQ(row.Text(kFieldChangePercent), "+1.39");
    EXPECT_EQ(row.Text(kFieldAmplitude), "+10.00");
}

// With a trading unit of 1000 the volume of 123456 shows as 123. A last price of 0 means no trade
// yet, so the change cells get a dash instead of a fall of 100 percent, while the direction mark
// still shows a minus.
TEST_F(GridRowWriterTest, StockRowDividesVolumesByItsTradingUnitAndMarksAMissingLastPrice) {
    RowRecorder row({kFieldTotalVolume, kFieldDirectionMark, kFieldChange, kFieldChangePercent, kFieldAveragePrice});
    GridRowWriter(row, StockRow(10000)).WriteStockRow(StockQuote(0, 1000).bytes, Extra().bytes);
    EXPECT_EQ(row.Text(kFieldTotalVolume), "+123");
    EXPECT_EQ(row.Text(kFieldDirectionMark), "-");
    EXPECT_EQ(row.Text(kFieldChange), " －");
    EXPECT_EQ(row.Text(kFieldChangePercent), " －");

    // A reference of 0 cannot carry a percentage.
    RowRecorder unreferenced({kFieldChangePercent});
    // The quote has a valid last price this time, so the dash comes from the reference of 0 alone,
    // which would otherwise be a divisor.
    GridRowWriter(unreferenced, StockRow(0)).WriteStockRow(StockQuote().bytes, Extra().bytes);
    EXPECT_EQ(unreferenced.Text(kFieldChangePercent), " －");
}

// The fixed text travels through FindFieldColumn's out parameter and wins over the computed price.
// The row has two columns, so the lookups for the other stock fields return -1 and must not lead
// to a write, which would throw in the recorder.
TEST_F(GridRowWriterTest, MarketFixedTextsReplaceComputedValuesAndMissingColumnsAreSkipped) {
    RowRecorder row({kFieldPrice, kFieldOpen});
    row.fixedTexts[kFieldPrice] = "停牌";
    GridRowWriter(row, StockRow(10000)).WriteStockRow(StockQuote().bytes, Extra().bytes);
    EXPECT_EQ(row.Text(kFieldPrice), "停牌");
    EXPECT_EQ(row.Text(kFieldOpen), "-9.90");
}

TEST_F(GridRowWriterTest, TurnoverAndPriceEarningsComeFromTheFinanceRecord) {
    EmptyFinanceData();
    FinanceRecord finance;
    finance.values[kFieldCirculatingAShares - kFieldTotalShares + 3] = 120000;  // 12,000,000 shares
    // The values are grouped: a field's slot is its distance from the first field of its group
    // plus the slot where that group starts, 12 for the group that begins with kFieldTotalAssets.
    finance.values[kFieldEarningsPerShare - kFieldTotalAssets + 12] = 0.5f;
    ASSERT_NE(AddFinanceRecord(stock_.code, finance), nullptr);
    RowRecorder row({kFieldTurnoverRate, kFieldPriceEarnings});
    GridRowWriter(row, StockRow(10000)).WriteStockRow(StockQuote().Int(16, 1200000).bytes, Extra().bytes);
    EXPECT_EQ(row.Text(kFieldTurnoverRate), "+0.10");
    EXPECT_EQ(row.Text(kFieldPriceEarnings), "+21.00");  // 10.50 / 0.50
}

// Each volume fits in 32 bits, but five bids of 2,000,000,000 add up to 10,000,000,000, far above
// the 2,147,483,647 a signed 32-bit sum can hold. The sums have to be made in a wider type or in
// floating point.
TEST_F(GridRowWriterTest, OrderRatioOfVolumesBeyondThirtyTwoBitsStaysRight) {
    Part quote = StockQuote();
    for (int level = 0; level < 5; ++level) quote.Int(28 + 8 * level, 2000000000).Int(68 + 8 * level, 1000000000);
    RowRecorder row({kFieldBidAskRatio});
    GridRowWriter(row, StockRow(10000)).WriteStockRow(quote.bytes, Extra().bytes);
    EXPECT_EQ(row.Text(kFieldBidAskRatio), "+33.33");  // (10e9 - 5e9) / 15e9
}

// The cell is left unwritten rather than filled with a dash, so whatever the table showed there
// before remains.
TEST_F(GridRowWriterTest, StockRowSkipsTheVolumeRatioWithoutAFiveDayAverage) {
    stock_.extraValue = 0;
    RowRecorder row({kFieldVolumeRatio});
    GridRowWriter(row, StockRow(10000)).WriteStockRow(StockQuote().bytes, Extra().bytes);
    EXPECT_EQ(row.Text(kFieldVolumeRatio), "<unset>");
}

// The volume goes to the total volume column, divided by 100, if the row has one. Otherwise it
// goes to the deal volume column undivided, so the same 123456 shows as 1235 or as 123456
// depending on the columns present.
TEST_F(GridRowWriterTest, IndexRowFallsBackToTheFuturesColumnsWithTheirOwnDivisors) {
    Part quote(80);
    quote.Int(12, 3250000).Int(16, 123456).Int(32, 5000).Int(76, 0);
    RowRecorder latest({kFieldLatestPrice, kFieldDealVolume, kFieldBidVolume, kFieldBuy});
    GridRowWriter(latest, StockRow(3200000)).WriteIndexRow(quote.bytes, Extra().bytes);
    EXPECT_EQ(latest.Text(kFieldLatestPrice), "+3250.00");
    EXPECT_EQ(latest.Text(kFieldDealVolume), "+123456");
    EXPECT_EQ(latest.Text(kFieldBidVolume), "+50");
    EXPECT_EQ(latest.Text(kFieldBuy), " －");

    // With both columns in the row the total volume takes the value and the deal volume is not
    // written at all.
    RowRecorder both({kFieldTotalVolume, kFieldDealVolume});
    GridRowWriter(both, StockRow(3200000)).WriteIndexRow(quote.bytes, Extra().bytes);
    EXPECT_EQ(both.Text(kFieldTotalVolume), "+1235");
    EXPECT_EQ(both.Text(kFieldDealVolume), "<unset>");

    RowRecorder unreferenced({kFieldChange});
    GridRowWriter(unreferenced, StockRow(0)).WriteIndexRow(quote.bytes, Extra().bytes);
    EXPECT_EQ(unreferenced.Text(kFieldChange), " －");
}

// The settlement at offset 40 replaces the reference of 4200 when it is not 0: (4100 - 4000) /
// 4000 gives +2.50 percent. The second change compares the price at offset 44 with it, 4050 - 4000
// = 50 or 1.25 percent. The trading unit of 10 at offset 68 turns the volume of 20 into 2 deals.
TEST_F(GridRowWriterTest, FuturesRowSignsAgainstThePreviousSettlementWhenThereIsOne) {
    Part quote(96);
    quote.Int(12, 4100).Int(16, 20).Int(44, 4050).Int(68, 10);
    RowRecorder row({kFieldPrice, kFieldChangePercent, kFieldFuturesChangePercent, kFieldDealVolume,
                     kFieldTotalVolume, kFieldSecondChange, kFieldSecondChangePercent});
    GridRowWriter(row, {stock_, 1, 0, 4200, 0x18, false}).WriteFuturesRow(quote.Int(40, 4000).bytes, Extra().bytes);
    EXPECT_EQ(row.Text(kFieldPrice), "+4100");
    EXPECT_EQ(row.Text(kFieldChangePercent), "+2.50");
    EXPECT_EQ(row.Text(kFieldFuturesChangePercent), "+2.50");
    EXPECT_EQ(row.Text(kFieldDealVolume), "+2");   // the trading unit
    EXPECT_EQ(row.Text(kFieldTotalVolume), "+20");  // always 1
    EXPECT_EQ(row.Text(kFieldSecondChange), "+50");
    EXPECT_EQ(row.Text(kFieldSecondChangePercent), "+1.25");

    // Without a settlement the reference passed in holds; without both
    // the changes are empty.
    RowRecorder unsettled({kFieldPrice, kFieldChange, kFieldChangePercent, kFieldFuturesChange,
                           kFieldFuturesChangePercent});
    // Int changes the quote itself, so the settlement is 0 for this run and the next one. The
    // empty second argument shows that a futures row can be written without its extra part.
    GridRowWriter(unsettled, {stock_, 1, 0, 4200, 0x18, false}).WriteFuturesRow(quote.Int(40, 0).bytes, {});
    EXPECT_EQ(unsettled.Text(kFieldPrice), "-4100");
    GridRowWriter(unsettled, {stock_, 1, 0, 0, 0x18, false}).WriteFuturesRow(quote.bytes, {});
    for (WORD field : {kFieldChange, kFieldChangePercent, kFieldFuturesChange, kFieldFuturesChangePercent}) {
        EXPECT_EQ(unsettled.Text(field), " －") << field;
    }
}

// With the styled flag set, the total volume, buy and ask cells get flags 0x78 in place of the
// 0x3C passed in, while the current volume keeps 0x3C. Without it the passed flags go through
// unchanged.
TEST_F(GridRowWriterTest, PushedStyledFuturesUpdatesMarkVolumeAndBidAskCellsApart) {
    const Part quote = Part(96).Int(12, 4100).Int(16, 20);
    RowRecorder row({kFieldTotalVolume, kFieldCurrentVolume, kFieldBuy, kFieldFuturesAskPrice});
    GridRowWriter(row, {stock_, 1, 0, 4000, 0x3C, true}).WriteFuturesRow(quote.bytes, Extra().bytes);
    EXPECT_EQ(row.Flags(kFieldTotalVolume), 0x78u);
    EXPECT_EQ(row.Flags(kFieldBuy), 0x78u);
    EXPECT_EQ(row.Flags(kFieldFuturesAskPrice), 0x78u);
    EXPECT_EQ(row.Flags(kFieldCurrentVolume), 0x3Cu);

    GridRowWriter(row, {stock_, 1, 0, 4000, 0x3C, false}).WriteFuturesRow(quote.bytes, Extra().bytes);
    EXPECT_EQ(row.Flags(kFieldTotalVolume), 0x3Cu);
}

// The rate is the last price over 10000, so 125 is 0.0125 and gives 80.000, 5 gives 2000.0 and
// 20000 gives 0.5000: larger results show fewer decimals. A rate of 0 has no reciprocal and shows
// a dash, as does the volume column in a forex row.
TEST_F(GridRowWriterTest, ForexReciprocalTakesItsDecimalsFromTheRatesSize) {
    const struct {
        int last;
        const char* reciprocal;
    } cases[] = {{125, "+80.000"}, {5, "+2000.0"}, {20000, "+0.5000"}, {0, " －"}};
    for (const auto& c : cases) {
        RowRecorder row({kFieldReciprocal, kFieldTotalVolume});
        GridRowWriter(row, {stock_, 10000, 4, 130, 0x18, false}).WriteForexRow(Part(24).Int(12, c.last).bytes, {});
        EXPECT_EQ(row.Text(kFieldReciprocal), CString(c.reciprocal)) << c.last;
        EXPECT_EQ(row.Text(kFieldTotalVolume), " －");
    }
}

// The quote holds the best bid and ask, 10000 and 10050. The deeper levels are computed, bids
// going down and asks up by 50 a level, the gap between the two. Volumes are not divided here: 800
// shows as 800 and the difference is 800 - 200 = 600.
TEST_F(GridRowWriterTest, HongKongRowStepsItsDeeperLevelsByThePriceSpreadAndStoresItsStaticValue) {
    stock_.code.marketType = 0x2101;
    stock_.code.SetCode("00005");
    Part quote(108);
    quote.Int(12, 10000).Int(24, 10000).Int(28, 10050).Int(104, 400).Int(36, 800).Int(56, 200);
    std::vector<WORD> fields;
    // The ids from the first bid price to the last ask volume are taken as one unbroken run, in
    // which a price and its volume alternate. That is why the checks below step by 2 for each
    // level.
    for (int field = kFieldBidPrice1; field <= kFieldAskVolume5; ++field) fields.push_back(static_cast<WORD>(field));
    fields.push_back(kFieldPriceEarnings);
    fields.push_back(kFieldBidAskDifference);
    RowRecorder row(fields);
    GridRowWriter(row, {stock_, 1000, 2, 9000, 0x18, false}).WriteHKRow(quote.bytes, Part(24).Int(20, 1234).bytes);
    const char* bids[] = {"+10.00", "+9.95", "+9.90", "+9.85", "+9.80"};
    const char* asks[] = {"+10.05", "+10.10", "+10.15", "+10.20", "+10.25"};
    for (int level = 0; level < 5; ++level) {
        EXPECT_EQ(row.Text(static_cast<WORD>(kFieldBidPrice1 + 2 * level)), CString(bids[level]));
        EXPECT_EQ(row.Text(static_cast<WORD>(kFieldAskPrice1 + 2 * level)), CString(asks[level]));
    }
    EXPECT_EQ(row.Text(kFieldBidVolume1), "+800");
    EXPECT_EQ(row.Text(kFieldBidAskDifference), "+600");
    // The ratio comes from the extra part at offset 20, stored in hundredths: 1234 reads 12.34.
    EXPECT_EQ(row.Text(kFieldPriceEarnings), "+12.34");
    // Writing the row also has a side effect outside it: the value at offset 104 of the quote can
    // then be looked up by the stock's code.
    EXPECT_EQ(FindHkStaticEntry(&stock_.code), 400);
}

// The record type decides how the bytes after an 8-byte head are read: type 100 holds three 32-bit
// values and type 101 five 16-bit ones. The comparison covers the order of the results as well as
// their texts.
TEST_F(GridRowWriterTest, PositionRecordsWriteEachValueIntoTheColumnOfItsSign) {
    Part record(20);
    record.Int(8, -3).Int(12, 7).Int(16, 0);
    using Texts = std::vector<std::pair<WORD, CString>>;
    EXPECT_EQ(GridRowWriter::RecordTexts(100, record.bytes),
              (Texts{{kFieldMainIncrease, "-3"}, {kFieldMainIncrease3, "7"}, {kFieldMainIncrease5, "0"}}));

    Part marks(18);
    // Five values give four texts, because a 0 in a type 101 record writes nothing, whereas the 0
    // in the type 100 record above does appear. The sign picks the column: -3 goes to 10130 and 2
    // to 10129.
    const std::int16_t values[] = {-3, 2, 0, 5, -1};
    std::memcpy(marks.bytes.data() + 8, values, sizeof values);
    EXPECT_EQ(GridRowWriter::RecordTexts(101, marks.bytes),
              (Texts{{10130, "-3"}, {10129, "2"}, {10133, "5"}, {10137, "-1"}}));
    // An unknown record type yields an empty list, even for bytes that type 101 can read.
    EXPECT_TRUE(GridRowWriter::RecordTexts(102, marks.bytes).empty());
}

}  // namespace gridrowwriter_test
