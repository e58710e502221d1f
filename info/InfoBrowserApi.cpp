/*
 * Gathers what different callers have into InfoBrowseParams and hands it to one shared pop-up
 * browser. The three wrappers differ only in the fields they fill; OpenInfoBrowseDialog makes or
 * reuses the window, loads it, then brings it into view. The parameters mostly hold pointers into
 * the caller's data, which must live until the call returns.
 */
#include "info/InfoBrowserApi.h"

#include "chart/core/ChartInfoBrowser.h"
#include "comm/CStockInfo.h"
#include "info/CDlgKxInfoDataBrowse.h"
#include "platform/afx/CWnd.h"
#include "platform/win/WinMessages.h"

void OpenChartInfo(const ChartInfoRequest& request) {
    InfoBrowseParams params;
    params.name = request.keyPattern;
    params.selectRecord = request.item;
    params.stock = request.stock != nullptr ? &request.stock->code : nullptr;
    params.dayGroups = request.dayGroups;
    params.ini = request.pathFile;
    OpenInfoBrowseDialog(CWnd::FromHandle(request.window), params);
}

CDlgKxInfoDataBrowse* OpenInfoBrowseDialog(CWnd* parent, const InfoBrowseParams& params) {
    // A reference to the shared slot, so the assignments below also change what PopupInstance
    // gives the next caller. The parent matters only when the browser is made here; an existing
    // one keeps its own.
    CDlgKxInfoDataBrowse*& browser = CDlgKxInfoDataBrowse::PopupInstance();
    if (!browser) {
        browser = new CDlgKxInfoDataBrowse(CDlgKxInfoDataBrowse::IDD_POPUP, parent);
        browser->SetOwnerSlot(&browser);
        if (!browser->CreateModeless()) {
            // With a window handle the object is not deleted here. The slot is cleared either way,
            // so the next call starts with a new browser.
            if (!browser->m_hWnd) delete browser;
            browser = nullptr;
            return nullptr;
        }
    }
    browser->OpenInfo(params);
    // Tested first because Windows counts a minimised window as visible; the other branch alone
    // would leave it minimised.
    if (browser->IsIconic()) {
        browser->ShowWindow(SW_RESTORE);
    } else if (!browser->IsWindowVisible()) {
        browser->ShowWindow(SW_SHOW);
    }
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

void ShowInfoIndexRecords(CWnd* parent, const InfoPathFields& path, const std::vector<InfoIndexRecord>& records,
                          const CString& caption, const StockCode* stock) {
    if (records.empty()) return;
    InfoBrowseParams params;
    params.stock = stock;
    params.name = path.keyFormat;
    // front() relies on the empty check above.
    params.selectRecord = &records.front();
    params.records = &records;
    params.caption = caption;
    // The names shift here: the entry's provider travels as path and its pathKey as provider.
    params.path = path.provider;
    params.provider = path.pathKey;
    params.ini = path.pathFile;
    OpenInfoBrowseDialog(parent, params);
}
