#include "chart/core/RightPanelRegion.h"

#include "chart/core/CKxDrawObj.h"
#include "chart/core/CKxView.h"

// Cross-casts the view's manager, so a null view or an unrelated manager gives null.
RightPanelRegion* RightPanelOf(CKxView* view) {
    return dynamic_cast<RightPanelRegion*>(view != nullptr ? view->GetRMainManager() : nullptr);
}
