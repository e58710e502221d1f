#pragma once
// What the close line and the tower line carry from one bar to the next
// within one paint. A fresh state starts a paint; the bars follow it from
// left to right.

struct BarStyleState {
    // The close line's first point.
    int lastX = -1;
    int lastY = -1;
    // The tower line: -1 before the first bar, then 1 rising, 0 falling,
    // and the rows of the current block.
    int direction = -1;
    int blockTop = -1;
    int blockBottom = -1;
};
