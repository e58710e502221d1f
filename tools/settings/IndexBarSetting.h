#pragma once
// The four-value record that the index-bar, chart hot-key and user-line
// archives write first and read back first without using it.

#include "platform/base/WinTypes.h"

class CArchive;

struct IndexBarSetting {
    // Four little-endian 32-bit values in field order.
    void Serialize(CArchive& ar);

    LONG first = 0;
    LONG second = 1;
    LONG pair[2] = {};
};
