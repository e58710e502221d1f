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

void ShowInfoRecords(const std::vector<InfoFavRecord>& records, BYTE kind, const CString& caption,
                     const CString& path) {
    if (records.empty()) return;
    InfoBrowseParams params;
    params.caption = caption;
    params.path = path;
    params.favourites = records.data();
    params.favouriteCount = static_cast<int>(records.size());
    params.kind = kind;
    OpenInfoBrowseDialog(nullptr, params);
}
