#include "platform/sys/CFileFind.h"

#include "platform/sys/PathApi.h"
#include "platform/sys/ProgramPath.h"

BOOL CFileFind::FindFile(LPCTSTR name, DWORD) {
    Close();
    std::string_view pattern = name == nullptr ? "*.*" : name;
    std::optional<std::vector<plat::detail::FileListing::Entry>> entries = plat::detail::FileListing::List(pattern);
    if (!entries) return FALSE;
    m_entries = std::move(*entries);
    std::string_view folder = plat::detail::FileListing::FolderPart(pattern);
    m_root = plat::ProgramPath::Parse(folder.empty() ? "." : folder).ToString();
    if (m_root.empty() || m_root.back() != '\\') m_root += '\\';
    return TRUE;
}

BOOL CFileFind::FindNextFile() {
    if (m_next < m_entries.size()) ++m_next;
    return m_next < m_entries.size() ? TRUE : FALSE;
}

void CFileFind::Close() {
    m_entries.clear();
    m_next = 0;
    m_root.clear();
}

const plat::detail::FileListing::Entry* CFileFind::Current() const {
    return m_next == 0 ? nullptr : &m_entries[m_next - 1];
}

CString CFileFind::GetFileName() const { return Current() != nullptr ? CString(Current()->name) : CString(); }

CString CFileFind::GetFileTitle() const {
    char title[_MAX_FNAME];
    _splitpath(GetFileName(), nullptr, nullptr, title, nullptr);
    return CString(title);
}

ULONGLONG CFileFind::GetLength() const { return Current() != nullptr ? Current()->size : 0; }

BOOL CFileFind::IsDirectory() const { return Current() != nullptr && Current()->folder; }

BOOL CFileFind::IsReadOnly() const { return Current() != nullptr && Current()->readOnly; }

BOOL CFileFind::IsDots() const {
    return Current() != nullptr && (Current()->name == "." || Current()->name == "..");
}
