/*
 * Collects a data format and a path and hands them on as an import order. The position in the
 * format list drives the rest: it chooses between a folder and a file dialog, the file filter, the
 * record's flags and its format number. Changing the format empties the path, and installing
 * without a path just opens the browse dialog, so the user has to press the button again.
 */
#include "data/CDataSetupData.h"

#include <array>
#include <cstdint>

#include "data/CDownloadData.h"
#include "frame/DataJobRecords.h"
#include "platform/afx/CDataExchange.h"
#include "platform/afx/DataExchangeApi.h"
#include "platform/afx/MessageMap.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/ComboBoxConstants.h"
#include "platform/controls/DialogConstants.h"
#include "widgets/CFolderBrowseDlg.h"

namespace {

constexpr std::array<const char*, 3> kSetupFormatNames{"苇航数据格式", "澄川数据格式", "棠影财务报表分析数据"};
// The record's flags by format number.
constexpr std::array<std::uint32_t, 4> kSetupFormatFlags{kImportVtqFiles, kImportDataFolder, kImportStatements,
                                                         kImportOtherFiles};
// Statements stand at list position 2 but go out as format number 3; the other positions are sent
// unchanged.
constexpr std::uint8_t kSetupStatementFormatNumber = 3;
constexpr char kSetupFileTitle[] = "打开数据文件";
constexpr char kSetupStatementFilter[] = "翎川财务报表分析数据 (*.dat)|*.dat|所有文件 (*.*)|*.*||";
constexpr char kSetupBarFilter[] =
    "翎川格式数据 (*.vtq,*.day,*.nmn,*.dat,*.dad,*.zip)|*.vtq;*.day;*.nmn;*.dat;*.dad;*.zip|所有文件 (*.*)|*.*||";

}  // namespace

IMPLEMENT_DYNAMIC(CDataSetupData, CZelPropertyPage)

BEGIN_MESSAGE_MAP(CDataSetupData, CZelPropertyPage)
    ON_CONTROL(CBN_SELCHANGE, CDataSetupData::kFormatList, &CDataSetupData::OnFormatChanged)
    ON_CONTROL(BN_CLICKED, CDataSetupData::kBrowseButton, &CDataSetupData::OnBrowse)
    ON_CONTROL(BN_CLICKED, CDataSetupData::kInstallButton, &CDataSetupData::OnInstall)
END_MESSAGE_MAP()

CDataSetupData::CDataSetupData() : CZelPropertyPage(IDD, 0) {}

void CDataSetupData::DoDataExchange(CDataExchange* pDX) {
    CZelPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, kFormatList, m_formats);
}

BOOL CDataSetupData::OnInitDialog() {
    CZelPropertyPage::OnInitDialog();
    // The texts are added in table order and later code reads the selected position as the format,
    // so the list must not sort its items.
    for (const char* name : kSetupFormatNames) m_formats.AddString(name);
    m_formats.SetCurSel(0);
    return TRUE;
}

void CDataSetupData::OnFormatChanged() {
    SetDlgItemText(kPathEdit, "");
    SetDlgItemText(kBrowseButton, m_formats.GetCurSel() == kFolderFormat ? "查找路径..." : "查找文件...");
}

void CDataSetupData::OnBrowse() {
    CString path;
    if (m_formats.GetCurSel() == kFolderFormat) {
        CFolderBrowseDlg dialog(this, &path);
        if (dialog.DoModal() != IDOK) return;
    } else {
        path = CDownloadData::BrowseDataFile(
            this, kSetupFileTitle, m_formats.GetCurSel() == kStatementFormat ? kSetupStatementFilter : kSetupBarFilter);
    }
    if (!path.IsEmpty()) SetDlgItemText(kPathEdit, path);
}

void CDataSetupData::OnInstall() {
    CString path;
    GetDlgItemText(kPathEdit, path);
    if (path.IsEmpty()) {
        OnBrowse();
        return;
    }
    const int format = m_formats.GetCurSel();
    // GetCurSel gives -1 when nothing is selected; this test keeps that from indexing the flag
    // table.
    if (format < 0 || format >= static_cast<int>(kSetupFormatFlags.size())) return;
    ImportDataRecord record;
    record.flags = kSetupFormatFlags[static_cast<std::size_t>(format)];
    // Points at the local string, which ends with this method, so the receiver must not keep the
    // pointer.
    record.path = &path;
    record.format = format == kStatementFormat ? kSetupStatementFormatNumber : static_cast<std::uint8_t>(format);
    CDownloadData::HandOrder(*this, kImportDataOrder, &record);
}
