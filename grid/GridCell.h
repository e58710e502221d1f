#pragma once
// One cell of a grid: what it shows and the data it carries.

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

class GridCell {
public:
    // State bits.
    static constexpr int kSelected = 0x2;
    static constexpr int kFramed = 0x4;
    static constexpr int kReadOnly = 0x8;
    static constexpr int kRowHighlighted = 0x20;
    static constexpr int kTextHighlighted = 0x40;

    virtual ~GridCell() = default;

    int state = 0;
    CString text;
    // A second text, shown by some tables beside the first.
    CString text2;
    // The item data; may carry an object's address.
    LPARAM data = 0;
};
