#pragma once
// A window that stands for a page: it shows the stock and the table window
// it is given and has no other parts.

#include "platform/afx/CWnd.h"
#include "platform/base/CString.h"
#include "views/PageParts.h"

namespace testsupport {

class WindowPage : public CWnd, public PageParts {
public:
    CStockInfo* ActiveStock() override { return shownStock; }
    PageInfo* Record() override { return nullptr; }
    CPageTableWnd* TableWindow() override { return table; }
    PageParts* RightPane() override { return nullptr; }
    CKxDrawObj* MainChartRegion() override { return nullptr; }
    CString Title() override { return CString(); }
    CWnd* TitleBar() override { return nullptr; }
    CWnd* Window() override { return this; }
    CViewCutPage* View() override { return nullptr; }

    CStockInfo* shownStock = nullptr;
    CPageTableWnd* table = nullptr;
};

}  // namespace testsupport
