/*
 * Builds the add-account tab and loads a tab's built-in page into the dialog's view. The page
 * number links the two: the page is registered under it, the tab carries it as text in parameter,
 * and Run turns that text back into a number.
 */
#include "info/HtmlDlgTab.h"

#include <cstdlib>

#include "info/CKxHtmlDlg.h"
#include "info/CKxHtmlView.h"
#include "platform/html/HtmlResources.h"

namespace {

constexpr int kAccountPage = 10045;

// The add-account page: its form sends "ZelAddUsrCommand" with the
// account's fields, which the page view turns into the account request.
constexpr char kAccountPageHtml[] =
    "<html><head><title>添加账户</title></head><body>"
    "<form method=\"get\">"
    "<input type=\"hidden\" name=\"ZelAddUsrCommand\" value=\"1\">"
    "<p>用户名：<input name=\"user\" maxlength=\"16\"></p>"
    "<p>密码：<input type=\"password\" name=\"password\" maxlength=\"16\"></p>"
    "<p>连接数：<input name=\"limit\" value=\"1\"></p>"
    "<p>超时(分钟)：<input name=\"overtime\" value=\"5\"></p>"
    "<p>备注：<input name=\"comment\" maxlength=\"128\"></p>"
    "<p><input type=\"submit\" value=\"添加\"></p>"
    "</form></body></html>";

HtmlDlgTab MakeHtmlDlgAccountTab() {
    plat::HtmlResources::Register(kAccountPage, kAccountPageHtml);
    HtmlDlgTab tab;
    tab.flags = HtmlDlgTab::kBrowserCommand | HtmlDlgTab::kResourcePage;
    tab.text = "添加账户";
    tab.parameter.Format("%i", kAccountPage);
    return tab;
}

}  // namespace

// This is built during static initialisation, which also registers the page, so Run can later load
// it by number.
const HtmlDlgTab g_HtmlDlgAccountTab = MakeHtmlDlgAccountTab();

void HtmlDlgTab::Run(CKxHtmlDlg* dialog, const CString&) const {
    constexpr WORD kShowsPage = kBrowserCommand | kResourcePage;
    // Both flags are needed, 0x40 and 0x100 together. A tab with only one of them, or a dialog
    // without a view, does nothing.
    if ((flags & kShowsPage) != kShowsPage || !dialog->m_pView) return;
    dialog->m_pView->LoadFromResource(static_cast<UINT>(std::atoi(parameter)));
}
