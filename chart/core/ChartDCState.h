#pragma once
// Saves a device context's state (pen, brush, font, colours, alignment)
// for the life of the object and restores it afterwards, so a chart
// drawing operation leaves the context as it found it even when it ends
// early. Objects selected inside must be declared before it, so that they
// are deselected before they are deleted.

#include "platform/gdi/CDC.h"

class ChartDCState {
public:
    explicit ChartDCState(CDC* dc) : dc_(dc), saved_(dc->SaveDC()) {}
    ChartDCState(const ChartDCState&) = delete;
    ChartDCState& operator=(const ChartDCState&) = delete;
    ~ChartDCState() { dc_->RestoreDC(saved_); }

private:
    CDC* dc_;
    int saved_;
};
