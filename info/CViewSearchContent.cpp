/*
 * Makes the class creatable by name and gives it the search content role.
 */
#include "info/CViewSearchContent.h"

#include "foundation/ClassRoleApi.h"

IMPLEMENT_DYNCREATE(CViewSearchContent, CKxHtmlView)
REGISTER_CLASS_ROLE(CViewSearchContent, ClassRole::kSearchContentView);

CViewSearchContent::CViewSearchContent() = default;

CViewSearchContent::~CViewSearchContent() = default;
