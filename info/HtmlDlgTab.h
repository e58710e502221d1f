#pragma once
// A tab of the HTML dialog: its text and what it shows when chosen.

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

class CKxHtmlDlg;

struct HtmlDlgTab {
    // The tab runs a browser command...
    static constexpr WORD kBrowserCommand = 0x40;
    // ...showing the built-in page whose number is the parameter.
    static constexpr WORD kResourcePage = 0x100;

    // Shows what the tab stands for in the dialog's view.
    void Run(CKxHtmlDlg* dialog, const CString& url) const;

    WORD flags = 0;
    CString text;
    CString parameter;
};

// "添加账户": the add-account page, built-in page 10045.
extern const HtmlDlgTab g_HtmlDlgAccountTab;
