/*
 * Loads the stored browser settings into the controls and, on OK, reads them back, checks them and
 * saves them. The input goes into a local copy first, and m_settings takes it over only after the
 * save has succeeded, so GetSettings does not report input that was refused.
 */
#include "info/CDlgBrowserSettings.h"

#include "platform/afx/MessageBoxApi.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/ComboBoxConstants.h"

namespace {

constexpr char kSettingsCaption[] = "浏览器设置";

}  // namespace

IMPLEMENT_DYNAMIC(CDlgBrowserSettings, CZelBaseDialog)

CDlgBrowserSettings::CDlgBrowserSettings(CWnd* pParent) : CZelBaseDialog(IDD, pParent) {}

CDlgBrowserSettings::~CDlgBrowserSettings() = default;

BOOL CDlgBrowserSettings::OnInitDialog() {
    CZelBaseDialog::OnInitDialog();
    m_settings = GetBrowserSettings();
    SetDlgItemText(IDC_HOME_PAGE, m_settings.homePage);
    SendDlgItemMessage(IDC_TEXT_SIZE, CB_SETCURSEL, static_cast<WPARAM>(m_settings.textSize));
    CheckDlgButton(IDC_PROXY_ON, m_settings.proxyOn ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemText(IDC_PROXY_SERVER, m_settings.proxyServer);
    return TRUE;
}

void CDlgBrowserSettings::OnOK() {
    BrowserSettings settings;
    GetDlgItemText(IDC_HOME_PAGE, settings.homePage);
    settings.homePage.Trim();
    const auto size = static_cast<int>(SendDlgItemMessage(IDC_TEXT_SIZE, CB_GETCURSEL));
    // An index outside the known sizes falls back to the middle one; CB_GETCURSEL gives -1 when
    // nothing is selected.
    settings.textSize = size >= BrowserSettings::kSmallestText && size <= BrowserSettings::kLargestText
                            ? size
                            : BrowserSettings::kMiddleText;
    settings.proxyOn = IsDlgButtonChecked(IDC_PROXY_ON) == BST_CHECKED;
    GetDlgItemText(IDC_PROXY_SERVER, settings.proxyServer);
    settings.proxyServer.Trim();
    // The address is trimmed first, so blanks alone count as missing. Returning without the base
    // OnOK keeps the dialog open with the input intact.
    if (settings.proxyOn && settings.proxyServer.IsEmpty()) {
        ::MessageBox(m_hWnd, "请输入代理服务器的地址！", kSettingsCaption, MB_OK | MB_ICONWARNING);
        return;
    }
    if (!SaveBrowserSettings(settings)) {
        ::MessageBox(m_hWnd, "设置保存失败！", kSettingsCaption, MB_OK | MB_ICONWARNING);
        return;
    }
    m_settings = settings;
    CZelBaseDialog::OnOK();
}
