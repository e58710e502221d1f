/*
 * Puts the conditions page and the stock page over one shared alarm data object. The constructor
 * fills both pages from that data before the sheet opens. OnOK is the way back: validation first,
 * so a bad threshold leaves the sheet open with nothing applied, then the base class's OK, the
 * renewal message to the active page frame, and the conditions last.
 */
#include "tools/alarms/CHQAlarmSetSheet.h"

#include "foundation/RunLog.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/win/WindowApi.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"

namespace {

constexpr int kApplyButton = 12321;
constexpr WPARAM kSheetRenewCode = 43;
// The source line the cut tab control's log record names.
constexpr int kTabCutLogLine = 140;

}  // namespace

CHQAlarmSetSheet::CHQAlarmSetSheet(LPCTSTR caption, CWnd* parent, UINT startPage, CHqAlarmData* data)
    : CKxPropertySheetBase(caption, parent, startPage), m_data(data), m_conditions(data) {
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
    AddPage(&m_conditions);
    AddPage(&m_stocks);
    m_stocks.SetData(data);
    m_conditions.LoadFromData();
}

BOOL CHQAlarmSetSheet::OnInitDialog() {
    CKxPropertySheetBase::OnInitDialog();
    if (TabCut() > 0) WriteErrorLine(kLogModuleMain, ".\\HQAlarmSetSheet", kTabCutLogLine, "SYSTEM:2K");
    if (CWnd* apply = GetDlgItem(kApplyButton)) apply->ShowWindow(SW_HIDE);
    // The conditions page was added first, so the stock page has to be activated explicitly.
    SetActivePage(&m_stocks);
    return TRUE;
}

void CHQAlarmSetSheet::OnOK() {
    if (!m_conditions.Validate()) return;
    CKxPropertySheetBase::OnOK();
    // Asked after the stocks are applied, so that new ones are watched.
    if (PageFrame* frame = GetActiveChildFrame())
        frame->GetFrameWnd()->SendMessage(g_msgCompileData, kSheetRenewCode, -1);
    m_conditions.SaveToData();
}
