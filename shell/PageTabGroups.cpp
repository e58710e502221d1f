/*
 * Reads the current group's name from the application profile and uses it as the section of
 * "WindowTab.ini" in which a page's key is written or removed. The group is read anew on each
 * call, so a change in the profile takes effect at once. Apart from this, one unowned bar pointer
 * is kept, through which the busy mark is set and cleared.
 */
#include "shell/PageTabGroups.h"

#include "foundation/AppPath.h"
#include "foundation/IniFile.h"
#include "platform/afx/CWinApp.h"
#include "shell/PageEntry.h"

CString GetWindowTabIniPath() { return GetAppPath(kPathSetting) + "WindowTab.ini"; }

CString CurrentPageTabGroup() {
    CWinApp* app = AfxGetApp();
    return app ? app->GetProfileString(kCurrentPageTabGroup, kCurrentPageTabGroup, "") : CString();
}

BOOL AddPageToCurrentTabGroup(const PageEntry& entry) {
    const CString group = CurrentPageTabGroup();
    if (group.IsEmpty()) return FALSE;
    return IniWriteString(group, entry.name, entry.name, GetWindowTabIniPath());
}

BOOL RemovePageFromCurrentTabGroup(LPCTSTR pageName) {
    const CString group = CurrentPageTabGroup();
    if (group.IsEmpty() || pageName == nullptr) return FALSE;
    // The null value asks for the key to be removed, where adding passes the page's name.
    return IniWriteString(group, pageName, nullptr, GetWindowTabIniPath());
}

namespace {

CPageTabGroupBar* g_pageTabGroupBar = nullptr;

}  // namespace

CPageTabGroupBar* GetPageTabGroupBar() { return g_pageTabGroupBar; }

void SetPageTabGroupBar(CPageTabGroupBar* bar) { g_pageTabGroupBar = bar; }

void SuspendPageTabGroups() {
    if (g_pageTabGroupBar != nullptr) g_pageTabGroupBar->SetBusy(true);
}

// The mark is a flag and not a count, so the first resume clears it even inside an outer
// suspension.
void ResumePageTabGroups() {
    if (g_pageTabGroupBar != nullptr) g_pageTabGroupBar->SetBusy(false);
}
