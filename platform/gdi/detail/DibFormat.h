#pragma once
// The layout of device-independent bitmap bits: size, row order, depth
// (1, 4, 8, 16, 24 or 32 bits), colour masks and colour table. Parsing
// checks every field against the bytes available, so a bad header is
// refused rather than read past.

#include <cstddef>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/gdi/GdiStructs.h"
#include "platform/gdi/PixelFormat.h"

namespace plat::detail {

class DibFormat {
public:
    // From a header (BITMAPINFOHEADER or later, or the old 12-byte core
    // header) followed by its masks and colour table; `size` bytes are
    // readable. Only BI_RGB and BI_BITFIELDS are accepted.
    static std::optional<DibFormat> Parse(const void* info, std::size_t size);
    // A bottom-up BI_RGB layout; for 8 bits or fewer, `colors` (or the
    // default table when it has too many or no entries).
    static std::optional<DibFormat> ForWriting(int width, int height, int bitCount,
                                               std::vector<RGBQUAD> colors);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool TopDown() const { return topDown_; }
    int BitCount() const { return bitCount_; }
    const std::vector<RGBQUAD>& Colors() const { return colors_; }
    // Bytes of header, masks and colour table as parsed.
    std::size_t HeaderBytes() const { return headerBytes_; }
    // Bytes per row, rows padded to `alignment` bytes (4 for DIBs).
    std::size_t RowBytes(int alignment = 4) const;
    std::size_t ImageBytes() const { return RowBytes() * static_cast<std::size_t>(height_); }
    // Where image row `y` (0 = top) starts among `rows` stored rows.
    std::size_t RowOffset(int y) const {
        return RowBytes() * static_cast<std::size_t>(topDown_ ? y : height_ - 1 - y);
    }

    void ReadRow(const BYTE* bits, Pixel* out) const;
    // Colours not in a colour table take the nearest entry.
    void WriteRow(const Pixel* in, BYTE* bits) const;
    // A BITMAPINFOHEADER for the layout (bottom-up unless top-down).
    BITMAPINFOHEADER Header() const;

private:
    DibFormat() = default;
    void SetRgbMasks();
    bool ParseMasks(const BYTE* data, std::size_t size, DWORD compression, std::size_t headerSize,
                    std::size_t& used);
    BYTE IndexOf(Pixel p) const;
    // A row of 1, 4 or 8 bits a pixel, up to its last whole byte.
    void WriteIndexedRow(const Pixel* in, BYTE* bits) const;

    int width_ = 0;
    int height_ = 0;
    bool topDown_ = false;
    int bitCount_ = 0;
    DWORD masks_[3] = {};
    std::vector<RGBQUAD> colors_;
    std::size_t headerBytes_ = 0;
    mutable std::unordered_map<Pixel, BYTE> indexCache_;
};

}  // namespace plat::detail
