#pragma once
// A property sheet: a tab control over its pages (CPropertyPage) with the
// buttons OK, Cancel, Apply (unless PSH_NOAPPLYNOW; enabled while a page
// is modified) and Help (with PSH_HASHELP), on a dialog built at run time.
//
// The sheet's own initialisation (what Default does for WM_INITDIALOG)
// adds a tab per page, grows the tab control to the largest page (and at
// least the button row), moves the buttons and the sheet by as much and
// shows the start page. OnInitDialog, which a sheet may override, also
// makes single-line tabs unless stacked, cuts a modeless sheet off above
// its hidden buttons and centres a sheet that is not a child.
//
// Modal (DoModal: the test hook first, as for dialogs) or modeless
// (Create). OK and Apply ask the shown page to let go (OnKillActive), then
// every page that has a window to apply (OnApply); a page that refuses is
// shown and the sheet stays. Cancel (also Esc and the close box) asks the
// shown page (OnQueryCancel), then resets every page with a window. OK and
// Cancel end a modal sheet with IDOK or IDCANCEL and destroy a modeless
// one. Page objects belong to the caller.

#include <vector>

#include "platform/afx/CDialog.h"
#include "platform/afx/CTabCtrl.h"
#include "platform/afx/PropertySheetConstants.h"
#include "platform/base/CString.h"
#include "platform/controls/DialogTemplate.h"

class CPropertyPage;
struct NMHDR;

class CPropertySheet : public CDialog {
    DECLARE_DYNAMIC(CPropertySheet)
public:
    CPropertySheet();
    explicit CPropertySheet(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    explicit CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);

    void AddPage(CPropertyPage* pPage);
    void RemovePage(CPropertyPage* pPage);
    void RemovePage(int nPage);
    int GetPageCount() const;
    CPropertyPage* GetPage(int nPage) const;
    int GetPageIndex(const CPropertyPage* pPage) const;
    // Before the window exists: the start page.
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const;
    // Before the window exists: sets the start page.
    BOOL SetActivePage(int nPage);
    BOOL SetActivePage(CPropertyPage* pPage);
    // Null before the window exists.
    CTabCtrl* GetTabControl() const;
    void SetTitle(LPCTSTR lpszText);
    // Tabs in several rows when they do not fit (the default), else one
    // row that scrolls.
    void EnableStackedTabs(BOOL bStacked) { m_bStacked = bStacked; }

    INT_PTR DoModal() override;
    // Modeless; dwStyle -1: a visible popup with caption and system menu.
    virtual BOOL Create(CWnd* pParentWnd = nullptr, DWORD dwStyle = static_cast<DWORD>(-1), DWORD dwExStyle = 0);
    BOOL OnInitDialog() override;

    PROPSHEETHEADER m_psh;

protected:
    // WM_INITDIALOG: the sheet's own initialisation.
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;
    LRESULT HandleSheetInit(WPARAM wParam, LPARAM lParam);
    void OnApplyNow();
    void OnTabSelChanging(NMHDR* pNotify, LRESULT* pResult);
    void OnTabSelChange(NMHDR* pNotify, LRESULT* pResult);

    DECLARE_MESSAGE_MAP()

    BOOL m_bStacked = TRUE;
    BOOL m_bModeless = FALSE;
    CString m_strCaption;

private:
    friend class CPropertyPage;

    void BuildTemplate(DWORD dwStyle, DWORD dwExStyle);
    void InitSheet();
    bool CreatePageWindow(CPropertyPage& page);
    // The pages' area in the sheet's client coordinates.
    CRect PageArea() const;
    bool ShowPage(int nPage);
    bool ApplyPages();
    void Close(int nResult);
    void UpdateApplyButton();

    std::vector<CPropertyPage*> m_pages;
    int m_nActive = -1;
    mutable CTabCtrl m_tabCtrl;
    plat::DialogTemplate m_template;
};
