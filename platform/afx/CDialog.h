#pragma once
// A dialog of the framework, made from a template of the resources (by
// id) or from one built at run time.
//
// Modal (DoModal): the test hook answers first (plat::ModalHook, kind
// Dialog, with the template id and the object); else the owner (the
// parent's top-level window, else the main window) is disabled, the
// dialog is made, shown when its loop first goes idle and run in the
// framework's modal loop (RunModalLoop) until EndDialog; then it is hidden
// and destroyed, the owner enabled again and activated if the dialog was
// active. The result is EndDialog's; -1 without a template, when the
// window cannot be made, or after an exception.
//
// Modeless (Create, CreateIndirect): the window lives until destroyed;
// its messages pass IsDialogMessage through PreTranslateMessage.
//
// OnInitDialog loads the controls (UpdateData(FALSE)); OnOK saves and
// validates them (UpdateData(TRUE)) and ends with IDOK; OnCancel ends
// with IDCANCEL. The commands IDOK and IDCANCEL (Enter, Esc, the
// buttons) reach them.

#include "platform/afx/CWnd.h"
#include "platform/controls/DialogTemplate.h"

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog() = default;
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    explicit CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);

    // Modeless.
    virtual BOOL Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    virtual BOOL CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = nullptr);
    // A modal dialog of a template built at run time (kept by the caller).
    BOOL InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = nullptr);

    virtual INT_PTR DoModal();
    // Ends the modal loop with nResult and hides the dialog.
    void EndDialog(int nResult);

    virtual BOOL OnInitDialog();
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL ContinueModal() override;

    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void GotoDlgCtrl(CWnd* pWndCtrl);
    void SetDefID(UINT nID);
    // MAKELONG(id, DC_HASDEFID), 0 without a default button.
    DWORD GetDefID() const;
    void MapDialogRect(LPRECT lpRect) const;

    // The template: a resource name (MAKEINTRESOURCE id) or one in memory.
    LPCTSTR m_lpszTemplateName = nullptr;
    LPCDLGTEMPLATE m_lpDialogTemplate = nullptr;
    // The template id, for help and for the test hook.
    UINT m_nIDHelp = 0;
    CWnd* m_pParentWnd = nullptr;
    int m_nModalResult = -1;

protected:
    // DoModal without asking the test hook: for dialogs whose caller asked
    // it already.
    INT_PTR RunModalDialog();

    virtual void OnOK();
    virtual void OnCancel();
    LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    const plat::DialogTemplate* Template() const;
    // The owner of a modal run.
    HWND PreModal() const;
    BOOL CreateFromTemplate(const plat::DialogTemplate& dialogTemplate, HWND hWndParent);
    void RunModal(const plat::DialogTemplate& dialogTemplate, HWND hWndParent);

    BOOL m_bContinueModal = FALSE;
};
