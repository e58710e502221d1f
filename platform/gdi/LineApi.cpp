/*
 * Strokes lines given in logical coordinates by mapping them to device points and, when the
 * context is recording, stores those same points in a draw record. The current position and dash
 * phase live in the context's state, where MoveToEx sets them and LineTo carries them on; Polyline
 * uses neither.
 */
#include "platform/gdi/LineApi.h"

#include "platform/gdi/detail/DcTable.h"
#include "platform/gdi/detail/PenStroker.h"

namespace plat::detail {

void RecordLine(detail::DeviceContext& dc, DrawOp op, std::vector<POINT> points) {
    // Leaves before building a record, so plain drawing does not pay for one.
    if (!dc.IsRecording()) return;
    DrawRecord record = dc.MakeRecord(op);
    record.points = std::move(points);
    dc.Record(std::move(record));
}

}  // namespace plat::detail

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT previous) {
    auto* dc = plat::detail::DcTable::Instance().Find(hdc);
    if (dc == nullptr) return FALSE;
    if (previous != nullptr) *previous = dc->State().currentPos;
    dc->State().currentPos = {x, y};
    dc->State().stylePhase = 0;
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
    auto* dc = plat::detail::DcTable::Instance().Find(hdc);
    if (dc == nullptr) return FALSE;
    auto& state = dc->State();
    // The stored position is logical and is mapped only now, so a mapping changed since the last
    // call also applies to the start point.
    std::vector<POINT> points{state.mapping.ToDevice(state.currentPos), state.mapping.ToDevice(POINT{x, y})};
    state.currentPos = {x, y};
    // The phase goes in by pointer so that the stroker can advance it for the next LineTo.
    plat::detail::PenStroker(*dc).Stroke(points, false, &state.stylePhase);
    plat::detail::RecordLine(*dc, plat::DrawOp::Line, std::move(points));
    return TRUE;
}

BOOL GetCurrentPositionEx(HDC hdc, LPPOINT position) {
    auto* dc = plat::detail::DcTable::Instance().Find(hdc);
    if (dc == nullptr || position == nullptr) return FALSE;
    *position = dc->State().currentPos;
    return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* points, int count) {
    auto* dc = plat::detail::DcTable::Instance().Find(hdc);
    if (dc == nullptr || points == nullptr || count < 2) return FALSE;
    auto device = dc->ToDevice(points, count);
    plat::detail::PenStroker(*dc).Stroke(device, false);
    // Recording comes last because it moves the points away.
    plat::detail::RecordLine(*dc, plat::DrawOp::Polyline, std::move(device));
    return TRUE;
}
