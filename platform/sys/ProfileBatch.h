#pragma once
// Profile writes that must reach their files all at once or not at all
// (a configuration merged from a server, say). While a batch is open, the
// profile functions of its thread (ProfileApi.h) write into the batch,
// and that thread reads the files as the batch has changed them; other
// threads see the files as they are on disk. Commit writes each changed
// file once, through safe replace, applying the batch's writes to the
// file as it is then, so writes of other threads meanwhile stay. A
// process that dies before or during the commit leaves each file whole:
// as it was, or with every write of the batch. Closing the batch without
// a commit writes nothing. One batch per thread at a time.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/sys/detail/IniFileCache.h"

namespace plat {

class ProfileBatch {
public:
    ProfileBatch();
    ~ProfileBatch();
    ProfileBatch(const ProfileBatch&) = delete;
    ProfileBatch& operator=(const ProfileBatch&) = delete;

    // The file (a program path) starts empty in the batch, as if deleted;
    // the commit deletes it unless the batch writes to it.
    void Empty(std::string_view file);
    // Closes the batch and writes its files; false with the last error set
    // when one could not be written (its path in failed): the files before
    // it are written, the rest are not.
    bool Commit(std::string* failed = nullptr);

    // A file as the batch will leave it.
    struct FileState {
        bool exists = false;
        std::uint64_t size = 0;
    };
    // For the callers that look at a profile file itself: the file as the
    // batch open on this thread holds it; nullopt when it holds none of
    // that path.
    static std::optional<FileState> Held(std::string_view file);

private:
    detail::IniFileCache::HeldFiles files_;
    detail::IniFileCache::HeldFiles* before_ = nullptr;
    bool open_ = true;
};

}  // namespace plat
