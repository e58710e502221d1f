#pragma once
// The data search page's the results pane: an HTML view of its own class so
// that the page's splitter (and a page file) can name it.

#include "info/CKxHtmlView.h"

class CViewSearchContent : public CKxHtmlView {
    DECLARE_DYNCREATE(CViewSearchContent)
public:
    CViewSearchContent();
    ~CViewSearchContent() override;
};
