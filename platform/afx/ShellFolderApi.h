#pragma once
// The shell's folders as the folder picker shows them: the folders a user
// starts from (the program folder, the user's home, the host's root) and
// the subfolders of a folder, names starting with "." left out, sorted by
// name; all as program paths ending in "\". The shell's small icons (16 x
// 16) show a folder closed and open; the list lives as long as the process.

#include <vector>

#include "platform/base/CString.h"
#include "platform/base/Handle.h"

namespace plat {

std::vector<CString> ShellRootFolders();
// None for a folder that does not exist.
std::vector<CString> ShellSubfolders(const CString& folder);

inline constexpr int kShellFolderIcon = 0;
inline constexpr int kShellOpenFolderIcon = 1;
HIMAGELIST ShellSmallIcons();

}  // namespace plat
