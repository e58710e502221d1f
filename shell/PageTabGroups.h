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
