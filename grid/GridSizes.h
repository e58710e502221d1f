#pragma once
// The sizes along one axis of a grid control, in pixels: the height of
// each row or the width of each column, with their sums and the hit test
// over them. The control keeps one for its rows and one for its columns,
// so every size of an axis lives in one place.

#include <vector>

#include "platform/base/WinTypes.h"

class GridSizes {
public:
    int Count() const { return static_cast<int>(m_sizes.size()); }
    int& operator[](int index) { return m_sizes[static_cast<std::size_t>(index)]; }
    int operator[](int index) const { return m_sizes[static_cast<std::size_t>(index)]; }

    // New entries take the size the maker gives their index.
    template <class Maker>
    void Resize(int count, Maker sizeOf) {
        const int old = Count();
        m_sizes.resize(static_cast<std::size_t>(count));
        for (int index = old; index < count; ++index) (*this)[index] = sizeOf(index);
    }
    // At position, or at the end for -1.
    void Insert(int position, int size);
    void Erase(int index);
    void Clear() { m_sizes.clear(); }
    // Entries first to end - 1.
    void Fill(int first, int end, int size);
    void Swap(int a, int b);

    // The sizes of entries first to end - 1 that exist.
    int Sum(int first, int end) const;
    int Total() const { return Sum(0, Count()); }
    // The entry under a coordinate: fixed entries first (-1 unless
    // included), then the scrolled ones from first; the count beyond the
    // last, -1 before 0.
    int HitIndex(int at, int fixedCount, int first, BOOL includeFixed) const;

private:
    std::vector<int> m_sizes;
};
