#pragma once
// The pixels of a one-pixel line: Bresenham steps along the major axis,
// the minor axis rounded to nearest with ties toward the start, the end
// point excluded. Lines are clipped arithmetically, so a line with huge
// coordinates costs no more than its visible part.

#include <algorithm>
#include <cstdlib>

#include "platform/base/WinStructs.h"

namespace plat::detail {

class LineRasterizer {
public:
    // Number of pixels the line from `from` to `to` has.
    static long long Length(POINT from, POINT to) {
        return std::max(std::llabs(static_cast<long long>(to.x) - from.x),
                        std::llabs(static_cast<long long>(to.y) - from.y));
    }

    // Calls visit(x, y, step) for each pixel inside `bounds`, in order;
    // `step` counts pixels from `from`.
    template <class Visit>
    static void Walk(POINT from, POINT to, const RECT& bounds, Visit&& visit) {
        long long dx = std::llabs(static_cast<long long>(to.x) - from.x);
        long long dy = std::llabs(static_cast<long long>(to.y) - from.y);
        if (dx == 0 && dy == 0) return;
        Axis x{from.x, to.x >= from.x ? 1 : -1, bounds.left, bounds.right};
        Axis y{from.y, to.y >= from.y ? 1 : -1, bounds.top, bounds.bottom};
        if (dx >= dy) {
            Run(x, y, dx, dy, [&](long long m, long long n, long long i) { visit(int(m), int(n), i); });
        } else {
            Run(y, x, dy, dx, [&](long long m, long long n, long long i) { visit(int(n), int(m), i); });
        }
    }

private:
    struct Axis {
        long long start;
        int sign;
        long long low;   // inclusive bound
        long long high;  // exclusive bound
        // The range of offsets k (start + sign * k) inside [low, high).
        long long OffsetFrom() const { return sign > 0 ? low - start : start - high + 1; }
        long long OffsetTo() const { return sign > 0 ? high - start : start - low + 1; }
    };

    // First step whose minor offset reaches k.
    static long long FirstStepAt(long long k, long long major, long long minor) {
        if (k <= 0) return 0;
        if (minor == 0) return major;
        long long num = 2 * major * k - major + 1;
        return (num + 2 * minor - 1) / (2 * minor);
    }

    template <class Visit>
    static void Run(const Axis& m, const Axis& n, long long major, long long minor, Visit&& visit) {
        long long first = std::max(0LL, m.OffsetFrom());
        long long last = std::min(major, m.OffsetTo());
        first = std::max(first, FirstStepAt(n.OffsetFrom(), major, minor));
        last = std::min(last, FirstStepAt(n.OffsetTo(), major, minor));
        if (first >= last) return;
        long long num = 2 * first * minor + major - 1;
        long long k = num / (2 * major), rest = num % (2 * major);
        for (long long i = first; i < last; ++i) {
            visit(m.start + m.sign * i, n.start + n.sign * k, i);
            rest += 2 * minor;
            if (rest >= 2 * major) {
                rest -= 2 * major;
                ++k;
            }
        }
    }
};

}  // namespace plat::detail
