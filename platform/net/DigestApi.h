#pragma once
// SHA-256 digests as lower-case hexadecimal text, as update lists carry
// them.

#include <optional>
#include <string>
#include <string_view>

namespace plat {

std::string Sha256Hex(std::string_view bytes);
// The digest of a file (a program path), read in pieces; nullopt when it
// cannot be read.
std::optional<std::string> FileSha256Hex(std::string_view programPath);

}  // namespace plat
