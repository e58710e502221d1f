#pragma once
// MFC's folder search over FileListing. As in MFC, FindFile only starts
// the search; each FindNextFile moves to the next entry and returns FALSE
// when that entry is the last one (which is still valid):
//     BOOL more = finder.FindFile(pattern);
//     while (more) { more = finder.FindNextFile(); ... finder.GetFileName() ... }
// The listing holds names and kinds; a length or read-only state is looked
// up when asked for, as the entry is then.

#include <string>
#include <vector>

#include "platform/base/CString.h"
#include "platform/sys/detail/FileListing.h"

class CFileFind {
public:
    CFileFind() = default;
    virtual ~CFileFind() = default;

    // "*.*" when name is null; FALSE when nothing matches.
    BOOL FindFile(LPCTSTR name = nullptr, DWORD unused = 0);
    BOOL FindNextFile();
    void Close();

    CString GetFileName() const;
    // The full folder of the pattern, ending in "\", and the name.
    CString GetFilePath() const { return CString(m_root) + GetFileName(); }
    // The name without extension.
    CString GetFileTitle() const;
    CString GetRoot() const { return CString(m_root); }
    ULONGLONG GetLength() const;
    BOOL IsDirectory() const;
    BOOL IsReadOnly() const;
    // "." or "..".
    BOOL IsDots() const;

private:
    // The entry FindNextFile moved to, or null before the first call.
    const plat::detail::FileListing::Entry* Current() const;

    std::vector<plat::detail::FileListing::Entry> m_entries;
    std::size_t m_next = 0;
    std::string m_root;
};
