/*
 * Hands the caller's record to the shared modal Show as kind ColorDialog.
 */
#include "platform/afx/ColorDialogApi.h"

#include "platform/afx/detail/ColorDialogBox.h"

BOOL ChooseColor(LPCHOOSECOLOR cc) {
    return plat::detail::CommonDialogBox::Show<plat::detail::ColorDialogBox>(plat::ModalKind::ColorDialog, cc, "颜色");
}
