#pragma once
// What a window hands the request dispatcher: its request packets, each
// stamped with the sequence number of its request index, and the stocks
// whose pushed updates it wants.

#include <string>
#include <vector>

#include "frame/CodeListRequestApi.h"
#include "platform/base/WinTypes.h"

// Flags of a request list; the other bits travel to SendCommRequest.
inline constexpr UINT kRequestNoGroupSubscription = 0x100;  // the groups carry no code list
inline constexpr UINT kRequestOperatorBitsOne = 0x200;      // every batch's operator bits are 1
inline constexpr UINT kRequestNoSubscription = 0x800;       // no code list of any kind
inline constexpr UINT kRequestSendNow = 0x1000;             // at once instead of after 150 ms
inline constexpr UINT kRequestKeepWaiting = 0x2000;         // dropped when the waiting send has this index

struct RequestList {
    // Its low byte is the sequence number stamped into the packets.
    int requestIndex = 0;
    // The dispatcher takes every packet it sends or finds no server kind
    // for, leaving its slot empty; an empty packet, or one of 32768 bytes
    // or more, stays the caller's.
    std::vector<std::string> packets;
    StockRecordList codes;
    UINT flags = 0;
};
