#pragma once
// Holds an exclusive advisory lock on a folder for a scope, so that the
// processes that look at or take over what a writer left in the folder
// (FolderRollback's journal and copies) do so one at a time, whatever
// path each reached the folder by. A folder that cannot be opened or
// locked leaves the scope unlocked.

#include <filesystem>

class FolderLock {
public:
    explicit FolderLock(const std::filesystem::path& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd_;
};
