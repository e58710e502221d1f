/*
 * Lets the user edit two data folders and four options. The members and the controls meet only in
 * DoDataExchange, which fills the controls when the dialog opens and reads them back on OK.
 */
#include "data/download/CDataDownPath.h"

#include "platform/afx/DataExchangeApi.h"
#include "platform/afx/FolderDialogApi.h"
#include "platform/afx/MessageMap.h"
#include "shell/MainFrameCaptionApi.h"

IMPLEMENT_DYNAMIC(CDataDownPath, CZelBaseDialog)

BEGIN_MESSAGE_MAP(CDataDownPath, CZelBaseDialog)
    ON_COMMAND(CDataDownPath::kChooseTodayButton, &CDataDownPath::OnChooseToday)
    ON_COMMAND(CDataDownPath::kChooseAfterHoursButton, &CDataDownPath::OnChooseAfterHours)
END_MESSAGE_MAP()

CDataDownPath::CDataDownPath(CWnd* parent) : CZelBaseDialog(IDD, parent) {}

void CDataDownPath::DoDataExchange(CDataExchange* pDX) {
    CZelBaseDialog::DoDataExchange(pDX);
    // The same lines serve both directions, chosen by pDX, so a new option needs one line here and
    // no separate load and save code.
    DDX_Text(pDX, kTodayEdit, m_strToday);
    DDX_Text(pDX, kAfterHoursEdit, m_strAfterHours);
    DDX_Check(pDX, kRelayCheck, m_nRelay);
    DDX_Check(pDX, kNoTodayCheck, m_nNoToday);
    DDX_Check(pDX, kSwapBytesCheck, m_nSwapBytes);
    DDX_Check(pDX, kBigTrendCheck, m_nBigTrend);
}

void CDataDownPath::OnChooseToday() { ChooseFolder(kTodayEdit); }

void CDataDownPath::OnChooseAfterHours() { ChooseFolder(kAfterHoursEdit); }

void CDataDownPath::ChooseFolder(UINT edit) {
    const CString folder = BrowseForFolder("请选择目录。", BIF_EDITBOX | BIF_NEWDIALOGSTYLE);
    // Only the edit changes here, so leaving the dialog with Cancel still drops the chosen folder;
    // a cancelled picker keeps the old text.
    if (!folder.IsEmpty()) SetDlgItemText(edit, folder);
}
