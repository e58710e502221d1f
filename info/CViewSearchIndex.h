#pragma once
// The data search page's the search index pane: an HTML view of its own class so
// that the page's splitter (and a page file) can name it.

#include "info/CKxHtmlView.h"

class CViewSearchIndex : public CKxHtmlView {
    DECLARE_DYNCREATE(CViewSearchIndex)
public:
    CViewSearchIndex();
    ~CViewSearchIndex() override;
};
