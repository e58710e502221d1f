/*
 * A right-hand table that, once handed a view, keeps it and joins that view's object list whatever
 * addSelf says; a null view changes nothing and gives 0.
 */
#include "chart/right/CDrawRBasicInfo.h"

#include "chart/core/CKxView.h"
#include "chart/core/RegionKindApi.h"

IMPLEMENT_DYNCREATE(CDrawRBasicInfo, CDrawRTable)
REGISTER_REGION_KIND(CDrawRBasicInfo, RegionKind::kRightBasicInfo);

BOOL CDrawRBasicInfo::IsKindOfClass() const { return IsKindOf(RUNTIME_CLASS(CDrawRBasicInfo)); }

int CDrawRBasicInfo::AttachToView(CKxView* view, BOOL addSelf) {
    (void)addSelf;
    if (view == nullptr) return 0;
    SetView(view);
    view->AddObject(this);
    return 1;
}
