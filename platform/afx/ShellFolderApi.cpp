#include "platform/afx/ShellFolderApi.h"

#include <string>

#include "platform/afx/detail/FolderListing.h"

namespace plat {

std::vector<CString> ShellRootFolders() {
    std::vector<CString> roots;
    for (const std::string& root : detail::FolderListing::Roots()) roots.emplace_back(root.c_str());
    return roots;
}

std::vector<CString> ShellSubfolders(const CString& folder) {
    const std::string parent = detail::FolderListing::AsFolder(folder.GetString());
    const detail::FolderListing listing(parent, "");
    std::vector<CString> folders;
    for (const auto& entry : listing.Entries()) {
        if (entry.folder) folders.emplace_back((parent + entry.name + "\\").c_str());
    }
    return folders;
}

}  // namespace plat
