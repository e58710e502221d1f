#pragma once
// Sorting and searching arrays of fixed-size records in place by one key
// field. Sorting needs no allocation per record and no recursion, so
// report tables of thousands of rows sort without stack growth.

#include <cstdint>

#include "foundation/DateTime.h"
#include "platform/base/WinTypes.h"

// Key types: n > 0 is a text of at most n bytes; 0 and below -8 compare
// every key equal.
// -3 and -4 repeat -1 and -2.
inline constexpr std::int16_t kKeyInt32 = -1;
inline constexpr std::int16_t kKeyUInt32 = -2;
inline constexpr std::int16_t kKeyInt16 = -5;
inline constexpr std::int16_t kKeyUInt16 = -6;
inline constexpr std::int16_t kKeyFloat = -7;
inline constexpr std::int16_t kKeyDouble = -8;

// Records first..last (inclusive) of the array at base; the caller owns both.
struct RecordSortSpec {
    void* base;
    std::int16_t recordSize;  // nothing is done when not positive
    std::int16_t keyOffset;
    std::int16_t keyType;
    std::int32_t first;
    std::int32_t last;
};

// -1, 0 or +1. A text key is compared as unsigned bytes, shortened to the
// first NUL found after position 0 in either key. Floating keys with a
// NaN compare below.
int CompareRecordKey(const void* first, const void* second, int keyType);

// Keys never decrease (never increase); not stable.
void SortRecordsAscending(const RecordSortSpec* sortKey);
void SortRecordsDescending(const RecordSortSpec* sortKey);

// Binary search of a range sorted in the order the flag names; the index
// of a record whose key equals the given key, or -1.
int SearchRecords(const RecordSortSpec* sortKey, const void* key, BOOL ascending);

// The calendar time of a date or date-and-time number (see
// ParsePackedDateTime), or -1.
inline std::int64_t DateNumberToTime(int number) { return ParsePackedDateTime(number); }
