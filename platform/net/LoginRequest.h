#pragma once
// The payload of a Login frame: what the transport takes from the server
// record for the login.
//
//   0    u32       login request type
//   4    u8        login byte
//   5    char[64]  user name
//   69   char[64]  password
//   133  u32       length n of the pending data
//   137  n bytes   pending data

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/WinTypes.h"

namespace plat {

class LoginRequest {
public:
    static constexpr std::size_t kTextWidth = 64;

    DWORD loginType = 0;
    BYTE loginFlag = 0;
    std::string user;
    std::string password;
    std::string pendingData;

    std::string Encode() const;
    // Empty for a payload of another shape.
    static std::optional<LoginRequest> Decode(std::string_view payload);
};

}  // namespace plat
