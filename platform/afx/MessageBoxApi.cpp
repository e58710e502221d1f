/*
 * Shows message boxes: both AfxMessageBox forms go through the application's DoMessageBox, or to
 * MessageBox without an owner when there is no application object, and MessageBox asks the modal
 * hook before it runs a dialog.
 */
#include "platform/afx/MessageBoxApi.h"

#include "platform/afx/CWinApp.h"
#include "platform/afx/detail/MessageBoxDialog.h"
#include "platform/core/StringTable.h"
#include "platform/win/ModalHook.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowTreeApi.h"

int MessageBox(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType) {
    plat::ModalRequest request;
    request.kind = plat::ModalKind::MessageBox;
    request.owner = hWnd;
    request.text = lpText ? lpText : "";
    request.caption = lpCaption ? lpCaption : "";
    request.style = uType;
    if (const auto answer = plat::ModalHook::Answer(request)) return static_cast<int>(*answer);
    return plat::detail::MessageBoxDialog(hWnd ? GetAncestor(hWnd, GA_ROOT) : HWND(), request.text, request.caption, uType)
        .Run();
}

int AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT nIDHelp) {
    CWinApp* app = AfxGetApp();
    return app ? app->DoMessageBox(lpszText, nType, nIDHelp) : MessageBox(HWND(), lpszText, nullptr, nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp) {
    CString prompt;
    plat::StringTable::Load(nIDPrompt, prompt);
    // A help id of -1, the default, is replaced by the prompt's own id, while an explicit 0 is
    // passed on unchanged.
    return AfxMessageBox(prompt, nType, nIDHelp == static_cast<UINT>(-1) ? nIDPrompt : nIDHelp);
}
