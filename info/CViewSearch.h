#pragma once
// The data search page ("数据搜索页面", 26041): a page view whose frame
// stacks the search index and the results (CViewSearchIndex over
// CViewSearchContent) in a splitter; nothing of its own.

#include "views/CViewCutPage.h"

class CViewSearch : public CViewCutPage {
    DECLARE_DYNCREATE(CViewSearch)
public:
    CViewSearch();
    ~CViewSearch() override;
};
