/*
 * Pins down how formula values own, copy and resize their data. The tests move from single values
 * and their extensions, through the evaluation record that can own or borrow a series, to line
 * results and spans that grow as bars arrive. Where ownership matters, a counting allocator is
 * installed first and the values live in an inner scope, so that the counts are read after they
 * are destroyed but while the allocator is still in place. kFormulaInvalid is the marker expected
 * in slots without a value.
 */
#include <gtest/gtest.h>

#include <map>

#include "formula/EvalValue.h"
#include "formula/FormulaLineResult.h"
#include "formula/FormulaMarkers.h"
#include "formula/FormulaSeries.h"
#include "formula/FormulaValue.h"
#include "formula/FormulaValueExt.h"
#include "formula/FormulaValueMemory.h"
#include "formula/IndexedValue.h"
#include "formula/SeriesSpan.h"

namespace {

// Counts the blocks of each kind that are live.
class CountingValueMemory : public FormulaValueMemory {
public:
    // Installed for the whole life of the object, so it must be created before the values it
    // counts and outlive them; otherwise a block allocated here would be freed elsewhere.
    CountingValueMemory() { Install(this); }
    ~CountingValueMemory() override { Install(nullptr); }
    void* Allocate(FormulaMemoryKind kind, std::size_t bytes) override {
        ++live[kind];
        ++made[kind];
        return ::operator new(bytes);
    }
    void Free(FormulaMemoryKind kind, void* block) override {
        --live[kind];
        ::operator delete(block);
    }
    std::map<FormulaMemoryKind, int> live;
    std::map<FormulaMemoryKind, int> made;
};

FormulaValue ValueWithText(double number, const char* text) {
    FormulaValue value(number);
    value.SetExt(FormulaValueExt::New());
    value.Ext()->SetText(text);
    value.Ext()->Sub().Allocate(3);
    value.Ext()->Sub()[1] = 7.0;
    return value;
}

TEST(FormulaValueTest, CopiesCloneTheExtension) {
    CountingValueMemory memory;
    {
        FormulaValue source = ValueWithText(1.5, "tip");
        {
            FormulaValue copy = source;
            copy.Ext()->SetText("other");
            FormulaSeries series;
            ASSERT_TRUE(series.Allocate(4));
            // The element gets its own clone of copy's extension, changed text included, while
            // source keeps its first text.
            series.Assign(2, copy);
            EXPECT_EQ(series.At(2).Ext()->Text()->str(), "other");
        }
        EXPECT_EQ(source.Ext()->Text()->str(), "tip");
        EXPECT_EQ(source.Ext()->Sub()[1], 7.0);
    }
    EXPECT_EQ(memory.live[FormulaMemoryKind::Extension], 0);
    EXPECT_EQ(memory.live[FormulaMemoryKind::Series], 0);
}

TEST(FormulaValueTest, ExtensionAssignKeepsSubSeriesUnlessSourceHasOne) {
    FormulaValue target = ValueWithText(0.0, "a");
    FormulaValueExt empty;
    empty.number = 3.0;
    // empty has no text and no sub-series: its number and its lack of text are taken over, but the
    // three existing sub-elements stay.
    target.Ext()->Assign(empty);
    EXPECT_EQ(target.Ext()->number, 3.0);
    EXPECT_EQ(target.Ext()->Text(), nullptr);
    EXPECT_EQ(target.Ext()->Sub().Count(), 3);
}

TEST(FormulaValueTest, LogicCountsUnorderedAsTrue) {
    double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(FormulaValue::Or(0.0, 0.0), 0);
    // NaN is unordered against zero and therefore counts as true, and it differs even from itself.
    EXPECT_EQ(FormulaValue::Or(nan, 0.0), 1);
    EXPECT_EQ(FormulaValue::And(nan, 2.0), 1);
    EXPECT_EQ(FormulaValue::And(0.0, 2.0), 0);
    EXPECT_EQ(FormulaValue(nan).Differs(nan), 1);
    EXPECT_EQ(TruncateFormulaValue(-2.7), -2);
    // A number outside the int range gives the smallest int, written as a subtraction because
    // 2147483648 does not fit in an int.
    EXPECT_EQ(TruncateFormulaValue(1e12), -2147483647 - 1);
}

TEST(FormulaValueTest, EvalValueNeverWritesABorrowedSeries) {
    FormulaSeries variable;
    ASSERT_TRUE(variable.Allocate(5));
    variable.Fill(0, 5, 1.0);
    {
        EvalValue record;
        record.BorrowSeries(&variable, 5);
        EXPECT_TRUE(record.TestFlags(EvalValue::kBorrowed));
        // Filling while borrowing must switch the record to a series of its own; writing through
        // would change the 1.0 values that belong to variable.
        record.SetSeries(5, 0.0);
        EXPECT_FALSE(record.IsBorrowed());
        EXPECT_EQ(record.TestFlags(EvalValue::kBorrowed), 0u);
        EXPECT_EQ(record.Data()[4], 0.0);
        // Borrowed again, so that the end of the record is also shown to leave variable alone.
        record.BorrowSeries(&variable, 5);
    }
    EXPECT_EQ(variable[4], 1.0);
}

TEST(FormulaValueTest, EvalValueSeriesOfSameLengthIsRefilledInPlace) {
    EvalValue record(EvalValue::kReportErrors);
    record.SetSeries(4, 2.0);
    double* data = record.Data();
    record.SetSeries(4, kFormulaInvalid);
    // The same length reuses the block, so the pointer taken earlier stays valid and shows the new
    // values.
    EXPECT_EQ(record.Data(), data);
    EXPECT_EQ(data[3], kFormulaInvalid);
    record.FillLeading(2, 0.5);
    EXPECT_EQ(data[1], 0.5);
    EXPECT_EQ(data[2], kFormulaInvalid);
    record.SetSeries(0, 0.0);
    EXPECT_EQ(record.Series(), nullptr);

    // A nested record does not take over kReportErrors and starts with an invalid scalar.
    EvalValue nested(&record);
    EXPECT_EQ(nested.Flags(), 0u);
    EXPECT_EQ(nested.scalar.value, kFormulaInvalid);
}

TEST(FormulaValueTest, EvalValueJoinsElementTexts) {
    EvalValue record;
    record.SetSeries(3, 0.0);
    record.Series()->Assign(0, ValueWithText(1.0, "A"));
    record.Series()->Assign(2, ValueWithText(1.0, "B"));
    EXPECT_EQ(record.JoinTexts().str(), "AB");
}

TEST(FormulaValueTest, LineResultResizeKeepsOrGrowsWithSpare) {
    FormulaLineResult line;
    line.Resize(10, 0);
    EXPECT_EQ(line.Count(), 10);
    // A new block gets 1000 spare slots: 10 gives 1010, and 2000 further down gives 3000.
    EXPECT_EQ(line.Capacity(), 1010);
    EXPECT_EQ(line.values[1009], kFormulaInvalid);
    line.values[3] = 4.5;
    line.Resize(10, 10);
    EXPECT_EQ(line.values[3], 4.5);
    // 500 fits the capacity of 1010, so the stored value stays; 2000 does not fit and starts with
    // fresh, invalid slots.
    line.Resize(500, 10);
    EXPECT_EQ(line.Count(), 500);
    EXPECT_EQ(line.values[3], 4.5);
    line.Resize(2000, 500);
    EXPECT_EQ(line.Capacity(), 3000);
    EXPECT_EQ(line.values[3], kFormulaInvalid);
    EXPECT_EQ(line.IntegerAt(3), 0);
    line.Resize(0, 2000);
    EXPECT_TRUE(line.IsEmpty());
    EXPECT_EQ(line.Capacity(), 0);
}

TEST(FormulaValueTest, LineResultFormatsValues) {
    FormulaLineResult line;
    // A format counts only with a single numeric conversion; %s, %n and two conversions fall back
    // to three decimals. Integer conversions truncate, so -3.9 gives -3, the invalid marker gives
    // no text, and negative zero loses its sign.
    const struct {
        const char* format;
        double value;
        const char* text;
    } cases[] = {
        {nullptr, 12.3456, "12.346"},
        {"%d", 12.3456, "12"},
        {"%5.1f%%", 12.3456, " 12.3%"},
        {"%i元", -3.9, "-3元"},
        {"Days %.2f", 1.5, "Days 1.50"},
        {"%s", 1.5, "1.500"},
        {"%d %d", 1.5, "1.500"},
        {"%n", 1.5, "1.500"},
        {"%d", kFormulaInvalid, ""},
        {nullptr, -0.0, "0.000"},
        {"%.2f", -0.0, "0.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format != nullptr ? c.format : "none");
        line.SetFormatText(c.format);
        EXPECT_EQ(line.FormatValue(FormulaValue(c.value)).str(), c.text);
    }
    // A text in the extension replaces the number, although a format is still set from the last
    // case.
    EXPECT_EQ(line.FormatValue(ValueWithText(1.0, "tip")).str(), "tip");
}

TEST(FormulaValueTest, LineResultExtremesAndStyle) {
    FormulaLineResult line;
    line.ResetExtremes();
    EXPECT_EQ(line.maximum.value, kFormulaLowStart);
    EXPECT_EQ(line.minimum.value, kFormulaInvalid);
    line.SetStyleBits(0x101);
    line.ClearStyleBits(0x1);
    EXPECT_EQ(line.TestStyle(0x100), 0x100u);
    EXPECT_EQ(line.lineStyle.colour, 0xFFFFFFu);
    EXPECT_EQ(line.wordAfterContext, -1);
}

TEST(FormulaValueTest, SeriesSpanResizes) {
    SeriesSpan span;
    span.Resize(3, 0, false);
    EXPECT_EQ(span.series[2], kFormulaInvalid);
    span.series[0] = 1.0;
    span.Resize(5, 3, true);
    EXPECT_EQ(span.Count(), 5);
    EXPECT_EQ(span.series[0], 1.0);
    EXPECT_EQ(span.series[4], kFormulaInvalid);
    span.series[0] = 2.0;
    // Asking to keep the values helps only when the count grows: going from 5 to 5 loses the 2.0.
    span.Resize(5, 5, true);
    EXPECT_EQ(span.series[0], kFormulaInvalid);
    span.Resize(0, 5, true);
    EXPECT_TRUE(span.IsEmpty());
}

// A day's minutes arrive one at a time: the series keeps its values and
// extensions without a copy per minute; shrinking still starts afresh.
TEST(FormulaValueTest, SeriesSpanGrownBarByBarKeepsItsElements) {
    constexpr int kBars = 241;
    CountingValueMemory memory;
    {
        SeriesSpan span;
        span.Resize(1, 0, true);
        span.series.Assign(0, ValueWithText(0.5, "first"));
        for (int n = 2; n <= kBars; ++n) {
            span.Resize(n, n - 1, true);
            ASSERT_EQ(span.Count(), n);
            EXPECT_EQ(span.series[n - 1], kFormulaInvalid);
            span.series[n - 1] = n - 1;
        }
        EXPECT_EQ(span.series.At(0).Ext()->Text()->str(), "first");
        for (int i = 1; i < kBars; ++i) ASSERT_EQ(span.series[i], i);
        // The 240 growth steps must cost fewer than 60 series blocks, since 241 / 4 is 60 in
        // integers.
        EXPECT_LT(memory.made[FormulaMemoryKind::Series], kBars / 4);
        span.Resize(kBars - 1, kBars, true);
        EXPECT_EQ(span.series[1], kFormulaInvalid);
        EXPECT_EQ(span.series.Ext(0), nullptr);
    }
    EXPECT_EQ(memory.live[FormulaMemoryKind::Extension], 0);
    EXPECT_EQ(memory.live[FormulaMemoryKind::Series], 0);
}

TEST(FormulaValueTest, IndexedValueValidity) {
    IndexedValue value{4, 2.0};
    EXPECT_TRUE(value.IsValidAt(4));
    EXPECT_FALSE(value.IsValidAt(3));
    // The index matches, but the value from which a maximum starts does not count as a result.
    value.value = kFormulaLowStart;
    EXPECT_FALSE(value.IsValidAt(4));
}

TEST(FormulaValueTest, FailedAllocationLeavesANullSeries) {
    FormulaSeries series;
    EXPECT_FALSE(series.Allocate(0));
    EXPECT_FALSE(series.Allocate(FormulaSeries::kMaxCount + 1));
    EXPECT_TRUE(series.IsNull());
    EXPECT_EQ(series.Count(), 0);
}

}  // namespace
