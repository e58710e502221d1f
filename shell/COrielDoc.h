#pragma once
// The document of every page template. A page not yet in the page
// registry is saved only when its page view allows it.

#include "shell/CKxDoc.h"

class COrielDoc : public CKxDoc {
    DECLARE_DYNCREATE(COrielDoc)
public:
    // FALSE, nothing saved, when the first view is a page view of a page
    // outside the registry and refuses both of its save checks.
    BOOL DoSave(LPCTSTR lpszPathName, BOOL bReplace = TRUE) override;
};
