#pragma once
// The server a download window connects its own channels to: the login
// and host of a ServerAddress (so it goes straight to ApplyChannelServer)
// and a tail that is copied along with the record.

#include "comm/ServerAddress.h"

struct ServerRecord;

#pragma pack(push, 1)
struct ShortServerRecord : ServerAddress {
    BYTE unused[280]{};
    DWORD carried{};
};
#pragma pack(pop)
static_assert(sizeof(ShortServerRecord) == 548, "a short server record is 548 bytes");

// Reads the current server of the site's main kind from "Communication.ini"
// of the settings folder into the record: port, host and login. FALSE,
// and the record unchanged, when it cannot be read.
BOOL LoadDefaultServerRecord(ShortServerRecord& record);
// Port, host and login of the server into the record.
void CopyServerAddress(const ServerRecord& server, ShortServerRecord& record);
