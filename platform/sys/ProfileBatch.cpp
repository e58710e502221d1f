/*
 * Redirects the thread's profile writes into files_ from construction until Commit or destruction,
 * then puts back the holder that was set before.
 */
#include "platform/sys/ProfileBatch.h"

namespace plat {

ProfileBatch::ProfileBatch() : before_(detail::IniFileCache::HoldWrites(&files_)) {}

ProfileBatch::~ProfileBatch() {
    if (open_) detail::IniFileCache::HoldWrites(before_);
}

void ProfileBatch::Empty(std::string_view file) { detail::IniFileCache::HoldEmpty(files_, file); }

bool ProfileBatch::Commit(std::string* failed) {
    // The earlier holder returns before WriteHeld runs; clearing open_ keeps the destructor from
    // restoring it twice.
    detail::IniFileCache::HoldWrites(before_);
    open_ = false;
    return detail::IniFileCache::Instance().WriteHeld(files_, failed);
}

std::optional<ProfileBatch::FileState> ProfileBatch::Held(std::string_view file) {
    const detail::IniFileCache::HeldFile* held = detail::IniFileCache::FindHeld(file);
    if (held == nullptr) return std::nullopt;
    return FileState{held->exists, held->document.Text().size()};
}

}  // namespace plat
