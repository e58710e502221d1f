#pragma once
// The payload of a Refusal frame: the server does not let the login in.
//
//   0  u8     final: nonzero when retrying is pointless
//   1  bytes  reason text (GBK, may be empty)

#include <optional>
#include <string>
#include <string_view>

namespace plat {

class LoginRefusal {
public:
    bool final = false;
    std::string reason;

    std::string Encode() const;
    static std::optional<LoginRefusal> Decode(std::string_view payload);
};

}  // namespace plat
