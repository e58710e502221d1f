#pragma once
// One line of the keyboard spirit's list: what it shows and what picking
// it hands to the owner with "Compile Drag Data".

#include "comm/StockCode.h"
#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

namespace compman {

// The "Compile Drag Data" codes of the spirit's picks.
inline constexpr WPARAM kDragStock = 0x1000;  // also a numeric shortcut, by name
inline constexpr WPARAM kDragIndicator = 0x1002;
inline constexpr WPARAM kDragPage = 0x1008;
inline constexpr WPARAM kDragPeriod = 0x1012;

struct SpiritMatch {
    // The columns: the code typed, the name, the kind (a market's name for
    // a security).
    CString key;
    CString caption;
    CString category;
    // The "Compile Drag Data" code; a security (code 0x1000) goes over as
    // its stock code, an indicator as the formula of that name and kind,
    // everything else by name.
    WPARAM dragCode = 0;
    StockCode stock;
    CString dragName;
    int dragType = -1;
};

}  // namespace compman
