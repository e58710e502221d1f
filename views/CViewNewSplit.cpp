/*
 * Registers a container view under its class, role and page kind, and answers size changes by
 * laying its child windows out again, so the splitter follows the view.
 */
#include "views/CViewNewSplit.h"

#include "foundation/ClassRoleApi.h"
#include "platform/afx/CommandIds.h"
#include "platform/afx/MessageMap.h"
#include "shell/PageKindApi.h"

IMPLEMENT_DYNCREATE(CViewNewSplit, CViewCutPage)
REGISTER_CLASS_ROLE(CViewNewSplit, ClassRole::kSplitClientView);
REGISTER_PAGE_KIND(CViewNewSplit, .frameType = kPageTypeNewSplit, .menuBar = 26018, .popupMenu = 26031,
                   .templates = {kPageTypeNewSplit}, .frameClass = "CChildFrameSplit");

BEGIN_MESSAGE_MAP(CViewNewSplit, CViewCutPage)
    JS_WM_ENTRY(WM_SIZE, Size, void (ThisClass::*)(UINT, int, int), OnSizeSplit)
END_MESSAGE_MAP()

void CViewNewSplit::OnSizeSplit(UINT nType, int cx, int cy) {
    // A minimized or 0 x 0 window has no area to share out, so the panes keep their places; 0 x
    // 300 still passes.
    if (nType == SIZE_MINIMIZED || (cx == 0 && cy == 0)) return;
    RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST);
}
