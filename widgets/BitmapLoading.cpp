/*
 * Loads bitmap files and bitmap resources into wrapper objects. A file is read whole into memory,
 * checked for its signature, decoded, and on request parsed again for its colour table; the bitmap
 * is attached to the caller's object last, so an earlier failure leaves that object alone.
 * Resource bitmaps become masked image lists, and small images are drawn from the shared strip.
 */
#include "widgets/BitmapLoading.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/afx/CWinApp.h"
#include "platform/base/ByteReader.h"
#include "platform/gdi/BmpFileApi.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CImageList.h"
#include "platform/gdi/CPalette.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/GdiStructs.h"
#include "platform/gdi/ImageListApi.h"
#include "platform/gdi/ImageResources.h"
#include "platform/sys/CFile.h"
#include "platform/sys/CFileException.h"
#include "widgets/CImageStrip.h"

namespace {

constexpr std::size_t kBmpFileHeaderBytes = 14;
constexpr std::size_t kBmpInfoHeaderBytes = 40;
constexpr std::uint16_t kBmpSignature = 0x4D42;  // "BM"

// The whole file; empty when it cannot be read whole.
std::string ReadWholeFile(const CString& path) {
    CFile file;
    // Denying writers keeps the length measured below valid until the read is done.
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary)) return std::string();
    std::string bytes;
    try {
        bytes.resize(static_cast<std::size_t>(file.GetLength()));
        if (file.Read(bytes.data(), static_cast<UINT>(bytes.size())) != bytes.size()) bytes.clear();
    } catch (CFileException* error) {
        // The exception arrives as a pointer, so the handler has to free it.
        error->Delete();
        bytes.clear();
    }
    return bytes;
}

// The colour table of a file of at most 256 colours as a palette.
bool MakeBmpPalette(std::string_view bytes, CPalette* palette) {
    plat::ByteReader reader(bytes);
    reader.Seek(kBmpFileHeaderBytes);
    const std::uint32_t headerSize = reader.U32();
    // The header size was read at offset 14, so this skip leads to the bit count at 28, and the
    // next one to the number of used colours at 46.
    reader.Skip(10);
    const std::uint16_t bitCount = reader.U16();
    reader.Skip(16);
    const std::uint32_t usedColours = reader.U32();
    if (!reader.Ok() || headerSize < kBmpInfoHeaderBytes) return false;
    // A count of 0 means the full table for the depth: 4 bits give 16 colours, 8 bits give 256. At
    // 24 bits the result is far above 256, so the function succeeds and leaves the palette
    // untouched. The cap of 32 keeps the shift within 64 bits.
    const std::uint64_t colours = usedColours != 0 ? usedColours : (std::uint64_t{1} << std::min<int>(bitCount, 32));
    if (colours > 256) return true;
    // The table follows the info header, whose size is taken from the file: with 40 bytes it
    // starts at 54.
    reader.Seek(kBmpFileHeaderBytes + headerSize);
    // LOGPALETTE already includes one entry, so the block is one entry larger than needed.
    std::vector<unsigned char> block(sizeof(LOGPALETTE) + colours * sizeof(PALETTEENTRY));
    auto* logical = reinterpret_cast<LOGPALETTE*>(block.data());
    logical->palVersion = 0x300;
    logical->palNumEntries = static_cast<WORD>(colours);
    for (std::uint64_t i = 0; i < colours; ++i) {
        PALETTEENTRY& entry = logical->palPalEntry[i];
        // The file stores blue, green, red and a spare byte, the reverse of a palette entry, so
        // the fields are filled one by one.
        entry.peBlue = reader.U8();
        entry.peGreen = reader.U8();
        entry.peRed = reader.U8();
        reader.Skip(1);
        entry.peFlags = 0;
    }
    return reader.Ok() && palette->CreatePalette(logical);
}

}  // namespace

BOOL LoadBmpFile(CBitmap* pBitmap, CString strPath, CPalette* pPalette) {
    const std::string bytes = ReadWholeFile(strPath);
    plat::ByteReader header(bytes);
    if (bytes.size() < kBmpFileHeaderBytes || header.U16() != kBmpSignature) return FALSE;
    const HBITMAP bitmap = plat::LoadBmp(bytes);
    if (!bitmap) return FALSE;
    if (pPalette && !MakeBmpPalette(bytes, pPalette)) {
        // No object owns the bitmap yet, so it would leak if it were not deleted here.
        DeleteObject(bitmap);
        return FALSE;
    }
    return pBitmap->Attach(bitmap);
}

BOOL CreateResourceImageList(CImageList& rList, UINT nIDBitmap, int nCellWidth, int nCellHeight, COLORREF crMask) {
    CBitmap cells;
    // The local object owns the loaded bitmap and frees it on return; the image list keeps its own
    // copy of the pixels.
    cells.Attach(LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(nIDBitmap)));
    if (!cells.m_hObject) return FALSE;
    if (nCellHeight == 0) {
        BITMAP info{};
        GetObject(cells.m_hObject, sizeof info, &info);
        nCellHeight = info.bmHeight;
    }
    // Add cuts the bitmap into cells by width, so 64 pixels at a cell width of 16 give four
    // images; it returns -1 on failure.
    if (rList.Create(nCellWidth, nCellHeight, ILC_COLOR | ILC_MASK, 0, 0) && rList.Add(&cells, crMask) >= 0) {
        return TRUE;
    }
    rList.DeleteImageList();
    return FALSE;
}

CImageList* MakeResourceImageList(UINT nIDBitmap, int nCellWidth, int nCellHeight, COLORREF crMask) {
    auto* list = new CImageList;
    // The result is not passed on: the caller gets a non-null object even when this fails.
    CreateResourceImageList(*list, nIDBitmap, nCellWidth, nCellHeight, crMask);
    return list;
}

void DrawSmallImage(CDC* pDC, int nIndex, RECT* pRect) {
    CImageStrip& strip = GetSmallImageStrip();
    CImageStrip::DrawState state;
    // PrepareDraw and EndDraw enclose the drawing and must be given the same state object.
    strip.PrepareDraw(state, 0, 0);
    strip.DrawImage(pDC, pRect->left, pRect->top, nIndex, FALSE, FALSE, FALSE);
    strip.EndDraw(state);
}
