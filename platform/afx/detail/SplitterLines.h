#pragma once
// One direction of a splitter: its rows (or columns) one after another,
// from where the first begins, with a gap (the bar) between neighbours.

#include <vector>

#include "platform/afx/CSplitterWnd.h"

namespace plat::detail {

class SplitterLines {
public:
    using Line = CSplitterWnd::CRowColInfo;

    SplitterLines(const std::vector<Line>& lines, int count, int start, int gap);

    // Gives the first `count` lines their current sizes within `space`
    // pixels: in order, each its ideal size (none when that is below its
    // minimum) and the last the rest, each but the last followed by the
    // gap. A line past the first that would get less than its minimum
    // gets nothing and the line before it takes its room; lines beyond
    // the room get nothing.
    static void Layout(std::vector<Line>& lines, int count, int space, int gap);

    // Where a line begins.
    int Start(int index) const;
    // Where the bar after a line begins.
    int BarStart(int index) const { return Start(index) + Size(index); }
    // The bar whose gap holds the position, -1 for none.
    int BarAt(int pos) const;

private:
    // The current size, 0 before the first layout.
    int Size(int index) const;

    const std::vector<Line>& lines_;
    int count_;
    int start_;
    int gap_;
};

}  // namespace plat::detail
