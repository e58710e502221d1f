#include "info/HtmlDlgTab.h"

#include <cstdlib>

#include "info/CKxHtmlDlg.h"
#include "info/CKxHtmlView.h"

namespace {

constexpr int kAccountPage = 10045;

HtmlDlgTab MakeHtmlDlgAccountTab() {
    HtmlDlgTab tab;
    tab.flags = HtmlDlgTab::kBrowserCommand | HtmlDlgTab::kResourcePage;
    tab.text = "添加账户";
    tab.parameter.Format("%i", kAccountPage);
    return tab;
}

}  // namespace

const HtmlDlgTab g_HtmlDlgAccountTab = MakeHtmlDlgAccountTab();

void HtmlDlgTab::Run(CKxHtmlDlg* dialog, const CString&) const {
    constexpr WORD kShowsPage = kBrowserCommand | kResourcePage;
    if ((flags & kShowsPage) != kShowsPage || !dialog->m_pView) return;
    dialog->m_pView->LoadFromResource(static_cast<UINT>(std::atoi(parameter)));
}
