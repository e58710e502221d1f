#pragma once
// The document of every page. A page not yet in the page registry is
// saved only when its page view allows it. Closing a page destroys its
// frames and then the document, as the framework does.

#include "platform/afx/CDocument.h"

class COrielDoc : public CDocument {
    DECLARE_DYNCREATE(COrielDoc)
public:
    // FALSE, nothing saved, when the first view is a page view of a page
    // outside the registry and refuses both of its save checks.
    BOOL DoSave(LPCTSTR lpszPathName, BOOL bReplace = TRUE) override;
};
