#pragma once
// Named groups of pages in "WindowTab.ini" of the settings folder: a
// section per group, each page a key whose value is its own name. The
// current group is the application profile's "TAB页面分组"; a page made
// while a group is current joins it, a page deleted leaves it.

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

struct PageEntry;

// The profile's section and key naming the current group.
inline constexpr LPCTSTR kCurrentPageTabGroup = "TAB页面分组";

CString GetWindowTabIniPath();
// Empty without an application or a current group.
CString CurrentPageTabGroup();
// Writes the page into the current group (one key however often); 0 with
// no current group, else the write's result.
BOOL AddPageToCurrentTabGroup(const PageEntry& entry);
// Takes the page out of the current group; 0 with no current group, else
// the write's result.
BOOL RemovePageFromCurrentTabGroup(LPCTSTR pageName);

// The bar that would show the current group's pages as tabs over the main
// frame's page tabs. The program makes none (the main frame's page-tab bar
// serves instead), so the program-wide bar stays null and everything that
// would touch it is skipped; only its busy flag, kept while several pages
// open, is modelled.
class CPageTabGroupBar {
public:
    bool IsBusy() const { return m_busy; }
    void SetBusy(bool busy) { m_busy = busy; }

private:
    bool m_busy = false;
};

// Null unless one was set; the main frame clears it when it closes.
CPageTabGroupBar* GetPageTabGroupBar();
void SetPageTabGroupBar(CPageTabGroupBar* bar);
// Mark and clear the bar busy around opening pages; without a bar nothing.
void SuspendPageTabGroups();
void ResumePageTabGroups();

// Keeps the groups suspended for a scope.
class PageTabGroupsSuspended {
public:
    PageTabGroupsSuspended() { SuspendPageTabGroups(); }
    ~PageTabGroupsSuspended() { ResumePageTabGroups(); }
    PageTabGroupsSuspended(const PageTabGroupsSuspended&) = delete;
    PageTabGroupsSuspended& operator=(const PageTabGroupsSuspended&) = delete;
};
