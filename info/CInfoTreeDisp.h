#pragma once
// The information tree page (信息树浏览): a page view filled by an
// embedded information browser, which it owns and keeps the size of its
// client area.

#include "platform/base/WinTypes.h"
#include "views/CViewCutPage.h"

class CDlgKxInfoDataBrowse;

class CInfoTreeDisp : public CViewCutPage {
    DECLARE_DYNCREATE(CInfoTreeDisp)
public:
    CInfoTreeDisp();
    ~CInfoTreeDisp() override;

    // Makes the browser on the first call, after the base view's update.
    void OnInitialUpdate() override;
    void LayoutRegions(const RECT& rect, int code) override;

    CDlgKxInfoDataBrowse* GetBrowser() const { return m_pBrowser; }

protected:
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    // Cleared by the browser when its window goes.
    CDlgKxInfoDataBrowse* m_pBrowser = nullptr;
};
