/*
 * Turns DIB headers into a layout checked against the bytes given, and converts single rows
 * between that layout and 0xRRGGBB pixels. A layout comes from Parse, which takes size, masks and
 * colours from a header, or from ForWriting, which builds one from arguments. ReadRow then decodes
 * through the masks or the colour table, and WriteRow encodes and clears the row's padding. For
 * indexed depths the encoder searches the colour table and remembers each answer in a cache that
 * const methods change.
 */
#include "platform/gdi/detail/DibFormat.h"

#include <bit>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/detail/ColorTables.h"

namespace plat::detail {

// The top byte is made unsigned before its shift, since 0x80 or more moved up 24 places as an int
// would reach the sign bit. Reading byte by byte also works at unaligned addresses.
DWORD Read32(const BYTE* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<DWORD>(p[3]) << 24); }
WORD Read16(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }

bool ValidDepth(int bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// A channel under a mask, scaled to 0..255.
Pixel Extract(DWORD value, DWORD mask) {
    // A zero mask has no lowest set bit to shift by and would make max 0, the divisor below.
    if (mask == 0) return 0;
    int shift = std::countr_zero(mask);
    // Mask 0x7C00 gives shift 10 and max 31, so a channel value of 16 becomes (4080 + 15) / 31 =
    // 132 and 31 becomes 255. The 64-bit type lets a mask of all 32 bits work, and the last "&
    // max" keeps the result within 255 when a mask has gaps.
    unsigned long long max = (1ULL << std::popcount(mask >> shift)) - 1;
    unsigned long long v = ((value & mask) >> shift) & max;
    return static_cast<Pixel>((v * 255 + max / 2) / max);
}

Pixel FromQuad(const RGBQUAD& q) { return (q.rgbRed << 16) | (q.rgbGreen << 8) | q.rgbBlue; }

std::optional<DibFormat> DibFormat::Parse(const void* info, std::size_t size) {
    using detail::Read16;
    using detail::Read32;
    const BYTE* data = static_cast<const BYTE*>(info);
    // Twelve bytes cover the whole core header, so its branch needs no further size check.
    if (data == nullptr || size < 12) return std::nullopt;
    DWORD headerSize = Read32(data);
    long long width, height;
    int planes;
    DWORD compression = BI_RGB, colorsUsed = 0;
    std::size_t entrySize = 4;
    DibFormat f;
    // The core header has 16-bit sizes, an unsigned width, no compression or colour count, and
    // colour entries of three bytes instead of four.
    if (headerSize == 12) {
        width = Read16(data + 4);
        height = static_cast<SHORT>(Read16(data + 6));
        planes = Read16(data + 8);
        f.bitCount_ = Read16(data + 10);
        entrySize = 3;
    } else if (headerSize >= 40 && headerSize <= size) {
        // A header of at least 40 bytes that lies within size covers the reads here, the last of
        // which ends at byte 36.
        width = static_cast<LONG>(Read32(data + 4));
        height = static_cast<LONG>(Read32(data + 8));
        planes = Read16(data + 12);
        f.bitCount_ = Read16(data + 14);
        compression = Read32(data + 16);
        colorsUsed = Read32(data + 32);
    } else {
        return std::nullopt;
    }
    if (width <= 0 || height == 0 || planes != 1 || !detail::ValidDepth(f.bitCount_)) return std::nullopt;
    f.topDown_ = height < 0;
    // In a long long even the lowest LONG, -2147483648, has a positive counterpart, and the
    // product below cannot overflow.
    height = std::abs(height);
    if (width * height > Surface::kMaxPixels) return std::nullopt;
    f.width_ = static_cast<int>(width);
    f.height_ = static_cast<int>(height);
    std::size_t used = headerSize;
    // ParseMasks moves used past masks that follow the header, so it has to run before used is
    // taken as the start of the colour table.
    if (!f.ParseMasks(data, size, compression, headerSize, used)) return std::nullopt;
    if (f.bitCount_ <= 8) {
        // A count of 0 means a full table: 2, 16 or 256 entries.
        std::size_t entries = colorsUsed != 0 ? colorsUsed : (1u << f.bitCount_);
        // The limit of 256 is tested first, which keeps the multiplication small whatever count
        // the header claims.
        if (entries > 256 || used + entries * entrySize > size) return std::nullopt;
        // Entries that the depth cannot index are dropped but still counted in used. A 1-bit
        // header of 40 bytes with 4 colours keeps 2 of them, and HeaderBytes is 40 + 16 = 56.
        for (std::size_t i = 0; i < entries && i < (1u << f.bitCount_); ++i) {
            const BYTE* e = data + used + i * entrySize;
            f.colors_.push_back(RGBQUAD{e[0], e[1], e[2], 0});
        }
        used += entries * entrySize;
    }
    f.headerBytes_ = used;
    return f;
}

// BI_RGB fixes the channels of 16-bit (5-5-5) and 32-bit (8-8-8) pixels.
void DibFormat::SetRgbMasks() {
    static constexpr DWORD k555[3] = {0x7C00, 0x03E0, 0x001F};
    static constexpr DWORD k888[3] = {0xFF0000, 0xFF00, 0xFF};
    // Other depths leave the masks at zero, as ReadRow does not look at them.
    if (bitCount_ == 16) std::memcpy(masks_, k555, sizeof(masks_));
    if (bitCount_ == 32) std::memcpy(masks_, k888, sizeof(masks_));
}

bool DibFormat::ParseMasks(const BYTE* data, std::size_t size, DWORD compression, std::size_t headerSize,
                           std::size_t& used) {
    if (compression == BI_RGB) {
        SetRgbMasks();
        return true;
    }
    if (compression != BI_BITFIELDS || (bitCount_ != 16 && bitCount_ != 32)) return false;
    // Later headers hold the masks; the 40-byte header is followed by them.
    std::size_t at = headerSize >= 52 ? 40 : headerSize;
    if (at + 12 > size) return false;
    for (int i = 0; i < 3; ++i) masks_[i] = detail::Read32(data + at + 4 * i);
    // With a 40-byte header the masks take bytes 40 to 51, so HeaderBytes becomes 52. Longer
    // headers that contain the masks have already counted them.
    if (headerSize < 52) used += 12;
    return true;
}

std::optional<DibFormat> DibFormat::ForWriting(int width, int height, int bitCount,
                                               std::vector<RGBQUAD> colors) {
    if (width <= 0 || height <= 0 || !detail::ValidDepth(bitCount)) return std::nullopt;
    // Widened first, because the product of two ints could overflow before the comparison.
    if (static_cast<long long>(width) * height > Surface::kMaxPixels) return std::nullopt;
    DibFormat f;
    f.width_ = width;
    f.height_ = height;
    f.bitCount_ = bitCount;
    if (bitCount <= 8) {
        bool fits = !colors.empty() && colors.size() <= (1u << bitCount);
        f.colors_ = fits ? std::move(colors) : DefaultColorTable(bitCount);
    }
    f.SetRgbMasks();
    f.headerBytes_ = sizeof(BITMAPINFOHEADER) + f.colors_.size() * sizeof(RGBQUAD);
    return f;
}

std::size_t DibFormat::RowBytes(int alignment) const {
    std::size_t bits = static_cast<std::size_t>(width_) * bitCount_;
    std::size_t unit = 8 * static_cast<std::size_t>(alignment);
    // Rounds up to whole units: 5 pixels of 24 bits are 120 bits, which makes 4 units of 32 bits,
    // or 16 bytes.
    return (bits + unit - 1) / unit * alignment;
}

void DibFormat::ReadRow(const BYTE* bits, Pixel* out) const {
    auto indexed = [&](int x, unsigned index) {
        // A table may be shorter than the depth allows, so an index past its end reads as black.
        out[x] = index < colors_.size() ? detail::FromQuad(colors_[index]) : 0;
    };
    for (int x = 0; x < width_; ++x) {
        switch (bitCount_) {
            // The leftmost pixel is the highest bit: x = 10 is bit 5 of byte 1. At 4 bits, even x
            // takes the high half of the byte.
            case 1: indexed(x, (bits[x >> 3] >> (7 - (x & 7))) & 1); break;
            case 4: indexed(x, (bits[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F); break;
            case 8: indexed(x, bits[x]); break;
            case 24: out[x] = (bits[3 * x + 2] << 16) | (bits[3 * x + 1] << 8) | bits[3 * x]; break;
            default: {
                // Only 16 and 32 bits arrive here, since both factories refuse depths outside
                // ValidDepth.
                DWORD v =
                    bitCount_ == 16 ? detail::Read16(bits + 2 * x) : detail::Read32(bits + 4 * x);
                out[x] = (detail::Extract(v, masks_[0]) << 16) |
                         (detail::Extract(v, masks_[1]) << 8) | detail::Extract(v, masks_[2]);
            }
        }
    }
}

// Pixels as 3-byte blue, green, red triples, four pixels to three words.
void WriteTriples(const Pixel* in, int width, BYTE* bits) {
    static_assert(std::endian::native == std::endian::little);
    int x = 0;
    for (; x + 4 <= width; x += 4, bits += 12) {
        // The top byte of each value must be clear, or its bits would mix into the next pixel's
        // bytes when the words are joined.
        const std::uint32_t p0 = in[x] & kPixelMask, p1 = in[x + 1] & kPixelMask;
        const std::uint32_t p2 = in[x + 2] & kPixelMask, p3 = in[x + 3] & kPixelMask;
        // Word by word: an array copied in whole would be stored, then
        // reloaded wider, which stalls.
        const std::uint32_t w0 = p0 | p1 << 24, w1 = p1 >> 8 | p2 << 16, w2 = p2 >> 16 | p3 << 8;
        // Pixels 0x112233 and 0x445566 give w0 = 0x66112233, stored low byte first as 33 22 11 66.
        // This is why the byte order is asserted above.
        std::memcpy(bits, &w0, sizeof w0);
        std::memcpy(bits + 4, &w1, sizeof w1);
        std::memcpy(bits + 8, &w2, sizeof w2);
    }
    // The last one to three pixels go byte by byte, so nothing is written past 3 * width bytes.
    for (; x < width; ++x, bits += 3) {
        const Pixel p = in[x];
        bits[0] = static_cast<BYTE>(p);
        bits[1] = static_cast<BYTE>(p >> 8);
        bits[2] = static_cast<BYTE>(p >> 16);
    }
}

void WriteQuads(const Pixel* in, int width, BYTE* bits) {
    static_assert(std::endian::native == std::endian::little);
    for (int x = 0; x < width; ++x) {
        const std::uint32_t p = in[x] & kPixelMask;
        std::memcpy(bits + 4 * x, &p, sizeof p);
    }
}

void Write555(const Pixel* in, int width, BYTE* bits) {
    for (int x = 0; x < width; ++x) {
        const Pixel p = in[x];
        // Each channel keeps its top five bits, without rounding: 0xFF8040 becomes 31, 16 and 8,
        // packed as 0x7E08.
        const auto v = static_cast<WORD>(((p >> 19 & 0x1F) << 10) | ((p >> 11 & 0x1F) << 5) | (p >> 3 & 0x1F));
        bits[2 * x] = static_cast<BYTE>(v);
        bits[2 * x + 1] = static_cast<BYTE>(v >> 8);
    }
}

// The depth is decided once a row: a decision a pixel costs as much as
// the conversion.
void DibFormat::WriteRow(const Pixel* in, BYTE* bits) const {
    const std::size_t used = (static_cast<std::size_t>(width_) * bitCount_ + 7) / 8;
    switch (bitCount_) {
        case 32: WriteQuads(in, width_, bits); break;
        case 24: WriteTriples(in, width_, bits); break;
        case 16: Write555(in, width_, bits); break;
        default: WriteIndexedRow(in, bits); break;
    }
    // The buffer must have room for RowBytes(), not just the pixels. Five 24-bit pixels use 15
    // bytes and the 16th is cleared.
    std::memset(bits + used, 0, RowBytes() - used);
}

void DibFormat::WriteIndexedRow(const Pixel* in, BYTE* bits) const {
    if (bitCount_ == 8) {
        for (int x = 0; x < width_; ++x) bits[x] = IndexOf(in[x] & kPixelMask);
        return;
    }
    const int perByte = 8 / bitCount_;
    const unsigned mask = (1u << bitCount_) - 1;
    for (int x = 0; x < width_; x += perByte) {
        unsigned packed = 0;
        for (int i = 0; i < perByte; ++i) {
            // Places past the right edge are filled with index 0, which keeps the real pixels in
            // the high bits. In a 1-bit row of 10 pixels, the second byte holds pixels 8 and 9 in
            // bits 7 and 6.
            const unsigned index = x + i < width_ ? IndexOf(in[x + i] & kPixelMask) & mask : 0;
            packed = packed << bitCount_ | index;
        }
        bits[x / perByte] = static_cast<BYTE>(packed);
    }
}

BITMAPINFOHEADER DibFormat::Header() const {
    BITMAPINFOHEADER h;
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = width_;
    // A negative height is how the header marks rows stored from the top down.
    h.biHeight = topDown_ ? -height_ : height_;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(bitCount_);
    h.biCompression = BI_RGB;
    h.biSizeImage = static_cast<DWORD>(ImageBytes());
    h.biXPelsPerMeter = h.biYPelsPerMeter = 3780;  // 96 dots per inch
    h.biClrUsed = static_cast<DWORD>(colors_.size());
    return h;
}

BYTE DibFormat::IndexOf(Pixel p) const {
    // The cache is filled without a lock, so threads must not write indexed rows through the same
    // DibFormat at once. It stays valid because the colours are set only while the layout is
    // built.
    auto cached = indexCache_.find(p);
    if (cached != indexCache_.end()) return cached->second;
    int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    std::size_t best = 0;
    long bestDistance = LONG_MAX;
    for (std::size_t i = 0; i < colors_.size(); ++i) {
        long dr = colors_[i].rgbRed - r, dg = colors_[i].rgbGreen - g, db = colors_[i].rgbBlue - b;
        long distance = dr * dr + dg * dg + db * db;
        // Of equally near entries the first wins. With black and white, 0x808080 is 49152 from
        // black and 48387 from white, so it takes white.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return indexCache_[p] = static_cast<BYTE>(best);
}

}  // namespace plat::detail
