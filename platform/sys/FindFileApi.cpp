/*
 * Runs a Win32 file search over a listing taken in full at the start. FindFirstFile stores the
 * entries in the handle table with a position, FindNextFile hands out one entry and advances, and
 * FindClose drops the search. Files that appear or vanish later do not change a running search.
 */
#include "platform/sys/FindFileApi.h"

#include <cstring>

#include "platform/sys/FileApi.h"
#include "platform/sys/LastErrorApi.h"
#include "platform/sys/detail/FileListing.h"
#include "platform/sys/detail/HandleTable.h"

namespace plat {
namespace detail {
namespace {

struct Search {
    std::vector<detail::FileListing::Entry> entries;
    std::size_t next = 0;
};

detail::HandleTable<HANDLE, Search>& Searches() {
    static detail::HandleTable<HANDLE, Search> table;
    return table;
}

void Fill(const detail::FileListing::Entry& entry, WIN32_FIND_DATA& data) {
    data = WIN32_FIND_DATA{};
    data.dwFileAttributes = entry.folder ? FILE_ATTRIBUTE_DIRECTORY
                                         : FILE_ATTRIBUTE_ARCHIVE | (entry.readOnly ? FILE_ATTRIBUTE_READONLY : 0);
    data.ftCreationTime = FileTimeFromUnixNanoseconds(entry.created);
    data.ftLastAccessTime = FileTimeFromUnixNanoseconds(entry.accessed);
    data.ftLastWriteTime = FileTimeFromUnixNanoseconds(entry.modified);
    data.nFileSizeHigh = static_cast<DWORD>(entry.size >> 32);
    // The cast keeps the low half: a size of 0x100000005 gives high 1 and low 5.
    data.nFileSizeLow = static_cast<DWORD>(entry.size);
    std::memcpy(data.cFileName, entry.name.c_str(), entry.name.size() + 1);
}

}  // namespace
}  // namespace detail

FILETIME FileTimeFromUnixNanoseconds(std::int64_t nanoseconds) {
    constexpr std::int64_t kEpochDifference = 116444736000000000;  // 1601 to 1970 in 100 ns
    // One second after 1970 is 10000000 ticks, giving 116444736010000000; a remainder below 100 ns
    // is dropped.
    auto ticks = static_cast<std::uint64_t>(nanoseconds / 100 + kEpochDifference);
    return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

}  // namespace plat

HANDLE FindFirstFile(LPCTSTR pattern, LPWIN32_FIND_DATA data) {
    std::optional<std::vector<plat::detail::FileListing::Entry>> entries =
        plat::detail::FileListing::List(pattern == nullptr ? "" : pattern);
    if (!entries) return INVALID_HANDLE_VALUE;
    // Relies on a returned list having at least one entry. Filling comes before the list is moved
    // away.
    if (data != nullptr) plat::detail::Fill(entries->front(), *data);
    // Starts at 1 because entry 0 has just been handed out.
    return plat::detail::Searches().Add(plat::detail::Search{std::move(*entries), 1});
}

BOOL FindNextFile(HANDLE search, LPWIN32_FIND_DATA data) {
    bool found = false;
    bool known = plat::detail::Searches().With(search, [&](plat::detail::Search& state) {
        found = state.next < state.entries.size();
        if (found && data != nullptr) plat::detail::Fill(state.entries[state.next], *data);
        if (found) ++state.next;
    });
    // Not found has two causes: a known search at its end, or a handle not in the table.
    if (!found) SetLastError(known ? ERROR_NO_MORE_FILES : ERROR_INVALID_HANDLE);
    return found ? TRUE : FALSE;
}

BOOL FindClose(HANDLE search) {
    if (plat::detail::Searches().Remove(search)) return TRUE;
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
}
