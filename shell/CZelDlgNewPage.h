#pragma once
// The dialog that names a page (dialog 10110 "新建页面"), in four modes:
// a new page, saving the page under another name, opening a stored page
// (where pages may also be deleted) and a page's properties. It edits a
// copy of the page's registry entry; the caller sets the mode and the
// title, copies an entry in for the properties, runs it modally and on
// OK takes m_entry. The name is checked against the characters page
// names may not hold, the system page names, the registry and the open
// pages.

#include "platform/afx/CComboBox.h"
#include "platform/afx/CStatic.h"
#include "platform/base/CRect.h"
#include "platform/base/CString.h"
#include "shell/PageEntry.h"
#include "widgets/CZelBaseDialog.h"

class CZelDlgNewPage : public CZelBaseDialog {
    DECLARE_DYNAMIC(CZelDlgNewPage)
public:
    static constexpr UINT IDD = 10110;
    enum Mode { kNewPage = 0, kSaveAs = 1, kOpenPage = 2, kProperties = 3 };

    explicit CZelDlgNewPage(CWnd* pParent);

    // Empty keeps the resource's caption.
    CString m_title;
    PageEntry m_entry;
    int m_mode = kNewPage;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    void OnNameChange();
    void OnNameSelect();
    void OnDelete();

    DECLARE_MESSAGE_MAP()

private:
    // The options group is exchanged only for a new page and properties.
    bool TakesOptions() const { return m_mode == kNewPage || m_mode == kProperties; }
    void MakeNameBox(const CRect& rect);
    void ListPages();
    void ShowPage(const CString& name);
    // A failed check: the message and the focus on the control.
    void Refuse(LPCTSTR text, int focusId);
    // The name's check that does not depend on the mode; TRUE when it passes.
    BOOL CheckName();
    // Saves and closes an open page before it is deleted; FALSE when it is
    // the only open page.
    BOOL ClosePageForDelete(const CString& name);

    CComboBox m_nameBox;
    CStatic m_icon;
    CString m_startName;
};
