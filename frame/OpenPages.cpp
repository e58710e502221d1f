#include "frame/OpenPages.h"

#include <map>
#include <string>

#include "frame/CKxChildFrame.h"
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

CKxChildFrame* RegisterOpenPage(const CString& name, CKxChildFrame* frame) {
    if (!frame) return nullptr;
    const CString& oldName = frame->GetPageEntry().name;
    if (oldName != name && FindFiledPage(oldName) == frame) UnregisterOpenPage(oldName);
    const auto [filed, added] = FiledPages().emplace(name.str(), frame);
    return filed->second;
}

bool UnregisterOpenPage(const CString& name) { return FiledPages().erase(name.str()) != 0; }

int OpenPageCount() { return static_cast<int>(FiledPages().size()); }

bool IsMultiPageClose() { return IsProgramClosing() || OpenPageCount() > 1; }
