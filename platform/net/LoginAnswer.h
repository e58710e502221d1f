#pragma once
// The packet of a LoginAnswer frame, as a quote server sends it (led by
// the 20-byte request header):
//
//   0   u16    type (the login type)
//   4   u32    server id
//   8   u16    login kind (the type again)
//   10  u16    flags: the kinds of data served
//   16  s16    count: 0 or more for a configuration text, below 0 for a
//              message to the user
//   20  s32    text length
//   24  bytes  text (GBK)

#include <string>

#include "platform/base/WinTypes.h"

namespace plat {

class LoginAnswer {
public:
    WORD type = 0;
    DWORD serverId = 0;
    WORD flags = 0;
    SHORT count = 0;
    std::string text;

    std::string Encode() const;
};

}  // namespace plat
