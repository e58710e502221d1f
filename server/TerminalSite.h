#pragma once
// The terminal's quote site in the program folder's "Communication.ini",
// written through the site settings: pointed at a quote server on the
// loopback address (a stock server record of it, made the current server
// of the stock kind, connected at start), or left to connect by hand.

#include "platform/base/WinTypes.h"

class TerminalSite {
public:
    // The server record's name.
    static constexpr char kServerName[] = "行情-本机模拟行情";

    static bool PointAt(WORD port);
    // The channels no longer connect at start.
    static bool Release();
};
