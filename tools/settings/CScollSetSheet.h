#pragma once
// "设置": the sheet of the news tickers' appearance page, without an
// Apply button. The ticker's menu opens it by class name.

#include "tools/settings/CSetProperty.h"
#include "widgets/CKxPropertySheetBase.h"

class CScollSetSheet : public CKxPropertySheetBase {
    DECLARE_DYNCREATE(CScollSetSheet)
public:
    // The ticker's sheet: caption "设置", no parent until it runs.
    CScollSetSheet();
    CScollSetSheet(LPCTSTR caption, CWnd* parent);

    CSetProperty& Page() { return m_page; }

private:
    CSetProperty m_page;
};
