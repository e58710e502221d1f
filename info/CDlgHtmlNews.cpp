/*
 * Shows the notice file in a browser view that fills the window, with s_pCurrent naming the
 * current instance. The constructor does the whole opening: it closes the previous window, looks
 * for the file, enters itself in s_pCurrent and calls Create, which runs OnInitDialog to make the
 * view and load the address.
 */
#include "info/CDlgHtmlNews.h"

#include "frame/ReceivedAnswerApi.h"
#include "info/CDlgPrompt.h"
#include "info/CKxHtmlManView.h"
#include "platform/base/CRect.h"
#include "platform/sys/FileApi.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"

CDlgHtmlNews* CDlgHtmlNews::s_pCurrent = nullptr;

// The run's first notice opens without a parent; its window deletes the
// dialog, so only one that got no window is deleted here.
void CDlgHtmlNews::ShowRunNotice() {
    auto* notice = new CDlgHtmlNews(nullptr);
    if (notice->m_hWnd == nullptr) delete notice;
}

IMPLEMENT_DYNAMIC(CDlgHtmlNews, CZelBaseDialog)

BEGIN_MESSAGE_MAP(CDlgHtmlNews, CZelBaseDialog)
    ON_WM_SIZE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgHtmlNews::CDlgHtmlNews(CWnd* pParent) : CZelBaseDialog(IDD, pParent) {
    // Destroyed first, because the old dialog clears s_pCurrent as it goes and would otherwise
    // wipe out the new entry.
    if (s_pCurrent && s_pCurrent->m_hWnd) s_pCurrent->DestroyWindow();
    const CString notice = CDlgPrompt::NoticeFilePath();
    if (GetFileAttributes(notice) != INVALID_FILE_ATTRIBUTES) m_strAddress = notice;
    s_pCurrent = this;
    SetOwnerSlot(&s_pCurrent);
    if (!Create(IDD, pParent)) s_pCurrent = nullptr;
}

BOOL CDlgHtmlNews::OnInitDialog() {
    CZelBaseDialog::OnInitDialog();
    SetWindowText(kCaption);
    if (m_strAddress.IsEmpty()) {
        // Posted, not carried out here, since Create is still running and needs the window until
        // it returns.
        PostMessage(WM_CLOSE);
        return TRUE;
    }
    CRect client;
    GetClientRect(&client);
    auto* view = new CKxHtmlManView;
    // A view whose window cannot be made has deleted itself.
    if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, client, this, kViewId)) return TRUE;
    m_pHtmlView = view;
    view->SetAddressBar(0);
    view->OnInitialUpdate();
    view->OpenUrl(m_strAddress);
    SetFocus();
    return TRUE;
}

void CDlgHtmlNews::OnSize(UINT nType, int cx, int cy) {
    CZelBaseDialog::OnSize(nType, cx, cy);
    // Sizing messages can arrive before the view exists.
    if (m_pHtmlView && ::IsWindow(m_pHtmlView->m_hWnd)) m_pHtmlView->MoveWindow(0, 0, cx, cy);
}

void CDlgHtmlNews::OnDestroy() {
    if (m_pHtmlView && ::IsWindow(m_pHtmlView->m_hWnd)) m_pHtmlView->DestroyWindow();
    m_pHtmlView = nullptr;
    CZelBaseDialog::OnDestroy();
}
