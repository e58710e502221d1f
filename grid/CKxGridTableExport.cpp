// The table's exports: its text into the grid-state folder, its stock
// list as a block file the user names.
#include <string>

#include "comm/CStockInfo.h"
#include "foundation/AppPath.h"
#include "grid/CKxGridTable.h"
#include "platform/afx/CFileDialog.h"
#include "platform/afx/CWaitCursor.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/sys/FileSystem.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "views/PageParts.h"

namespace {

constexpr DWORD kBlockExportFlags = 6;
constexpr char kBlockExportFilter[] = "文本文件(*.txt)|*.txt||";
constexpr char kBlockExportFailed[] = "导出板块失败, 请重试!";

// The title made a file name: the characters a file name cannot hold
// become "-".
CString FileNameOf(CString title) {
    for (const char invalid : {'\\', '/', ':', '*', '?', '"', '<', '>', '|'}) title.Replace(invalid, '-');
    return title;
}

// The title of the active page's view; empty without one.
CString ActivePageTitle() {
    PageParts* page = ActivePage(GetActiveChildFrame());
    return page != nullptr ? page->Title() : CString();
}

}  // namespace

CString CKxGridTable::GetExportFolder() { return GetAppPath(kPathSaveGridInfo); }

int CKxGridTable::ExportText() {
    return GetFileExport().SaveAsCommaText(GetExportFolder() + FileNameOf(GetTitle()) + ".TXT");
}

int CKxGridTable::ExportBlock() {
    CFileDialog dialog(FALSE, "txt", ActivePageTitle(), kBlockExportFlags, kBlockExportFilter, this);
    if (dialog.DoModal() != IDOK) return -1;
    CWaitCursor wait;
    std::string text;
    int count = 0;
    for (const CStockInfo* stock : m_rowStocks.Stocks()) {
        if (stock == nullptr) continue;
        CString line;
        line.Format("%i %s %s\n", static_cast<int>(stock->code.marketType), stock->code.GetCode().GetString(),
                    CString(stock->NameView()).GetString());
        text += line.GetString();
        ++count;
    }
    // A full disk leaves an older file of that name whole.
    if (!plat::ReplaceFileContents(dialog.GetPathName().str(), text)) {
        AfxMessageBox(kBlockExportFailed);
        return -1;
    }
    return count;
}
