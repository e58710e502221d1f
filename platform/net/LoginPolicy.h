#pragma once
// How a loopback quote server answers a login.

#include <string>

#include "platform/base/WinTypes.h"

namespace plat {

struct LoginPolicy {
    DWORD serverId = 1;
    // Kinds of data served: bit 0 stocks, 1 Hong Kong, 2 foreign markets,
    // 3 futures, 4 foreign exchange; 0x20 stops the login handling.
    WORD kindFlags = 0x0001;
    // Sent as the configuration text (count 0)...
    std::string configText;
    // ...unless a message for the user is set (count -1).
    std::string message;
    // The login answer as a compressed answer.
    bool compress = false;
    // When set, sent as the login answer as it is.
    std::string packet;

    // Refuses the login instead, with the reason; final tells the client
    // not to try again.
    bool refuse = false;
    bool refuseFinal = false;
    std::string refuseReason;

    bool answerPings = true;
};

}  // namespace plat
