#pragma once
// Whether a server on this machine has gone: a numeric loopback address
// (127.0.0.0/8, ::1) that refuses a connection to the port. Any other
// address is never probed, and a loopback port that neither takes nor
// refuses the connection within a moment counts as served.

#include <string>

#include "platform/base/WinTypes.h"

namespace plat {

bool IsLoopbackServerGone(const std::string& host, WORD port);

}  // namespace plat
