/*
 * Lets the user pick an export format and a file name, and keeps both for the caller to read after
 * OK. The mask decides which rows of the format table become tabs, and m_extensions holds the
 * extension of each shown tab at the same index. Opening, switching tabs and browsing write a name
 * into the edit; OK reads it back from there and completes it.
 */
#include "data/CDataOutput.h"

#include <array>

#include "foundation/AppPath.h"
#include "foundation/ClassRoleApi.h"
#include "foundation/RunLog.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/controls/TabConstants.h"
#include "widgets/CZelFileDialogBase.h"

IMPLEMENT_DYNCREATE(CDataOutput, CZelBaseDialog)
REGISTER_CLASS_ROLE(CDataOutput, ClassRole::kExportDialog);

BEGIN_MESSAGE_MAP(CDataOutput, CZelBaseDialog)
    ON_NOTIFY(TCN_SELCHANGE, CDataOutput::kFormatTabs, &CDataOutput::OnTabChange)
    ON_CONTROL(BN_CLICKED, CDataOutput::kBrowseButton, &CDataOutput::OnBrowse)
END_MESSAGE_MAP()

namespace {

// One exportable format. The bit is tested against the mask, and the extension keeps its leading
// dot because it is appended to file names; code that needs it bare skips one character.
struct ExportFormat {
    int bit;
    const char* tab;
    const char* extension;
    const char* filter;
};
constexpr std::array<ExportFormat, 3> kFormats{{
    {CDataOutput::kTextFormat, "文本文件", ".txt", "Text Files(*.txt)|*.txt|All Files(*.*)|*.*||"},
    {CDataOutput::kSpreadsheetFormat, "Excel文件", ".xls", "Excel Files(*.xls)|*.xls|All Files(*.*)|*.*||"},
    {CDataOutput::kBitmapFormat, "图形文件", ".bmp", "Bitmap Files(*.bmp)|*.bmp|All Files(*.*)|*.*||"},
}};

constexpr char kDefaultTitle[] = "Kx";
constexpr char kTabError[] = "文件输出TAB选择出错";
// Sent with the log entry to tell which of the three callers found no valid tab.
constexpr int kTabChangeLine = 215;
constexpr int kBrowseLine = 248;
constexpr int kOkLine = 63;

// Any other extension takes the last format's filter.
const char* FilterOf(const CString& extension) {
    for (const ExportFormat& format : kFormats) {
        if (extension == format.extension) return format.filter;
    }
    return kFormats.back().filter;
}

bool IsExportExtension(const CString& extension) {
    for (const ExportFormat& format : kFormats) {
        if (extension.CompareNoCase(format.extension + 1) == 0) return true;
    }
    return false;
}

}  // namespace

CDataOutput::CDataOutput(CWnd* parent, int mask) : CZelBaseDialog(IDD, parent), m_nMask(mask) {}

void CDataOutput::DoDataExchange(CDataExchange* pDX) {
    CZelBaseDialog::DoDataExchange(pDX);
    DDX_ControlEx(pDX, kFormatTabs, m_tabs);
}

CString CDataOutput::DefaultFileName(const char* extension) {
    return GetAppFolder() + kDefaultTitle + extension;
}

// Guards the index for its callers: GetCurSel gives -1 without a selection, and a mask that
// matches no format leaves m_extensions empty. The returned pointer refers to a literal in
// kFormats, so it stays valid.
const char* CDataOutput::SelectedExtension(int logLine) const {
    if (m_nSelected >= 0 && m_nSelected < static_cast<int>(m_extensions.size())) {
        return m_extensions[static_cast<std::size_t>(m_nSelected)];
    }
    WriteErrorLine(kLogModuleMain, ".\\DataOutput", logLine, kTabError);
    return nullptr;
}

BOOL CDataOutput::OnInitDialog() {
    CZelBaseDialog::OnInitDialog();
    m_extensions.clear();
    for (const ExportFormat& format : kFormats) {
        // Tab and extension are added together so that their indexes agree. With mask 4 the bitmap
        // is tab 0, so the index from GetExportKind can be understood only together with the mask.
        if ((m_nMask & format.bit) == 0) continue;
        m_tabs.InsertItem(m_tabs.GetItemCount(), format.tab);
        m_extensions.push_back(format.extension);
    }
    m_nSelected = 0;
    if (!m_extensions.empty()) m_strFileName = DefaultFileName(m_extensions.front());
    SetDlgItemText(kFileNameEdit, m_strFileName);
    return TRUE;
}

void CDataOutput::OnTabChange(NMHDR*, LRESULT* pResult) {
    m_nSelected = m_tabs.GetCurSel();
    if (const char* extension = SelectedExtension(kTabChangeLine)) {
        m_strFileName = DefaultFileName(extension);
        SetDlgItemText(kFileNameEdit, m_strFileName);
    }
    if (pResult != nullptr) *pResult = 0;
}

void CDataOutput::OnBrowse() {
    const char* extension = SelectedExtension(kBrowseLine);
    if (extension == nullptr) return;
    // The dialog's default extension goes without its dot.
    CZelFileDialogBase dialog(FALSE, extension + 1, kDefaultTitle, OFN_HIDEREADONLY, FilterOf(extension), this);
    if (dialog.DoModal() != IDOK) return;
    m_strFileName = dialog.GetPathName();
    SetDlgItemText(kFileNameEdit, m_strFileName);
}

void CDataOutput::OnOK() {
    GetDlgItemText(kFileNameEdit, m_strFileName);
    if (m_strFileName.IsEmpty()) {
        ::MessageBox(m_hWnd, "请输入文件名", "提示", MB_OK);
        return;
    }
    const int dot = m_strFileName.ReverseFind('.');
    // A name ending in a dot has an empty extension and is refused. Letter case does not matter,
    // so "A.BMP" passes.
    if (dot >= 0 && !IsExportExtension(m_strFileName.Mid(dot + 1))) {
        ::MessageBox(m_hWnd, "请输入合法文件名", "提示", MB_OK);
        return;
    }
    if (dot < 0) {
        // A bare name gives way to the tab's default file.
        const char* extension = SelectedExtension(kOkLine);
        if (extension == nullptr) return;
        m_strFileName = DefaultFileName(extension);
    }
    // A name without a colon is put under the application folder: "a.txt" becomes that folder
    // followed by "a.txt".
    if (m_strFileName.Find(':') < 0) m_strFileName = GetAppFolder() + m_strFileName;
    CZelBaseDialog::OnOK();
}
