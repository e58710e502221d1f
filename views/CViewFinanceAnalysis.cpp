/*
 * The class differs from its base only through two macros: one allows creation by runtime class,
 * the other registers page type and menus.
 */
#include "views/CViewFinanceAnalysis.h"

#include "shell/PageKindApi.h"

IMPLEMENT_DYNCREATE(CViewFinanceAnalysis, CViewCutPage)
REGISTER_PAGE_KIND(CViewFinanceAnalysis, .frameType = kPageTypeFinanceAnalysis, .menuBar = 26022, .popupMenu = 26013,
                   .templates = {kPageTypeFinanceAnalysis}, .namedInPageFiles = true);

CViewFinanceAnalysis::CViewFinanceAnalysis() = default;

CViewFinanceAnalysis::~CViewFinanceAnalysis() = default;
