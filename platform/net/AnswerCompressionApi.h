#pragma once
// The compressed answer a server may send in place of any answer packet:
//
//   0   u16    type 0x8001
//   4   s32    compressed size
//   8   s32    size of the packet
//   12  bytes  the packet as a zlib stream

#include <string>
#include <string_view>

namespace plat {

std::string CompressAnswer(std::string_view packet);
// The packet of a compressed answer, or empty when it does not inflate to
// the size it claims.
std::string InflateAnswer(std::string_view compressed);

}  // namespace plat
