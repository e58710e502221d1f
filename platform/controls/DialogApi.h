#pragma once
// Dialogs made from templates: modeless (CreateDialogParam), modal
// (DialogBoxParam runs the dialog's own modal loop with the owner
// disabled, until EndDialog), the default dialog procedure, and dialog
// units (horizontal units are a quarter, vertical an eighth of the base
// units of the dialog's font: fixed numbers per font, so layouts do not
// depend on the machine).
//
// A template naming a control class that does not exist fails the whole
// dialog (unless DS_NOFAILCREATE) with a notice; so does a template id
// without a template. The dialog procedure sees WM_SETFONT and
// WM_INITDIALOG first (no WM_CREATE) and answers TRUE for a message it
// handled, putting the result in DWLP_MSGRESULT.
//
// DialogBoxParam asks the test hook first (plat::ModalHook, kind Dialog
// with the template's id); an answer is its result and no dialog opens.

#include "platform/controls/DialogConstants.h"
#include "platform/controls/DialogTemplate.h"
#include "platform/win/WindowStructs.h"

using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

HWND CreateDialogParam(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc, LPARAM param);
HWND CreateDialogIndirectParam(HINSTANCE instance, LPCDLGTEMPLATE dialogTemplate, HWND parent, DLGPROC proc,
                               LPARAM param);
inline HWND CreateDialog(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc) {
    return CreateDialogParam(instance, templateName, parent, proc, 0);
}
// The value given to EndDialog; -1 when the dialog could not be made or
// the loop ended without EndDialog (WM_QUIT, which is posted again).
INT_PTR DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc, LPARAM param);
INT_PTR DialogBoxIndirectParam(HINSTANCE instance, LPCDLGTEMPLATE dialogTemplate, HWND parent, DLGPROC proc,
                               LPARAM param);
inline INT_PTR DialogBox(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc) {
    return DialogBoxParam(instance, templateName, parent, proc, 0);
}
// Ends a modal dialog with result (it is destroyed when its loop ends) and
// hides it; for a dialog of another loop, also hides it. FALSE for a
// window that is not a dialog.
BOOL EndDialog(HWND dialog, INT_PTR result);
LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The base units of the system font: width in the low word, height in the
// high word.
LONG GetDialogBaseUnits();
// Dialog units to pixels with the dialog's font.
BOOL MapDialogRect(HWND dialog, LPRECT rect);

namespace plat {

// The base units of a template's font (the system font's without
// DS_SETFONT).
SIZE DialogBaseUnits(const DialogTemplate& dialogTemplate);

}  // namespace plat
