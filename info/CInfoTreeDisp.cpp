/*
 * Fills a page view with an embedded browser window: made on the first update, fitted to the whole
 * client area on each layout, and destroyed before the page's own teardown. The member pointer
 * doubles as the browser's owner slot, so layout and teardown test it and the window handle before
 * use.
 */
#include "info/CInfoTreeDisp.h"

#include "info/CDlgKxInfoDataBrowse.h"
#include "platform/afx/MessageMap.h"
#include "platform/base/CRect.h"
#include "shell/PageKindApi.h"

IMPLEMENT_DYNCREATE(CInfoTreeDisp, CViewCutPage)
REGISTER_PAGE_KIND(CInfoTreeDisp, .frameType = kPageTypeInfoTree, .menuBar = 26022, .popupMenu = 26013, .templates = {kPageTypeInfoTree});

BEGIN_MESSAGE_MAP(CInfoTreeDisp, CViewCutPage)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CInfoTreeDisp::CInfoTreeDisp() = default;

CInfoTreeDisp::~CInfoTreeDisp() = default;

void CInfoTreeDisp::OnInitialUpdate() {
    CViewCutPage::OnInitialUpdate();
    if (m_pBrowser) return;
    auto* browser = new CDlgKxInfoDataBrowse(CDlgKxInfoDataBrowse::IDD_EMBEDDED, this);
    browser->SetOwnerSlot(&m_pBrowser);
    m_pBrowser = browser;
    if (!browser->CreateModeless()) {
        // A browser whose window never came still sits in the slot.
        delete m_pBrowser;
        m_pBrowser = nullptr;
        return;
    }
    m_pBrowser->m_pHost = this;
    // The rectangle goes to the base class only; the browser takes the client area, so an empty
    // one serves.
    LayoutRegions(CRect(), -1);
}

void CInfoTreeDisp::LayoutRegions(const RECT& rect, int code) {
    CViewCutPage::LayoutRegions(rect, code);
    if (!m_pBrowser || !m_pBrowser->GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    m_pBrowser->MoveWindow(&client, TRUE);
}

void CInfoTreeDisp::OnDestroy() {
    if (m_pBrowser && m_pBrowser->GetSafeHwnd()) m_pBrowser->DestroyWindow();
    CViewCutPage::OnDestroy();
}
