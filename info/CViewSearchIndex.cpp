#include "info/CViewSearchIndex.h"

IMPLEMENT_DYNCREATE(CViewSearchIndex, CKxHtmlView)

CViewSearchIndex::CViewSearchIndex() = default;

CViewSearchIndex::~CViewSearchIndex() = default;
