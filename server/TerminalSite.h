#pragma once
// The terminal's quote site in the program folder's "Communication.ini",
// written through the site settings: pointed at a quote server on the
// loopback address (a stock server record of it, made the current server
// of the stock kind, connected at start), or released when the server
// stops (its record removed, nothing connects at start).

#include "platform/base/WinTypes.h"

class TerminalSite {
public:
    // The server record's name.
    static constexpr char kServerName[] = "行情-本机模拟行情";

    static bool PointAt(WORD port);
    // The channels no longer connect at start and the server's record is
    // gone.
    static bool Release();
};
