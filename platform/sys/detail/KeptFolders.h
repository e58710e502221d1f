#pragma once
// Folders the program keeps its data in: a file created in one of them
// while it is missing (deleted behind the program's back) makes it again
// first, so a writer never has to look for its folder before each file.
// Safe from any thread.

#include <filesystem>

namespace plat::detail {

class KeptFolders {
public:
    // A folder on disk, as PathResolver::Literal gives it.
    static void Keep(const std::filesystem::path& folder);
    // Makes the folder of a file that could not be created for want of
    // it, when the folder is kept; true when the folder is there now.
    static bool Remake(const std::filesystem::path& file);
};

}  // namespace plat::detail
