#pragma once
// The object behind an HDC: its state, the surface it draws on and the
// clip in device coordinates. A memory DC draws on its selected bitmap; a
// surface DC (handed out by the window manager) draws on part of a shared
// surface: device (0, 0) lies at its origin there, it sees only its
// visible region, and it collects the damage it does. A DC is used by one
// thread at a time.

#include <memory>
#include <optional>
#include <vector>

#include "platform/gdi/DrawRecord.h"
#include "platform/gdi/detail/DamageAreas.h"
#include "platform/gdi/detail/DcState.h"
#include "platform/gdi/detail/DeviceCaps.h"
#include "platform/gdi/detail/PaintSource.h"
#include "platform/gdi/detail/Rop3.h"
#include "platform/gdi/detail/SpanPainter.h"

namespace plat::detail {

class PdfPrinter;

class DeviceContext {
public:
    // A memory DC with the stock 1x1 monochrome bitmap selected.
    static std::unique_ptr<DeviceContext> CreateMemory();
    // A DC on part of a surface; `visible` is in device coordinates.
    static std::unique_ptr<DeviceContext> CreateOnSurface(std::shared_ptr<Surface> surface, POINT origin,
                                                          RegionData visible);
    // A DC of the device area `area` with nothing to draw on: text is
    // shaped and measured, drawing leaves no pixels (until a bitmap is
    // selected into it).
    static std::unique_ptr<DeviceContext> CreateMeasuring(const RECT& area);

    bool IsMemory() const { return !surface_; }
    DWORD Handle() const { return handle_; }
    void SetHandle(DWORD handle) { handle_ = handle; }
    DcState& State() { return state_; }
    const DcState& State() const { return state_; }
    const DeviceCaps& Caps() const { return caps_; }
    void SetCaps(const DeviceCaps& caps) { caps_ = caps; }

    // Null when there is nothing to draw on.
    Surface* Target() const;
    POINT Origin() const { return origin_; }
    // Visible region and surface, without the application's clip.
    RegionData DeviceArea() const;
    // What drawing may touch: the device area and the application's clip.
    const RegionData& Clip();
    // Call after changing the application's clip or the selected bitmap.
    void ClipChanged() { clipCache_.reset(); }

    // A logical rectangle in device coordinates, its edges put in order.
    RECT ToDeviceOrdered(const RECT& logical) const;
    std::vector<POINT> ToDevice(const POINT* logical, int count) const;
    // A region given in logical coordinates (FillRgn and its kin).
    RegionData ToDevice(const RegionData& logical) const;

    // SaveDC / RestoreDC: levels count from 1; a negative level is relative.
    int Save();
    bool Restore(int level);

    // Pixel values and paint sources for this DC's surface.
    Pixel TargetPixel(COLORREF color) const;
    PaintSource PenSource() const;
    PaintSource BackgroundSource() const;
    std::optional<PaintSource> BrushSource(const GdiBrush& brush) const;
    std::optional<PaintSource> CurrentBrushSource() const;
    Rop3 Mix() const { return Rop3::FromMix(state_.mixMode); }

    // Runs draw(SpanPainter&) on the surface and records the damage;
    // false when there is no surface.
    template <class Draw>
    bool Paint(const PaintSource& source, Rop3 rop, Draw&& draw) {
        Surface* target = Target();
        if (target == nullptr) return false;
        SpanPainter painter(*target, origin_, Clip(), source, rop);
        draw(painter);
        AddDamage(painter.Touched());
        return true;
    }
    void AddDamage(const RECT& device);
    // The bounding box, in surface coordinates, of the pixels touched
    // since the last call; empty when none.
    RECT TakeDamage() { return damage_.TakeBounds(); }
    // The same pixels as a few rectangles.
    std::vector<RECT> TakeDamageAreas() { return damage_.Take(); }

    // The printer behind a printer DC; null for other DCs.
    PdfPrinter* Printer() const { return printer_.get(); }
    void SetPrinter(std::shared_ptr<PdfPrinter> printer) { printer_ = std::move(printer); }

    void StartRecording() { recording_.emplace(); }
    bool IsRecording() const { return recording_.has_value(); }
    const std::vector<DrawRecord>* Recording() const { return recording_ ? &*recording_ : nullptr; }
    // Adds the record (with the clip bounds) when this DC records.
    void Record(DrawRecord record);
    // A record with the current pen, brush and mix mode filled in.
    DrawRecord MakeRecord(DrawOp op) const;

private:
    DeviceContext() = default;

    DWORD handle_ = 0;
    DcState state_;
    std::vector<DcState> saved_;
    DeviceCaps caps_ = DeviceCaps::Screen();
    std::shared_ptr<Surface> surface_;
    POINT origin_{};
    RegionData visible_;
    // The device area of a measuring DC without a bitmap.
    std::optional<RECT> measured_;
    std::optional<RegionData> clipCache_;
    DamageAreas damage_;
    std::optional<std::vector<DrawRecord>> recording_;
    std::shared_ptr<PdfPrinter> printer_;
};

}  // namespace plat::detail
