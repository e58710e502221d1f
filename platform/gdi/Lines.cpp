/*
 * Implements the current-position and line calls on top of the device context table, the pen
 * stroker and the recorder. A call looks up its context, fails with FALSE if there is none, maps
 * logical points to device points, strokes them and passes them on to be recorded.
 */
#include "platform/gdi/Lines.h"

#include "platform/gdi/DcTable.h"
#include "platform/gdi/PenStroker.h"

namespace plat::lines_detail {

// Takes the points by value, so callers can move in a vector they no longer need.
void Record(DeviceContext& dc, DrawOp op, std::vector<POINT> points) {
    if (!dc.IsRecording()) return;
    DrawRecord record = dc.MakeRecord(op);
    record.points = std::move(points);
    dc.Record(std::move(record));
}

}  // namespace plat::lines_detail

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT previous) {
    auto* dc = plat::DcTable::Instance().Find(hdc);
    if (dc == nullptr) return FALSE;
    // The old position is copied out before it is overwritten.
    if (previous != nullptr) *previous = dc->State().currentPos;
    dc->State().currentPos = {x, y};
    dc->State().stylePhase = 0;
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
    auto* dc = plat::DcTable::Instance().Find(hdc);
    if (dc == nullptr) return FALSE;
    auto& state = dc->State();
    // Both ends are computed before currentPos changes; otherwise the line would start at its own
    // end.
    std::vector<POINT> points{state.mapping.ToDevice(state.currentPos), state.mapping.ToDevice(POINT{x, y})};
    state.currentPos = {x, y};
    plat::PenStroker(*dc).Stroke(points, false, &state.stylePhase);
    plat::lines_detail::Record(*dc, plat::DrawOp::Line, std::move(points));
    return TRUE;
}

BOOL GetCurrentPositionEx(HDC hdc, LPPOINT position) {
    auto* dc = plat::DcTable::Instance().Find(hdc);
    if (dc == nullptr || position == nullptr) return FALSE;
    *position = dc->State().currentPos;
    return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* points, int count) {
    auto* dc = plat::DcTable::Instance().Find(hdc);
    if (dc == nullptr || points == nullptr || count < 2) return FALSE;
    auto device = dc->ToDevice(points, count);
    // No phase pointer is passed, so a polyline leaves the dash phase of a LineTo sequence alone.
    plat::PenStroker(*dc).Stroke(device, false);
    plat::lines_detail::Record(*dc, plat::DrawOp::Polyline, std::move(device));
    return TRUE;
}
