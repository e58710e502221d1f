#pragma once
// The road of a request packet: to the connected channel of its server
// kind, else to a connected channel whose server also serves the kind;
// a packet that no connection took goes to the offline target, which
// answers it from local files. Main thread only.

#include "comm/CommDataManager.h"

enum class RequestRoute {
    Dropped,  // no kind, or nobody took it
    Server,
    Offline,
};

// kind -1 takes the packet's own server kind. The offline target answers
// every request type when no channel connection was there; after a failed
// send, as the option "自动从本地盘读取数据" says.
RequestRoute RouteRequestPacket(CommDataManager& manager, const void* packet, int length, int kind = -1);
