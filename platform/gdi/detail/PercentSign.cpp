/*
 * Redraws a percent glyph in one-bit pixels so that its slash does not touch the two rings. The
 * outline comes from FreeType and is split by nesting: contours inside one another are rings, the
 * rest is the slash. Both parts are rasterised into boxes of the same place and size, the slash
 * narrowed and shifted in small steps, until Apart accepts a pair, which MaskOf joins into one
 * mask. An empty mask means that the font does not qualify or that no attempt succeeded. The
 * sharing of one box matters, because pixels are compared by index.
 */
#include "platform/gdi/detail/PercentSign.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

#include <cairo-ft.h>
#include FT_OUTLINE_H

namespace plat::detail {

namespace {

constexpr int kOnePixel = 64;  // in the outline's 26.6 units
// Pixels kept around the glyph's box for a slash moved or narrowed.
constexpr int kSpare = 2;

// Ink pixels in a box of device pixels; y grows downwards from the
// baseline.
struct InkBox {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    // One byte per pixel, 0 or 1, row by row. BoxAround leaves it empty and sets only the position
    // and size, so At is meant for boxes that Draw returned.
    std::vector<std::uint8_t> ink;

    // Positions outside the box count as blank, which lets Touches and OneStroke look past the
    // edges.
    bool At(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height && ink[static_cast<std::size_t>(y) * width + x] != 0;
    }
    // Looks at the pixel and its eight neighbours, so contact across a corner counts.
    bool Touches(int x, int y) const {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (At(x + dx, y + dy)) return true;
        return false;
    }
};

// The slash redrawn narrower around its middle, then moved along x.
struct SlashFit {
    // A 16.16 factor; 0x10000 is 1 and means no narrowing.
    FT_Fixed scale = 0x10000;
    // In 26.6 units, so 64 is a whole pixel.
    FT_Pos shift = 0;
};

// First and last point index, both included. FreeType stores only the last one: with ends 9 and
// 19, contour 1 runs from 10 to 19.
std::pair<int, int> ContourPoints(const FT_Outline& outline, int contour) {
    return {contour == 0 ? 0 : outline.contours[contour - 1] + 1, outline.contours[contour]};
}

// Whether the point lies inside the contour's control polygon.
bool Inside(const FT_Outline& outline, int contour, FT_Vector point) {
    const auto [first, last] = ContourPoints(outline, contour);
    bool inside = false;
    for (int i = first, j = last; i <= last; j = i++) {
        const FT_Vector a = outline.points[i];
        const FT_Vector b = outline.points[j];
        // Counts the edges crossed to the right of the point; an odd number means inside. The
        // strict comparison on both ends counts a shared corner once and skips level edges, so the
        // division is never by zero.
        if ((a.y > point.y) != (b.y > point.y) &&
            point.x < double(b.x - a.x) * double(point.y - a.y) / double(b.y - a.y) + double(a.x))
            inside = !inside;
    }
    return inside;
}

// The contours of the rings: each one inside another, or holding one.
std::vector<bool> RingContours(const FT_Outline& outline) {
    std::vector<bool> ring(static_cast<std::size_t>(outline.n_contours), false);
    for (int c = 0; c < outline.n_contours; ++c) {
        for (int other = 0; other < outline.n_contours; ++other) {
            // One point stands for the whole contour, which holds as long as contours do not
            // cross. Two rings of two contours each and a slash give four marks and one contour
            // unmarked.
            if (other == c || !Inside(outline, other, outline.points[ContourPoints(outline, c).first])) continue;
            ring[static_cast<std::size_t>(c)] = ring[static_cast<std::size_t>(other)] = true;
        }
    }
    return ring;
}

// The pixels of the contours marked `wanted` in `rings`, the slash fitted,
// drawn by FreeType's monochrome rasteriser into a box like `box`.
InkBox Draw(FT_Library library, const FT_Outline& source, const std::vector<bool>& rings, bool wanted,
            const SlashFit& fit, InkBox box) {
    FT_Outline part;
    // Allocated for all the points and contours, then filled with the wanted ones only, hence the
    // counts reset to zero below.
    if (FT_Outline_New(library, static_cast<FT_UInt>(source.n_points), source.n_contours, &part) != 0) return {};
    part.n_points = 0;
    part.n_contours = 0;
    part.flags |= source.flags;  // keeps its own FT_OUTLINE_OWNER
    for (int c = 0; c < source.n_contours; ++c) {
        if (rings[static_cast<std::size_t>(c)] != wanted) continue;
        const auto [first, last] = ContourPoints(source, c);
        for (int i = first; i <= last; ++i) {
            part.points[part.n_points] = source.points[i];
            part.tags[part.n_points] = source.tags[i];
            ++part.n_points;
        }
        // Contour ends are renumbered for the copied points. The cast follows whatever element
        // type the FreeType headers declare.
        part.contours[part.n_contours++] = static_cast<std::remove_pointer_t<decltype(part.contours)>>(part.n_points - 1);
    }
    if (fit.scale != 0x10000) {
        FT_BBox bounds;
        FT_Outline_Get_CBox(&part, &bounds);
        // Narrowing works around x = 0, so the part is moved there and back. From 64 to 320 the
        // middle is 192; at 0xC000 the left edge goes 64, -128, -96, 96.
        const FT_Pos middle = (bounds.xMin + bounds.xMax) / 2;
        const FT_Matrix narrower{fit.scale, 0, 0, 0x10000};
        FT_Outline_Translate(&part, -middle, 0);
        FT_Outline_Transform(&part, &narrower);
        FT_Outline_Translate(&part, middle, 0);
    }
    // Moves the box's lower left corner to the bitmap's origin, with y still growing upwards. With
    // left = -2 the glyph's x = 0 lands in column 2; with top = -14 and height 18 the baseline
    // rises 4 pixels.
    FT_Outline_Translate(&part, fit.shift - box.left * kOnePixel, (box.top + box.height) * kOnePixel);
    // Eight pixels to a byte, rounded up: 13 pixels take 2 bytes. A positive pitch puts the top
    // row first, as InkBox expects.
    const int pitch = (box.width + 7) / 8;
    std::vector<unsigned char> bits(static_cast<std::size_t>(pitch) * box.height, 0);
    FT_Bitmap bitmap{};
    bitmap.rows = static_cast<unsigned>(box.height);
    bitmap.width = static_cast<unsigned>(box.width);
    bitmap.pitch = pitch;
    bitmap.buffer = bits.data();
    bitmap.pixel_mode = FT_PIXEL_MODE_MONO;
    bitmap.num_grays = 2;
    const bool drawn = part.n_contours > 0 && FT_Outline_Get_Bitmap(library, &part, &bitmap) == 0;
    FT_Outline_Done(library, &part);
    // Nothing to draw and a failed rasteriser both give a box without ink data, which
    // SeparateInFace tests for.
    if (!drawn) return {};
    box.ink.assign(static_cast<std::size_t>(box.width) * box.height, 0);
    // The leftmost pixel is the highest bit of its byte: x = 10 is bit 5 of byte 1.
    for (int y = 0; y < box.height; ++y)
        for (int x = 0; x < box.width; ++x)
            box.ink[static_cast<std::size_t>(y) * box.width + x] = (bits[y * pitch + x / 8] >> (7 - x % 8)) & 1;
    return box;
}

// The pixel box of the outline with room to spare on every side.
InkBox BoxAround(const FT_Outline& outline) {
    FT_BBox bounds;
    FT_Outline_Get_CBox(&outline, &bounds);
    InkBox box;
    // Edges round outwards to whole pixels before the spare is added: xMin = 70 gives 1 - 2 = -1,
    // and xMax = 500 gives 8 + 2 = 10, so the width is 11.
    box.left = static_cast<int>(bounds.xMin >> 6) - kSpare;
    // The outline's y grows upwards and the box's downwards, so the top comes from yMax with its
    // sign turned.
    box.top = -static_cast<int>((bounds.yMax + kOnePixel - 1) >> 6) - kSpare;
    box.width = static_cast<int>((bounds.xMax + kOnePixel - 1) >> 6) + kSpare - box.left;
    box.height = -static_cast<int>(bounds.yMin >> 6) + kSpare - box.top;
    return box;
}

struct Extent {
    int left;
    int top;
    int right;
    int bottom;
};

Extent InkExtent(const InkBox& box) {
    // Starts inside out, so a box without ink keeps right = -1, which callers use as the test for
    // no ink. The edges are box columns and rows, both included.
    Extent extent{box.width, box.height, -1, -1};
    for (int y = 0; y < box.height; ++y) {
        for (int x = 0; x < box.width; ++x) {
            if (!box.At(x, y)) continue;
            extent = {std::min(extent.left, x), std::min(extent.top, y), std::max(extent.right, x),
                      std::max(extent.bottom, y)};
        }
    }
    return extent;
}

// Whether the ink is one stroke: every pixel of it reached from any other
// through neighbours, across corners too.
bool OneStroke(const InkBox& box) {
    // Floods from the first ink pixel and compares the number reached with all the ink.
    const auto first = std::find(box.ink.begin(), box.ink.end(), 1);
    if (first == box.ink.end()) return false;
    std::vector<std::uint8_t> seen(box.ink.size(), 0);
    std::vector<int> todo{static_cast<int>(first - box.ink.begin())};
    seen[static_cast<std::size_t>(todo.back())] = 1;
    std::ptrdiff_t reached = 0;
    while (!todo.empty()) {
        const int x0 = todo.back() % box.width;
        const int y0 = todo.back() / box.width;
        todo.pop_back();
        ++reached;
        for (int y = y0 - 1; y <= y0 + 1; ++y) {
            for (int x = x0 - 1; x <= x0 + 1; ++x) {
                const int i = y * box.width + x;
                // At has to come first: for x = -1 the index falls in the row above, and for y =
                // -1 it is negative.
                if (!box.At(x, y) || seen[static_cast<std::size_t>(i)] != 0) continue;
                seen[static_cast<std::size_t>(i)] = 1;
                todo.push_back(i);
            }
        }
    }
    return reached == std::count(box.ink.begin(), box.ink.end(), 1);
}

bool Within(const Extent& inner, const Extent& outer) {
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
}

// The slash is one stroke a pixel clear of the rings, and all the ink
// stays in the box `whole`.
bool Apart(const InkBox& rings, const InkBox& slash, const Extent& whole) {
    // Both boxes have the same origin and size, so equal x and y mean the same device pixel.
    for (int y = 0; y < slash.height; ++y)
        for (int x = 0; x < slash.width; ++x)
            if (slash.At(x, y) && rings.Touches(x, y)) return false;
    const Extent ringInk = InkExtent(rings);
    // A slash without ink would pass Within with its inside-out extent; OneStroke turns it down.
    return ringInk.right >= 0 && Within(ringInk, whole) && Within(InkExtent(slash), whole) && OneStroke(slash);
}

GlyphMask MaskOf(const InkBox& rings, const InkBox& slash) {
    GlyphMask mask;
    mask.left = rings.left;
    mask.top = rings.top;
    mask.width = rings.width;
    mask.height = rings.height;
    mask.alpha.resize(rings.ink.size());
    // Both ink lists must have the same length, which Draw ensures for two results of one box.
    for (std::size_t i = 0; i < mask.alpha.size(); ++i) mask.alpha[i] = (rings.ink[i] | slash.ink[i]) != 0 ? 255 : 0;
    return mask;
}

// Tried in turn: the face's own hinting, then hinting along y only; the
// slash as it is, then ever steeper; each moved by up to a quarter pixel.
constexpr std::array<FT_Int32, 2> kHintings{FT_LOAD_TARGET_MONO, FT_LOAD_TARGET_LIGHT};
// Widths of 1, 0.875, 0.75 and 0.625; the height is kept, which makes the slash steeper.
constexpr std::array<FT_Fixed, 4> kSlashScales{0x10000, 0xE000, 0xC000, 0xA000};
// No shift first, then a quarter pixel each way, then an eighth.
constexpr std::array<FT_Pos, 5> kSlashShifts{0, -16, 16, -8, 8};

GlyphMask SeparateInFace(FT_Face face, std::uint32_t glyph) {
    if (FT_Load_Glyph(face, glyph, kHintings[0] | FT_LOAD_NO_BITMAP) != 0 ||
        face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return {};
    FT_Library library = face->glyph->library;
    // This box is kept for both hintings, so the extent measured here stays comparable with later
    // drawings.
    const InkBox box = BoxAround(face->glyph->outline);
    const std::vector<bool> all(static_cast<std::size_t>(face->glyph->outline.n_contours), true);
    // The glyph drawn whole and unfitted sets the limits that the separated ink must keep to.
    Extent whole = InkExtent(Draw(library, face->glyph->outline, all, true, {}, box));
    if (whole.right < 0) return {};
    // The ink may also take the columns of the glyph's advance it leaves.
    const int origin = -box.left;
    // Rounds to the nearest pixel: 554 + 32 = 586 gives 9.
    const int advance = static_cast<int>((face->glyph->advance.x + kOnePixel / 2) >> 6);
    // Limits are in box columns: with box.left = -1 the origin is column 1, and an advance of 9
    // allows columns 1 to 9.
    whole.left = std::min(whole.left, origin);
    whole.right = std::max(whole.right, origin + advance - 1);
    for (FT_Int32 hinting : kHintings) {
        // The first hinting is still loaded from above. Loading another replaces the outline in
        // the glyph slot, so rings and slash are worked out again.
        if (hinting != kHintings[0] && FT_Load_Glyph(face, glyph, hinting | FT_LOAD_NO_BITMAP) != 0) continue;
        const FT_Outline& outline = face->glyph->outline;
        const std::vector<bool> rings = RingContours(outline);
        const auto ringCount = std::count(rings.begin(), rings.end(), true);
        // Fewer than two nested pairs, or no contour left for the slash, is not the expected form,
        // and the other hinting is not tried.
        if (ringCount < 4 || ringCount == outline.n_contours) return {};
        const InkBox ringInk = Draw(library, outline, rings, true, {}, box);
        // The least changed slash comes first and the first that fits is taken, after at most 4 *
        // 5 = 20 drawings per hinting.
        for (FT_Fixed scale : kSlashScales) {
            for (FT_Pos shift : kSlashShifts) {
                const InkBox slash = Draw(library, outline, rings, false, {scale, shift}, box);
                if (!ringInk.ink.empty() && !slash.ink.empty() && Apart(ringInk, slash, whole))
                    return MaskOf(ringInk, slash);
            }
        }
    }
    return {};
}

}  // namespace

GlyphMask PercentWithSlashApart(cairo_scaled_font_t* font, std::uint32_t glyph) {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_scaled_font_get_font_options(font, options);
    // Only fonts drawn without antialiasing and with hinting qualify, because the mask holds just
    // full and blank pixels.
    const bool plain = cairo_font_options_get_antialias(options) == CAIRO_ANTIALIAS_NONE &&
                       cairo_font_options_get_hint_style(options) != CAIRO_HINT_STYLE_NONE;
    cairo_font_options_destroy(options);
    if (!plain) return {};
    // Cairo sets the face to the scaled font's size while it is locked. SeparateInFace returns
    // from several places, so the lock and its unlock are kept around the call.
    FT_Face face = cairo_ft_scaled_font_lock_face(font);
    if (face == nullptr) return {};
    GlyphMask mask = SeparateInFace(face, glyph);
    cairo_ft_scaled_font_unlock_face(font);
    return mask;
}

}  // namespace plat::detail
