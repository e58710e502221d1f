/*
 * Sorts and searches raw records through one comparison, CompareRecordKey, with a direction of +1
 * or -1 that turns its result round. A sort runs in two stages: QuickPartition splits the range
 * until the pieces are small or its stack is full, then InsertionPass puts the whole range in
 * final order. The second stage alone makes the result correct; the first keeps its moves short.
 * SearchRecords relies on a range already sorted by the same key and direction.
 */
#include "disk/files/RecordSort.h"

#include <cstring>
#include <vector>

namespace disksort {

// Keys sit at arbitrary byte offsets, so they are copied out rather than read through a typed
// pointer that may be misaligned.
template <class T>
T LoadKey(const void* p) {
    T value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

template <class T>
int CompareNumbers(const void* a, const void* b) {
    const T x = LoadKey<T>(a);
    const T y = LoadKey<T>(b);
    if (x == y) return 0;
    if (x > y) return 1;
    return -1;  // smaller, or unordered floating values
}

// The first NUL after position 0, or width.
int TextKeyLength(const unsigned char* key, int width) {
    // Starting at position 1 keeps the length at least 1 for a positive width, so a key that
    // begins with NUL still sorts below one beginning with a letter.
    const void* nul = width > 1 ? std::memchr(key + 1, 0, width - 1) : nullptr;
    return nul != nullptr ? static_cast<int>(static_cast<const unsigned char*>(nul) - key) : width;
}

int CompareText(const void* a, const void* b, int width) {
    const auto* x = static_cast<const unsigned char*>(a);
    const auto* y = static_cast<const unsigned char*>(b);
    // The shorter length rules, so "AB" and "ABC" compare equal over two bytes.
    const int length = std::min(TextKeyLength(x, width), TextKeyLength(y, width));
    const int order = std::memcmp(x, y, length);
    return (order > 0) - (order < 0);
}

// The records of a sortKey, compared in one direction (+1 ascending, -1
// descending): Before(a, b) is true when a belongs in front of b.
class RecordRange {
public:
    RecordRange(const RecordSortSpec& sortKey, int direction)
        : base_(static_cast<unsigned char*>(sortKey.base)),
          size_(sortKey.recordSize),
          keyOffset_(sortKey.keyOffset),
          keyType_(sortKey.keyType),
          direction_(direction),
          scratch_(static_cast<std::size_t>(sortKey.recordSize)) {}

    // Widened before multiplying: index 70000 with 32000-byte records is an offset of
    // 2,240,000,000, beyond an int.
    unsigned char* At(int index) const { return base_ + static_cast<std::ptrdiff_t>(index) * size_; }
    // Strict: records with equal keys are not before each other in either direction. Descending, 5
    // against 3 compares as 1, times -1 gives -1, so 5 goes in front.
    bool Before(const unsigned char* a, const unsigned char* b) const {
        return direction_ * CompareRecordKey(a + keyOffset_, b + keyOffset_, keyType_) < 0;
    }
    bool Before(int a, int b) const { return Before(At(a), At(b)); }
    void Swap(int a, int b) {
        // Besides saving work, this keeps memcpy from being given the same record as source and
        // target.
        if (a == b) return;
        std::memcpy(scratch_.data(), At(a), size_);
        std::memcpy(At(a), At(b), size_);
        std::memcpy(At(b), scratch_.data(), size_);
    }

    // Partitions first..last around the middle record, moved to the end
    // first; returns where that record ends up.
    int Partition(int first, int last) {
        // Taking the middle record splits a range that is already sorted evenly, where an end
        // record would give the most lopsided split.
        Swap(first + (last - first) / 2, last);
        // The pointer stays valid through the loop: down is lowered before its first use and swaps
        // need up < down, so the record at last is not moved until the end.
        const unsigned char* pivot = At(last);
        int up = first - 1;
        int down = last;
        for (;;) {
            // Bounded both ways: a NaN key is "before" even itself.
            do {
                ++up;
            } while (up < last && Before(At(up), pivot));
            do {
                --down;
            } while (down > first && Before(pivot, At(down)));
            if (up >= down) break;
            Swap(up, down);
        }
        // The record at up is not before the pivot, so it may go to the end. Keys 3 1 2 become 3 2
        // 1 with pivot 1; up stops at 0, down runs to 0, and this swap gives 1 2 3 with 0
        // returned.
        Swap(up, last);
        return up;
    }

    // Moves each record down past the ones it belongs in front of.
    void InsertionPass(int first, int last) {
        for (int i = first + 1; i <= last; ++i) {
            if (!Before(i, i - 1)) continue;
            std::memcpy(scratch_.data(), At(i), size_);
            int j = i;
            // Compares with the saved copy, because the first shift overwrites the record's old
            // place. Stopping at equal keys avoids needless moves.
            for (; j > first && Before(scratch_.data(), At(j - 1)); --j) std::memcpy(At(j), At(j - 1), size_);
            std::memcpy(At(j), scratch_.data(), size_);
        }
    }

private:
    unsigned char* base_;
    int size_;
    int keyOffset_;
    int keyType_;
    int direction_;
    std::vector<unsigned char> scratch_;
};

// Ranges below this size are left to the insertion pass.
constexpr int kSmallRange = 10;
// These limits affect only the speed: a sort that reaches one leaves larger pieces to the
// insertion pass.
constexpr int kAscendingStackRanges = 1000;
constexpr int kDescendingStackRanges = 100;

struct PendingRange {
    int first;
    int last;
};

void QuickPartition(RecordRange& records, int first, int last, int stackRanges) {
    std::vector<PendingRange> stack;
    stack.reserve(static_cast<std::size_t>(stackRanges));
    stack.push_back({first, last});
    while (!stack.empty()) {
        // Copied, since the stack entry is changed or removed before the right part is worked out.
        const PendingRange range = stack.back();
        const int point = records.Partition(range.first, range.last);
        // With range 0..19 and point 12, the left part keeps 12 records and stays on the stack as
        // 0..11; the right part has 7 and is left to the insertion pass.
        if (point - range.first >= kSmallRange) {
            stack.back().last = point - 1;
        } else {
            stack.pop_back();
        }
        if (range.last - point < kSmallRange) continue;
        // A full stack ends partitioning; the insertion pass finishes.
        if (static_cast<int>(stack.size()) >= stackRanges) return;
        stack.push_back({point + 1, range.last});
    }
}

void SortRecords(const RecordSortSpec* sortKey, int direction, int stackRanges) {
    // Ranges of one record or none end here too. The key field must lie inside the record; that is
    // up to the caller.
    if (sortKey == nullptr || sortKey->base == nullptr || sortKey->recordSize <= 0 || sortKey->first < 0 ||
        sortKey->last - sortKey->first < 1) {
        return;
    }
    RecordRange records(*sortKey, direction);
    if (sortKey->last - sortKey->first == 1) {
        if (records.Before(sortKey->last, sortKey->first)) records.Swap(sortKey->first, sortKey->last);
        return;
    }
    QuickPartition(records, sortKey->first, sortKey->last, stackRanges);
    records.InsertionPass(sortKey->first, sortKey->last);
}

}  // namespace disksort

int CompareRecordKey(const void* first, const void* second, int keyType) {
    // A positive type is itself the width of the text in bytes.
    if (keyType > 0) return disksort::CompareText(first, second, keyType);
    switch (keyType) {
        case -8: return disksort::CompareNumbers<double>(first, second);
        case -7: return disksort::CompareNumbers<float>(first, second);
        case -6: return disksort::CompareNumbers<std::uint16_t>(first, second);
        case -5: return disksort::CompareNumbers<std::int16_t>(first, second);
        case -4:
        case -2: return disksort::CompareNumbers<std::uint32_t>(first, second);
        case -3:
        case -1: return disksort::CompareNumbers<std::int32_t>(first, second);
        // With such a type a sort may still rearrange records, since partitioning swaps equal
        // keys, and a search answers the first middle record it tries.
        default: return 0;
    }
}

void SortRecordsAscending(const RecordSortSpec* sortKey) {
    disksort::SortRecords(sortKey, 1, disksort::kAscendingStackRanges);
}

void SortRecordsDescending(const RecordSortSpec* sortKey) {
    disksort::SortRecords(sortKey, -1, disksort::kDescendingStackRanges);
}

// The key points to a bare key value in the form the records store, not to a whole record. An
// empty range, last below first, gives -1.
int SearchRecords(const RecordSortSpec* sortKey, const void* key, BOOL ascending) {
    if (sortKey == nullptr || key == nullptr || sortKey->base == nullptr || sortKey->recordSize <= 0) return -1;
    const auto* base = static_cast<const unsigned char*>(sortKey->base);
    const int direction = ascending ? 1 : -1;
    int lo = sortKey->first;
    int hi = sortKey->last;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        const unsigned char* record = base + static_cast<std::ptrdiff_t>(mid) * sortKey->recordSize;
        const int order = direction * CompareRecordKey(record + sortKey->keyOffset, key, sortKey->keyType);
        // Among duplicates this is whichever is met first: keys 5 5 5 at 0..2 answer 1, so a
        // caller wanting the first must step back itself.
        if (order == 0) return mid;
        // In descending keys 9 7 5 3, looking for 3 meets 7 first; 1 times -1 is below 0, so the
        // search moves right.
        if (order < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return -1;
}
