/*
 * Files the page frames in a map by name and answers from it which pages are open. The map does
 * not own the frames, and an entry goes only through UnregisterOpenPage, so a frame must be taken
 * out before it is deleted. Registering a page also feeds the page history.
 */
#include "frame/OpenPages.h"

#include <map>
#include <string>

#include "frame/CKxChildFrame.h"
#include "frame/PageHistory.h"
#include "shell/CMainFrame.h"

namespace {

std::map<std::string, CKxChildFrame*>& FiledPages() {
    static std::map<std::string, CKxChildFrame*> pages;
    return pages;
}

}  // namespace

CKxChildFrame* FindFiledPage(const CString& name) {
    const auto found = FiledPages().find(name.str());
    return found != FiledPages().end() ? found->second : nullptr;
}

bool FindFiledName(const PageFrame* frame, CString& name) {
    for (const auto& [filedName, filed] : FiledPages()) {
        if (static_cast<const PageFrame*>(filed) != frame) continue;
        name = filedName.c_str();
        return true;
    }
    return false;
}

CKxChildFrame* RegisterOpenPage(const CString& name, CKxChildFrame* frame) {
    RecordPageHistory(frame, name);
    if (!frame) return nullptr;
    const CString& oldName = frame->GetPageEntry().name;
    // The old name is dropped only if it leads to this very frame; another frame may be filed
    // under it.
    if (oldName != name && FindFiledPage(oldName) == frame) UnregisterOpenPage(oldName);
    const auto [filed, added] = FiledPages().emplace(name.str(), frame);
    // For a taken name emplace inserts nothing and this is the earlier frame.
    return filed->second;
}

bool UnregisterOpenPage(const CString& name) { return FiledPages().erase(name.str()) != 0; }

int OpenPageCount() { return static_cast<int>(FiledPages().size()); }

std::vector<std::pair<CString, CKxChildFrame*>> FiledPageList() {
    std::vector<std::pair<CString, CKxChildFrame*>> pages;
    for (const auto& [name, frame] : FiledPages()) pages.emplace_back(CString(name.c_str()), frame);
    return pages;
}

bool IsMultiPageClose() { return IsProgramClosing() || OpenPageCount() > 1; }
