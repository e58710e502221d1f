#pragma once
// The first 52 bytes of a server's channel text notice (0x010E), posted by
// the frame's notice handling to its main-link sub-command 105 with the
// handle of the connection that delivered it in place of the answer's own
// field: when the apply flag is set, the channel is moved to the server
// the text and the value name. Allocated by the poster, freed by the
// handler.

#include <cstddef>
#include <cstdint>

#include "platform/base/WinTypes.h"

#pragma pack(push, 1)
struct ChannelTextNotice {
    BYTE head[20];
    // NUL-terminated unless it fills the field.
    char text[20];
    WORD value;
    WORD apply;
    DWORD connection;
    BYTE unused[4];
};
#pragma pack(pop)
static_assert(sizeof(ChannelTextNotice) == 52 && offsetof(ChannelTextNotice, connection) == 44,
              "the notice's first 52 bytes");

inline constexpr int kChannelTextCommand = 105;
