/*
 * Copies a GDI bitmap into a global memory block as a DIB and writes such blocks out as bitmap
 * files. SaveWindowAsBitmap runs the whole path: it copies the client area into a bitmap,
 * BitmapToDIB turns that into a block, and SaveDIBFile puts a file header before it. The
 * conversion asks GetDIBits twice, first for the image size and then for the rows, with the
 * palette selected into the screen DC throughout. BitmapToDIB hands its block to the caller, who
 * must free it.
 */
#include "foundation/DibFiles.h"

#include <cstring>
#include <string>

#include "platform/base/ByteWriter.h"
#include "platform/base/CRect.h"
#include "platform/core/GlobalMemoryApi.h"
#include "platform/gdi/BitmapApi.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CPalette.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/PaintApi.h"
#include "platform/win/WindowPosApi.h"

namespace {

constexpr WORD kBitmapFileType = 19778;  // "BM"
constexpr DWORD kFileHeaderSize = 14;
constexpr WORD kDibBitCount = 32;

// The screen DC with a palette selected and realised, put back as found.
class ScreenWithPalette {
public:
    explicit ScreenWithPalette(HPALETTE palette) : screen_(GetDC(HWND())) {
        dc_.Attach(screen_);
        if (!palette) defaultPalette_.CreateStockObject(DEFAULT_PALETTE);
        oldPalette_ = dc_.SelectPalette(palette ? CPalette::FromHandle(palette) : &defaultPalette_, FALSE);
        dc_.RealizePalette();
    }
    // The old palette goes back first, so that defaultPalette_ is no longer selected when it is
    // destroyed. Detach must come before ReleaseDC: a CDC still holding the handle would delete a
    // DC that was only borrowed.
    ~ScreenWithPalette() {
        if (oldPalette_) dc_.SelectPalette(oldPalette_, FALSE);
        dc_.Detach();
        ReleaseDC(HWND(), screen_);
    }
    ScreenWithPalette(const ScreenWithPalette&) = delete;
    ScreenWithPalette& operator=(const ScreenWithPalette&) = delete;

    HDC Handle() const { return screen_; }

private:
    HDC screen_;
    CDC dc_;
    CPalette defaultPalette_;
    CPalette* oldPalette_ = nullptr;
};

// The image size GetDIBits reported, or the size of 32-bit rows; half as
// much again for compressed images.
DWORD ImageBytes(const BITMAPINFOHEADER& header) {
    DWORD bytes = header.biSizeImage;
    if (bytes == 0) {
        // Rounds a row up to whole 32-bit units: a width of 3 gives 96 bits, (96 + 31) & ~31 = 96,
        // so 12 bytes a row.
        const DWORD rowBits = (static_cast<DWORD>(kDibBitCount) * static_cast<DWORD>(header.biWidth) + 31) & ~31u;
        bytes = rowBits / 8 * static_cast<DWORD>(header.biHeight);
    }
    if (header.biCompression != BI_RGB) bytes = bytes / 2 * 3;
    return bytes;
}

// Locks the block for the call; false for an unknown block.
template <class Use>
bool WithLocked(HGLOBAL block, Use use) {
    void* data = GlobalLock(block);
    if (!data) return false;
    const bool done = use(static_cast<BYTE*>(data));
    GlobalUnlock(block);
    return done;
}

// Reads the header into the block, then the rows behind it.
bool FillDib(HGLOBAL& block, HDC screen, HBITMAP bitmap, const BITMAPINFOHEADER& request) {
    // A working copy, because the first GetDIBits call may change the size and compression that
    // the second one relies on.
    BITMAPINFOHEADER header = request;
    const auto info = [](BYTE* data) { return reinterpret_cast<BITMAPINFO*>(data); };
    const bool measured = WithLocked(block, [&](BYTE* data) {
        std::memcpy(data, &header, sizeof header);
        // With null for the pixels GetDIBits only completes the header inside the block, so 40
        // bytes are enough here.
        if (!GetDIBits(screen, bitmap, 0, static_cast<UINT>(header.biHeight), nullptr, info(data), DIB_RGB_COLORS)) {
            return false;
        }
        std::memcpy(&header, data, sizeof header);
        return true;
    });
    if (!measured) return false;
    // On failure GlobalReAlloc leaves the old block valid, and the caller still holds its handle
    // and frees it.
    const HGLOBAL grown = GlobalReAlloc(block, sizeof header + ImageBytes(header), GMEM_MOVEABLE);
    if (!grown) return false;
    // The block may have moved. Passing the new handle back by reference lets the caller free or
    // return the right one, even if reading the rows fails.
    block = grown;
    return WithLocked(block, [&](BYTE* data) {
        return GetDIBits(screen, bitmap, 0, static_cast<UINT>(header.biHeight), data + sizeof header, info(data),
                         DIB_RGB_COLORS) != 0;
    });
}

// The file header of a DIB block of that size and header.
std::string FileHeader(std::size_t blockSize, const BITMAPINFOHEADER& header) {
    // For the 32-bit blocks made here this is 14 + 40 = 54. At 8 bits or fewer a colour table of
    // 4-byte entries lies between header and rows, for example 4 << 8 = 1024 bytes.
    DWORD dataOffset = kFileHeaderSize + header.biSize;
    if (header.biBitCount <= 8) dataOffset += 4u << header.biBitCount;
    plat::ByteWriter out;
    out.U16(kBitmapFileType);
    out.U32(static_cast<DWORD>(blockSize + kFileHeaderSize));
    out.U16(0);
    out.U16(0);
    out.U32(dataOffset);
    return out.Take();
}

}  // namespace

HGLOBAL BitmapToDIB(HBITMAP bitmap, DWORD compression, HPALETTE palette) {
    // Bit-field images carry colour masks behind the header, for which the 40-byte block of the
    // first GetDIBits call has no room.
    if (compression == BI_BITFIELDS) return HGLOBAL();
    BITMAP size;
    const CBitmap* source = bitmap ? CBitmap::FromHandle(bitmap) : nullptr;
    if (!source || !source->GetBitmap(&size)) return HGLOBAL();
    BITMAPINFOHEADER header;
    header.biSize = sizeof header;
    header.biWidth = size.bmWidth;
    // A positive height asks for bottom-up rows.
    header.biHeight = size.bmHeight;
    header.biPlanes = 1;
    header.biBitCount = kDibBitCount;
    header.biCompression = compression;
    const ScreenWithPalette screen(palette);
    HGLOBAL block = GlobalAlloc(GMEM_FIXED, sizeof header);
    if (block && FillDib(block, screen.Handle(), bitmap, header)) return block;
    // FillDib may have replaced the handle, so this frees the block as it now stands, grown or
    // not.
    if (block) GlobalFree(block);
    return HGLOBAL();
}

int SaveDIBFile(LPCTSTR path, HGLOBAL dib) {
    const std::size_t blockSize = dib ? GlobalSize(dib) : 0;
    // The header is copied out of the block below, so a smaller block, or none, is refused here.
    if (blockSize < sizeof(BITMAPINFOHEADER)) return 0;
    std::string bytes;
    const bool read = WithLocked(dib, [&](BYTE* data) {
        BITMAPINFOHEADER header;
        std::memcpy(&header, data, sizeof header);
        bytes = FileHeader(blockSize, header);
        bytes.append(reinterpret_cast<const char*>(data), blockSize);
        return true;
    });
    // A picture saved over an older one replaces it whole or leaves it.
    return read && plat::ReplaceFileContents(path, bytes) ? 1 : 0;
}

int SaveWindowAsBitmap(LPCTSTR path, HWND window) {
    CRect client;
    if (!GetClientRect(window, &client)) return 0;
    const HDC windowDc = GetDC(window);
    if (!windowDc) return 0;
    CDC source;
    source.Attach(windowDc);
    CDC memory;
    CBitmap picture;
    memory.CreateCompatibleDC(&source);
    // Made compatible with the window's DC, not with memory: a new memory DC holds a monochrome
    // bitmap and would give a monochrome picture.
    picture.CreateCompatibleBitmap(&source, client.Width(), client.Height());
    CBitmap* old = memory.SelectObject(&picture);
    memory.BitBlt(0, 0, client.Width(), client.Height(), &source, 0, 0, SRCCOPY);
    // GetDIBits needs a bitmap that is not selected into a DC, so the picture is taken out before
    // BitmapToDIB reads it.
    memory.SelectObject(old);
    source.Detach();
    ReleaseDC(window, windowDc);
    const HGLOBAL dib = BitmapToDIB(HBITMAP(picture.m_hObject), BI_RGB, HPALETTE());
    const int saved = SaveDIBFile(path, dib);
    if (dib) GlobalFree(dib);
    return saved;
}
