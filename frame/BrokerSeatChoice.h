#pragma once
// What the frame asks of the broker seat window ("经纪信息", made by
// class name above the frame) when a broker code is handed over.

#include "platform/base/WinTypes.h"

class BrokerSeatChoice {
public:
    virtual ~BrokerSeatChoice() = default;
    // The seat's 4 characters; with report an unknown seat is told to the
    // user. 1 when its broker is known and asked for.
    virtual int SelectSeat(const char* seat, BOOL report) = 0;
};
