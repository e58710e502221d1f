/*
 * Puts another icon into a copy of the program file and leaves the program file itself unchanged.
 * OnOK makes the copy in the program folder and passes it with the chosen icon file to
 * ChangeProgramIcon, whose result code ChangeResultText turns into a message. OnBrowse only fills
 * in the icon file's path, and OnExport writes the program's own icon to a file.
 */
#include "tools/settings/CDlgChangeIcon.h"

#include "foundation/AppPath.h"
#include "foundation/ProgramIcon.h"
#include "frame/DialogKindApi.h"
#include "platform/afx/CFileDialog.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/afx/MessageMap.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/DialogConstants.h"
#include "platform/sys/FileApi.h"

// Creation at run time needs a constructor that can be called without arguments, which the default
// parent allows.
IMPLEMENT_DYNCREATE(CDlgChangeIcon, CZelBaseDialog)
REGISTER_DIALOG_KIND(CDlgChangeIcon, {.id = 29934});

namespace {

constexpr int kIconFileEdit = 10036;
constexpr int kIconBrowseButton = 10064;
constexpr int kIconExportButton = 10070;
constexpr char kProgramCopyName[] = "NewJolen.exe";
// The export goes into the program folder: a drive's root is no place
// for it here.
constexpr char kExportedIconName[] = "hqicon.ico";
constexpr char kIconFilter[] = "图标文件(*.ico)|*.ico|全部文件|*.*||";
constexpr char kExportedFormat[] = "成功导出图标到文件：%s!";
constexpr char kExportedTitle[] = "导出成功";
constexpr char kExportFailed[] = "导出失败";
constexpr char kFailedTitle[] = "失败";
constexpr char kCopyFailedFormat[] = "不能将文件%s复制到%s";
constexpr char kChangeTitle[] = "更改提示";

// The messages of the results 1 to -9; whether each names the copy (1),
// the icon file (2) or nothing (0).
struct ChangeResultMessage {
    int result;
    const char* format;
    int names;
};
constexpr ChangeResultMessage kChangeResults[] = {
    {1, "更改成功，更改后的文件是：%s!", 1},
    {0, "更改失败：参数不合法！", 0},
    {-1, "更改失败：%s文件不存在或不能打开!", 1},
    {-2, "更改失败：%s文件不存在或不能打开!", 2},
    {-3, "更改失败：%s文件不合法(无资源段)!", 1},
    {-4, "更改失败：%s文件不合法(无组图标)!", 1},
    {-5, "更改失败：内存不足!", 0},
    {-6, "更改失败：%s文件不合法(无图标)!", 1},
    {-7, "更改失败：%s文件不合法(无主图标)!", 1},
    {-8, "更改失败：%s文件不合法(与要求的组图标分类数不一对)!", 2},
    {-9, "更改失败：%s文件不合法(图标数据长度不一至)!", 2},
};
constexpr char kUnknownResult[] = "未知的返回";

}  // namespace

BEGIN_MESSAGE_MAP(CDlgChangeIcon, CZelBaseDialog)
    ON_CONTROL(BN_CLICKED, kIconBrowseButton, &CDlgChangeIcon::OnBrowse)
    ON_CONTROL(BN_CLICKED, kIconExportButton, &CDlgChangeIcon::OnExport)
END_MESSAGE_MAP()

CDlgChangeIcon::CDlgChangeIcon(CWnd* parent) : CZelBaseDialog(IDD, parent) {}

// Looks the result up in the table: -8 has names 2, so the icon file's path is filled in, while -3
// has 1 and gets the copy's. Texts with names 0 hold no %s and ignore the argument. A result
// outside the table gives the unknown text.
CString CDlgChangeIcon::ChangeResultText(int result, const CString& copy, const CString& iconFile) {
    for (const ChangeResultMessage& message : kChangeResults) {
        if (message.result != result) continue;
        CString text;
        text.Format(message.format, (message.names == 2 ? iconFile : copy).GetString());
        return text;
    }
    return kUnknownResult;
}

void CDlgChangeIcon::OnBrowse() {
    CFileDialog dialog(TRUE, "*.ico", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kIconFilter, this);
    if (dialog.DoModal() != IDOK) return;
    m_iconFile = dialog.GetPathName();
    SetDlgItemText(kIconFileEdit, m_iconFile);
}

void CDlgChangeIcon::OnExport() {
    // The name is joined without a separator, so GetAppFolder has to return the folder with its
    // closing backslash. OnOK relies on the same.
    const CString target = GetAppFolder() + kExportedIconName;
    if (ExportProgramIcon(target) == 1) {
        CString text;
        text.Format(kExportedFormat, target.GetString());
        ::MessageBox(m_hWnd, text, kExportedTitle, MB_ICONWARNING);
    } else {
        ::MessageBox(m_hWnd, kExportFailed, kFailedTitle, MB_ICONERROR);
    }
}

void CDlgChangeIcon::OnOK() {
    // The edit is read again because the user may have typed a path instead of browsing; its text
    // replaces what OnBrowse stored.
    GetDlgItemText(kIconFileEdit, m_iconFile);
    const CString program = GetProgramFilePath();
    const CString copy = GetAppFolder() + kProgramCopyName;
    // TRUE makes CopyFile fail when the target exists. An earlier copy is therefore not
    // overwritten, and OK ends with this message until that copy is moved or deleted.
    if (!::CopyFile(program, copy, TRUE)) {
        CString text;
        text.Format(kCopyFailedFormat, program.GetString(), copy.GetString());
        ::MessageBox(m_hWnd, text, kFailedTitle, MB_ICONERROR);
        return;
    }
    const int result = ChangeProgramIcon(copy, m_iconFile);
    ::MessageBox(m_hWnd, ChangeResultText(result, copy, m_iconFile), kChangeTitle, MB_ICONWARNING);
}
