/*
 * Runs each incoming quote answer through the alarm data and brings new messages to the user, by
 * refreshing or showing the window or by flagging the status bar. One instance exists at a time,
 * held in ListSlot, which Make fills and the destructor empties. Rows follow the order of the
 * data's messages, so a row number is also an index into GetHits. Starting, stopping, the settings
 * sheet and opening a stock all go through the active page frame's window.
 */
#include "tools/alarms/CDlgHQAlarmList.h"

#include <exception>

#include "comm/AlarmRunState.h"
#include "comm/CommAnswerEntries.h"
#include "comm/PacketTypes.h"
#include "formula/DragDataRecord.h"
#include "foundation/AppPath.h"
#include "foundation/RunLog.h"
#include "frame/FramePromptApi.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CDataExchange.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CWinThread.h"
#include "platform/afx/DataExchangeApi.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/afx/MessageMap.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/ListViewConstants.h"
#include "platform/controls/NotifyStructs.h"
#include "platform/core/ProcessApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/SoundApi.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowApi.h"
#include "shell/FrameDialogBarApi.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "tools/alarms/AlarmRecords.h"
#include "tools/alarms/CHQAlarmSetSheet.h"
#include "widgets/BitmapLoading.h"

namespace {

constexpr int kHitList = 10158;
constexpr int kClearHitsButton = 7;
constexpr int kSettingsButton = 10167;
constexpr int kHintText = 10186;
constexpr UINT kAlarmImages = 7107;
constexpr int kStripHeight = 40;
constexpr int kGap = 8;
constexpr int kHintRise = 32;
struct HitColumn {
    const char* title;
    int width;
};
constexpr HitColumn kHitColumns[] = {{"代  码", 60}, {"名  称", 60}, {"时  间", 60},
                                     {"价  格", 60}, {"手  数", 60}, {"预警原因", 100}};
constexpr int kReasonColumn = 5;
constexpr char kHint[] = "注意:双击品种看走势或K线!";
constexpr char kAlarmSound[] = "AlarmSound.wav";
constexpr char kClearHitsQuestion[] = "确实在清空所有预警信息吗？";
constexpr char kListCaption[] = "提示";
constexpr char kNotRunning[] = "没运行预警";
constexpr char kCheckFailed[] = "预警计算发生异常!";
constexpr int kNotRunningLine = 410;
constexpr WPARAM kStartCode = 3;
constexpr WPARAM kStopCode = 4;
constexpr WPARAM kStateCode = 5;
constexpr WPARAM kSetStateCode = 6;
constexpr WPARAM kCollectCode = 7;
// The codes above are received in OnCompileData; the next two are sent to the page frame with the
// same message, the last with g_msgCompileDragData.
constexpr WPARAM kListRenewCode = 43;
constexpr WPARAM kSettingsCode = 42;
constexpr WPARAM kOpenStockCode = 0x1000;

// Returned by reference, so that Make and the destructor can change the slot and SetOwnerSlot can
// be given its address.
CDlgHQAlarmList*& ListSlot() {
    static CDlgHQAlarmList* list = nullptr;
    return list;
}

// Looked up anew at each call, since the active page can change; null when no page is active,
// which callers must test.
CWnd* ListFrameWindow() {
    PageFrame* frame = GetActiveChildFrame();
    return frame != nullptr ? frame->GetFrameWnd() : nullptr;
}

// "Compile Data" to the status bar: 0 flags waiting alarms, 1 clears the flag.
void TellStatusBar(WPARAM code) {
    if (CWnd* status = ProgramStatusWindow(); status != nullptr && ::IsWindow(status->m_hWnd))
        status->SendMessage(g_msgCompileData, code, code);
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgHQAlarmList, CZelBaseDialog)
    ON_REGISTERED_MESSAGE(g_msgCompileData, &CDlgHQAlarmList::OnCompileData)
    ON_COMM_ANSWER(&CDlgHQAlarmList::OnAnswer)
    ON_CONTROL(BN_CLICKED, kClearHitsButton, &CDlgHQAlarmList::OnClearHits)
    ON_CONTROL(BN_CLICKED, kSettingsButton, &CDlgHQAlarmList::OnSettings)
    ON_NOTIFY(NM_DBLCLK, kHitList, &CDlgHQAlarmList::OnRowDoubleClick)
    ON_WM_SHOWWINDOW()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CDlgHQAlarmList::CDlgHQAlarmList() : CZelBaseDialog(IDD, nullptr) {
    // The hook captures this, so the destructor has to remove it; a flush after that would
    // otherwise call into a destroyed dialog.
    m_flushHook = plat::AddFlushHook([this] { m_data.Save(); });
}

CDlgHQAlarmList::~CDlgHQAlarmList() {
    plat::RemoveFlushHook(m_flushHook);
    // The slot is cleared only while it still names this dialog; after a failed Create it is null
    // already.
    if (ListSlot() == this) ListSlot() = nullptr;
}

HWND CDlgHQAlarmList::Make(CWnd* owner) {
    if (ListSlot() != nullptr && ::IsWindow(ListSlot()->m_hWnd)) return ListSlot()->m_hWnd;
    // The main window outlives every page frame.
    CWnd* main = AfxGetMainWnd();
    auto* list = new CDlgHQAlarmList();
    // Filled before Create, so that code running during the window's creation already finds the
    // list through Instance.
    ListSlot() = list;
    list->SetOwnerSlot(&ListSlot());
    if (!list->Create(IDD, main != nullptr ? main : owner)) {
        ListSlot() = nullptr;
        delete list;
        return HWND();
    }
    list->CenterWindow();
    return list->m_hWnd;
}

HWND CDlgHQAlarmList::Window() { return ListSlot() != nullptr ? ListSlot()->m_hWnd : HWND(); }

CDlgHQAlarmList* CDlgHQAlarmList::Instance() { return ListSlot(); }

void CDlgHQAlarmList::RunSettings(HWND list, CWnd* parent) {
    CDlgHQAlarmList* dialog = Instance();
    // The handle must be that of the current list; any other opens nothing. The sheet then works
    // directly on this list's data through the pointer.
    if (dialog == nullptr || dialog->m_hWnd != list) return;
    CHQAlarmSetSheet sheet("预警设置", parent, 0, &dialog->m_data);
    sheet.DoModal();
}

BOOL CDlgHQAlarmList::OnInitDialog() {
    // Goes first, because the data exchange attaches m_list to its control and the steps below use
    // it.
    CZelBaseDialog::OnInitDialog();
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_FLATSB);
    if (CreateResourceImageList(m_images, kAlarmImages, 16, 16, RGB(255, 255, 255)))
        m_list.SetImageList(&m_images, LVSIL_SMALL);
    SetDlgItemText(kHintText, kHint);
    int column = 0;
    for (const HitColumn& title : kHitColumns) m_list.InsertColumn(column++, title.title, LVCFMT_LEFT, title.width);
    Refresh(false);
    Layout();
    return TRUE;
}

void CDlgHQAlarmList::DoDataExchange(CDataExchange* pDX) {
    CZelBaseDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kHitList, m_list);
}

void CDlgHQAlarmList::OnCancel() { AnimateShowWindow(SW_HIDE); }

LRESULT CDlgHQAlarmList::OnCompileData(WPARAM wParam, LPARAM lParam) {
    switch (wParam) {
        case kStartCode: return SwitchAlarms(kAlarmsRunning);
        case kStopCode: return SwitchAlarms(kAlarmsStopped);
        case kStateCode: return AlarmRunState();
        // An lParam of 1 means running, every other value stopped. Unlike codes 3 and 4 this sets
        // the state without telling the page frame.
        case kSetStateCode: WaitAlarmState(lParam == 1 ? kAlarmsRunning : kAlarmsStopped); return 0;
        case kCollectCode:
            if (lParam == 0) return 0;
            // The lParam is the address of the sender's own vector, so this code must be sent, not
            // posted, from within the process.
            return m_data.CollectAlarmStocks(*reinterpret_cast<std::vector<const StockCode*>*>(lParam));
        default: return 0;
    }
}

// Without an active page frame the state stays as it was and -1 is returned. The state is set
// before the message goes out, so a frame that asks for it while handling the message gets the new
// one.
LRESULT CDlgHQAlarmList::SwitchAlarms(std::int32_t state) {
    CWnd* frame = ListFrameWindow();
    if (frame == nullptr) return -1;
    WaitAlarmState(state);
    frame->SendMessage(g_msgCompileData, kListRenewCode, -1);
    return 1;
}

// Returns 0 for an answer it does not check (another packet type, or alarms stopped), 1 for one it
// has checked, and -1 when the check threw.
int CDlgHQAlarmList::OnAnswer(const PacketReader& answer) {
    if (answer.Type() != kPacketTickerPush && answer.Type() != kPacketQuotes) return 0;
    if (AlarmRunState() != kAlarmsRunning) {
        WriteErrorLine("Oriel", ".\\DlgHQAlarmList", kNotRunningLine, kNotRunning);
        return 0;
    }
    try {
        // Zero means there is nothing to announce: window, sound and status bar stay as they are.
        if (m_data.CheckAnswer(answer) == 0) return 1;
        if (CHqAlarmData::PopUpSwitch() != 0) {
            // Coming up lists the new messages itself.
            if (IsWindowVisible()) {
                // The window is already on screen, so no show event would come to refresh it.
                Refresh(true);
            } else {
                AnimateShowWindow(SW_SHOW);
            }
        } else {
            // With pop-up off the rows are not refreshed even in a visible window; the flag is
            // cleared when OnShowWindow next runs.
            TellStatusBar(0);
        }
    } catch (const std::exception&) {
        ShowErrorPrompt(kCheckFailed);
        return -1;
    }
    return 1;
}

void CDlgHQAlarmList::Refresh(bool isNew) {
    const std::vector<AlarmHit>& hits = m_data.GetHits();
    // Taken before the rows are deleted, as the border between old and new. With 5 rows listed and
    // 8 messages now, rows 5, 6 and 7 count as new. This relies on new messages standing at the
    // end of the data.
    const int listed = m_list.GetItemCount();
    m_list.DeleteAllItems();
    for (std::size_t row = 0; row < hits.size(); ++row)
        AddRow(static_cast<int>(row), hits[row], isNew && static_cast<int>(row) >= listed);
    FitReasonColumn();
    const int rows = m_list.GetItemCount();
    if (rows > 0) {
        // From 5 to 8 rows, 5 is below 7, so row 5, the first new one, is shown. With one new row
        // or none, or when isNew is false, the last row is shown.
        const int shown = !isNew || listed >= rows - 1 ? rows - 1 : listed;
        m_list.EnsureVisible(shown, TRUE);
        m_list.SetItemState(shown, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    // SND_ASYNC lets the call return at once, so the sound does not hold up the handling of
    // quotes.
    if (isNew) PlaySound(GetAppPath(kPathSetting) + kAlarmSound, HMODULE(), SND_FILENAME | SND_ASYNC);
    if (CWnd* clear = GetDlgItem(kClearHitsButton)) clear->EnableWindow(!hits.empty());
}

void CDlgHQAlarmList::AddRow(int row, const AlarmHit& hit, bool selected) {
    m_list.InsertItem(row, hit.CodeText(), 0);
    const CString price = AlarmPriceText(hit.price, hit.code);
    CString lots;
    lots.Format("%d", hit.volume);
    // Kept in the order of kHitColumns after its first entry; the code went in with InsertItem, so
    // the texts start at column 1.
    const CString texts[] = {hit.NameText(), hit.TimeText(), price, lots, hit.reason};
    int column = 1;
    for (const CString& text : texts) m_list.SetItemText(row, column++, text);
    if (selected) m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void CDlgHQAlarmList::FitReasonColumn() {
    // On the last column this style also takes up the width left over in the control, besides
    // fitting the header and the texts. The minimum is applied afterwards, since the automatic
    // width may be smaller.
    m_list.SetColumnWidth(kReasonColumn, LVSCW_AUTOSIZE_USEHEADER);
    const int least = kHitColumns[kReasonColumn].width;
    if (m_list.GetColumnWidth(kReasonColumn) < least) m_list.SetColumnWidth(kReasonColumn, least);
}

void CDlgHQAlarmList::OnClearHits() {
    if (::MessageBox(m_hWnd, kClearHitsQuestion, kListCaption, MB_YESNO | MB_ICONWARNING) != IDYES) return;
    m_data.ClearHits();
    Refresh(false);
}

void CDlgHQAlarmList::OnSettings() {
    // The list passes itself in lParam; with no active page the button does nothing.
    if (CWnd* frame = ListFrameWindow()) frame->SendMessage(g_msgCompileData, kSettingsCode, reinterpret_cast<LPARAM>(this));
}

void CDlgHQAlarmList::OnShowWindow(BOOL bShow, UINT nStatus) {
    CZelBaseDialog::OnShowWindow(bShow, nStatus);
    // A show message can come before the data exchange has attached the list control.
    if (!bShow || !::IsWindow(m_list.m_hWnd)) return;
    // Messages that came in while the window was hidden are not in the rows yet, so the old row
    // count still tells Refresh where the new ones begin.
    Refresh(true);
    TellStatusBar(1);
}

void CDlgHQAlarmList::OnSize(UINT nType, int cx, int cy) {
    CZelBaseDialog::OnSize(nType, cx, cy);
    Layout();
}

void CDlgHQAlarmList::Layout() {
    // A size message can arrive during creation, before m_list is attached; OnInitDialog calls
    // Layout again once it is.
    if (!::IsWindow(m_list.m_hWnd)) return;
    CRect client;
    GetClientRect(&client);
    // Leaves the bottom strip to the hint and the buttons; the max keeps the height from going
    // negative in a window lower than the strip.
    m_list.MoveWindow(client.left, client.top, client.Width(), std::max(client.Height() - kStripHeight, 0));
    if (CWnd* hint = GetDlgItem(kHintText)) {
        CRect place;
        hint->GetWindowRect(&place);
        hint->MoveWindow(client.left + kGap, client.bottom - kHintRise, place.Width(), place.Height());
    }
    CWnd* clear = GetDlgItem(kClearHitsButton);
    if (clear == nullptr) return;
    CRect button;
    // These are screen coordinates, so only the width and height are used; all three buttons get
    // the size of this one.
    clear->GetWindowRect(&button);
    const int width = button.Width();
    // A button 24 high gets its top 38 above the client's bottom: 32 for the hint's rise and 6
    // more.
    const int top = client.bottom - kHintRise - (button.Height() - 12) / 2;
    const int ids[] = {kClearHitsButton, kSettingsButton, IDCANCEL};
    for (int i = 0; i < 3; ++i) {
        // Placed from the right edge: with a width of 80 the left edges lie 264, 176 and 88 from
        // it, which leaves a gap of 8 after each button.
        if (CWnd* item = GetDlgItem(ids[i]))
            item->MoveWindow(client.right - (3 - i) * (width + kGap), top, width, button.Height());
    }
}

void CDlgHQAlarmList::OnRowDoubleClick(NMHDR*, LRESULT* pResult) {
    *pResult = 0;
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    const std::vector<AlarmHit>& hits = m_data.GetHits();
    CWnd* frame = ListFrameWindow();
    // The row is checked against the data as well, because the messages can change without the
    // rows being refreshed.
    if (row < 0 || row >= static_cast<int>(hits.size()) || frame == nullptr) return;
    DragDataRecord record;
    record.SetStockCode(&hits[static_cast<std::size_t>(row)].code);
    // The record lives on the stack; that works because SendMessage returns only after the frame
    // has handled it.
    frame->SendMessage(g_msgCompileDragData, kOpenStockCode, reinterpret_cast<LPARAM>(&record));
}
