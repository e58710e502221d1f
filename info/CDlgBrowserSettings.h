#pragma once
// "浏览器设置" ("IE设置" of the favourites window): the home page, the
// text size of new tabs and the HTTP proxy (BrowserSettings). OK stores
// them; a proxy switched on needs an address.

#include "info/BrowserSettings.h"
#include "widgets/CZelBaseDialog.h"

class CDlgBrowserSettings : public CZelBaseDialog {
    DECLARE_DYNAMIC(CDlgBrowserSettings)
public:
    static constexpr UINT IDD = 147;
    static constexpr int IDC_HOME_PAGE = 10295;
    // Its items are the text sizes, smallest first.
    static constexpr int IDC_TEXT_SIZE = 10296;
    static constexpr int IDC_PROXY_ON = 10297;
    static constexpr int IDC_PROXY_SERVER = 10298;

    explicit CDlgBrowserSettings(CWnd* pParent);
    ~CDlgBrowserSettings() override;

    // What the dialog stored on OK.
    const BrowserSettings& GetSettings() const { return m_settings; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

    BrowserSettings m_settings;
};
