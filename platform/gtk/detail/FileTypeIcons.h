#pragma once
// The icon theme's picture for a file type (display thread): the type is
// guessed from the file's name by the shared MIME database, and its icon
// taken from the theme at the size asked for.

#include <cstdint>
#include <string>
#include <vector>

namespace plat::detail {

class FileTypeIcons {
public:
    // Non-premultiplied RGBA bytes, size pixels square; empty when the
    // theme has no picture for the type.
    static std::vector<std::uint8_t> Read(const std::string& utf8Name, int size);
};

}  // namespace plat::detail
