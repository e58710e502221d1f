/*
 * Checks the walking order, replacement, removal and key comparison of the map classes. BucketMap
 * walks by hash bucket, while CMapWordToPtr walks in the order of insertion, and WalkKeys()
 * collects the keys of either so that a test can compare the whole order at once. The last tests
 * cover how text keys are compared, byte for byte or without regard to ASCII case.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/BucketMap.h"
#include "platform/core/CMapStringToOb.h"
#include "platform/core/CMapStringToPtr.h"
#include "platform/core/CMapWordToPtr.h"
#include "platform/core/OrderedMap.h"
#include "platform/core/detail/NoCaseText.h"

namespace map_test {

// GetNextAssoc hands out the entry at pos and moves pos on, to null after the last one. An empty
// map starts at null and gives no keys.
template <class Map, class Key, class Value>
std::vector<Key> WalkKeys(const Map& map) {
    std::vector<Key> keys;
    Key key{};
    Value value{};
    for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
        map.GetNextAssoc(pos, key, value);
        keys.push_back(key);
    }
    return keys;
}

}  // namespace map_test

TEST(BucketMapTest, WalksBucketsInOrderNewestFirst) {
    // Market types as the market table map holds them: the 16-bit type
    // sign-widened, bucket (key >> 4, unsigned) % 17.
    plat::BucketMap<SHORT, int> map;
    const SHORT inserted[] = {0x1100, 0x1200, static_cast<SHORT>(0xF000), 0x1400, 0x2100, 0x1000, 0x1211};
    for (SHORT key : inserted) map[key] = key;
    // Buckets: 0x1000 -> 256 % 17 = 1, 0x1100 -> 272 % 17 = 0, 0x1200 ->
    // 288 % 17 = 16, 0x1211 -> 289 % 17 = 0, 0x1400 -> 320 % 17 = 14,
    // 0x2100 -> 528 % 17 = 1, 0xF000 -> 0x0FFFFF00 % 17 = 15.
    std::vector<SHORT> expected = {0x1211, 0x1100, 0x1000, 0x2100, 0x1400, static_cast<SHORT>(0xF000),
                                   0x1200};
    // Buckets run 0, 1, 14, 15, 16. In bucket 0, 0x1211 came after 0x1100 and so leads; in bucket
    // 1, 0x1000 came after 0x2100.
    EXPECT_EQ((map_test::WalkKeys<plat::BucketMap<SHORT, int>, SHORT, int>(map)), expected);

    map[0x2100] = 5;  // replacing keeps the place
    EXPECT_TRUE(map.RemoveKey(0x1000));
    EXPECT_FALSE(map.RemoveKey(0x1000));
    expected = {0x1211, 0x1100, 0x2100, 0x1400, static_cast<SHORT>(0xF000), 0x1200};
    EXPECT_EQ((map_test::WalkKeys<plat::BucketMap<SHORT, int>, SHORT, int>(map)), expected);
    int value = 0;
    EXPECT_TRUE(map.Lookup(0x2100, value));
    EXPECT_EQ(value, 5);
    // Seven keys went in and one was removed; replacing the value of 0x2100 added none.
    EXPECT_EQ(map.GetCount(), 6);

    map.RemoveAll();
    EXPECT_EQ(map.GetStartPosition(), nullptr);
    EXPECT_TRUE(map.IsEmpty());
}

TEST(CMapTest, WalksInInsertionOrderAndSurvivesRemovalDuringAWalk) {
    CMapWordToPtr map;
    int a = 0;
    int b = 0;
    for (WORD key : {50, 3, 900, 17}) map.SetAt(key, &a);
    map[3] = &b;  // replacing keeps the place
    EXPECT_EQ((map_test::WalkKeys<CMapWordToPtr, WORD, void*>(map)), (std::vector<WORD>{50, 3, 900, 17}));

    WORD key = 0;
    void* value = nullptr;
    for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
        map.GetNextAssoc(pos, key, value);
        // pos has already moved past this entry, so removing it doesn't break the walk. Key 17 is
        // the last one, where pos is null by now.
        if (key == 3 || key == 17) map.RemoveKey(key);
    }
    EXPECT_EQ((map_test::WalkKeys<CMapWordToPtr, WORD, void*>(map)), (std::vector<WORD>{50, 900}));
    // A removed key has lost its place: set again, it goes to the end.
    map.SetAt(3, &b);
    EXPECT_EQ((map_test::WalkKeys<CMapWordToPtr, WORD, void*>(map)), (std::vector<WORD>{50, 900, 3}));
    EXPECT_TRUE(map.Lookup(3, value));
    EXPECT_EQ(value, &b);
    EXPECT_FALSE(map.Lookup(4, value));
    EXPECT_EQ(map.GetCount(), 3);
}

TEST(CMapTest, StringKeysCompareExactBytes) {
    CMapStringToPtr map;
    int x = 0;
    map.SetAt("Abc", &x);
    void* value = nullptr;
    EXPECT_TRUE(map.Lookup("Abc", value));
    EXPECT_FALSE(map.Lookup("abc", value));
    map.InitHashTable(101);
    EXPECT_EQ(map.GetHashTableSize(), 101u);

    CMapStringToOb objects;
    CObject* object = nullptr;
    EXPECT_FALSE(objects.Lookup("none", object));
}

TEST(NoCaseTextTest, FoldsAsciiLettersButNotTrailBytes) {
    plat::OrderedMap<std::string, int, plat::detail::NoCaseTextHash, plat::detail::NoCaseTextEqual> map;
    map.FindOrAdd("System") = 1;
    ASSERT_NE(map.Find("SYSTEM"), nullptr);
    EXPECT_EQ(*map.Find("system"), 1);
    // "\x81\x41" and "\x81\x61" are two different double-byte characters
    // whose trail bytes happen to be 'A' and 'a'.
    map.FindOrAdd("\x81\x41") = 2;
    EXPECT_EQ(map.Find("\x81\x61"), nullptr);
    // Without regard for double-byte characters, 0x41 and 0x61 would fold together and these two
    // texts would wrongly be equal.
    EXPECT_FALSE(plat::detail::NoCaseTextEqual{}(std::string_view("a\x81\x41"), std::string_view("A\x81\x61")));
    // Folding resumes after the double-byte character: z matches Z while the trail byte 0x41 is
    // compared as it is.
    EXPECT_TRUE(plat::detail::NoCaseTextEqual{}(std::string_view("a\x81\x41z"), std::string_view("A\x81\x41Z")));
}
