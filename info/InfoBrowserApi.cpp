#include "info/InfoBrowserApi.h"

#include "info/CDlgKxInfoDataBrowse.h"
#include "platform/win/WinMessages.h"

CDlgKxInfoDataBrowse* OpenInfoBrowseDialog(CWnd* parent, const InfoBrowseParams& params) {
    CDlgKxInfoDataBrowse*& browser = CDlgKxInfoDataBrowse::PopupInstance();
    if (!browser) {
        browser = new CDlgKxInfoDataBrowse(CDlgKxInfoDataBrowse::IDD_POPUP, parent);
        browser->SetOwnerSlot(&browser);
        if (!browser->CreateModeless()) {
            if (!browser->m_hWnd) delete browser;
            browser = nullptr;
            return nullptr;
        }
    }
    browser->OpenInfo(params);
    if (browser->IsIconic()) browser->ShowWindow(SW_RESTORE);
    return browser;
}
