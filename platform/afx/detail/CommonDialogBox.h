#pragma once
// The base of our common dialogs (file, folder, colour, font, print): a
// framework dialog on a template laid out in code, in 宋体 9 points,
// centred, run modally without asking the test hook again (the calling
// function asked it). Its item helper also lays out the message box.

#include <optional>

#include "platform/afx/CDialog.h"
#include "platform/base/CString.h"
#include "platform/controls/DialogConstants.h"
#include "platform/controls/DialogTemplate.h"
#include "platform/win/ModalHook.h"

namespace plat::detail {

class CommonDialogBox : public CDialog {
public:
    // Place and size in dialog units.
    static DialogItemTemplate Item(const char* className, int id, const CString& text, DWORD style, RECT rect);

    // The result of EndDialog (IDOK, IDCANCEL), or -1.
    INT_PTR Run(HWND owner);

    // The test hook's answer to a common dialog's request: TRUE for any
    // answer but 0 and IDCANCEL; nullopt when the dialog is to run.
    static std::optional<BOOL> AskHook(const ModalRequest& request);

    // A common dialog's call: the test hook's answer to the request for
    // the record (TRUE for any answer but 0 and IDCANCEL), else whether
    // the dialog Box, made on the record, ended with OK.
    template <class Box, class Record, class... Args>
    static BOOL Show(ModalKind kind, Record* record, const CString& caption, Args... args) {
        if (!record) return FALSE;
        ModalRequest request;
        request.kind = kind;
        request.owner = record->hwndOwner;
        request.caption = caption;
        request.style = record->Flags;
        request.record = record;
        if (const auto answer = AskHook(request)) return *answer;
        return Box(*record, args...).Run(record->hwndOwner) == IDOK;
    }

    // The owner of a framework wrapper's dialog: the top-level window of
    // its parent, else the main window's.
    static HWND OwnerFor(CWnd* parent);

    // Why the thread's last common dialog failed (CommDlgExtendedError);
    // each run starts at 0.
    static DWORD LastError();

protected:
    CommonDialogBox(const CString& caption, short cx, short cy);

    void AddItem(const char* className, int id, const CString& text, DWORD style, RECT rect);
    CString ItemText(int id) const;
    static void SetLastError(DWORD error);

private:
    DialogTemplate template_;
};

}  // namespace plat::detail
