/*
 * Runs the print and page setup dialogs through the shared CommonDialogBox::Show, after answering
 * requests for defaults without showing anything.
 */
#include "platform/afx/PrintDialogApi.h"

#include "platform/afx/detail/PageSetupDialogBox.h"
#include "platform/afx/detail/PrintDialogBox.h"
#include "platform/gdi/PrintApi.h"

BOOL PrintDlg(LPPRINTDLG pd) {
    if (!pd) return FALSE;
    // The flag test comes first, so short-circuiting skips the dialog.
    const bool chosen = (pd->Flags & PD_RETURNDEFAULT) ||
                        plat::detail::CommonDialogBox::Show<plat::detail::PrintDialogBox>(plat::ModalKind::PrintDialog,
                                                                                           pd, "打印");
    // Either flag gets the same kind of printer DC. After a cancel, hDC keeps whatever the caller
    // had in it.
    if (chosen && (pd->Flags & (PD_RETURNDC | PD_RETURNIC))) pd->hDC = plat::CreatePrinterDC();
    return chosen;
}

BOOL PageSetupDlg(LPPAGESETUPDLG psd) {
    if (!psd) return FALSE;
    if (psd->Flags & PSD_RETURNDEFAULT) {
        plat::detail::PageSetupDialogBox::SetDefaults(*psd);
        return TRUE;
    }
    return plat::detail::CommonDialogBox::Show<plat::detail::PageSetupDialogBox>(plat::ModalKind::PageSetupDialog, psd,
                                                                                 "页面设置");
}
