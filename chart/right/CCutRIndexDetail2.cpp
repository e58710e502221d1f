/*
 * Supplies the runtime type support of the panel with the clickable caption.
 */
#include "chart/right/CCutRIndexDetail2.h"

IMPLEMENT_DYNCREATE(CCutRIndexDetail2, CCutRIndexDetail)

BOOL CCutRIndexDetail2::IsKindOfClass() const { return IsKindOf(RUNTIME_CLASS(CCutRIndexDetail2)); }
