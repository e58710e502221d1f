/*
 * Turns DC handles into DeviceContext objects through the shared DcTable, then reads or changes
 * the DcState each one holds. Simple attributes are set through Exchange and read through Read,
 * which give a failure value for an unknown handle. SelectObject also looks the object up in
 * GdiObjectTable and puts a shared reference in the state slot for its kind, while bitmaps and
 * regions take their own paths because they affect clipping. A new DC is set up first and added to
 * the table last, and the table supplies the handle the caller gets.
 */
#include "platform/gdi/DeviceContexts.h"

#include "platform/gdi/Clipping.h"
#include "platform/gdi/DcTable.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjectTable.h"

namespace plat::dcs_detail {

// The pointer is borrowed from the table, so it must not be kept across DeleteDC. Null means the
// handle is unknown.
DeviceContext* Find(HDC hdc) { return DcTable::Instance().Find(hdc); }

// The cast is unchecked, so the caller must have matched the object's Type() to the slot first.
template <class T>
HGDIOBJ Swap(GdiSelection<T>& slot, std::shared_ptr<GdiObject> object) {
    // Read before the slot is overwritten, since the old selection is gone after the assignment.
    HGDIOBJ previous(slot ? slot->Handle() : 0);
    slot = GdiSelection<T>(std::static_pointer_cast<T>(std::move(object)));
    return previous;
}

HGDIOBJ SelectBitmap(DeviceContext& dc, std::shared_ptr<GdiObject> object) {
    auto bitmap = std::static_pointer_cast<GdiBitmap>(std::move(object));
    // Refused before anything changes, so the DC keeps its present bitmap.
    if (!dc.IsMemory()) return nullptr;
    HGDIOBJ previous(dc.State().bitmap ? dc.State().bitmap->Handle() : 0);
    // A stock bitmap is selected without a claim, so one DC holding it does not keep it from
    // another.
    if (bitmap->IsStock()) {
        dc.State().bitmap = GdiSelection<GdiBitmap>(bitmap);
    } else {
        // Other bitmaps must first be claimed for this DC. If the claim fails, the old selection
        // stays in place; if it succeeds, Adopt tells the new selection that the claim is already
        // made.
        if (!bitmap->Claim(dc.Handle())) return nullptr;
        dc.State().bitmap = GdiSelection<GdiBitmap>(bitmap, GdiSelection<GdiBitmap>::Adopt{});
    }
    // Has to follow the swap, so that whatever is worked out again for the clip sees the new
    // bitmap.
    dc.ClipChanged();
    return previous;
}

// Sets a DC attribute and returns its previous value, or `failure`.
template <class T, class Valid>
T Exchange(HDC hdc, T DcState::*field, T value, T failure, Valid valid) {
    auto* dc = Find(hdc);
    // A refused value leaves the field as it was and gives the same result as an unknown DC.
    if (dc == nullptr || !valid(value)) return failure;
    T previous = dc->State().*field;
    dc->State().*field = value;
    return previous;
}

template <class T>
T Read(HDC hdc, T DcState::*field, T failure) {
    auto* dc = Find(hdc);
    return dc == nullptr ? failure : dc->State().*field;
}

// Both ends are included. The bounds are captured by value, so the returned check stays valid
// after this call ends.
auto InRange(int low, int high) {
    return [low, high](int v) { return v >= low && v <= high; };
}

// For attributes where no value is refused; their setters fail only on an unknown DC.
constexpr auto kAny = [](auto) { return true; };

}  // namespace plat::dcs_detail

HDC CreateCompatibleDC(HDC hdc) {
    // Only the capabilities are taken from the model; its selected objects, colours and modes are
    // not copied.
    auto dc = plat::DeviceContext::CreateMemory();
    if (auto* model = plat::dcs_detail::Find(hdc)) {
        dc->SetCaps(model->Caps());
    } else if (hdc) {
        // A handle that is neither null nor known is an error, and the DC just made is dropped
        // without entering the table.
        return nullptr;
    }
    return plat::DcTable::Instance().Add(std::move(dc));
}

BOOL DeleteDC(HDC hdc) { return plat::DcTable::Instance().Remove(hdc); }

int SaveDC(HDC hdc) {
    auto* dc = plat::dcs_detail::Find(hdc);
    // 0 stands for failure here, so it is not a state to hand to RestoreDC.
    return dc == nullptr ? 0 : dc->Save();
}

BOOL RestoreDC(HDC hdc, int savedDC) {
    auto* dc = plat::dcs_detail::Find(hdc);
    return dc != nullptr && dc->Restore(savedDC);
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
    auto* dc = plat::dcs_detail::Find(hdc);
    auto found = plat::GdiObjectTable::Instance().Find(object.value);
    if (dc == nullptr || !found) return nullptr;
    auto& state = dc->State();
    // The type picks the slot and so vouches for the unchecked casts in Swap and SelectBitmap.
    // Kinds without a case, palettes among them, give null.
    switch (found->Type()) {
        case OBJ_PEN: return plat::dcs_detail::Swap(state.pen, std::move(found));
        case OBJ_BRUSH: return plat::dcs_detail::Swap(state.brush, std::move(found));
        case OBJ_FONT: return plat::dcs_detail::Swap(state.font, std::move(found));
        case OBJ_BITMAP: return plat::dcs_detail::SelectBitmap(*dc, std::move(found));
        // The result is the region kind packed into a handle, not an object, so it cannot be
        // selected later to bring the old clip back.
        case OBJ_REGION: return HGDIOBJ(static_cast<DWORD>(SelectClipRgn(hdc, HRGN(object))));
        default: return nullptr;
    }
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
    auto* dc = plat::dcs_detail::Find(hdc);
    if (dc == nullptr) return nullptr;
    const auto& state = dc->State();
    const plat::GdiObject* object = nullptr;
    switch (type) {
        case OBJ_PEN: object = state.pen.get(); break;
        case OBJ_BRUSH: object = state.brush.get(); break;
        case OBJ_FONT: object = state.font.get(); break;
        case OBJ_BITMAP: object = state.bitmap.get(); break;
        case OBJ_PAL: object = state.palette.get(); break;
        default: break;
    }
    // An empty slot and a kind not listed above both come out as a null handle.
    return HGDIOBJ(object ? object->Handle() : 0);
}

COLORREF SetTextColor(HDC hdc, COLORREF color) {
    return plat::dcs_detail::Exchange(hdc, &plat::DcState::textColor, color, CLR_INVALID,
                                      plat::dcs_detail::kAny);
}
COLORREF GetTextColor(HDC hdc) { return plat::dcs_detail::Read(hdc, &plat::DcState::textColor, CLR_INVALID); }
COLORREF SetBkColor(HDC hdc, COLORREF color) {
    return plat::dcs_detail::Exchange(hdc, &plat::DcState::bkColor, color, CLR_INVALID,
                                      plat::dcs_detail::kAny);
}
COLORREF GetBkColor(HDC hdc) { return plat::dcs_detail::Read(hdc, &plat::DcState::bkColor, CLR_INVALID); }
int SetBkMode(HDC hdc, int mode) {
    // Modes outside the range are refused, so 0 can only mean failure, as it is below TRANSPARENT.
    return plat::dcs_detail::Exchange(hdc, &plat::DcState::bkMode, mode, 0,
                                      plat::dcs_detail::InRange(TRANSPARENT, OPAQUE));
}
int GetBkMode(HDC hdc) { return plat::dcs_detail::Read(hdc, &plat::DcState::bkMode, 0); }
int SetROP2(HDC hdc, int mix) {
    return plat::dcs_detail::Exchange(hdc, &plat::DcState::mixMode, mix, 0,
                                      plat::dcs_detail::InRange(R2_BLACK, R2_WHITE));
}
int GetROP2(HDC hdc) { return plat::dcs_detail::Read(hdc, &plat::DcState::mixMode, 0); }
UINT SetTextAlign(HDC hdc, UINT align) {
    return plat::dcs_detail::Exchange(hdc, &plat::DcState::textAlign, align, GDI_ERROR,
                                      plat::dcs_detail::kAny);
}
UINT GetTextAlign(HDC hdc) { return plat::dcs_detail::Read(hdc, &plat::DcState::textAlign, GDI_ERROR); }
int SetPolyFillMode(HDC hdc, int mode) {
    return plat::dcs_detail::Exchange(hdc, &plat::DcState::polyFillMode, mode, 0,
                                      plat::dcs_detail::InRange(ALTERNATE, WINDING));
}
int GetPolyFillMode(HDC hdc) { return plat::dcs_detail::Read(hdc, &plat::DcState::polyFillMode, 0); }
int SetStretchBltMode(HDC hdc, int mode) {
    return plat::dcs_detail::Exchange(hdc, &plat::DcState::stretchMode, mode, 0,
                                      plat::dcs_detail::InRange(BLACKONWHITE, HALFTONE));
}
int GetStretchBltMode(HDC hdc) { return plat::dcs_detail::Read(hdc, &plat::DcState::stretchMode, 0); }

BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT previous) {
    auto* dc = plat::dcs_detail::Find(hdc);
    if (dc == nullptr) return FALSE;
    // Copied out before the new origin is stored; callers that don't need it pass null.
    if (previous != nullptr) *previous = dc->State().brushOrg;
    dc->State().brushOrg = {x, y};
    return TRUE;
}

BOOL GetBrushOrgEx(HDC hdc, LPPOINT origin) {
    auto* dc = plat::dcs_detail::Find(hdc);
    // Unlike in SetBrushOrgEx, a null pointer is a failure, as there would be nowhere to put the
    // answer.
    if (dc == nullptr || origin == nullptr) return FALSE;
    *origin = dc->State().brushOrg;
    return TRUE;
}

int GetDeviceCaps(HDC hdc, int index) {
    auto* dc = plat::dcs_detail::Find(hdc);
    return dc == nullptr ? 0 : dc->Caps().Get(index);
}

namespace plat {

HDC CreateSurfaceDC(std::shared_ptr<Surface> surface, POINT origin, const RegionData& visible) {
    if (!surface) return nullptr;
    return DcTable::Instance().Add(DeviceContext::CreateOnSurface(std::move(surface), origin, visible));
}

RECT TakeDamage(HDC hdc) {
    auto* dc = dcs_detail::Find(hdc);
    return dc == nullptr ? RECT{} : dc->TakeDamage();
}

HDC CreateRecordingDC(int width, int height) {
    auto surface = Surface::Create(width, height);
    if (!surface) return nullptr;
    // Filled on the surface itself, before the DC exists, so the white background never appears
    // among the records.
    surface->Fill(kWhitePixel);
    // The visible region is the whole surface. The DC shares ownership, which keeps the surface
    // alive after the local pointer goes.
    auto dc = DeviceContext::CreateOnSurface(surface, {0, 0}, RegionData(surface->Bounds()));
    dc->StartRecording();
    return DcTable::Instance().Add(std::move(dc));
}

const std::vector<DrawRecord>* GetDrawRecords(HDC hdc) {
    auto* dc = dcs_detail::Find(hdc);
    // The list is not copied, so the pointer must not be used once the DC is deleted.
    return dc == nullptr ? nullptr : dc->Recording();
}

}  // namespace plat
