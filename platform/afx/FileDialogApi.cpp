/*
 * Runs the open and the save dialog through one modal helper, told apart by a flag; errors come
 * from the shared CommonDialogBox.
 */
#include "platform/afx/FileDialogApi.h"

#include "platform/afx/detail/FileDialogBox.h"

namespace plat {
namespace {

BOOL RunFileDialog(LPOPENFILENAME ofn, bool open) {
    // An `ofn` without a title gets the default caption, as does a null `ofn`.
    const CString caption = ofn && ofn->lpstrTitle ? ofn->lpstrTitle : (open ? "打开" : "另存为");
    return detail::CommonDialogBox::Show<detail::FileDialogBox>(ModalKind::FileDialog, ofn, caption, open);
}

}  // namespace
}  // namespace plat

BOOL GetOpenFileName(LPOPENFILENAME ofn) { return plat::RunFileDialog(ofn, true); }

BOOL GetSaveFileName(LPOPENFILENAME ofn) { return plat::RunFileDialog(ofn, false); }

DWORD CommDlgExtendedError() { return plat::detail::CommonDialogBox::LastError(); }
