/*
 * Creates pens, brushes and palettes and answers the calls that work on any object handle.
 * Creators check their input, build the object and pass it to AddObject, which stores it in
 * GdiObjectTable and yields the handle. Later calls look the handle up again and treat a missing
 * object or one of the wrong kind as failure. Device contexts are found in DcTable instead, which
 * is why GetObjectType has a second form for them.
 */
#include "platform/gdi/GdiObjectApi.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjectTable.h"
#include "platform/gdi/detail/DcTable.h"
#include "platform/gdi/detail/GdiBitmap.h"
#include "platform/gdi/detail/GdiBrush.h"
#include "platform/gdi/detail/GdiPalette.h"
#include "platform/gdi/detail/GdiPen.h"

namespace plat::detail {

DWORD AddObject(std::shared_ptr<GdiObjectBase> object) { return GdiObjectTable::Instance().Add(std::move(object)); }

}  // namespace plat::detail

HPEN CreatePen(int style, int width, COLORREF color) {
    LOGPEN pen{static_cast<UINT>(style), {width, 0}, color};
    return CreatePenIndirect(&pen);
}

HPEN CreatePenIndirect(const LOGPEN* pen) {
    // Only the low four bits are checked: style 7 is refused, while 0x0105 passes as PS_NULL and
    // keeps its higher bits in the copy.
    if (pen == nullptr || (pen->lopnStyle & PS_STYLE_MASK) > PS_INSIDEFRAME) return nullptr;
    LOGPEN copy = *pen;
    // A negative width becomes 0, and the unused y part is cleared so that it does not reach the
    // stored pen.
    copy.lopnWidth = {std::max(0, static_cast<int>(pen->lopnWidth.x)), 0};
    return HPEN(plat::detail::AddObject(std::make_shared<plat::detail::GdiPen>(copy)));
}

HBRUSH CreateSolidBrush(COLORREF color) {
    return HBRUSH(plat::detail::AddObject(plat::detail::GdiBrush::Solid(color)));
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
    return HBRUSH(plat::detail::AddObject(plat::detail::GdiBrush::Hatch(hatch, color)));
}

HBRUSH CreatePatternBrush(HBITMAP bitmap) {
    // The typed lookup gives null for a handle of another kind, so a pen or an icon passed as a
    // bitmap fails here.
    auto source = plat::GdiObjectTable::Instance().FindAs<plat::detail::GdiBitmap>(bitmap.value);
    if (!source) return nullptr;
    return HBRUSH(plat::detail::AddObject(plat::detail::GdiBrush::Pattern(source->Pixels(), bitmap.value)));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
    if (brush == nullptr) return nullptr;
    switch (brush->lbStyle) {
        case BS_SOLID: return CreateSolidBrush(brush->lbColor);
        // Hands out the shared stock brush instead of a new object; deleting it later reports
        // success and leaves it in place.
        case BS_NULL: return HBRUSH(GetStockObject(NULL_BRUSH));
        case BS_HATCHED: return CreateHatchBrush(static_cast<int>(brush->lbHatch), brush->lbColor);
        // For a pattern, lbHatch carries the bitmap handle and not a hatch index.
        case BS_PATTERN: return CreatePatternBrush(HBITMAP(static_cast<DWORD>(brush->lbHatch)));
        default: return nullptr;
    }
}

HGDIOBJ GetStockObject(int index) { return HGDIOBJ(plat::GdiObjectTable::Instance().Stock(index)); }

// Icons and image lists share the table but are no GDI objects.
BOOL DeleteObject(HGDIOBJ object) {
    // The type test comes first because Delete itself does not look at the type and would remove
    // an icon.
    return GetObjectType(object) != 0 && plat::GdiObjectTable::Instance().Delete(object.value);
}

int GetObject(HGDIOBJ object, int size, LPVOID buffer) {
    // The shared pointer keeps the object alive through Describe, even if another thread deletes
    // the handle meanwhile.
    auto found = plat::GdiObjectTable::Instance().Find(object.value);
    if (!found || size < 0) return 0;
    return found->Describe(size, buffer);
}

DWORD GetObjectType(HGDIOBJ object) {
    auto found = plat::GdiObjectTable::Instance().Find(object.value);
    return found ? found->Type() : 0;
}

DWORD GetObjectType(HDC hdc) {
    auto* dc = plat::detail::DcTable::Instance().Find(hdc);
    if (dc == nullptr) return 0;
    return dc->IsMemory() ? OBJ_MEMDC : OBJ_DC;
}

// Brushes are realised at each use, so there is nothing to reset.
BOOL UnrealizeObject(HGDIOBJ object) { return GetObjectType(object) != 0; }

HPALETTE CreatePalette(const LOGPALETTE* palette) {
    if (palette == nullptr || palette->palNumEntries == 0) return nullptr;
    std::vector<PALETTEENTRY> entries(palette->palNumEntries);
    // The caller's block must hold palNumEntries entries from palPalEntry on; the count is taken
    // from the struct and cannot be checked here.
    std::memcpy(entries.data(), palette->palPalEntry, entries.size() * sizeof(PALETTEENTRY));
    return HPALETTE(plat::detail::AddObject(std::make_shared<plat::detail::GdiPalette>(std::move(entries))));
}

UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries) {
    auto found = plat::GdiObjectTable::Instance().FindAs<plat::detail::GdiPalette>(palette.value);
    if (!found) return 0;
    const auto& all = found->Entries();
    // A null buffer asks for the size: the full entry count is returned, whatever start and count
    // say.
    if (entries == nullptr) return static_cast<UINT>(all.size());
    if (start >= all.size()) return 0;
    // The test above keeps start below the size, so the unsigned subtraction cannot wrap. With 256
    // entries, start 250 and count 20, 6 are copied.
    UINT copied = std::min<UINT>(count, static_cast<UINT>(all.size()) - start);
    std::memcpy(entries, all.data() + start, copied * sizeof(PALETTEENTRY));
    return copied;
}

HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL) {
    auto* dc = plat::detail::DcTable::Instance().Find(hdc);
    auto found = plat::GdiObjectTable::Instance().FindAs<plat::detail::GdiPalette>(palette.value);
    if (dc == nullptr || !found) return nullptr;
    // Read before the assignment below replaces it. A DC that had no palette gives a null handle,
    // the same answer as a failure.
    HPALETTE previous(dc->State().palette ? dc->State().palette->Handle() : 0);
    dc->State().palette = plat::detail::GdiSelection<plat::detail::GdiPalette>(found);
    return previous;
}

UINT RealizePalette(HDC) { return 0; }

UINT GetSystemPaletteEntries(HDC, UINT, UINT, PALETTEENTRY*) { return 0; }
