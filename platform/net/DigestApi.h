#pragma once
// SHA-256 digests as lower-case hexadecimal text, as update lists carry
// them.

#include <string>
#include <string_view>

namespace plat {

std::string Sha256Hex(std::string_view bytes);

}  // namespace plat
