/*
 * Runs the download dialog: it connects to the main server, fills a tree with the markets offered,
 * sends one request for the checked items and stores the answers as they arrive. OnCommReport
 * splits the traffic into complete answers, which go through OnAnswer to OnDownloadAnswer, and
 * other reports, which go to the channel manager. Two pieces of state steer the rest: m_root is
 * set while a market list is loaded, and the start button's text tells whether a run is going.
 * Answers are stored in the dialog's own thread, so a stop is looked for between them. The dialog
 * lives on the heap and deletes itself after its window.
 */
#include "data/download/CDataDownload.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "comm/CStockInfo.h"
#include "comm/ChannelServerSwitch.h"
#include "comm/CommAnswerEntries.h"
#include "comm/DownloadPacket.h"
#include "comm/MarketTables.h"
#include "comm/PacketTypes.h"
#include "comm/ServerKinds.h"
#include "comm/StockLookup.h"
#include "data/common/ServerMaintenanceApi.h"
#include "data/download/CDataDownloadThread.h"
#include "data/download/CDataToSrv.h"
#include "data/download/CUpdatePanHouData.h"
#include "data/download/DownloadSharedState.h"
#include "data/download/DownloadWindowSupport.h"
#include "disk/road/CompressedAnswer.h"
#include "foundation/AppPath.h"
#include "formula/DragDataRecord.h"
#include "frame/FrameServices.h"
#include "frame/KeyboardSpiritApi.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CWinThread.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/afx/MessageMap.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/ComboBoxConstants.h"
#include "platform/controls/DialogNavigationApi.h"
#include "platform/core/CTime.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "platform/win/WindowTreeApi.h"
#include "platform/win/WinMessages.h"

IMPLEMENT_DYNAMIC(CDataDownload, CZelBaseDialog)

namespace {

namespace dp = downloadpacket;

constexpr char kStartText[] = "开始(&B)";
constexpr char kStopText[] = "终止(&S)";
constexpr char kCaptionFormat[] = "从 %s:%i 下载";
constexpr char kNotConnectedText[] = "没有连接服务器，请关闭重新打开!";
constexpr char kDisconnectedText[] = "没有连接服务器，请重新连接!";
constexpr char kHideMainText[] = "隐藏背后窗口";
constexpr char kShowMainText[] = "显示背后窗口";
constexpr char kQuoteServerFolderName[] = "时时数据路径\\";
// The option of the main channel's (re)connection.
constexpr WORD kReconnectOption = 4096;
// Hand-overs from this wParam are the program's own and not a stock.
constexpr WPARAM kForeignHandOver = 515;
constexpr LPARAM kRootRecord = -1;
constexpr char kBoxCaption[] = "提示";
// The questions before data on the server is changed: No is the default.
constexpr UINT kServerChangeBox = MB_YESNO | MB_ICONHAND | MB_DEFBUTTON2;

// How an operation's date range is sent: as minute numbers, as YYYYMMDD days, or not at all, in
// which case both ends are -1.
enum class DateKind { None, Minutes, Days };

// One row of the operation list. The kind and period go into the request, dates selects how the
// pickers are read, and serverOnly rows appear only in maintenance mode.
struct DownloadOperation {
    int value;
    const char* text;
    bool serverOnly;
    WORD kind;
    DWORD period;
    DateKind dates;
};
constexpr char kSeparatorText[] = "------------------------------------------------------";
// The rows are added to the list in this order. Separators have the value 0, which
// FindDownloadOperation never matches, so choosing one starts nothing.
constexpr std::array<DownloadOperation, 11> kDownloadOperations{{
    {CDataDownload::kTodayFiles, "当日数据(服务器使用)", true, dp::kKindServerFiles, 0, DateKind::None},
    {CDataDownload::kMinuteBars, "1分钟数据", false, dp::kKindDownload, dp::kPeriodMinute, DateKind::Minutes},
    {CDataDownload::kFiveMinuteBars, "5分钟数据", false, dp::kKindDownload, dp::kPeriodFiveMinutes, DateKind::Minutes},
    {CDataDownload::kDayBars, "日线", false, dp::kKindDownload, dp::kPeriodDay, DateKind::Days},
    {CDataDownload::kHistoryTrend, "历史分时(服务器使用)", true, dp::kKindDownload, dp::kPeriodTrend, DateKind::None},
    {0, kSeparatorText, true, 0, 0, DateKind::None},
    {CDataDownload::kDeleteMinuteBars, "删除1分钟数据(针对服务器)", true, dp::kKindDelete, dp::kPeriodMinute, DateKind::Minutes},
    {CDataDownload::kDeleteFiveMinuteBars, "删除5分钟数据(针对服务器)", true, dp::kKindDelete, dp::kPeriodFiveMinutes,
     DateKind::Minutes},
    {CDataDownload::kDeleteDayBars, "删除日线(针对服务器)", true, dp::kKindDelete, dp::kPeriodDay, DateKind::Days},
    {0, kSeparatorText, true, 0, 0, DateKind::None},
    {CDataDownload::kCorrectDayBars, "修改服务器端日线数据", true, dp::kKindCorrect, dp::kPeriodDay, DateKind::None},
}};

// Null for 0, which is both the separators' value and what SelectedOperation gives when no row is
// chosen.
const DownloadOperation* FindDownloadOperation(int value) {
    const auto found = std::find_if(kDownloadOperations.begin(), kDownloadOperations.end(),
                                    [value](const DownloadOperation& op) { return op.value == value && value > 0; });
    return found != kDownloadOperations.end() ? &*found : nullptr;
}

bool IsDeleteOperation(int operation) {
    // The range tests here and in the next two functions rely on the operation constants of a
    // group being consecutive; a new constant inside a range joins that group.
    return operation >= CDataDownload::kDeleteMinuteBars && operation <= CDataDownload::kDeleteDayBars;
}

bool IsBarOperation(int operation) {
    return operation >= CDataDownload::kMinuteBars && operation <= CDataDownload::kDayBars;
}

bool IsCorrectOperation(int operation) {
    return operation >= CDataDownload::kCorrectMinuteBars && operation <= CDataDownload::kCorrectDayBars;
}

// The picker's day as a date value: YYYYMMDD, or the minute number of its
// first (0000) or last (2400) minute.
std::uint32_t PickerDateValue(const CDateTimeCtrl& picker, DateKind dates, int hhmm) {
    CTime day;
    picker.GetTime(day);
    // Days ignore hhmm: year 2000, month 1, day 2 gives 2000 * 10000 + 1 * 100 + 2 = 20000102, so
    // later days compare as larger numbers.
    if (dates == DateKind::Days) {
        return static_cast<std::uint32_t>(day.GetYear() * 10000 + day.GetMonth() * 100 + day.GetDay());
    }
    return dp::MakeMinuteTimeNumber(day.GetYear(), day.GetMonth(), day.GetDay(), hhmm);
}

}  // namespace

BEGIN_MESSAGE_MAP(CDataDownload, CZelBaseDialog)
    ON_COMMAND(CDataDownload::kStartButton, &CDataDownload::OnStart)
    ON_COMMAND(CDataDownload::kCompleteAll, &CDataDownload::OnCompleteAll)
    ON_COMMAND(CDataDownload::kCloseMainWhenDone, &CDataDownload::OnCloseMainWhenDone)
    ON_COMMAND(CDataDownload::kCommSettingsButton, &CDataDownload::OnCommSettings)
    ON_COMMAND(CDataDownload::kReconnectButton, &CDataDownload::OnReconnect)
    ON_COMMAND(CDataDownload::kAddStockButton, &CDataDownload::OnAddStock)
    ON_COMMAND(CDataDownload::kNewDownloadButton, &CDataDownload::OnNewDownload)
    ON_COMMAND(CDataDownload::kMainWindowButton, &CDataDownload::OnToggleMainWindow)
    ON_COMMAND(CDataDownload::kDataPathButton, &CDataDownload::OnSetDataPath)
    ON_CONTROL(CBN_SELCHANGE, CDataDownload::kOperationList, &CDataDownload::OnOperationChanged)
    ON_COMM_REPORT(&CDataDownload::OnCommReport)
    ON_REGISTERED_MESSAGE(g_msgCompileDragData, &CDataDownload::OnStockHandOver)
END_MESSAGE_MAP()

CDataDownload::CDataDownload(CWnd* parent) : CZelBaseDialog(IDD, parent) {
    // The dialog counts from its construction on, even if its window is never created; the
    // destructor then takes it out again.
    DownloadSharedState::AddDialog();
}

CDataDownload::~CDataDownload() {
    // OnCancel clears m_counted after removing the dialog, so one that was closed normally is not
    // removed twice.
    if (m_counted) DownloadSharedState::RemoveDialog();
}

BOOL CDataDownload::CreateModeless() {
    if (!Create(IDD, nullptr)) return FALSE;
    ShowWindow(SW_SHOW);
    return TRUE;
}

// Binds the controls, fills the operation list and then opens the channels. The controls come
// first because ConnectMainServer leads to reports that write to them.
BOOL CDataDownload::OnInitDialog() {
    CZelBaseDialog::OnInitDialog();
    m_tree.SubclassDlgItem(kTree, this);
    m_operations.SubclassDlgItem(kOperationList, this);
    m_startPicker.SubclassDlgItem(kStartPicker, this);
    m_endPicker.SubclassDlgItem(kEndPicker, this);
    m_progress.SubclassDlgItem(kProgress, this);
    const bool server = IsServerMaintenanceBuild();
    for (const DownloadOperation& operation : kDownloadOperations) {
        if (operation.serverOnly && !server) continue;
        const int row = m_operations.AddString(operation.text);
        // The operation's value travels with the row, because left-out rows make a row's position
        // differ from its place in the table.
        m_operations.SetItemData(row, static_cast<DWORD_PTR>(operation.value));
        if (operation.value == kDayBars) m_operations.SetCurSel(row);
    }
    if (!server) GetDlgItem(kDataPathButton)->ShowWindow(SW_HIDE);
    CheckDlgButton(kCloseMainWhenDone, DownloadSharedState::ClosesMainWhenDone() ? BST_CHECKED : BST_UNCHECKED);
    EnableControls(TRUE);

    m_manager.SetStartTimersAtOnce(FALSE);
    m_manager.CreateChannels(m_hWnd, g_msgCommData, TRUE, FALSE, TRUE, TRUE, TRUE, TRUE, TRUE, nullptr);
    // The template's caption is saved before ConnectMainServer replaces it; ServerCaption falls
    // back to it when no server host is known.
    GetWindowText(m_templateCaption);
    LoadDefaultServerRecord(m_server);
    ConnectMainServer();
    m_quoteServerFolder = GetAppPath(kPathModifiedData) + kQuoteServerFolderName;
    CreateFolderPath(m_quoteServerFolder, TRUE);
    return TRUE;
}

CString CDataDownload::ServerCaption() const {
    if (m_server.host[0] == '\0') return m_templateCaption;
    CString caption;
    caption.Format(kCaptionFormat, m_server.host, static_cast<int>(m_server.port));
    return caption;
}

// Used for the first connection, after a stop and for a manual reconnection. The caption is set
// again each time because OnCommSettings may have loaded another server into m_server.
void CDataDownload::ConnectMainServer() {
    SetWindowText(ServerCaption());
    ApplyChannelServer(m_manager, static_cast<WORD>(GetMainServerKind()), TRUE, 0, &m_server, kReconnectOption);
}

CommConnection* CDataDownload::MainConnection() const {
    return m_manager.FindChannelConnection(static_cast<WORD>(GetMainServerKind()));
}

// True only when the connection took some bytes; a missing connection gives false instead of
// failing.
bool CDataDownload::Send(const std::string& packet) {
    CommConnection* connection = MainConnection();
    return connection != nullptr && connection->Send(packet.data(), static_cast<LONG>(packet.size())) > 0;
}

void CDataDownload::SetStatusText(LPCTSTR text) { SetDlgItemText(kStatusLine1, text); }

// A report of answer data updates the progress display first. If it yields an answer, that goes to
// OnAnswer; otherwise the report is passed to the channel manager.
LRESULT CDataDownload::OnCommReport(const CommEvent& report) {
    if (report.eventCode == CommEvent::kAnswerData) ShowArrival(report);
    if (const auto answer = ReceivedAnswer(&report, true)) return OnAnswer(*answer);
    return m_manager.OnCommNotify(&m_sink, 0, reinterpret_cast<LPARAM>(&report));
}

int CDataDownload::OnChannelEvent(const CommEvent& event) {
    switch (event.eventCode) {
        case CommEvent::kConnecting: SetStatusText("正在尝试连接..."); break;
        case CommEvent::kStatusText: SetStatusText("正在连接..."); break;
        case CommEvent::kRefused: SetStatusText(RefusedConnectionText(event)); break;
        case CommEvent::kLoginAnswer:
            // Connected again after a stop: the connection attempt's text
            // gives way to the stop's.
            if (m_root != HTREEITEM()) {
                SetStatusText(m_stopStatus);
                break;
            }
            SetStatusText("请求可下载数据列表...");
            Send(dp::BuildMarketListRequest(m_hWnd.value, static_cast<BYTE>(dp::kFlagAlways | (m_noToday ? dp::kFlagNoToday : 0))));
            break;
        case CommEvent::kKeepAlive: PumpDownloadThreadOnce(); break;
        default: break;
    }
    return 0;
}

void CDataDownload::ShowArrival(const CommEvent& report) {
    // The type takes the first two bytes; with fewer received it counts as 0, and the progress is
    // shown as text.
    const WORD type = report.receivedLength >= 2 ? PacketReader(report.packet, 2).Type() : 0;
    if (m_kind == dp::kKindServerFiles && type >= 256 && type <= kPacketBatch && report.totalLength != 0) {
        // The product is formed in 64 bits because a 32-bit one would overflow above about 21 MB.
        // 300000 of 1200000 bytes gives 25, on the bar's range of 0 to 100.
        m_progress.SetPos(static_cast<int>(static_cast<long long>(report.receivedLength) * 100 / report.totalLength));
    } else {
        CString progress;
        progress.Format("%i / %i", static_cast<int>(report.receivedLength), static_cast<int>(report.totalLength));
        SetDlgItemText(kStatusLine2, progress);
    }
}

int CDataDownload::OnAnswer(const PacketReader& answer) {
    // The market list arrives while m_root is still empty, so it is not relayed; later answers are
    // passed on as received, before they are inflated.
    if (m_root != HTREEITEM() && m_pRelay != nullptr) {
        if (m_kind == dp::kKindServerFiles) m_progress.SetPos(0);
        // A result of 0 ends the whole run, and this answer is then not stored locally either.
        if (m_pRelay->RelayAnswer(answer, m_kind) == 0) {
            StopOperation("接收端网络断开,需要确定网络。");
            return 0;
        }
    }
    // Declared outside the call so that the buffer lives as long as the packet read from it.
    std::string inflated;
    const std::optional<PacketReader> packet = InflatedAnswer(answer, inflated);
    if (packet) OnDownloadAnswer(*packet);
    return packet ? 1 : 0;
}

// Sorts the inflated answers by their code. Bar answers are stored completely before
// LetStopThrough runs, so a stop falls between two answers and not into the middle of a file.
void CDataDownload::OnDownloadAnswer(const PacketReader& answer) {
    if (answer.Type() == kPacketTextNotice) {
        const CString text = DownloadNoticeText(answer);
        if (!text.IsEmpty()) GetFrameServices().openPromptDialog(this, text);
        return;
    }
    if (answer.Type() != kPacketDownload) return;
    switch (answer.Get<WORD>(dp::kAnswerCodeAt)) {
        case dp::kAnswerMarketList: OnMarketList(answer); break;
        case dp::kAnswerReplace:
            // The bar shows the count before this answer: 0 for the first, 1 for the second.
            // OnDownloadEnd moves it to the end.
            m_progress.SetPos(m_received++);
            ReplaceBarFile(answer);
            LetStopThrough();
            break;
        case dp::kAnswerMerge:
            m_progress.SetPos(m_received++);
            MergeBarFile(answer);
            LetStopThrough();
            break;
        case dp::kAnswerDeleted:
            m_progress.SetPos(m_received++);
            SetStatusText("正在删除： " + answer.CodeAt(8).GetCode());
            break;
        case dp::kAnswerServerFile:
            m_progress.SetPos(0);
            // File answers are not counted; ShowArrival moves the bar by the bytes of each file,
            // so it starts again at 0 here.
            WriteQuoteServerFile(answer);
            break;
        case dp::kAnswerEnd: OnDownloadEnd(); break;
        default: break;
    }
}

// Replaces the tree and its records with the markets of the answer. Each child item points to a
// StockCode whose empty code stands for the whole market.
void CDataDownload::OnMarketList(const PacketReader& answer) {
    ClearMarketTree();
    m_root = m_tree.InsertItem("所有品种");
    // The root's data is a marker and not a pointer; code that reads records must walk the
    // children only, as CheckedCodes does.
    m_tree.SetItemData(m_root, static_cast<DWORD_PTR>(kRootRecord));
    // The count is cut to the entries that arrived.
    const std::uint32_t count = answer.Get<std::uint32_t>(dp::kAnswerLengthAt);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t at = dp::kAnswerDataAt + dp::kMarketEntrySize * i;
        if (!answer.Holds(at, dp::kMarketEntrySize)) break;
        auto market = std::make_unique<StockCode>();
        market->marketType = answer.Get<WORD>(at);
        const HTREEITEM item = m_tree.InsertItem(CString(answer.TextAt(at + 2, dp::kMarketNameBytes)), m_root);
        // The tree stores a bare pointer while m_records owns the object. Moving the unique_ptr
        // into the list does not move the object, so the pointer stays valid until
        // ClearMarketTree.
        m_tree.SetItemData(item, reinterpret_cast<DWORD_PTR>(market.get()));
        m_records.push_back(std::move(market));
    }
    m_tree.Expand(m_root, TVE_EXPAND);
    SetStatusText("");
}

// Finishes a run that was not stopped at the last moment: it copies server files if needed, then
// closes the dialog or makes it ready for another run.
void CDataDownload::OnDownloadEnd() {
    if (StoppedAtEnd()) return;
    bool copied = false;
    if (m_kind == dp::kKindServerFiles && m_pRelay == nullptr) {
        const CString today = DownloadSharedState::TodayDataPath();
        // The call stands before "|| copied" on purpose: the other way round, the first success
        // would skip the copying for the remaining markets.
        for (const StockCode& market : m_selectedMarkets) copied = CopyQuoteServerFiles(today, market.marketType) == 1 || copied;
        SetStatusText("复制文件完成,顺利完成。");
    }
    if (IsDlgButtonChecked(kCloseWhenDone) == BST_CHECKED) {
        // OnCancel destroys the window and with it this object, so nothing may touch a member
        // after it, here or in the callers up to OnCommReport.
        OnCancel();
        return;
    }
    SetDlgItemText(kStartButton, kStartText);
    // Without a copied file the text set above is replaced; with one it stays.
    if (!copied) {
        // A download that could not store everything does not say it went well.
        CString done("顺利完成");
        if (m_unsaved > 0) done.Format("下载结束，%i 个品种的数据未能保存", m_unsaved);
        SetStatusText(done);
        SetDlgItemText(kStatusLine2, "");
    }
    // The expected total is only an estimate and the counter lags by one, so the bar is set to its
    // end explicitly.
    m_progress.SetPos(m_kind == dp::kKindServerFiles ? 100 : m_total);
    EnableControls(TRUE);
}

void CDataDownload::LetStopThrough() {
    // Looking at the input only at multiples of kAnswersBetweenLooks keeps the cost small when
    // many short answers follow each other.
    if (m_received % kAnswersBetweenLooks == 0) ServeStopButton();
}

// Lets the user stop while answers stream in. Windows delivers posted messages ahead of input and
// painting, so without this a steady flow of answers could hold back both clicks and redraws. A
// key is first looked at without being removed, so one that is not for the button stays in the
// queue.
void CDataDownload::ServeStopButton() {
    RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    // Only the stop button's clicks and keys: anything else could close the
    // dialog under the answer being stored. Once the run has stopped, the
    // rest waits for the dialog's own loop, which sees the button as 开始.
    MSG msg;
    // IsRunning is asked again for each message, because a dispatched click can run OnStart, which
    // stops the run and ends the loop.
    while (IsRunning() && ::PeekMessage(&msg, StopButton(), WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
    // Keys are taken in order: the first that is not the stop button's
    // waits, and so do those behind it.
    while (IsRunning() && ::PeekMessage(&msg, HWND(), WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE) && IsStopKey(msg)) {
        ::PeekMessage(&msg, msg.hwnd, msg.message, msg.message, PM_REMOVE);
        ::IsDialogMessage(m_hWnd, &msg);
    }
}

// Space on the focused button, or Alt+S (the button's mnemonic) anywhere in
// the dialog, with the characters they make.
bool CDataDownload::IsStopKey(const MSG& msg) const {
    // Keys for other windows of this thread are left alone, even if they would match below.
    if (msg.hwnd != m_hWnd && !::IsChild(m_hWnd, msg.hwnd)) return false;
    switch (msg.message) {
    case WM_KEYDOWN:
    case WM_KEYUP: return msg.hwnd == StopButton() && msg.wParam == VK_SPACE;
    case WM_CHAR: return msg.hwnd == StopButton() && msg.wParam == ' ';
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP: return msg.wParam == VK_MENU || msg.wParam == 'S';
    // Key messages carry the virtual key, which is the capital letter, while character messages
    // carry what was typed, so both cases are tested here.
    case WM_SYSCHAR: return msg.wParam == 's' || msg.wParam == 'S';
    default: return false;
    }
}

// Gives a press still waiting in the queue its chance before the end is shown. True only if this
// last look stopped the run; the caller then leaves the stop's status text in place.
bool CDataDownload::StoppedAtEnd() {
    if (!IsRunning()) return false;
    ServeStopButton();
    // A press (of the mouse or Space) whose release has not come yet is let
    // go: once the run shows as done, that release would start another one.
    if (::GetCapture() == StopButton()) ::ReleaseCapture();
    return !IsRunning();
}

HWND CDataDownload::StopButton() const { return GetDlgItem(kStartButton)->m_hWnd; }

// The button's text is the only record of a run. OnStart, StopOperation, OnDownloadEnd and
// OnReconnect change it, and a new way to end a run must restore it too.
bool CDataDownload::IsRunning() const {
    CString button;
    GetDlgItemText(kStartButton, button);
    return button.CompareNoCase(kStopText) == 0;
}

// Ends a run by renewing the connection; no request to cancel goes to the server. The tree and its
// checks stay, so the user can start again with the same choice.
void CDataDownload::StopOperation(LPCTSTR status) {
    // Kept before reconnecting because the connection's own texts overwrite the status line;
    // OnChannelEvent puts this one back after the login.
    m_stopStatus = status;
    m_manager.Reconnect(CommDataManager::kAllChannels, nullptr);
    ConnectMainServer();
    SetDlgItemText(kStartButton, kStartText);
    SetStatusText(status);
    SetDlgItemText(kStatusLine2, "");
    EnableControls(TRUE);
}

int CDataDownload::SelectedOperation() const {
    const int row = m_operations.GetCurSel();
    return row < 0 ? 0 : static_cast<int>(m_operations.GetItemData(row));
}

// Sets m_start and m_end for the operation. Deletions need a range in any case, bar downloads only
// while the box for complete data is clear. False means the range was refused and the members are
// unchanged.
bool CDataDownload::ReadDates(int operation) {
    const DownloadOperation* chosen = FindDownloadOperation(operation);
    const bool dated = IsDeleteOperation(operation) ||
                       (IsBarOperation(operation) && IsDlgButtonChecked(kCompleteAll) != BST_CHECKED);
    if (chosen == nullptr || !dated || chosen->dates == DateKind::None) {
        m_start = m_end = -1;
        return true;
    }
    const std::uint32_t start = PickerDateValue(m_startPicker, chosen->dates, 0);
    // With 0 for the start and 2400 for the end, the same day in both pickers covers that whole
    // day.
    const std::uint32_t end = PickerDateValue(m_endPicker, chosen->dates, 2400);
    if (end < start) {
        ::MessageBox(m_hWnd, "起始终止日期不对", kBoxCaption, MB_OK);
        m_startPicker.SetFocus();
        return false;
    }
    m_start = static_cast<std::int32_t>(start);
    m_end = static_cast<std::int32_t>(end);
    return true;
}

// Copies the checked records, so the request does not depend on the tree. It also refills
// m_selectedMarkets with the whole markets among them, which OnDownloadEnd uses for copying files.
std::vector<StockCode> CDataDownload::CheckedCodes() {
    std::vector<StockCode> codes;
    m_selectedMarkets.clear();
    for (HTREEITEM item = m_tree.GetChildItem(m_root); item != HTREEITEM(); item = m_tree.GetNextSiblingItem(item)) {
        const auto* record = reinterpret_cast<const StockCode*>(m_tree.GetItemData(item));
        if (record == nullptr || !m_tree.GetCheck(item)) continue;
        codes.push_back(*record);
        if (record->code[0] == '\0') m_selectedMarkets.push_back(*record);
    }
    return codes;
}

// Estimates the number of answers for the progress bar: a single stock counts 1 and a market
// counts the stocks of its table. Two stocks and a market of 1500 give 1502; a market without a
// table adds 0.
int CDataDownload::ExpectedAnswers(const std::vector<StockCode>& codes) const {
    int total = 0;
    for (const StockCode& code : codes) {
        if (code.code[0] != '\0') {
            ++total;
            continue;
        }
        // The lock is held while the table's pointer is in use, and released before the next code.
        const MarketTableLock lock = LockMarketTables();
        // The mask clears the lowest four bits, so 0x1203 looks up the table of 0x1200.
        const CMarketTable* table = FindMarketTable(static_cast<WORD>(code.marketType & 0xFFF0));
        total += table != nullptr ? table->GetStockCount() : 0;
    }
    return total;
}

// Serves both meanings of the button: during a run it stops, otherwise it checks connection,
// operation, dates, target and selection in turn, and sends the request only when all of them
// hold.
void CDataDownload::OnStart() {
    if (IsRunning()) {
        StopOperation("用户终止");
        return;
    }
    CommConnection* connection = MainConnection();
    if (connection == nullptr) {
        SetStatusText(kNotConnectedText);
        return;
    }
    // A channel can exist without being connected, for example while a reconnection is still under
    // way.
    if (!connection->HasHandle() || !connection->IsConnected()) {
        SetStatusText(kDisconnectedText);
        return;
    }
    m_progress.SetPos(0);
    const int operation = SelectedOperation();
    const DownloadOperation* chosen = FindDownloadOperation(operation);
    if (chosen == nullptr) {
        m_operations.SetFocus();
        return;
    }
    if (!ReadDates(operation)) return;
    // The kind is kept for the whole run: the progress display, the relay and OnDownloadEnd decide
    // by it.
    m_kind = chosen->kind;
    if (operation != kTodayFiles) m_period = chosen->period;
    if (operation == kTodayFiles) {
        // Server files need a target, either the relay or a today folder. The user is asked once,
        // and both are tested again below because the path dialog may have been cancelled.
        if (m_pRelay == nullptr && DownloadSharedState::TodayDataPath().IsEmpty()) OnSetDataPath();
        if (m_pRelay != nullptr && m_pRelay->HasConnectedTarget() == 0) {
            ::MessageBox(m_hWnd, "\"补数据到服务器\"没有连接！", kBoxCaption, MB_OK);
            return;
        }
        if (m_pRelay == nullptr && DownloadSharedState::TodayDataPath().IsEmpty()) return;
    }
    // No root means that no market list has arrived, so there is nothing to check yet.
    if (m_root == HTREEITEM()) {
        SetStatusText("没有选中要下载的项,同时确认是否连接到服务器!");
        m_tree.SetFocus();
        return;
    }
    const std::vector<StockCode> codes = CheckedCodes();
    if (codes.empty()) {
        SetStatusText("没有选中要下载的项!");
        m_tree.SetFocus();
        return;
    }
    if (IsDeleteOperation(operation) &&
        ::MessageBox(m_hWnd, "您执行了删除服务器数据的操作，确认是否继续?", kBoxCaption, kServerChangeBox) != IDYES) {
        return;
    }
    CString password;
    GetDlgItemText(kPasswordEdit, password);
    // The window handle serves as the request's key. Without a range, start and end are -1 and go
    // out as 0xFFFFFFFF. An empty or non-numeric password becomes 0.
    dp::Request request{.key = m_hWnd.value,
                        .kind = m_kind,
                        .period = m_period,
                        .start = static_cast<std::uint32_t>(m_start),
                        .end = static_cast<std::uint32_t>(m_end),
                        .password = static_cast<DWORD>(std::strtoul(password.GetString(), nullptr, 10)),
                        .flags = static_cast<BYTE>(dp::kFlagAlways | (m_noToday ? dp::kFlagNoToday : 0)),
                        .codes = codes};
    // The counters start over for each run: OnDownloadAnswer advances m_received, and
    // OnDownloadEnd reports m_unsaved.
    m_total = ExpectedAnswers(codes);
    m_received = 0;
    m_unsaved = 0;
    m_progress.SetRange(0, static_cast<short>(m_kind == dp::kKindServerFiles ? 100 : m_total));
    m_progress.SetPos(0);
    Send(dp::BuildRequest(request));
    SetDlgItemText(kStartButton, kStopText);
    EnableControls(FALSE);
    if (m_pRelay != nullptr && m_pRelay->HasConnectedTarget() != 0) {
        SetStatusText("正在向远程服务器更新数据。");
        SetDlgItemText(kStatusLine2, "");
    }
}

// Only the operation list, the tree and the path button follow the argument. The box for complete
// data and the pickers follow the chosen operation.
void CDataDownload::EnableControls(BOOL enable) {
    for (const UINT id : {kOperationList, kTree, kDataPathButton}) GetDlgItem(id)->EnableWindow(enable);
    const int operation = SelectedOperation();
    if (IsDeleteOperation(operation)) {
        GetDlgItem(kCompleteAll)->EnableWindow(FALSE);
        EnablePickers(TRUE);
    } else if (IsCorrectOperation(operation) || !IsBarOperation(operation)) {
        GetDlgItem(kCompleteAll)->EnableWindow(FALSE);
        EnablePickers(FALSE);
    } else {
        GetDlgItem(kCompleteAll)->EnableWindow(TRUE);
        // A bar download leaves the range to the box, so the pickers are set from its present
        // state.
        OnCompleteAll();
    }
}

void CDataDownload::OnCompleteAll() { EnablePickers(IsDlgButtonChecked(kCompleteAll) != BST_CHECKED); }

// Each picker's label, just before it, is greyed with it: its mnemonic
// ("从(&S)", "到(&E)") must not take Alt+S from 终止 while a run goes.
void CDataDownload::EnablePickers(BOOL enable) {
    for (CWnd* picker : {static_cast<CWnd*>(&m_startPicker), static_cast<CWnd*>(&m_endPicker)}) {
        picker->EnableWindow(enable);
        // The label is found by its place just before the picker in the window order, so changing
        // the order of the template's controls would grey a different one.
        picker->GetWindow(GW_HWNDPREV)->EnableWindow(enable);
    }
}

void CDataDownload::OnCloseMainWhenDone() {
    // The choice is shared by the open download dialogs; OnCancel of the last one acts on it.
    DownloadSharedState::SetClosesMainWhenDone(IsDlgButtonChecked(kCloseMainWhenDone) == BST_CHECKED);
}

void CDataDownload::OnOperationChanged() {
    const int operation = SelectedOperation();
    // Corrections are made in a window of their own, which opens as soon as the operation is
    // chosen.
    if (IsCorrectOperation(operation)) CUpdatePanHouData::Open(*this, operation);
    EnableControls(TRUE);
}

// The settings may name another server, so the record is read again afterwards. The new server
// reaches the caption and the main channel with the next ConnectMainServer.
void CDataDownload::OnCommSettings() {
    m_manager.Reconnect(CommDataManager::kAllChannels, nullptr);
    RunProgramCommSettings();
    LoadDefaultServerRecord(m_server);
}

// The items go before the records they point to, and the empty m_root makes the next login ask for
// a market list.
void CDataDownload::ClearMarketTree() {
    m_tree.DeleteAllItems();
    m_records.clear();
    m_root = HTREEITEM();
}

// Unlike a stop, this drops the tree, so added stocks and checks are lost and the list is loaded
// anew.
void CDataDownload::OnReconnect() {
    ClearMarketTree();
    m_manager.Reconnect(CommDataManager::kAllChannels, nullptr);
    ConnectMainServer();
    EnableControls(TRUE);
    SetDlgItemText(kStartButton, kStartText);
}

void CDataDownload::OnAddStock() {
    // An empty character message aimed at the tree takes the same way as a character typed there,
    // without a real key.
    MSG typed{};
    typed.hwnd = m_tree.m_hWnd;
    typed.message = WM_CHAR;
    TriggerKeyboardSpirit(this, &typed);
}

BOOL CDataDownload::PreTranslateMessage(MSG* pMsg) {
    // Typed characters pick a stock; the space bar still checks the item.
    if (pMsg->message == WM_CHAR && pMsg->hwnd == m_tree.m_hWnd && pMsg->wParam != ' ') {
        TriggerKeyboardSpirit(this, pMsg);
        // Returning TRUE keeps the character from the tree, whose own search by typed letters
        // would otherwise move the selection.
        return TRUE;
    }
    return CZelBaseDialog::PreTranslateMessage(pMsg);
}

LRESULT CDataDownload::OnStockHandOver(WPARAM wParam, LPARAM lParam) {
    // Passes over the dialog's own messages, hand-overs that carry no stock record, and those that
    // come before the market list has given the tree a root.
    if (wParam == static_cast<WPARAM>(m_hWnd.value) || wParam == kForeignHandOver || !CarriesDragRecord(wParam) ||
        lParam == 0 || m_root == HTREEITEM()) {
        return 0;
    }
    const auto* record = reinterpret_cast<const DragDataRecord*>(lParam);
    // Held to the end of the function, because stock points into the shared tables.
    const MarketTableLock lock = LockMarketTables();
    const CStockInfo* stock = FindStockByCode(&record->stockCode, FALSE);
    if (stock == nullptr) return 0;
    for (const std::unique_ptr<StockCode>& held : m_records) {
        // A stock already in the tree is not added again, whether it is checked or not.
        if (IsSameStockCode(*held, stock->code)) return 0;
    }
    // The tree gets its own copy of the code, which remains after the lock is released.
    auto code = std::make_unique<StockCode>(stock->code);
    const HTREEITEM item = m_tree.InsertItem(code->GetCode(), m_root);
    m_tree.SetItemData(item, reinterpret_cast<DWORD_PTR>(code.get()));
    m_records.push_back(std::move(code));
    m_tree.SetCheck(item, TRUE);
    m_tree.Expand(m_root, TVE_EXPAND);
    return 0;
}

void CDataDownload::OnNewDownload() { OpenDataDownload(); }

void CDataDownload::OnToggleMainWindow() {
    const HWND main = DownloadSharedState::MainWindow();
    if (!::IsWindow(main)) return;
    ::ShowWindow(main, ::IsWindowVisible(main) ? SW_HIDE : SW_SHOW);
    // The text names the next click's effect, so it is chosen from the window's state after the
    // change.
    SetDlgItemText(kMainWindowButton, ::IsWindowVisible(main) ? kHideMainText : kShowMainText);
}

// Sends corrected bars after the user's consent and returns 1 only if the request was sent. A
// missing connection, a refusal or unusable arguments give 0.
int CDataDownload::SendModifyRequest(int operation, const StockCode& code, const void* records, int count) {
    if (MainConnection() == nullptr) {
        SetStatusText(kNotConnectedText);
        return 0;
    }
    if (::MessageBox(m_hWnd, "您执行了修改服务器数据的操作，确认是否继续?", kBoxCaption, kServerChangeBox) != IDYES) {
        return 0;
    }
    const DWORD periods[] = {dp::kPeriodMinute, dp::kPeriodFiveMinutes, dp::kPeriodDay};
    // This test has to precede the index below: the three correction constants map to 0, 1 and 2
    // in periods. A count of 0 is allowed without records.
    if (!IsCorrectOperation(operation) || count < 0 || (count > 0 && records == nullptr)) return 0;
    return Send(dp::BuildModifyRequest(m_hWnd.value, periods[operation - kCorrectMinuteBars], code, records, count)) ? 1 : 0;
}

// Left empty so that Enter does not close the dialog in the middle of a download.
void CDataDownload::OnOK() {}

void CDataDownload::OnCancel() {
    // RemoveDialog returns how many dialogs remain, so only the last one closes the main window.
    // The message is posted, so this dialog is not held up by that closing.
    if (m_counted && DownloadSharedState::RemoveDialog() == 0 && DownloadSharedState::ClosesMainWhenDone()) {
        if (const HWND main = DownloadSharedState::MainWindow(); ::IsWindow(main)) ::PostMessage(main, WM_CLOSE, 0, 0);
    }
    m_counted = false;
    ClearMarketTree();
    m_manager.CloseAllChannels();
    // Destroying the window leads to PostNcDestroy, which deletes this object, so it must remain
    // the last step.
    DestroyWindow();
}

void CDataDownload::PostNcDestroy() {
    CZelBaseDialog::PostNcDestroy();
    // This requires the dialog to be made with new, as OpenDataDownload does; one on the stack
    // would be freed wrongly.
    delete this;
}

// Each download dialog is handed to a thread of its own, so several can run side by side.
void OpenDataDownload() { StartDataDownloadThread(new CDataDownload()); }
