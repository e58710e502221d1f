#pragma once
// What is handed to CLocalCommProvider::Send: a request packet (a single
// request or a batch) with its length and answer option, or a received
// answer packet to install. It lives in memory only and holds the
// packet's address.

#include "comm/PacketTypes.h"
#include "platform/base/WinTypes.h"

struct LocalSendDescriptor {
    // kPacketInstallAnswer, kPacketRequestWithOption or
    // kPacketIgnoredDescriptor; any other kind is a request packet answered
    // in full.
    WORD kind = 0;
    DWORD unused = 0;
    // The packet's length in bytes.
    DWORD length = 0;
    const void* packet = nullptr;
    // kPacketRequestWithOption: nonzero answers every request type, 0 only
    // information requests (class 0x0500) and type 0x0A08.
    // kPacketInstallAnswer: the packet length again.
    DWORD option = 0;
};
