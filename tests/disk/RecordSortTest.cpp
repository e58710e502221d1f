/*
 * Checks the record comparison, both sorts, the search and the date conversion, the sorts and
 * searches on 12-byte rows. A RecordSortSpec says where the rows lie, where the key sits and which
 * rows to touch. RowsOf tags each row with its starting position, so after a sort a test can tell
 * whether a record stayed whole or moved at all.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "disk/files/RecordSort.h"

namespace recordsort_test {

// A 12-byte row: a tag, then an int32 key at offset 4, then a float at 8.
struct Row {
    std::int32_t tag;
    std::int32_t key;
    float value;
};

RecordSortSpec SortKeyOf(std::vector<Row>& rows, std::int16_t offset, std::int16_t type) {
    // The last two fields are the first and last row, both included: 7 rows give 0 and 6, and an
    // empty vector gives last = -1.
    return {rows.data(), sizeof(Row), offset, type, 0, static_cast<std::int32_t>(rows.size()) - 1};
}

std::vector<Row> RowsOf(const std::vector<std::int32_t>& keys) {
    std::vector<Row> rows;
    for (std::size_t i = 0; i < keys.size(); ++i) rows.push_back({static_cast<std::int32_t>(i), keys[i], 0});
    return rows;
}

std::vector<std::int32_t> KeysOf(const std::vector<Row>& rows) {
    std::vector<std::int32_t> keys;
    for (const Row& row : rows) keys.push_back(row.key);
    return keys;
}

template <class T>
int Compare(T a, T b, int type) {
    return CompareRecordKey(&a, &b, type);
}

}  // namespace recordsort_test

using recordsort_test::Compare;
using recordsort_test::Row;

TEST(RecordSortTest, ComparesEveryKeyType) {
    EXPECT_EQ(Compare<std::int32_t>(-1, 1, kKeyInt32), -1);
    // Types -3 and -4 must compare as signed and unsigned 32-bit keys: the bits FFFFFFFF are -1
    // for the first and 4294967295 for the second.
    EXPECT_EQ(Compare<std::int32_t>(-1, 1, -3), -1);
    EXPECT_EQ(Compare<std::uint32_t>(0xFFFFFFFF, 1, kKeyUInt32), 1);
    EXPECT_EQ(Compare<std::uint32_t>(0xFFFFFFFF, 1, -4), 1);
    EXPECT_EQ(Compare<std::int16_t>(-1, 1, kKeyInt16), -1);
    EXPECT_EQ(Compare<std::uint16_t>(0xFFFF, 1, kKeyUInt16), 1);
    EXPECT_EQ(Compare<float>(1.5F, 1.5F, kKeyFloat), 0);
    EXPECT_EQ(Compare<double>(2.0, 1.0, kKeyDouble), 1);
    // A NaN gives -1 on either side and against another NaN, so swapping the operands does not
    // turn the sign and NaN keys have no consistent order.
    EXPECT_EQ(Compare<double>(NAN, 1.0, kKeyDouble), -1);
    EXPECT_EQ(Compare<double>(1.0, NAN, kKeyDouble), -1);
    EXPECT_EQ(Compare<float>(NAN, NAN, kKeyFloat), -1);
    // Type 0 and types below -8 make every key equal.
    EXPECT_EQ(Compare<std::int32_t>(1, 2, 0), 0);
    EXPECT_EQ(Compare<std::int32_t>(1, 2, -9), 0);
}

TEST(RecordSortTest, TextKeysStopAtTheFirstNulAfterTheFirstByte) {
    // The width goes in the type's place: a positive type such as 5 or 6 is a text key of that
    // many bytes. The literals are split because an escape would otherwise swallow the digits
    // after it; "\060001" would start with the single character \060.
    struct Case {
        const char* a;
        const char* b;
        int width;
        int result;
    } cases[] = {
        {"60\0\0\0\0", "600000", 6, 0},      // shortened to 2 bytes
        {"\0" "60001", "\0" "60002", 6, -1},  // a NUL at 0 shortens nothing
        {"\x80" "0000", "\x7F" "0000", 5, 1},  // unsigned bytes
        {"abcdef", "abcdeg", 5, 0},           // at most n bytes
        {"abcdef", "abcdeg", 6, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(CompareRecordKey(c.a, c.b, c.width), c.result) << c.a << " " << c.b;
}

TEST(RecordSortTest, SortsBothWaysLikeAReferenceSort) {
    std::mt19937 random(7);
    for (int size : {3, 9, 10, 11, 57, 1000, 5000}) {
        for (int spread : {3, 1000000}) {
            std::vector<std::int32_t> keys(static_cast<std::size_t>(size));
            // Spread 3 gives keys from -1 to 1, so many duplicates; spread 1000000 gives -500000
            // to 499999. The cast comes first to keep the subtraction signed.
            for (std::int32_t& key : keys) key = static_cast<std::int32_t>(random() % spread) - spread / 2;
            for (bool ascending : {true, false}) {
                std::vector<Row> rows = recordsort_test::RowsOf(keys);
                const RecordSortSpec sortKey = recordsort_test::SortKeyOf(rows, 4, kKeyInt32);
                ascending ? SortRecordsAscending(&sortKey) : SortRecordsDescending(&sortKey);
                std::vector<std::int32_t> expected = keys;
                std::sort(expected.begin(), expected.end());
                if (!ascending) std::reverse(expected.begin(), expected.end());
                EXPECT_EQ(recordsort_test::KeysOf(rows), expected) << size << " " << spread << " " << ascending;
                // Whole records move with their keys.
                for (const Row& row : rows) EXPECT_EQ(keys[static_cast<std::size_t>(row.tag)], row.key);
            }
        }
    }
}

TEST(RecordSortTest, SortsOrderedAndReversedInputAndOnlyTheGivenRange) {
    std::vector<std::int32_t> keys;
    for (int i = 0; i < 3000; ++i) keys.push_back(i);
    std::vector<Row> rows = recordsort_test::RowsOf(keys);
    RecordSortSpec sortKey = recordsort_test::SortKeyOf(rows, 4, kKeyInt32);
    // Each sort here gets input in exactly the opposite order: ascending rows first, then the
    // descending result.
    SortRecordsDescending(&sortKey);
    SortRecordsAscending(&sortKey);
    EXPECT_EQ(recordsort_test::KeysOf(rows), keys);

    std::vector<Row> part = recordsort_test::RowsOf({9, 8, 7, 6, 5, 4, 3, 2, 1, 0, -1, -2});
    // Rows 2 to 9 hold 7 down to 0 and come back as 0 to 7; the two rows on either side keep their
    // places.
    sortKey = {part.data(), sizeof(Row), 4, kKeyInt32, 2, 9};
    SortRecordsAscending(&sortKey);
    EXPECT_EQ(recordsort_test::KeysOf(part), (std::vector<std::int32_t>{9, 8, 0, 1, 2, 3, 4, 5, 6, 7, -1, -2}));
}

TEST(RecordSortTest, NaNKeysStayInsideTheArray) {
    std::vector<Row> rows(40, Row{0, 0, NAN});
    // Rows 0, 3 and so on to 39 get numbers and the other 26 stay NaN. No order is checked, as NaN
    // keys have none.
    for (std::size_t i = 0; i < rows.size(); i += 3) rows[i].value = static_cast<float>(i);
    const RecordSortSpec sortKey = recordsort_test::SortKeyOf(rows, 8, kKeyFloat);
    SortRecordsAscending(&sortKey);
    SortRecordsDescending(&sortKey);
    EXPECT_EQ(rows.size(), 40U);
}

TEST(RecordSortTest, TrivialRangesAndPairs) {
    std::vector<Row> rows = recordsort_test::RowsOf({2, 1});
    RecordSortSpec sortKey = recordsort_test::SortKeyOf(rows, 4, kKeyInt32);
    // A record size of 0, a one-row range and a null spec must each leave the rows alone, so the
    // keys still read 2, 1 below.
    sortKey.recordSize = 0;
    SortRecordsAscending(&sortKey);
    sortKey.recordSize = sizeof(Row);
    sortKey.last = 0;
    SortRecordsAscending(&sortKey);
    SortRecordsAscending(nullptr);
    EXPECT_EQ(recordsort_test::KeysOf(rows), (std::vector<std::int32_t>{2, 1}));

    sortKey.last = 1;
    SortRecordsDescending(&sortKey);
    EXPECT_EQ(rows[0].tag, 0);  // already in order: nothing moves
    SortRecordsAscending(&sortKey);
    EXPECT_EQ(recordsort_test::KeysOf(rows), (std::vector<std::int32_t>{1, 2}));
}

TEST(RecordSortTest, SearchesSortedRanges) {
    std::vector<Row> rows = recordsort_test::RowsOf({1, 3, 5, 7, 9, 11, 13});
    RecordSortSpec sortKey = recordsort_test::SortKeyOf(rows, 4, kKeyInt32);
    for (std::int32_t key = 0; key <= 14; ++key) {
        // An odd key up to 13 sits at index key / 2, as 7 does at 3; the even keys, 0 and 14 among
        // them, give -1.
        const int expected = key % 2 == 1 && key <= 13 ? key / 2 : -1;
        EXPECT_EQ(SearchRecords(&sortKey, &key, TRUE), expected) << key;
    }
    const std::int32_t eleven = 11;
    EXPECT_EQ(SearchRecords(nullptr, &eleven, TRUE), -1);
    EXPECT_EQ(SearchRecords(&sortKey, nullptr, TRUE), -1);
    // Type 0: every key is equal, so the middle of the range answers.
    sortKey.keyType = 0;
    EXPECT_EQ(SearchRecords(&sortKey, &eleven, TRUE), 3);
    sortKey.keyType = kKeyInt32;
    // With last one below first the range is empty, so 11 is not found although its row is still
    // there.
    sortKey.last = sortKey.first - 1;
    EXPECT_EQ(SearchRecords(&sortKey, &eleven, TRUE), -1);

    sortKey = recordsort_test::SortKeyOf(rows, 4, kKeyInt32);
    SortRecordsDescending(&sortKey);
    EXPECT_EQ(SearchRecords(&sortKey, &eleven, FALSE), 1);
    // The flag must match the order.
    EXPECT_EQ(SearchRecords(&sortKey, &eleven, TRUE), -1);
}

TEST(RecordSortTest, DateNumbersBecomeLocalTimes) {
    // The digits are year, month and day. Midnight UTC of that day is 1064966400; eight hours
    // less, 28800 seconds, gives the expected value.
    EXPECT_EQ(DateNumberToTime(20031001), 1064937600);  // 2003-10-01 00:00 +08:00
    EXPECT_EQ(DateNumberToTime(13011530), -1);          // month 13
}
