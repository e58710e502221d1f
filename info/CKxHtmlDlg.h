#pragma once
// The HTML dialog: a modeless, resizable dialog showing the program's
// pages in a CKxHtmlView under a tab strip. Its one tab, "添加账户", shows
// the built-in add-account page, whose form the view turns into the
// account request (the dialog is the view's notify window and leaves its
// links to it). Files delivered with "ZEL_DOWNLOADDATA_Other_MSG" are
// stored, and the first file for display is shown.
//
// There is at most one (g_pKxHtmlDlg): ShowKxHtmlDlg makes it or shows it
// again, and it deletes itself once its window is gone.

#include "platform/base/CRect.h"
#include "widgets/CZelBaseDialog.h"
#include "widgets/CZelDrawTabCtrl.h"

class CKxHtmlView;
struct HtmlDlgTab;

class CKxHtmlDlg : public CZelBaseDialog {
    DECLARE_DYNAMIC(CKxHtmlDlg)
public:
    enum { IDD = 10044 };
    static constexpr UINT kTabId = 10163;

    // The tab strip, which runs the tab chosen in it.
    class TabStrip : public CZelDrawTabCtrl {
    protected:
        void OnSelChange(NMHDR* pNMHDR, LRESULT* pResult) override;
    };

    // Makes the modeless window at once; *ppOwnerSlot is cleared when the
    // dialog is gone.
    CKxHtmlDlg(CWnd* pParent, CKxHtmlDlg** ppOwnerSlot);

    BOOL OnInitDialog() override;
    // The page view, made on first call.
    CKxHtmlView* CreateView();
    // Where the view goes: the tab strip less its tabs.
    CRect GetViewRect();
    // The tab selected in the strip, or null.
    const HtmlDlgTab* GetSelectedTab();
    void RunSelectedTab(const CString& url);

    CKxHtmlView* m_pView = nullptr;
    TabStrip m_Tab;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnSize(UINT nType, int cx, int cy);
    void OnDestroy();
    LRESULT OnDownloadData(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void StoreDeliveredFiles(const void* answer, std::size_t length);
};

// The one HTML dialog of the process, or null.
extern CKxHtmlDlg* g_pKxHtmlDlg;

// Shows the dialog with the show command, made first when there is none;
// null when it could not be made.
CKxHtmlDlg* ShowKxHtmlDlg(int nCmdShow);
