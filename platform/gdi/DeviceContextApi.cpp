/*
 * Creates device contexts, selects objects into them and reads or sets their attributes. The
 * creating functions put a DC into the shared DcTable and return its handle, which later calls
 * look up again. Selection also goes through GdiObjectTable and stores the object in a typed slot
 * of the DC state. Simple attributes share the Exchange and Read templates, which take a pointer
 * to the DcState field.
 */
#include "platform/gdi/DeviceContextApi.h"

#include "platform/gdi/ClipApi.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjectTable.h"
#include "platform/gdi/detail/DcTable.h"

namespace plat::detail {

// The cast to T is unchecked, so the caller must have matched the object's type to the slot, as
// SelectObject does in its switch.
template <class T>
HGDIOBJ Swap(detail::GdiSelection<T>& slot, std::shared_ptr<GdiObjectBase> object) {
    // Taken before the slot is overwritten; an empty slot gives a null handle, which a caller
    // can't tell from a failure.
    HGDIOBJ previous(slot ? slot->Handle() : 0);
    slot = detail::GdiSelection<T>(std::static_pointer_cast<T>(std::move(object)));
    return previous;
}

HGDIOBJ SelectBitmap(detail::DeviceContext& dc, std::shared_ptr<GdiObjectBase> object) {
    auto bitmap = std::static_pointer_cast<detail::GdiBitmap>(std::move(object));
    // Only a memory DC takes a bitmap; on others the selection fails and nothing changes.
    if (!dc.IsMemory()) return nullptr;
    HGDIOBJ previous(dc.State().bitmap ? dc.State().bitmap->Handle() : 0);
    // Stock bitmaps skip the claim, so one of them can be selected into several DCs at once.
    if (bitmap->IsStock()) {
        dc.State().bitmap = detail::GdiSelection<detail::GdiBitmap>(bitmap);
    } else {
        // The claim comes before the slot is touched, so a refused bitmap leaves the previous one
        // selected.
        if (!bitmap->Claim(dc.Handle())) return nullptr;
        dc.State().bitmap = detail::GdiSelection<detail::GdiBitmap>(bitmap, detail::GdiSelection<detail::GdiBitmap>::Adopt{});
    }
    // The drawable area of a memory DC is that of its bitmap, so the clip is refreshed once the
    // new bitmap is in its slot.
    dc.ClipChanged();
    return previous;
}

// Sets a DC attribute and returns its previous value, or `failure`.
template <class T, class Valid>
T Exchange(HDC hdc, T detail::DcState::*field, T value, T failure, Valid valid) {
    auto* dc = FindDc(hdc);
    // A rejected value leaves the field as it was.
    if (dc == nullptr || !valid(value)) return failure;
    T previous = dc->State().*field;
    dc->State().*field = value;
    return previous;
}

// `failure` is returned only for an unknown DC, so it should be a value the field does not
// normally hold.
template <class T>
T Read(HDC hdc, T detail::DcState::*field, T failure) {
    auto* dc = FindDc(hdc);
    return dc == nullptr ? failure : dc->State().*field;
}

// Both ends are included.
auto InRange(int low, int high) {
    return [low, high](int v) { return v >= low && v <= high; };
}

// For attributes without a checked range, such as colours and text alignment.
constexpr auto kAny = [](auto) { return true; };

}  // namespace plat::detail

HDC CreateCompatibleDC(HDC hdc) {
    // Starts as a fresh memory DC; from the model it takes only the device capabilities, not
    // colours, mapping or selected objects.
    auto dc = plat::detail::DeviceContext::CreateMemory();
    if (auto* model = plat::detail::FindDc(hdc)) {
        dc->SetCaps(model->Caps());
    } else if (hdc) {
        // A null handle is allowed and keeps the default capabilities, but a nonnull handle that
        // names no DC is an error.
        return nullptr;
    }
    return plat::detail::DcTable::Instance().Add(std::move(dc));
}

BOOL DeleteDC(HDC hdc) { return plat::detail::DcTable::Instance().Remove(hdc); }

int SaveDC(HDC hdc) {
    auto* dc = plat::detail::FindDc(hdc);
    return dc == nullptr ? 0 : dc->Save();
}

BOOL RestoreDC(HDC hdc, int savedDC) {
    auto* dc = plat::detail::FindDc(hdc);
    // The level is passed on unchanged; FALSE covers both an unknown DC and a level that Restore
    // refuses.
    return dc != nullptr && dc->Restore(savedDC);
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
    auto* dc = plat::detail::FindDc(hdc);
    // Holds a shared reference to the object while it is moved into its slot.
    auto found = plat::GdiObjectTable::Instance().Find(object.value);
    if (dc == nullptr || !found) return nullptr;
    auto& state = dc->State();
    switch (found->Type()) {
        case OBJ_PEN: return plat::detail::Swap(state.pen, std::move(found));
        case OBJ_BRUSH: return plat::detail::Swap(state.brush, std::move(found));
        case OBJ_FONT: return plat::detail::Swap(state.font, std::move(found));
        case OBJ_BITMAP: return plat::detail::SelectBitmap(*dc, std::move(found));
        // Regions are the exception: the result is the kind of the resulting clip cast to a
        // handle, not the previous object, so it must not be selected back.
        case OBJ_REGION: return HGDIOBJ(static_cast<DWORD>(SelectClipRgn(hdc, HRGN(object))));
        // Palettes end up here too, although GetCurrentObject can report the palette slot.
        default: return nullptr;
    }
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
    auto* dc = plat::detail::FindDc(hdc);
    if (dc == nullptr) return nullptr;
    const auto& state = dc->State();
    // Stays null for an unlisted type as well as an empty slot, and both come back as a null
    // handle.
    const plat::GdiObjectBase* object = nullptr;
    switch (type) {
        case OBJ_PEN: object = state.pen.get(); break;
        case OBJ_BRUSH: object = state.brush.get(); break;
        case OBJ_FONT: object = state.font.get(); break;
        case OBJ_BITMAP: object = state.bitmap.get(); break;
        case OBJ_PAL: object = state.palette.get(); break;
        default: break;
    }
    return HGDIOBJ(object ? object->Handle() : 0);
}

COLORREF SetTextColor(HDC hdc, COLORREF color) {
    return plat::detail::Exchange(hdc, &plat::detail::DcState::textColor, color, CLR_INVALID,
                                      plat::detail::kAny);
}
COLORREF GetTextColor(HDC hdc) { return plat::detail::Read(hdc, &plat::detail::DcState::textColor, CLR_INVALID); }
COLORREF SetBkColor(HDC hdc, COLORREF color) {
    return plat::detail::Exchange(hdc, &plat::detail::DcState::bkColor, color, CLR_INVALID,
                                      plat::detail::kAny);
}
COLORREF GetBkColor(HDC hdc) { return plat::detail::Read(hdc, &plat::detail::DcState::bkColor, CLR_INVALID); }
// Zero lies outside the accepted modes and so marks failure clearly. On a DC in mode 2, passing 1
// returns 2 and stores 1; passing 3 returns 0 and keeps the old mode.
int SetBkMode(HDC hdc, int mode) {
    return plat::detail::Exchange(hdc, &plat::detail::DcState::bkMode, mode, 0,
                                      plat::detail::InRange(TRANSPARENT, OPAQUE));
}
int GetBkMode(HDC hdc) { return plat::detail::Read(hdc, &plat::detail::DcState::bkMode, 0); }
int SetROP2(HDC hdc, int mix) {
    return plat::detail::Exchange(hdc, &plat::detail::DcState::mixMode, mix, 0,
                                      plat::detail::InRange(R2_BLACK, R2_WHITE));
}
int GetROP2(HDC hdc) { return plat::detail::Read(hdc, &plat::detail::DcState::mixMode, 0); }
UINT SetTextAlign(HDC hdc, UINT align) {
    // Zero is a valid alignment, so failure needs GDI_ERROR instead.
    return plat::detail::Exchange(hdc, &plat::detail::DcState::textAlign, align, GDI_ERROR,
                                      plat::detail::kAny);
}
UINT GetTextAlign(HDC hdc) { return plat::detail::Read(hdc, &plat::detail::DcState::textAlign, GDI_ERROR); }
int SetPolyFillMode(HDC hdc, int mode) {
    return plat::detail::Exchange(hdc, &plat::detail::DcState::polyFillMode, mode, 0,
                                      plat::detail::InRange(ALTERNATE, WINDING));
}
int GetPolyFillMode(HDC hdc) { return plat::detail::Read(hdc, &plat::detail::DcState::polyFillMode, 0); }
int SetStretchBltMode(HDC hdc, int mode) {
    return plat::detail::Exchange(hdc, &plat::detail::DcState::stretchMode, mode, 0,
                                      plat::detail::InRange(BLACKONWHITE, HALFTONE));
}
int GetStretchBltMode(HDC hdc) { return plat::detail::Read(hdc, &plat::detail::DcState::stretchMode, 0); }

BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT previous) {
    auto* dc = plat::detail::FindDc(hdc);
    if (dc == nullptr) return FALSE;
    // Copied out before the new origin is stored; the pointer may be null, unlike in
    // GetBrushOrgEx.
    if (previous != nullptr) *previous = dc->State().brushOrg;
    dc->State().brushOrg = {x, y};
    return TRUE;
}

BOOL GetBrushOrgEx(HDC hdc, LPPOINT origin) {
    auto* dc = plat::detail::FindDc(hdc);
    if (dc == nullptr || origin == nullptr) return FALSE;
    *origin = dc->State().brushOrg;
    return TRUE;
}

int GetDeviceCaps(HDC hdc, int index) {
    auto* dc = plat::detail::FindDc(hdc);
    // An unknown DC reads as 0, so callers that divide by a capability need to check it.
    return dc == nullptr ? 0 : dc->Caps().Get(index);
}

namespace plat {

HDC CreateSurfaceDC(std::shared_ptr<Surface> surface, POINT origin, const RegionData& visible) {
    // Checked before the surface is moved into the new DC.
    if (!surface) return nullptr;
    return detail::DcTable::Instance().Add(detail::DeviceContext::CreateOnSurface(std::move(surface), origin, visible));
}

RECT TakeDamage(HDC hdc) {
    auto* dc = detail::FindDc(hdc);
    // An unknown handle gives an empty rectangle instead of an error.
    return dc == nullptr ? RECT{} : dc->TakeDamage();
}

std::vector<RECT> TakeDamageAreas(HDC hdc) {
    auto* dc = detail::FindDc(hdc);
    return dc == nullptr ? std::vector<RECT>{} : dc->TakeDamageAreas();
}

HDC CreateMeasuringDC(int width, int height) {
    // Zero sizes are accepted; only negative ones are refused.
    if (width < 0 || height < 0) return nullptr;
    return detail::DcTable::Instance().Add(detail::DeviceContext::CreateMeasuring(RECT{0, 0, width, height}));
}

HDC CreateRecordingDC(int width, int height) {
    auto surface = Surface::Create(width, height);
    if (!surface) return nullptr;
    // Filled directly on the surface and before recording starts, so the white background does not
    // show up as a draw record.
    surface->Fill(kWhitePixel);
    // The pointer is copied, not moved, because surface->Bounds() is evaluated in the same call
    // and argument order is unspecified.
    auto dc = detail::DeviceContext::CreateOnSurface(surface, {0, 0}, RegionData(surface->Bounds()));
    dc->StartRecording();
    return detail::DcTable::Instance().Add(std::move(dc));
}

const std::vector<DrawRecord>* GetDrawRecords(HDC hdc) {
    auto* dc = detail::FindDc(hdc);
    // The records are not copied, so the pointer must not be used after the DC is deleted.
    return dc == nullptr ? nullptr : dc->Recording();
}

}  // namespace plat
