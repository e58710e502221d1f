#pragma once
// The finance analysis page ("财务分析", 26025): a page view of its own page
// type with the information pages' menus; it adds nothing to the page view.

#include "views/CViewCutPage.h"

class CViewFinanceAnalysis : public CViewCutPage {
    DECLARE_DYNCREATE(CViewFinanceAnalysis)
public:
    CViewFinanceAnalysis();
    ~CViewFinanceAnalysis() override;
};
