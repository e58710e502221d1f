#pragma once
// Copies pixels from a source surface onto a destination through a
// ternary raster operation, stretching when the sizes differ. Colours
// convert as between device contexts: a monochrome source paints its 0
// pixels in the destination's text colour and its 1 pixels in its
// background colour; a colour source lands on a monochrome destination as
// 1 where it equals the source's background colour and 0 elsewhere.

#include <utility>
#include <vector>

#include "platform/gdi/RegionData.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/detail/PaintSource.h"
#include "platform/gdi/detail/Rop3.h"

namespace plat::detail {

class Blitter {
public:
    struct Target {
        Surface& surface;
        POINT origin;
        const RegionData& clip;  // device coordinates, inside the surface
        Pixel text;              // for monochrome sources
        Pixel background;
    };
    struct Source {
        const Surface* surface;  // null when the operation uses none
        RECT rect;               // surface coordinates; reversed edges mirror
        Pixel background;        // for monochrome destinations
    };

    // `pattern` may be null when the operation uses none.
    Blitter(const Target& target, Rop3 rop, const PaintSource* pattern);

    // `dst` in device coordinates; reversed edges mirror (then the start
    // pixel is included and the end excluded). `mode` is a
    // stretch mode (HALFTONE averages, BLACKONWHITE and WHITEONBLACK keep
    // dark or light pixels when shrinking).
    void Stretch(const RECT& dst, const Source& source, int mode);
    // Copies, leaving out source pixels of the `transparent` value.
    void Transparent(const RECT& dst, const Source& source, Pixel transparent);
    // Bounding box of the pixels written, in device coordinates.
    const RECT& Touched() const { return touched_; }

private:
    struct Axis {
        int dstStart;
        int dstCount;
        int srcStart;
        int srcCount;
        bool mirror;
        // Source range [first, second) of destination offset i.
        std::pair<int, int> Range(int i, bool nearest) const;
    };
    struct Job;

    void Run(const RECT& dst, const Source& source, const Job& job);
    void RunRow(int y, int left, int right, const Axis& ax, const Axis& ay,
                const std::vector<std::pair<int, int>>& cols, const Source& source, const Job& job);
    bool Sample(const Source& source, std::pair<int, int> rows, std::pair<int, int> cols, const Job& job,
                Pixel& out) const;
    Pixel Convert(Pixel p, const Source& source) const;

    Target target_;
    Rop3 rop_;
    const PaintSource* pattern_;
    RECT touched_{};
};

}  // namespace plat::detail
