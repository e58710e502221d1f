#pragma once
// "更改图标" (template 10156): writes a copy of the program file,
// "NewJolen.exe" in the program folder, with the icon group of an icon
// file, and exports the program's own icon group for the user to change.
// It stays open after either.

#include "platform/base/CString.h"
#include "widgets/CZelBaseDialog.h"

class CDlgChangeIcon : public CZelBaseDialog {
    DECLARE_DYNCREATE(CDlgChangeIcon)
public:
    static constexpr UINT IDD = 10156;

    explicit CDlgChangeIcon(CWnd* parent = nullptr);

    // The message of a ChangeProgramIcon result, the copy's and the icon
    // file's paths filled in where it names one.
    static CString ChangeResultText(int result, const CString& copy, const CString& iconFile);

protected:
    void OnBrowse();
    void OnExport();
    void OnOK() override;

    DECLARE_MESSAGE_MAP()

private:
    CString m_iconFile;
};
