/*
 * Converts between the bytes of a BMP file and bitmaps in the object table, with two thin wrappers
 * that read or write a path. Loading checks the signature, format, pixel count and data range
 * before it makes a surface, then decodes row by row. Saving builds the whole file in memory, so
 * failures show as a null handle, an empty optional or false.
 */
#include "platform/gdi/BmpFileApi.h"

#include <cstring>
#include <vector>

#include "platform/gdi/GdiObjectTable.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/detail/DibFormat.h"
#include "platform/gdi/detail/GdiBitmap.h"
#include "platform/sys/FileSystem.h"

namespace plat {
namespace detail {

// Stored low byte first, so the file begins with 0x42, the "B".
constexpr WORD kSignature = 0x4D42;  // "BM"

void Append(std::string& out, const void* data, std::size_t size) {
    out.append(static_cast<const char*>(data), size);
}

}  // namespace detail

HBITMAP LoadBmp(std::string_view bytes) { return LoadBmp(bytes, Surface::kMaxPixels); }

HBITMAP LoadBmp(std::string_view bytes, long long maxPixels) {
    BITMAPFILEHEADER file;
    if (bytes.size() < sizeof(file)) return nullptr;
    // Copied out rather than cast, as the bytes may lie at any alignment.
    std::memcpy(&file, bytes.data(), sizeof(file));
    if (file.bfType != detail::kSignature) return nullptr;
    const auto* data = reinterpret_cast<const BYTE*>(bytes.data());
    auto format = detail::DibFormat::Parse(data + sizeof(file), bytes.size() - sizeof(file));
    // Multiplied as 64-bit: 100,000 by 100,000 would overflow an int. The limit is checked before
    // memory for the pixels is taken.
    if (!format || static_cast<long long>(format->Width()) * format->Height() > maxPixels) return nullptr;
    std::size_t offset = file.bfOffBits;
    // The pixel data must start after the headers and fit into the file. The offset is compared
    // with the size before the subtraction, which would wrap round otherwise.
    if (offset < sizeof(file) + format->HeaderBytes() || offset > bytes.size() ||
        bytes.size() - offset < format->ImageBytes()) {
        return nullptr;
    }
    auto surface = Surface::Create(format->Width(), format->Height());
    if (!surface) return nullptr;
    for (int y = 0; y < format->Height(); ++y)
        format->ReadRow(data + offset + format->RowOffset(y), surface->Row(y));
    auto bitmap = std::make_shared<detail::GdiBitmap>(std::move(surface), format->BitCount());
    bitmap->SetColorTable(format->Colors());
    return HBITMAP(GdiObjectTable::Instance().Add(std::move(bitmap)));
}

// A `bitCount` of 0 keeps the bitmap's own depth.
std::optional<std::string> SaveBmp(HBITMAP handle, int bitCount) {
    auto bitmap = GdiObjectTable::Instance().FindAs<detail::GdiBitmap>(handle.value);
    if (!bitmap) return std::nullopt;
    auto format = detail::DibFormat::ForWriting(bitmap->Width(), bitmap->Height(),
                                        bitCount != 0 ? bitCount : bitmap->BitsPixel(), bitmap->ColorTable());
    if (!format) return std::nullopt;
    BITMAPINFOHEADER info = format->Header();
    std::size_t tableBytes = format->Colors().size() * sizeof(RGBQUAD);
    BITMAPFILEHEADER file;
    file.bfType = detail::kSignature;
    // The two headers take 14 + 40 = 54 bytes; a table of 256 colours moves the pixels to 54 +
    // 1024 = 1078.
    file.bfOffBits = static_cast<DWORD>(sizeof(file) + sizeof(info) + tableBytes);
    file.bfSize = static_cast<DWORD>(file.bfOffBits + format->ImageBytes());
    std::string out;
    out.reserve(file.bfSize);
    detail::Append(out, &file, sizeof(file));
    detail::Append(out, &info, sizeof(info));
    detail::Append(out, format->Colors().data(), tableBytes);
    std::vector<BYTE> row(format->RowBytes());
    // The rows go out from the last to the first, the order a BMP with a positive height calls
    // for.
    for (int y = format->Height() - 1; y >= 0; --y) {
        format->WriteRow(bitmap->Pixels().Row(y), row.data());
        detail::Append(out, row.data(), row.size());
    }
    return out;
}

HBITMAP LoadBmpFile(std::string_view path) {
    auto bytes = ReadFileContents(path);
    return bytes ? LoadBmp(*bytes) : nullptr;
}

bool SaveBmpFile(std::string_view path, HBITMAP bitmap, int bitCount) {
    auto bytes = SaveBmp(bitmap, bitCount);
    // The file is replaced only once the bitmap has been encoded, so a failed conversion leaves
    // the old one alone.
    return bytes && ReplaceFileContents(path, *bytes);
}

}  // namespace plat
