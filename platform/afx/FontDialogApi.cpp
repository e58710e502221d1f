/*
 * Shows the font dialog through the shared modal helper, captioned "字体".
 */
#include "platform/afx/FontDialogApi.h"

#include "platform/afx/detail/FontDialogBox.h"

BOOL ChooseFont(LPCHOOSEFONT cf) {
    return plat::detail::CommonDialogBox::Show<plat::detail::FontDialogBox>(plat::ModalKind::FontDialog, cf, "字体");
}
