#pragma once
// The latest announcement: the settings folder's "Notice.cfg" shown in an
// embedded browser manager view, captioned "最新公告". Modeless, without a
// parent; the window deletes its view, then the dialog deletes itself.
// Without a notice file there is nothing to show and it closes itself.

#include "platform/base/CString.h"
#include "widgets/CZelBaseDialog.h"

class CKxHtmlManView;

class CDlgHtmlNews : public CZelBaseDialog {
    DECLARE_DYNAMIC(CDlgHtmlNews)
public:
    enum { IDD = 30858 };
    static constexpr UINT kViewId = 10002;
    static constexpr char kCaption[] = "最新公告";

    // Makes the window from the template; the one open before is closed.
    explicit CDlgHtmlNews(CWnd* pParent);

    const CString& GetAddress() const { return m_strAddress; }
    CKxHtmlManView* GetHtmlView() const { return m_pHtmlView; }
    // The one announcement window, or null.
    static CDlgHtmlNews* Current() { return s_pCurrent; }
    // Shows the stored notice of the run (FrameServices).
    static void ShowRunNotice();

protected:
    BOOL OnInitDialog() override;
    void OnSize(UINT nType, int cx, int cy);
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    CString m_strAddress;
    CKxHtmlManView* m_pHtmlView = nullptr;
    static CDlgHtmlNews* s_pCurrent;
};
