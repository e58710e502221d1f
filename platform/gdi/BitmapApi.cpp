/*
 * Creates bitmaps in the shared object table and converts between their pixels and packed rows of
 * bits. Each conversion looks up the handle, takes a DibFormat as the row layout and moves one row
 * at a time between the caller's memory and the bitmap's surface. The DIB functions take the
 * layout from the caller's header and can start at a given row, counted from the bottom unless the
 * height is negative. The bitmap bits functions use the bitmap's own depth, top-down, with rows
 * padded to 2 bytes. CreateBitmap and CreateDIBitmap make an empty bitmap first and fill it
 * through the matching setter.
 */
#include "platform/gdi/BitmapApi.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/GdiObjectTable.h"
#include "platform/gdi/detail/DcTable.h"
#include "platform/gdi/detail/DibFormat.h"
#include "platform/gdi/detail/GdiBitmap.h"

namespace plat::detail {

// Takes the surface over. A null one gives a null handle, so callers can pass on the result of
// Surface::Create unchecked.
HBITMAP AddBitmapSurface(std::shared_ptr<Surface> surface, int bitsPixel) {
    if (!surface) return nullptr;
    return HBITMAP(
        GdiObjectTable::Instance().Add(std::make_shared<detail::GdiBitmap>(std::move(surface), bitsPixel)));
}

HBITMAP Stock() { return HBITMAP(GdiObjectTable::Instance().Stock(DEFAULT_BITMAP)); }

// Depths outside the list become 32. That includes 1: CreateBitmap has already picked out one
// plane of one bit, so 4 planes of 1 bit arrive here as 1 and give a 32-bit bitmap.
int DepthOrColour(int bitsPixel) {
    return bitsPixel == 4 || bitsPixel == 8 || bitsPixel == 16 || bitsPixel == 24 ? bitsPixel : 32;
}

// The bytes a BITMAPINFO occupies by its own header fields; callers of
// the DIB functions allocate that much, as they must.
std::size_t InfoSize(const BITMAPINFO* info) {
    const BITMAPINFOHEADER& h = info->bmiHeader;
    // A size of 0 leaves the parser no bytes to read. The upper limit keeps a garbled biSize from
    // claiming a long run of memory.
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > 1024) return 0;
    std::size_t size = h.biSize;
    // The three colour masks, 4 bytes each, follow a short header; from 52 bytes on they are part
    // of the header itself.
    if (h.biCompression == BI_BITFIELDS && h.biSize < 52) size += 12;
    // A biClrUsed of 0 means a full table: a 40-byte header at 8 bits gives 40 + 4 * 256 = 1064
    // bytes. The limit of 257 bounds a wild count.
    if (h.biBitCount <= 8)
        size += 4 * std::min<std::size_t>(h.biClrUsed ? h.biClrUsed : 1u << h.biBitCount, 257);
    return size;
}

std::optional<detail::DibFormat> ParseInfo(const BITMAPINFO* info, UINT usage) {
    // Only tables of real colours are taken; palette indexes are refused.
    if (info == nullptr || usage != DIB_RGB_COLORS) return std::nullopt;
    return detail::DibFormat::Parse(info, InfoSize(info));
}

// The layout of a bitmap's own pixels at `bitCount`, with its colour
// table when it has a fitting one.
std::optional<detail::DibFormat> LayoutOf(const detail::GdiBitmap& bitmap, int bitCount) {
    return detail::DibFormat::ForWriting(bitmap.Width(), bitmap.Height(), bitCount, bitmap.ColorTable());
}

// Copies as many pixels as both sides have: a short source leaves the rest of the row as it was, a
// long one is cut. On a monochrome bitmap each pixel is first reduced by ToMonoPixel.
void StoreRow(detail::GdiBitmap& bitmap, int y, const std::vector<Pixel>& pixels) {
    Pixel* row = bitmap.Pixels().Row(y);
    int count = std::min(bitmap.Width(), static_cast<int>(pixels.size()));
    for (int x = 0; x < count; ++x) row[x] = bitmap.IsMonochrome() ? ToMonoPixel(pixels[x]) : pixels[x];
}

}  // namespace plat::detail

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPixel, const void* bits) {
    using namespace plat::detail;
    if (width < 0 || height < 0) return nullptr;
    if (width == 0 || height == 0) return Stock();
    bool mono = planes * bitsPixel == 1;
    HBITMAP bitmap = AddBitmapSurface(plat::Surface::Create(width, height, mono),
                         mono ? 1 : DepthOrColour(static_cast<int>(bitsPixel)));
    if (bitmap && bits != nullptr) {
        auto found = FindBitmap(bitmap);
        auto layout = LayoutOf(*found, found->BitsPixel());
        // The size covers all rows, as SetBitmapBits stops at the first row that is not complete.
        // At 24 bits a row of 3 pixels is 9 bytes padded to 10, so 5 rows pass 50.
        SetBitmapBits(bitmap, static_cast<DWORD>(layout->RowBytes(2) * height), bits);
    }
    return bitmap;
}

HBITMAP CreateBitmapIndirect(const BITMAP* bitmap) {
    if (bitmap == nullptr) return nullptr;
    return CreateBitmap(bitmap->bmWidth, bitmap->bmHeight, bitmap->bmPlanes, bitmap->bmBitsPixel,
                        bitmap->bmBits);
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
    using namespace plat::detail;
    auto* dc = plat::detail::DcTable::Instance().Find(hdc);
    if (dc == nullptr || width < 0 || height < 0) return nullptr;
    if (width == 0 || height == 0) return Stock();
    bool mono = dc->Target() != nullptr && dc->Target()->IsMonochrome();
    return AddBitmapSurface(plat::Surface::Create(width, height, mono), mono ? 1 : dc->Caps().bitsPixel);
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE, DWORD) {
    using namespace plat::detail;
    auto format = ParseInfo(info, usage);
    if (!format) return nullptr;
    // These are the conditions under which the surface's memory can serve as the DIB's bits. Other
    // layouts still give a bitmap when no bits are asked for, and it is marked with null memory.
    bool shared = format->BitCount() == 32 && format->TopDown() && info->bmiHeader.biCompression == BI_RGB;
    if (bits != nullptr && !shared) return nullptr;
    auto surface = plat::Surface::Create(format->Width(), format->Height());
    if (!surface) return nullptr;
    // Fetched before the surface is moved into the bitmap, since `surface` is empty after that.
    // The move hands over ownership only, so the address stays good.
    void* memory = shared ? surface->Data() : nullptr;
    auto bitmap = std::make_shared<plat::detail::GdiBitmap>(std::move(surface), format->BitCount());
    bitmap->SetColorTable(format->Colors());
    bitmap->MarkDibSection(memory);
    if (bits != nullptr) *bits = memory;
    return HBITMAP(plat::GdiObjectTable::Instance().Add(std::move(bitmap)));
}

HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage) {
    if (header == nullptr) return nullptr;
    // A top-down DIB has a negative height, hence the absolute value here and for the row count
    // below.
    HBITMAP bitmap = CreateCompatibleBitmap(hdc, header->biWidth, std::abs(header->biHeight));
    if (!bitmap || !(init & CBM_INIT) || bits == nullptr) return bitmap;
    if (SetDIBits(hdc, bitmap, 0, static_cast<UINT>(std::abs(header->biHeight)), bits, info, usage) == 0) {
        // The half-made bitmap is deleted, or its handle would stay in the table with no one
        // knowing it.
        DeleteObject(bitmap);
        return nullptr;
    }
    return bitmap;
}

int GetDIBits(HDC, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, BITMAPINFO* info, UINT usage) {
    using namespace plat::detail;
    auto found = FindBitmap(bitmap);
    if (!found || info == nullptr || usage != DIB_RGB_COLORS ||
        info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER)) {
        return 0;
    }
    BITMAPINFOHEADER& header = info->bmiHeader;
    // The sign of the height must be read now, because the header is overwritten below.
    bool topDown = header.biHeight < 0;
    int bitCount = header.biBitCount != 0 ? header.biBitCount : found->BitsPixel();
    auto layout = LayoutOf(*found, bitCount);
    if (!layout) return 0;
    BITMAPINFOHEADER filled = layout->Header();
    // The caller's header size is kept, because the colour table is placed right after that many
    // bytes. Width, height and depth come from the bitmap's layout, whatever the caller had put
    // there.
    filled.biSize = header.biSize;
    if (topDown) filled.biHeight = -filled.biHeight;
    // Read before the next line fills in the depth; a depth of 0 asks for the header alone,
    // without the table.
    bool headerOnly = header.biBitCount == 0;
    header = filled;
    if (headerOnly) return 1;
    auto* table = reinterpret_cast<RGBQUAD*>(reinterpret_cast<BYTE*>(info) + header.biSize);
    std::copy(layout->Colors().begin(), layout->Colors().end(), table);
    if (bits == nullptr) return 1;
    std::size_t stride = layout->RowBytes();
    int height = found->Height();
    int done = 0;
    // Rows past the bitmap's height are left out, so a `start` beyond it gives 0.
    for (UINT i = 0; i < lines && start + i < static_cast<UINT>(height); ++i) {
        int dibRow = static_cast<int>(start + i);
        // In a bottom-up DIB row 0 is the bitmap's last: with a height of 10 it is y = 9. The
        // output begins at `bits` whatever `start` is, so the buffer needs room for the asked rows
        // only.
        int y = topDown ? dibRow : height - 1 - dibRow;
        layout->WriteRow(found->Pixels().Row(y), static_cast<BYTE*>(bits) + i * stride);
        ++done;
    }
    return done;
}

int SetDIBits(HDC, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info,
              UINT usage) {
    using namespace plat::detail;
    auto found = FindBitmap(bitmap);
    auto format = ParseInfo(info, usage);
    if (!found || !format || bits == nullptr) return 0;
    std::vector<plat::Pixel> pixels(format->Width());
    std::size_t stride = format->RowBytes();
    int done = 0;
    for (UINT i = 0; i < lines && start + i < static_cast<UINT>(format->Height()); ++i) {
        int dibRow = static_cast<int>(start + i);
        int y = format->TopDown() ? dibRow : format->Height() - 1 - dibRow;
        format->ReadRow(static_cast<const BYTE*>(bits) + i * stride, pixels.data());
        // Rows below the bitmap's end are read and counted but not stored. With a bottom-up DIB of
        // 10 rows and a bitmap of 8, DIB rows 0 and 1 are dropped and row 2 lands on y = 7.
        if (y < found->Height()) StoreRow(*found, y, pixels);
        ++done;
    }
    return done;
}

LONG GetBitmapBits(HBITMAP bitmap, LONG size, LPVOID bits) {
    using namespace plat::detail;
    auto found = FindBitmap(bitmap);
    if (!found || bits == nullptr || size <= 0) return 0;
    auto layout = LayoutOf(*found, found->BitsPixel());
    std::size_t rowBytes = layout->RowBytes(2);
    // The buffer has the longer DIB row length that WriteRow may fill; only the part padded to 2
    // bytes is copied out. Three pixels at 24 bits take 12 bytes here and 10 in the result.
    std::vector<BYTE> row(layout->RowBytes());
    std::size_t copied = 0;
    for (int y = 0; y < found->Height() && copied < static_cast<std::size_t>(size); ++y) {
        layout->WriteRow(found->Pixels().Row(y), row.data());
        // The last row may be cut short: with rows of 10 bytes and a size of 25, all 25 bytes are
        // filled.
        std::size_t n = std::min(rowBytes, static_cast<std::size_t>(size) - copied);
        std::memcpy(static_cast<BYTE*>(bits) + copied, row.data(), n);
        copied += n;
    }
    return static_cast<LONG>(copied);
}

LONG SetBitmapBits(HBITMAP bitmap, DWORD size, const void* bits) {
    using namespace plat::detail;
    auto found = FindBitmap(bitmap);
    if (!found || bits == nullptr) return 0;
    auto layout = LayoutOf(*found, found->BitsPixel());
    std::size_t rowBytes = layout->RowBytes(2);
    // Zeroed so that the padding past the 2-byte row has a fixed value when ReadRow gets the
    // buffer.
    std::vector<BYTE> row(layout->RowBytes(), 0);
    std::vector<plat::Pixel> pixels(found->Width());
    std::size_t used = 0;
    // Only whole rows are taken, unlike in GetBitmapBits: 25 bytes with rows of 10 set two rows
    // and return 20.
    for (int y = 0; y < found->Height() && used + rowBytes <= size; ++y, used += rowBytes) {
        std::memcpy(row.data(), static_cast<const BYTE*>(bits) + used, rowBytes);
        layout->ReadRow(row.data(), pixels.data());
        StoreRow(*found, y, pixels);
    }
    return static_cast<LONG>(used);
}
