/*
 * Checks the handle types, the counter that issues handle values, and the table that maps ids to
 * typed object pointers.
 */
#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

#include "platform/base/Handle.h"
#include "platform/base/HandleCounter.h"
#include "platform/base/ObjectIdTable.h"

TEST(HandleTest, ReservedValuesAndConversions) {
    HWND none;
    EXPECT_FALSE(none);
    EXPECT_TRUE(none == nullptr);
    EXPECT_EQ(HWND_BOTTOM.value, 1u);
    EXPECT_EQ(HWND_BROADCAST.value, 0xFFFFu);
    EXPECT_EQ(HWND_TOPMOST.value, static_cast<DWORD>(-1));
    EXPECT_EQ(HWND_NOTOPMOST.value, static_cast<DWORD>(-2));
    EXPECT_EQ(HWND_MESSAGE.value, static_cast<DWORD>(-3));

    HPEN pen(0x12345u);
    HGDIOBJ obj = pen;  // implicit, as SelectObject takes it
    EXPECT_EQ(obj.value, 0x12345u);
    EXPECT_EQ(HPEN(obj), pen);
}

TEST(HandleTest, ValuesAreUniqueAcrossThreadsAndStartAbove0x10000) {
    std::vector<std::vector<DWORD>> issued(4);
    std::vector<std::thread> threads;
    // Each thread fills its own list, so the counter is the only thing they share.
    for (auto& list : issued) {
        threads.emplace_back([&list] {
            for (int i = 0; i < 1000; ++i) list.push_back(plat::HandleCounter::Next());
        });
    }
    for (auto& t : threads) t.join();
    // The set drops duplicates, so 4 x 1000 values leave 4000 entries only if none repeats. Its
    // first element is the smallest value issued.
    std::set<DWORD> all;
    for (auto& list : issued) all.insert(list.begin(), list.end());
    EXPECT_EQ(all.size(), 4000u);
    EXPECT_GE(*all.begin(), plat::HandleCounter::kFirst);
}

TEST(ObjectIdTableTest, IdsNameObjectsOfTheirTypeUntilRemovedAndAreNotReused) {
    auto& table = plat::ObjectIdTable::Instance();
    int number = 7;
    double other = 1.5;
    DWORD id = table.Add(&number);
    ASSERT_NE(id, 0u);
    EXPECT_EQ(table.Find<int>(id), &number);
    // The type is part of the lookup: a live id asked for as another type finds nothing.
    EXPECT_EQ(table.Find<double>(id), nullptr);
    EXPECT_EQ(table.Find<int>(0), nullptr);
    EXPECT_EQ(table.Add<int>(nullptr), 0u);

    table.Remove(id);
    EXPECT_EQ(table.Find<int>(id), nullptr);
    // The same object gets a fresh id, so a stale id can't come to name a later entry.
    DWORD again = table.Add(&number);
    DWORD second = table.Add(&other);
    EXPECT_NE(again, id);
    EXPECT_NE(second, again);
    // The table outlives this test and holds pointers to its locals, so they are taken out before
    // returning.
    table.Remove(again);
    table.Remove(second);
}
