/*
 * Picks a folder, through the hook's answer or the dialog box, and returns its path as a malloc'ed
 * string behind an item list pointer. Reading a list is therefore a string copy, and freeing it a
 * plain free.
 */
#include "platform/afx/FolderDialogApi.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/afx/detail/FolderDialogBox.h"
#include "platform/controls/DialogConstants.h"
#include "platform/sys/ProgramPath.h"
#include "platform/win/ModalHook.h"

namespace plat {

// The size counts the terminating zero; null comes back when malloc fails.
PIDLIST_ABSOLUTE MakeItemIdList(const char* path) {
    const std::size_t size = std::strlen(path) + 1;
    void* list = std::malloc(size);
    if (list) std::memcpy(list, path, size);
    return static_cast<PIDLIST_ABSOLUTE>(list);
}

}  // namespace plat

PIDLIST_ABSOLUTE SHBrowseForFolder(LPBROWSEINFO info) {
    if (!info) return nullptr;
    plat::ModalRequest request;
    request.kind = plat::ModalKind::FolderDialog;
    request.owner = info->hwndOwner;
    request.caption = info->lpszTitle ? info->lpszTitle : "";
    request.style = info->ulFlags;
    request.record = info;
    std::string chosen;
    if (const auto answer = plat::detail::CommonDialogBox::AskHook(request)) {
        // The hook delivers its path in pszDisplayName, so without that buffer there is no choice
        // to return.
        if (!*answer || !info->pszDisplayName) return nullptr;
        // Saved now, because the same buffer is overwritten below with the bare name.
        chosen = info->pszDisplayName;
    } else {
        plat::detail::FolderDialogBox box(*info);
        if (box.Run(info->hwndOwner) != IDOK) return nullptr;
        chosen = box.Chosen();
    }
    if (info->pszDisplayName) {
        std::string name = chosen.substr(plat::ProgramPath::NameStart(chosen));
        if (name.empty()) name = chosen;
        // strncpy adds no zero when the name fills the count, so the last byte is set by hand.
        std::strncpy(info->pszDisplayName, name.c_str(), MAX_PATH - 1);
        info->pszDisplayName[MAX_PATH - 1] = '\0';
    }
    return plat::MakeItemIdList(chosen.c_str());
}

BOOL SHGetPathFromIDList(LPCITEMIDLIST list, LPSTR path) {
    if (!list || !path) return FALSE;
    std::strncpy(path, reinterpret_cast<const char*>(list), MAX_PATH - 1);
    path[MAX_PATH - 1] = '\0';
    return TRUE;
}

void CoTaskMemFree(void* memory) { std::free(memory); }
