/*
 * Searches a folder by taking the whole listing up front and stepping an index through it.
 * FindFile fills the entries and the root folder, FindNextFile moves the index, and the getters
 * work on the entry that Current returns. Size and write permission are not in the listing, so
 * each such query joins root and name and asks the host file system.
 */
#include "platform/sys/CFileFind.h"

#include <sys/stat.h>

#include <optional>

#include "platform/sys/FileSystem.h"
#include "platform/sys/PathApi.h"
#include "platform/sys/ProgramPath.h"

namespace plat::detail {
namespace {

// The status of a file found, none for a folder or a file gone since.
std::optional<struct stat> FoundFileStatus(const FileListing::Entry* entry, const CString& path) {
    if (entry == nullptr || entry->folder) return std::nullopt;
    const std::filesystem::path host = HostPath(path.GetString());
    struct stat st {};
    if (host.empty() || stat(host.c_str(), &st) != 0) return std::nullopt;
    return st;
}

}  // namespace
}  // namespace plat::detail

BOOL CFileFind::FindFile(LPCTSTR name, DWORD) {
    Close();
    std::string_view pattern = name == nullptr ? "*.*" : name;
    using plat::detail::FileListing;
    std::optional<std::vector<FileListing::Entry>> entries =
        FileListing::List(pattern, FileListing::Detail::kNamesAndKinds);
    if (!entries) return FALSE;
    m_entries = std::move(*entries);
    std::string_view folder = FileListing::FolderPart(pattern);
    m_root = plat::ProgramPath::Parse(folder.empty() ? "." : folder).ToString();
    // GetFilePath puts nothing between root and name, so the root must end in a backslash; it is
    // added only if missing.
    if (m_root.empty() || m_root.back() != '\\') m_root += '\\';
    return TRUE;
}

BOOL CFileFind::FindNextFile() {
    // m_next counts the entries reached, so the current one is m_next - 1. With two entries the
    // first call gives 1 and TRUE, the second 2 and FALSE; further calls stay at 2, which keeps
    // Current inside the vector.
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

ULONGLONG CFileFind::GetLength() const {
    const std::optional<struct stat> st = plat::detail::FoundFileStatus(Current(), GetFilePath());
    return st ? static_cast<ULONGLONG>(st->st_size) : 0;
}

BOOL CFileFind::IsDirectory() const { return Current() != nullptr && Current()->folder; }

BOOL CFileFind::IsReadOnly() const {
    const std::optional<struct stat> st = plat::detail::FoundFileStatus(Current(), GetFilePath());
    // Also FALSE for a folder or a file that is gone, as neither has a status here.
    return st && (st->st_mode & S_IWUSR) == 0;
}

BOOL CFileFind::IsDots() const {
    return Current() != nullptr && (Current()->name == "." || Current()->name == "..");
}
