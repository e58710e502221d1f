#pragma once
// Opening a registered page by name, or by the page dialog when no name
// is given, for any window; and the question before a page is replaced.

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

class PageFrame;

// The page's frame, with its after-load run when asked, or null; a page
// whose file does not open keeps its entry.
PageFrame* OpenPageByName(LPCTSTR name, BOOL runAfterLoad);
// Whether the user lets the named page be replaced (No is the default).
bool AskOverwritePage(const CString& name);
