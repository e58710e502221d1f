#pragma once
// "安装数据" (template 108): a data format, the file or folder of that
// format, and "执行安装", which hands an ImportDataRecord to the active
// page frame and closes the sheet.

#include "platform/afx/CComboBox.h"
#include "platform/base/CString.h"
#include "widgets/CZelPropertyPage.h"

class CDataSetupData : public CZelPropertyPage {
    DECLARE_DYNAMIC(CDataSetupData)
public:
    static constexpr UINT IDD = 108;
    static constexpr int kFormatList = 1005;
    static constexpr int kPathEdit = 1006;
    static constexpr int kBrowseButton = 1010;
    static constexpr int kInstallButton = 1007;
    // The formats: bar files, a data folder, finance statements; 3 (no
    // item) is taken as bar files.
    static constexpr int kFolderFormat = 1;
    static constexpr int kStatementFormat = 2;

    CDataSetupData();

    BOOL OnInitDialog() override;

    void OnFormatChanged();
    void OnBrowse();
    void OnInstall();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    DECLARE_MESSAGE_MAP()

private:
    CComboBox m_formats;
};
