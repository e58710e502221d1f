/*
 * Shows the two data pages in one property sheet and gives them two shared helpers, one that
 * passes a page's order on and one that picks a data file. Both constructors end in the same one,
 * which adds the pages before a window exists; OnInitDialog adjusts the buttons once they have
 * been created.
 */
#include "data/CDownloadData.h"

#include "frame/DialogKindApi.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CPropertyPage.h"
#include "platform/afx/FileDialogApi.h"
#include "platform/controls/DialogConstants.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "widgets/CZelFileDialogBase.h"

namespace {

constexpr char kDownloadSheetCaption[] = "数据管理";
constexpr int kDownloadApplyButton = 12321;

}  // namespace

IMPLEMENT_DYNCREATE(CDownloadData, CKxPropertySheetBase)
REGISTER_DIALOG_KIND(CDownloadData, {.id = 30026});

CDownloadData::CDownloadData() : CDownloadData(kDownloadSheetCaption, nullptr, 0) {}

CDownloadData::CDownloadData(LPCTSTR caption, CWnd* parent, UINT startPage)
    : CKxPropertySheetBase(caption, parent, startPage) {
    // The flag is read when the sheet is created, so it has to be set before that.
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
    AddPages();
}

void CDownloadData::AddPages() {
    AddPage(&m_build);
    AddPage(&m_setup);
}

BOOL CDownloadData::OnInitDialog() {
    CKxPropertySheetBase::OnInitDialog();
    if (CWnd* apply = GetDlgItem(kDownloadApplyButton)) apply->ShowWindow(SW_HIDE);
    if (CWnd* ok = GetDlgItem(IDOK)) ok->ShowWindow(SW_HIDE);
    if (CWnd* cancel = GetDlgItem(IDCANCEL)) cancel->SetWindowText("退出");
    return TRUE;
}

void CDownloadData::HandOrder(CPropertyPage& page, WPARAM order, const void* record) {
    if (PageFrame* frame = GetActiveChildFrame()) {
        // SendMessage waits for the frame's handler, so the page that handed over the record is
        // still there while the order is taken; the sheet closes only afterwards.
        frame->GetFrameWnd()->SendMessage(g_msgDownloadData, order, reinterpret_cast<LPARAM>(record));
    }
    if (CWnd* sheet = page.GetParent()) sheet->SendMessage(WM_CLOSE, 0, 0);
}

CString CDownloadData::BrowseDataFile(CWnd* parent, LPCTSTR title, LPCTSTR filter) {
    CZelFileDialogBase dialog(TRUE, "vtq", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter, parent);
    // The structure keeps just the pointer, so the title must stay valid until DoModal returns.
    dialog.m_ofn.lpstrTitle = title;
    return dialog.DoModal() == IDOK ? dialog.GetPathName() : CString();
}
