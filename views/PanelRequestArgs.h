#pragma once
// What the right-hand pane hands a panel window with "ZEL_PARENT_MSG"
// (wParam the panel's kind) so that its grid builds its request packets
// for the pane's request cycle.

#include <string>
#include <vector>

#include "platform/base/WinTypes.h"

class CStockInfo;

struct PanelRequestArgs {
    int kind = 0;
    const BYTE* requestIndex = nullptr;
    // Set to the main packet's length by the builder.
    WORD* length = nullptr;
    CStockInfo* stock = nullptr;
    // Further packets go here; none: the main packet alone is sent.
    std::vector<std::string>* packets = nullptr;
    // The main packet.
    std::string packet;
};
