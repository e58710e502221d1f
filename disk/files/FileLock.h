#pragma once
// Holds an exclusive advisory lock on an open file for a scope, so that a
// journal commit (FileJournal) and the recovery of another object or
// process on the same file never interleave. Locks are per open file:
// two objects of one thread that open the same file exclude each other
// too. A file system without locks leaves the scope unlocked.

#include <sys/file.h>

#include <cerrno>

#include "platform/sys/CFile.h"

class FileLock {
public:
    explicit FileLock(const CFile& file) : fd_(file.m_hFile) {
        // A signal may interrupt the wait.
        while (fd_ != CFile::hFileNull && flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~FileLock() {
        if (fd_ != CFile::hFileNull) flock(fd_, LOCK_UN);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int fd_;
};
