/*
 * Checks two indexes that find 32-bit values by stock code or text. The hash index keeps one entry
 * per slot and does not compare keys, so colliding keys find each other's value; the map index
 * compares whole keys and owns its values unless told to share them. Both need a successful Create
 * before they accept entries.
 */
#include <gtest/gtest.h>

#include "comm/CCodeHashIndex.h"
#include "comm/CCodeMapIndex.h"
#include "comm/CStockInfo.h"
#include "tests/comm/MarketFixture.h"

namespace {

// Keeps the market the same, so that the codes in these tests differ in their text alone.
StockCode Code(const char* text) { return commtest::MakeCode(0x1101, text); }

TEST(CodeHashIndexTest, CodeSlotsFollowTheHash) {
    // c0*33^5 + ... + c5 over signed bytes, wrapped to 32 bits, modulo 999999.
    EXPECT_EQ(CCodeHashIndex::CodeSlot(Code("600000")), 16482u);
    EXPECT_EQ(CCodeHashIndex::CodeSlot(Code("000001")), 203890u);
    EXPECT_EQ(CCodeHashIndex::CodeSlot(Code("128180")), 15u);
}

TEST(CodeHashIndexTest, ASecondCodeOnATakenSlotIsNotStoredAndFindsTheFirst) {
    CCodeHashIndex index;
    ASSERT_TRUE(index.Create(999999));
    const StockCode first = Code("605600");
    // The hashes 2172200529 and 2173200528 differ by exactly 999999, hence the shared slot.
    const StockCode second = Code("610090");  // same slot, 202701
    const std::int32_t one = 1;
    const std::int32_t two = 2;
    EXPECT_TRUE(index.AddCode(&first, &one));
    EXPECT_FALSE(index.AddCode(&second, &two));
    ASSERT_NE(index.FindCode(&second), nullptr);
    // A hit says that the slot is taken, not that the code matches; a caller who needs certainty
    // has to compare the code itself.
    EXPECT_EQ(*index.FindCode(&second), 1);
    EXPECT_EQ(index.GetAt(202701), index.FindCode(&first));

    CStockInfo stock;
    stock.code = Code("600000");
    EXPECT_EQ(index.FindByStock(&stock), nullptr);
    EXPECT_TRUE(index.AddStock(&stock, &two));
    EXPECT_EQ(*index.FindByStock(&stock), 2);
}

TEST(CodeHashIndexTest, SmallTablesOnlyHoldCodesWhoseSlotFits) {
    CCodeHashIndex index;
    const std::int32_t value = 7;
    EXPECT_FALSE(index.Create(0));
    EXPECT_EQ(index.GetSlotCount(), 0);
    const StockCode small = Code("128180");
    EXPECT_FALSE(index.AddCode(&small, &value));

    // A code's slot is taken modulo 999999 whatever the table size. "128180" at 15 fits into 1000
    // slots, while "600000" at 16482 is refused rather than folded back.
    ASSERT_TRUE(index.Create(1000));
    EXPECT_TRUE(index.AddCode(&small, &value));
    const StockCode large = Code("600000");
    EXPECT_FALSE(index.AddCode(&large, &value));
    EXPECT_EQ(index.FindCode(&large), nullptr);
    // Valid positions run from 0 to 999, and a taken one is not overwritten.
    EXPECT_FALSE(index.SetAt(1000, &value));
    EXPECT_FALSE(index.SetAt(15, &value));  // taken
    EXPECT_TRUE(index.SetAt(999, &value));
    EXPECT_EQ(index.FindCode(nullptr), nullptr);
    EXPECT_FALSE(index.AddCode(&small, nullptr));

    index.Clear();
    EXPECT_EQ(index.FindCode(&small), nullptr);
}

TEST(CodeHashIndexTest, TextsHashModuloTheSlotCount) {
    CCodeHashIndex index;
    ASSERT_TRUE(index.Create(7));
    const std::int32_t value = 3;
    // "b" = 98, "i" = 105: both slot 0 of 7.
    EXPECT_TRUE(index.AddText("b", &value));
    EXPECT_FALSE(index.AddText(CString("i"), &value));
    EXPECT_EQ(index.FindText("i"), index.GetAt(0));
    // "a" is 97 = 13 * 7 + 6, so it looks in slot 6, which is empty.
    EXPECT_EQ(index.FindText(CString("a")), nullptr);
    // The cast picks the pointer overload, as a bare nullptr could also mean a CString.
    EXPECT_EQ(index.FindText(static_cast<LPCTSTR>(nullptr)), nullptr);
}

TEST(CodeMapIndexTest, FirstKeyWinsAndCodesAreFoundByText) {
    CCodeMapIndex index;
    auto* first = new std::int32_t(1);
    auto* second = new std::int32_t(2);
    EXPECT_FALSE(index.AddText("600000", first));  // no map before Create
    ASSERT_TRUE(index.Create(10));
    EXPECT_TRUE(index.AddText("600000", first));
    // A refused value stays with the caller, which is why second is deleted here while first, once
    // accepted, is left to the index.
    EXPECT_FALSE(index.AddText(CString("600000"), second));
    delete second;

    const StockCode code = Code("600000");
    EXPECT_EQ(index.FindCode(&code), first);
    EXPECT_EQ(index.FindText("60000"), nullptr);
    EXPECT_TRUE(index.Remove("600000"));
    EXPECT_FALSE(index.Remove("600000"));
    EXPECT_EQ(index.FindCode(&code), nullptr);

    // Clear also takes away the map, so adding fails until the next Create.
    index.Clear();
    auto* third = new std::int32_t(3);
    EXPECT_FALSE(index.AddText("x", third));
    delete third;
}

// The sanitizers catch a value deleted twice or never.
TEST(CodeMapIndexTest, SharingIndexesNeverDeleteValues) {
    CCodeMapIndex owner;
    CCodeMapIndex sharer;
    // Set before anything is added, so that the sharer never takes ownership of a value.
    sharer.SetSharedValues(true);
    owner.Create(4);
    sharer.Create(4);
    for (int i = 0; i < 3; ++i) {
        auto* value = new std::int32_t(i);
        const std::string key = "k" + std::to_string(i);
        owner.AddText(key.c_str(), value);
        sharer.AddText(key.c_str(), value);
    }
    EXPECT_TRUE(sharer.Remove("k0"));
    EXPECT_EQ(*owner.FindText("k0"), 0);
    // The sharer has to drop its pointers before the owner deletes the values, or it would be left
    // with dangling ones.
    sharer.Clear();
    EXPECT_EQ(*owner.FindText("k1"), 1);
    owner.Create(4);  // deletes what it owned
    EXPECT_EQ(owner.FindText("k1"), nullptr);
}

}  // namespace
