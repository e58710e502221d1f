/*
 * Answers whether a profile file exists, how large it is and which names it lists. Existence and
 * size come from the thread's held-back writes first, then from the disk.
 */
#include "foundation/ProfileFiles.h"

#include <cstring>

#include "platform/sys/CFile.h"
#include "platform/sys/FileApi.h"
#include "platform/sys/ProfileApi.h"
#include "platform/sys/ProfileBatch.h"

BOOL ProfileFileExists(LPCTSTR file) {
    if (file == nullptr || file[0] == '\0') return FALSE;
    if (const auto held = plat::ProfileBatch::Held(file)) return held->exists ? TRUE : FALSE;
    return GetFileAttributes(file) != INVALID_FILE_ATTRIBUTES;
}

ULONGLONG ProfileFileSize(LPCTSTR file) {
    if (const auto held = plat::ProfileBatch::Held(file != nullptr ? file : "")) return held->size;
    CFileStatus status;
    return CFile::GetStatus(file, status) ? status.m_size : 0;
}

void AppendProfileNames(LPCTSTR section, LPCTSTR file, ULONGLONG size, std::vector<CString>& names) {
    // The spare zero byte keeps strlen inside the buffer.
    std::vector<char> list(size + 1, '\0');
    GetPrivateProfileString(section, nullptr, "", list.data(), static_cast<DWORD>(size), file);
    // For "a\0bc\0\0" pos goes 0, 2, 5 and stops at the empty name.
    for (std::size_t pos = 0; pos < size && list[pos] != '\0'; pos += std::strlen(&list[pos]) + 1) {
        names.emplace_back(&list[pos]);
    }
}
