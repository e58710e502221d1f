#pragma once
// The payload of a Notice frame: a report the server asks the transport to
// pass to the owner as it is: close the frame (16), a status text (256) or
// keep the user interface alive (512).
//
//   0  u32    event code
//   4  bytes  text (GBK, may be empty)

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/WinTypes.h"

namespace plat {

class ServerNotice {
public:
    DWORD eventCode = 0;
    std::string text;

    // Whether the code is one a server may report.
    bool IsForwarded() const;
    std::string Encode() const;
    static std::optional<ServerNotice> Decode(std::string_view payload);
};

}  // namespace plat
