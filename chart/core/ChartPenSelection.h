#pragma once
// Selects a pen and a brush (either may be null) into a device context
// for the life of the object and puts the previous ones back. Unlike
// ChartDCState it leaves the current position where drawing moved it.

#include "platform/gdi/CBrush.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CPen.h"

class ChartPenSelection {
public:
    ChartPenSelection(CDC* dc, CPen* pen, CBrush* brush)
        : dc_(dc),
          pen_(pen != nullptr ? dc->SelectObject(pen) : nullptr),
          brush_(brush != nullptr ? dc->SelectObject(brush) : nullptr) {}
    ChartPenSelection(const ChartPenSelection&) = delete;
    ChartPenSelection& operator=(const ChartPenSelection&) = delete;
    ~ChartPenSelection() {
        if (brush_ != nullptr) dc_->SelectObject(brush_);
        if (pen_ != nullptr) dc_->SelectObject(pen_);
    }

private:
    CDC* dc_;
    CPen* pen_;
    CBrush* brush_;
};
