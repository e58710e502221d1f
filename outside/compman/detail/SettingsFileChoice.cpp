/*
 * Runs the modal file dialog for the import and export windows; open selects both the dialog's
 * kind and its flags.
 */
#include "outside/compman/detail/SettingsFileChoice.h"

#include "foundation/AppPath.h"
#include "platform/afx/CFileDialog.h"
#include "platform/controls/DialogConstants.h"

namespace compman {

CString ChooseSettingsFile(BOOL open, const SettingsFileChoice& choice, const CString& name, CWnd* parent) {
    const DWORD flags = OFN_HIDEREADONLY | (open ? OFN_FILEMUSTEXIST : OFN_OVERWRITEPROMPT);
    CFileDialog dialog(open, choice.extension, name.IsEmpty() ? nullptr : name.GetString(), flags, choice.filter,
                       parent);
    const CString folder = GetAppPath(kPathSetting);
    // The structure keeps a bare pointer, so folder has to stay alive until DoModal returns.
    dialog.m_ofn.lpstrInitialDir = folder;
    dialog.m_ofn.lpstrTitle = choice.title;
    return dialog.DoModal() == IDOK ? dialog.GetPathName() : CString();
}

}  // namespace compman
