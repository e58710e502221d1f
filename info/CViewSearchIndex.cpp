/*
 * Makes the class creatable by name and gives it the search index role.
 */
#include "info/CViewSearchIndex.h"

#include "foundation/ClassRoleApi.h"

IMPLEMENT_DYNCREATE(CViewSearchIndex, CKxHtmlView)
REGISTER_CLASS_ROLE(CViewSearchIndex, ClassRole::kSearchIndexView);

CViewSearchIndex::CViewSearchIndex() = default;

CViewSearchIndex::~CViewSearchIndex() = default;
