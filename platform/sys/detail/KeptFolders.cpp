/*
 * Holds a mutex-guarded set of folder paths for the whole process: Keep adds to it, and Remake
 * recreates a file's parent folder only when that exact path was added.
 */
#include "platform/sys/detail/KeptFolders.h"

#include <mutex>
#include <set>
#include <string>

#include "platform/sys/HostFiles.h"

namespace plat::detail {
namespace {

struct KeptFolderSet {
    std::mutex lock;
    std::set<std::string> folders;
};

// Never destroyed: files are still written while the process exits.
KeptFolderSet& TheKeptFolders() {
    static auto* kept = new KeptFolderSet;
    return *kept;
}

}  // namespace

void KeptFolders::Keep(const std::filesystem::path& folder) {
    // A trailing separator is dropped: "data/" becomes "data", which is what parent_path() gives
    // for "data/a.txt" in Remake.
    const std::filesystem::path key = folder.has_filename() ? folder : folder.parent_path();
    KeptFolderSet& kept = TheKeptFolders();
    const std::lock_guard guard(kept.lock);
    kept.folders.insert(key.native());
}

bool KeptFolders::Remake(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.parent_path();
    {
        KeptFolderSet& kept = TheKeptFolders();
        const std::lock_guard guard(kept.lock);
        if (kept.folders.count(folder.native()) == 0) return false;
    }
    // The lock is released by now, so disk work holds up no other thread.
    return CreateHostFolders(folder);
}

}  // namespace plat::detail
