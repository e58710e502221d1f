/*
 * Checks the keyed set of trend lines: which keys it accepts, the order in which it lists them,
 * the style each line brings along, and what resizing, clearing and removing do to the stored
 * values. Each test builds its own set or entry, so none relies on another.
 */
#include <gtest/gtest.h>

#include <vector>

#include "chart/trend/CTrendLineSet.h"

namespace {

std::vector<WORD> KeysOf(const CTrendLineSet& set) {
    std::vector<WORD> keys(CTrendLineSet::kLineCount);
    // The buffer starts at the full line count and is cut to the number GetKeys returns, so unused
    // slots never reach the comparison.
    keys.resize(static_cast<std::size_t>(set.GetKeys(keys.data(), static_cast<int>(keys.size()))));
    return keys;
}

TEST(TrendLineSetTest, KeysAreAddedOnceInOrderAndSkipPriceAndVolume) {
    CTrendLineSet set;
    set.AddKeys({0, 26, 1, 5});
    set.GetLine(26)->Resize(3);
    set.GetLine(26)->values[1] = 7;
    // Nothing is added here: 26 and 5 are already held, 40 and -1 are refused, so the count stays
    // at four.
    set.AddKeys({26, 5, 40, -1});

    EXPECT_EQ(set.GetCount(), 4);
    EXPECT_EQ(set.GetLine(26)->values[1], 7) << "an existing key keeps its entry";
    // Keys 0 and 1 count as entries but are left out of this list.
    EXPECT_EQ(KeysOf(set), (std::vector<WORD>{26, 5}));
    WORD one = 0;
    EXPECT_EQ(set.GetKeys(&one, 1), 1);
    EXPECT_EQ(one, 26);
    EXPECT_EQ(set.GetLine(40), nullptr) << "keys outside the style table are skipped";
}

TEST(TrendLineSetTest, LinesCarryTheirStyle) {
    CTrendLineSet set;
    set.AddKeys({26, 27});
    EXPECT_EQ(set.GetLine(26)->style->name, CString("IOPV"));
    EXPECT_EQ(set.GetLine(26)->style->GetColor(), 0xD0C800u);
    EXPECT_EQ(set.GetLine(27)->style->name, CString("成本线1"));
    EXPECT_EQ(set.GetLine(27)->style->penWidth, 1);
    EXPECT_EQ(CTrendLineSet::GetLineStyle(29), nullptr);
}

TEST(TrendLineSetTest, ResizeKeepsValuesOfTheSameCountAndClearsOthers) {
    TrendLineEntry line;
    EXPECT_EQ(line.Resize(3), 1);
    line.values = {4, 5, 6};
    EXPECT_EQ(line.Resize(3), 1);
    EXPECT_EQ(line.values, (std::vector<std::int32_t>{4, 5, 6}));
    EXPECT_EQ(line.Resize(2), 1);
    // A new count discards the old values instead of cutting them: 4 and 5 do not survive.
    EXPECT_EQ(line.values, (std::vector<std::int32_t>{0, 0}));
    EXPECT_EQ(line.Resize(0), 0);
    EXPECT_EQ(line.Values(), nullptr);
}

TEST(TrendLineSetTest, SetResizeClearAndRemove) {
    CTrendLineSet set;
    set.AddKeys({0, 26});
    EXPECT_EQ(set.Resize(4), 1);
    set.GetLine(0)->values[3] = 9;
    set.ClearValues();
    EXPECT_EQ(set.GetLine(0)->values, (std::vector<std::int32_t>(4, 0)));
    EXPECT_TRUE(set.RemoveLine(26));
    EXPECT_FALSE(set.RemoveLine(26));
    set.RemoveAll();
    EXPECT_TRUE(set.IsEmpty());
}

TEST(TrendLineSetTest, ParamsCopyAtMostFour) {
    CTrendLineSet set;
    set.SetParams(0, 26, -1, -1);
    std::int16_t params[4] = {};
    EXPECT_EQ(set.GetParams(params, 4), 4);
    EXPECT_EQ(params[1], 26);
    EXPECT_EQ(params[3], -1);
}

}  // namespace
