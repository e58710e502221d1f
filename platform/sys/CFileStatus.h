#pragma once
// What CFile::GetStatus reports of a file. Times are seconds since 1970
// (UTC); the creation time is the one CreationTimeTable gives.

#include <cstdint>

#include "platform/base/WinTypes.h"

struct CFileStatus {
    std::int64_t m_ctime = 0;
    std::int64_t m_mtime = 0;
    std::int64_t m_atime = 0;
    ULONGLONG m_size = 0;
    BYTE m_attribute = 0;  // CFile::Attribute bits
    char m_szFullName[MAX_PATH] = {};
};
