#pragma once
// The record of a grid's WM_NOTIFY to its owner.

#include "platform/controls/NotifyStructs.h"

// Codes.
inline constexpr int kGridBeginDrag = -109;
inline constexpr int kGridEndEdit = -106;

struct GridNotify {
    NMHDR hdr;
    int row;
    int column;
};
