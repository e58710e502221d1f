/*
 * Makes the class creatable by name and registers it as the search page kind; its behaviour comes
 * from CViewCutPage.
 */
#include "info/CViewSearch.h"

#include "shell/PageKindApi.h"

IMPLEMENT_DYNCREATE(CViewSearch, CViewCutPage)
REGISTER_PAGE_KIND(CViewSearch, .frameType = kPageTypeSearch, .menuBar = 26022, .popupMenu = 26013,
                   .templates = {kPageTypeSearch}, .searchPanes = true, .namedInPageFiles = true);

CViewSearch::CViewSearch() = default;

CViewSearch::~CViewSearch() = default;
