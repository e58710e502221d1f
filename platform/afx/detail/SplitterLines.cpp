#include "platform/afx/detail/SplitterLines.h"

#include <algorithm>

namespace plat::detail {

SplitterLines::SplitterLines(const std::vector<Line>& lines, int count, int start, int gap)
    : lines_(lines), count_(count), start_(start), gap_(gap) {}

void SplitterLines::Layout(std::vector<Line>& lines, int count, int space, int gap) {
    int room = std::max(space, 0);
    for (int i = 0; i < count; ++i) {
        Line& line = lines[i];
        const bool last = i == count - 1;
        const int wanted = last ? room : (line.nIdealSize < line.nMinSize ? 0 : line.nIdealSize);
        line.nCurSize = std::min(wanted, room);
        if (i > 0 && line.nCurSize > 0 && line.nCurSize < line.nMinSize) {
            // Too small to show: the line before takes the room; the bar
            // stays at the end, where it can be dragged back.
            lines[i - 1].nCurSize += line.nCurSize;
            line.nCurSize = 0;
            room = 0;
            continue;
        }
        room -= line.nCurSize;
        if (last) break;
        if (room < gap) {
            // No room for the bar: the line takes what is left.
            line.nCurSize += room;
            room = 0;
        } else {
            room -= gap;
        }
    }
}

int SplitterLines::Size(int index) const { return std::max(lines_[index].nCurSize, 0); }

int SplitterLines::Start(int index) const {
    int pos = start_;
    for (int i = 0; i < index; ++i) pos += Size(i) + gap_;
    return pos;
}

int SplitterLines::BarAt(int pos) const {
    int bar = start_;
    for (int i = 0; i + 1 < count_; ++i) {
        bar += Size(i);
        if (pos >= bar && pos < bar + gap_) return i;
        bar += gap_;
    }
    return -1;
}

}  // namespace plat::detail
