#include "info/CViewSearchContent.h"

IMPLEMENT_DYNCREATE(CViewSearchContent, CKxHtmlView)

CViewSearchContent::CViewSearchContent() = default;

CViewSearchContent::~CViewSearchContent() = default;
