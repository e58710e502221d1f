#pragma once
// A page of a property sheet: a dialog of its own template, made as a
// child of the sheet the first time the sheet shows it and destroyed with
// the sheet. The sheet tells the page what happens through the virtual
// operations below; only pages whose window exists hear of OK, Apply and
// Cancel.

#include "platform/afx/CDialog.h"
#include "platform/afx/PropertySheetConstants.h"
#include "platform/base/CString.h"

class CPropertySheet;

class CPropertyPage : public CDialog {
    DECLARE_DYNCREATE(CPropertyPage)
public:
    CPropertyPage();
    // nIDCaption: a string resource for the tab instead of the template's
    // caption; nSize goes into m_psp.dwSize.
    explicit CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0, DWORD nSize = sizeof(PROPSHEETPAGE));
    explicit CPropertyPage(LPCTSTR lpszTemplateName, UINT nIDCaption = 0, DWORD nSize = sizeof(PROPSHEETPAGE));

    // The page's tab text.
    CString GetTitle() const;
    // Tells the sheet the page has changes for Apply.
    void SetModified(BOOL bChanged = TRUE);
    CPropertySheet* GetSheet() const { return m_pSheet; }

    // The page becomes the one shown: the first time the window only
    // loaded its fields, later activations load them again
    // (UpdateData(FALSE)). FALSE keeps the page shown before.
    virtual BOOL OnSetActive();
    // Another page is to be shown, or OK or Apply was pressed: saves the
    // fields (UpdateData(TRUE)); FALSE keeps this page.
    virtual BOOL OnKillActive();
    // OK or Apply: OnOK; FALSE keeps the sheet open on this page.
    virtual BOOL OnApply();
    // Cancel: OnCancel.
    virtual void OnReset();
    // Cancel was pressed while this page is shown; FALSE keeps the sheet.
    virtual BOOL OnQueryCancel();

    PROPSHEETPAGE m_psp;

    // Inside a sheet the sheet's dialog keys serve the page's controls.
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    // Nothing here: the sheet closes, not the page.
    void OnOK() override;
    void OnCancel() override;

    BOOL m_bFirstSetActive = TRUE;

private:
    friend class CPropertySheet;

    CString m_strCaption;
    CPropertySheet* m_pSheet = nullptr;
    BOOL m_bModified = FALSE;
};
