#pragma once
// "数据管理": the modal sheet of the data pages, "生成数据" (a data file of
// chosen stocks built) and "安装数据" (a data file or folder installed).
// Neither page does the work: each hands its order to the active page
// frame, which runs it as a job, and closes the sheet. Only "退出" shows.

#include "data/CDataBuildData.h"
#include "data/CDataSetupData.h"
#include "platform/base/WinTypes.h"
#include "widgets/CKxPropertySheetBase.h"

class CPropertyPage;

class CDownloadData : public CKxPropertySheetBase {
    DECLARE_DYNCREATE(CDownloadData)
public:
    CDownloadData();
    CDownloadData(LPCTSTR caption, CWnd* parent, UINT startPage);

    BOOL OnInitDialog() override;

    CDataBuildData& BuildPage() { return m_build; }
    CDataSetupData& SetupPage() { return m_setup; }

    // Sends the page's order to the active page frame, when there is one,
    // and closes the page's sheet.
    static void HandOrder(CPropertyPage& page, WPARAM order, const void* record);
    // The data file chosen in the open-style dialog of the title and filter
    // (default extension "vtq"); empty when none was.
    static CString BrowseDataFile(CWnd* parent, LPCTSTR title, LPCTSTR filter);

private:
    void AddPages();

    CDataBuildData m_build;
    CDataSetupData m_setup;
};
