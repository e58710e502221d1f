/*
 * Edits the sizes of one axis and answers sums and hit tests by walking them; no running positions
 * are kept, so changing a size needs no other update.
 */
#include "grid/GridSizes.h"

#include <algorithm>
#include <utility>

void GridSizes::Insert(int position, int size) {
    if (position < 0 || position > Count()) {
        m_sizes.push_back(size);
    } else {
        m_sizes.insert(m_sizes.begin() + position, size);
    }
}

void GridSizes::Erase(int index) {
    if (index >= 0 && index < Count()) m_sizes.erase(m_sizes.begin() + index);
}

void GridSizes::Fill(int first, int end, int size) {
    for (int index = std::max(first, 0); index < std::min(end, Count()); ++index) (*this)[index] = size;
}

void GridSizes::Swap(int a, int b) { std::swap((*this)[a], (*this)[b]); }

int GridSizes::Sum(int first, int end) const {
    int sum = 0;
    for (int index = std::max(first, 0); index < std::min(end, Count()); ++index) sum += (*this)[index];
    return sum;
}

int GridSizes::HitIndex(int at, int fixedCount, int first, BOOL includeFixed) const {
    if (at < 0) return -1;
    int sum = 0;
    for (int index = 0; index < fixedCount && index < Count(); ++index) {
        sum += (*this)[index];
        if (at < sum) return includeFixed ? index : -1;
    }
    // The sum still holds the fixed sizes, while entries before first add nothing. With sizes {20,
    // 10, 10, 10}, one fixed entry and first 2, coordinate 25 passes 20 and hits entry 2, whose
    // end is 30.
    int index = first;
    for (; index < Count(); ++index) {
        sum += (*this)[index];
        if (at < sum) break;
    }
    return index;
}
