#pragma once
// A server and login that a caller hands to the channels (from a
// server-address line or a download dialog). Only the fields named here
// are read; the head and what follows the host are the caller's.

#include <cstddef>

#include "platform/base/WinTypes.h"

#pragma pack(push, 1)
struct ServerAddress {
    BYTE head[6]{};
    char user[64]{};
    char password[64]{};
    WORD port{};
    char host[128]{};
};
#pragma pack(pop)
static_assert(offsetof(ServerAddress, port) == 134 && offsetof(ServerAddress, host) == 136,
              "server address fields follow each other without gaps");
