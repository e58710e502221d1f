/*
 * Drives a download window by events. OnInitDialog opens a channel for this window, OnCommReport
 * passes its reports through the connection manager to the sink, and from there they go by event
 * code to OnConnectionEvent, OnDataEvent and finally OnAnswer. The login answer enables the
 * request button and may send the request straight away; a complete answer is opened, kept or
 * shown as an index. The ways out meet in Close, which holds back while a report is being handled,
 * because the manager and sink are members of the object that goes with the window.
 */
#include "info/CDlgDownloadAttachFile.h"

#include <optional>
#include <string>
#include <vector>

#include "comm/CStockInfo.h"
#include "comm/ChannelServerSwitch.h"
#include "comm/CommAnswerEntries.h"
#include "comm/CommThreadData.h"
#include "comm/MarketType.h"
#include "comm/PacketTypes.h"
#include "comm/RequestIndexApi.h"
#include "comm/ServerKinds.h"
#include "comm/StockLookup.h"
#include "disk/road/CompressedAnswer.h"
#include "disk/info/InfoFolders.h"
#include "disk/info/InfoIndexApi.h"
#include "comm/InfoPacketLayout.h"
#include "disk/road/ServerFileAnswers.h"
#include "formula/DragDataRecord.h"
#include "foundation/AppPath.h"
#include "info/InfoAttachFileApi.h"
#include "info/InfoBrowserApi.h"
#include "info/LinkedTextApi.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CWinThread.h"
#include "platform/afx/MessageMap.h"
#include "platform/base/ObjectIdTable.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/DialogConstants.h"
#include "platform/controls/StaticConstants.h"
#include "platform/gdi/IconApi.h"
#include "platform/sys/FileApi.h"
#include "platform/sys/ProfileApi.h"
#include "platform/sys/ThreadApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/ShellApi.h"
#include "platform/win/WindowApi.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"

namespace {

// A COLORREF is laid out as 0x00BBGGRR, so FF in the third byte from the right is blue and FF in
// the lowest byte is red.
constexpr COLORREF kDownloadBlue = 0x00FF0000;
constexpr COLORREF kDownloadRed = 0x000000FF;
constexpr COLORREF kDownloadFace = 0x00FFF7F7;
// The connection option of the dialog's own channel.
constexpr WORD kOwnChannelFlags = 0x1000;
// Answer states besides CommEvent's: progress and reset.
constexpr ULONG_PTR kAnswerProgress = 2;
constexpr ULONG_PTR kAnswerReset = 16;
constexpr int kReaderUrlLimit = 1024;
// "Compile Drag Data": an address for the browser page.
constexpr WPARAM kShowAddressDrag = 0x1009;

// The connection's request to keep messages flowing: idle processing
// until a message arrives; 1 when one waits.
int IdleUntilMessage() {
    CWinThread* thread = AfxGetThread();
    MSG msg;
    // OnIdle gets a rising count and returns zero when it has no more idle work, which ends the
    // loop. PM_NOREMOVE leaves the message in the queue for the normal message loop.
    for (LONG count = 0; thread != nullptr && !PeekMessage(&msg, HWND(), 0, 0, PM_NOREMOVE); ++count) {
        if (!thread->OnIdle(count)) break;
    }
    // The loop also ends without a message, when idle work runs out or there is no thread object,
    // so the queue is looked at again.
    return PeekMessage(&msg, HWND(), 0, 0, PM_NOREMOVE) ? 1 : 0;
}

CString ReaderDownloadUrl() {
    char url[kReaderUrlLimit] = {};
    // A missing key gives the empty default; a longer value is cut to 1023 characters and the
    // terminator.
    GetPrivateProfileString(CDlgDownloadAttachFile::kReaderSection, CDlgDownloadAttachFile::kReaderKey, "", url,
                            sizeof url, GetApplicationIniName());
    return url;
}

}  // namespace

// Static, so it outlasts a window: Close resets it, or a download broken off halfway would keep
// the next one from setting its own range.
BOOL CDlgDownloadAttachFile::s_bProgressing = FALSE;

BEGIN_MESSAGE_MAP(CDlgDownloadAttachFile, CZelBaseDialog)
    ON_COMMAND(IDC_OPEN, &CDlgDownloadAttachFile::OnOpenKept)
    ON_WM_TIMER()
    ON_COMM_REPORT(&CDlgDownloadAttachFile::OnCommReport)
    ON_REGISTERED_MESSAGE(g_msgProgressNotice, &CDlgDownloadAttachFile::OnProgressNotice)
    ON_REGISTERED_MESSAGE(g_msgHtmlClickUrl, &CDlgDownloadAttachFile::OnClickUrl)
END_MESSAGE_MAP()

CDlgDownloadAttachFile::CDlgDownloadAttachFile(CWnd* pParent, CDlgDownloadAttachFile** ppSlot, UINT nIDTemplate)
    : CZelBaseDialog(nIDTemplate, pParent),
      m_nTemplate(nIDTemplate),
      m_nKey(plat::ObjectIdTable::Instance().Add(this)),
      m_hDone(CreateEvent(nullptr, TRUE, FALSE, nullptr)) {
    if (ppSlot != nullptr) SetOwnerSlot(ppSlot);
}

// Gives back what the constructor and ShowTypeIcon acquired: the table entry behind the request
// key, the event, and the icon, which SHGetFileInfo leaves to its caller to destroy. A handle
// taken from CompletionEvent is no longer valid after this.
CDlgDownloadAttachFile::~CDlgDownloadAttachFile() {
    plat::ObjectIdTable::Instance().Remove(m_nKey);
    CloseHandle(m_hDone);
    if (m_hTypeIcon) DestroyIcon(m_hTypeIcon);
}

// Returned by reference, so callers can read and assign the pointer, and its address can serve as
// the owner slot given to the constructor.
CDlgDownloadAttachFile*& CDlgDownloadAttachFile::OpenDialog() {
    static CDlgDownloadAttachFile* open = nullptr;
    return open;
}

void CDlgDownloadAttachFile::CloseOpenDialog() {
    if (CDlgDownloadAttachFile* open = OpenDialog()) open->Close();
}

CDlgDownloadAttachFile* CDlgDownloadAttachFile::Replace(UINT nIDTemplate) {
    CloseOpenDialog();
    // The new object has no window yet, so the caller must go on to Start or Discard; the deletion
    // that follows a window's end cannot happen before there is one.
    OpenDialog() = new CDlgDownloadAttachFile(nullptr, &OpenDialog(), nIDTemplate);
    return OpenDialog();
}

// The texts and the request are stored before the window is made, because OnInitDialog runs inside
// Create and reads them. After FALSE the object is deleted and the caller must drop its pointer.
BOOL CDlgDownloadAttachFile::Start(const CString& caption, const CString& nameLabel, const CString& fileName,
                                   std::string request) {
    m_strCaption = caption;
    m_strNameLabel = nameLabel;
    m_strFileName = fileName;
    m_request = std::move(request);
    // A dialog whose window could not be made is no dialog.
    if (CreateModeless() || m_hWnd) return TRUE;
    Discard();
    return FALSE;
}

void CDlgDownloadAttachFile::Discard() {
    // The slot is emptied only if it still names this object, so another dialog put there is left
    // alone.
    if (OpenDialog() == this) OpenDialog() = nullptr;
    delete this;
}

BOOL CDlgDownloadAttachFile::CreateModeless() {
    if (!Create(m_nTemplate, m_pParentWnd)) return FALSE;
    CenterWindow();
    // Start also tests m_hWnd, so a zero result here does not delete a dialog whose window exists.
    return AnimateShowWindow(SW_SHOW);
}

void CDlgDownloadAttachFile::DoDataExchange(CDataExchange* pDX) {
    DDX_ControlEx(pDX, IDC_FILE_NAME, m_name);
    DDX_ControlEx(pDX, IDC_CHECK_RESULT, m_checkResult);
    DDX_ControlEx(pDX, IDC_PROGRESS, m_progress);
}

BOOL CDlgDownloadAttachFile::OnInitDialog() {
    CZelBaseDialog::OnInitDialog();
    // No request may go out before the login answer; OnConnectionEvent enables the button then.
    GetDlgItem(IDOK)->EnableWindow(FALSE);
    if (!m_strCaption.IsEmpty()) SetWindowText(m_strCaption);
    if (!m_strNameLabel.IsEmpty()) SetDlgItemText(IDC_NAME_LABEL, m_strNameLabel);

    // One channel of the main server's kind, connected once to the server
    // configured for it, without the channel timer's retries.
    const int kind = GetMainServerKind();
    m_comm.SetStartTimersAtOnce(FALSE);
    m_comm.CreateChannel(static_cast<WORD>(kind), m_hWnd, GetLoginTypeOfKind(kind), CommThreadData::kNoParent,
                         nullptr);
    ApplyChannelServer(m_comm, static_cast<WORD>(kind), TRUE, 0, nullptr, kOwnChannelFlags);

    m_name.EnableLink(FALSE);
    m_name.SetBkColor(kDownloadFace);
    m_name.SetTextColor(kDownloadBlue);
    m_name.SetWindowText(m_strFileName);
    // ShowCheckResult may clear m_bAutoStart, which decides whether the login answer sends the
    // request by itself. An index download skips the check and keeps the automatic start.
    if (m_nTemplate == IDD_ATTACHMENT) {
        ShowCheckResult();
        ShowTypeIcon();
    }
    m_progress.SetBkColor(kDownloadFace);
    // A starting range only; OnDataEvent replaces it with the total length of the answer.
    m_progress.SetRange32(0, 100);
    return TRUE;
}

void CDlgDownloadAttachFile::ShowCheckResult() {
    m_checkResult.EnableLink(FALSE);
    if (FindShellOpenCommand(m_strFileName)) {
        m_checkResult.SetTextColor(kDownloadBlue);
        m_checkResult.SetWindowText("已经检测到相应软件,您可以直接下载阅读此文件.");
    } else {
        m_bAutoStart = FALSE;
        m_checkResult.SetTextColor(kDownloadRed);
        m_checkResult.SetWindowText("未安装相应的软件,请到相关网站下载并安装.");
        // Lowering the last four characters lets "Report.PDF" match as well. Other file types get
        // the message without a link.
        if (m_strFileName.Right(4).MakeLower() == ".pdf") {
            m_checkResult.SetURL(ReaderDownloadUrl());
            m_checkResult.SetLinkCursor(LoadCursor(HINSTANCE(), IDC_HAND));
            m_checkResult.EnableLink(TRUE);
        }
    }
    CheckDlgButton(IDC_AUTO_OPEN, BST_CHECKED);
    // The button stays disabled until TakeAttachment has kept data for it to open.
    GetDlgItem(IDC_OPEN)->EnableWindow(FALSE);
}

void CDlgDownloadAttachFile::ShowTypeIcon() {
    SHFILEINFO info{};
    // SHGFI_USEFILEATTRIBUTES makes the shell go by the name and the given attributes without
    // looking for the file, which has not been downloaded yet.
    if (!SHGetFileInfo(m_strFileName, FILE_ATTRIBUTE_NORMAL, &info, sizeof info, SHGFI_ICON | SHGFI_USEFILEATTRIBUTES)) {
        return;
    }
    // The window and the static control only borrow the handle, so it is kept here and destroyed
    // in the destructor, not earlier.
    m_hTypeIcon = info.hIcon;
    const auto icon = static_cast<WPARAM>(m_hTypeIcon.value);
    SendMessage(WM_SETICON, ICON_BIG, static_cast<LPARAM>(icon));
    SendMessage(WM_SETICON, ICON_SMALL, static_cast<LPARAM>(icon));
    SendDlgItemMessage(IDC_TYPE_ICON, STM_SETICON, icon);
}

void CDlgDownloadAttachFile::OnOK() {
    // The button's state is the guard: the login answer enables it, and sending the request or
    // losing the connection disables it. The base OnOK is not called, since the window must stay
    // open for the answer.
    if (GetDlgItem(IDOK)->IsWindowEnabled()) SendRequest();
}

void CDlgDownloadAttachFile::OnCancel() { Close(); }

void CDlgDownloadAttachFile::SendRequest() {
    CommConnection* connection = m_comm.FindChannelConnection(static_cast<WORD>(GetMainServerKind()));
    // Without a connection the request and the button are left as they are, so a later press can
    // try again.
    if (connection == nullptr) return;
    if (!m_request.empty()) connection->Send(m_request.data(), static_cast<LONG>(m_request.size()));
    // The request goes out once. A further call, say after a second login answer, finds it empty
    // and only restarts the timer and disables the button.
    m_request.clear();
    m_request.shrink_to_fit();
    StartTimer();
    GetDlgItem(IDOK)->EnableWindow(FALSE);
}

void CDlgDownloadAttachFile::StartTimer() {
    // Stopping first gives each start the full interval: with connecting at 0 seconds and the
    // request sent at 20, the window closes at 50 seconds, not at 30, if no data arrives.
    StopTimer();
    m_nTimer = static_cast<INT_PTR>(SetTimer(kDownloadTimer, kDownloadTimeoutMs));
}

void CDlgDownloadAttachFile::StopTimer() {
    // The value -1 means that no timer runs, so this may be called repeatedly. KillTimer goes by
    // the timer's id, not by m_nTimer.
    if (m_nTimer == -1) return;
    KillTimer(kDownloadTimer);
    m_nTimer = -1;
}

void CDlgDownloadAttachFile::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == kDownloadTimer) Close();
}

void CDlgDownloadAttachFile::SetStatus(LPCTSTR text) { SetDlgItemText(IDC_STATUS, text); }

LRESULT CDlgDownloadAttachFile::OnCommReport(const CommEvent& report) {
    // Late reports of the channels that OnClickUrl closed would otherwise overwrite the status
    // line or close the window before the text arrives.
    if (m_bFetchingLink) return 0;
    // The manager may report one event to both sink operations, so a close
    // asked for on the way waits until it is done with the sink.
    ++m_nReporting;
    const int result = m_comm.OnCommNotify(&m_sink, 0, reinterpret_cast<LPARAM>(&report));
    --m_nReporting;
    // Should reports nest, only the outermost one carries out the postponed close. The object may
    // be gone after Close, so no member is touched afterwards and the result is held in a local.
    if (m_bCloseAsked && m_nReporting == 0) Close();
    return result;
}

// The manager hands a report of the information channel to the second
// operation, of another channel to the first, and of a connection it does
// not know to both: the dialog hears it once, as from its own channel.
int CDlgDownloadAttachFile::ConnectionSink::OnChannelEvent(WPARAM, CommEvent* event) {
    // The two operations test opposite conditions, so for a given main server kind exactly one of
    // them passes events on.
    return GetMainServerKind() != kServerKindInfo ? m_owner.OnConnectionEvent(*event) : 0;
}

int CDlgDownloadAttachFile::ConnectionSink::OnInfoChannelEvent(WPARAM, CommEvent* event) {
    return GetMainServerKind() == kServerKindInfo ? m_owner.OnConnectionEvent(*event) : 0;
}

int CDlgDownloadAttachFile::OnConnectionEvent(const CommEvent& event) {
    switch (event.eventCode) {
        case CommEvent::kConnecting:
            StartTimer();
            SetStatus("建立链接...");
            return 0;
        // With the timer stopped, the window stays open and shows the error until the user closes
        // it.
        case CommEvent::kRefused:
            StopTimer();
            SetStatus("链接错误...");
            return 0;
        // The timer started on connecting keeps running here. When the request is not sent
        // automatically, the user has what is left of the 30 seconds to press the button.
        case CommEvent::kLoginAnswer:
            SetStatus("链接成功...");
            GetDlgItem(IDOK)->EnableWindow(TRUE);
            if (m_bAutoStart) SendRequest();
            return 0;
        case CommEvent::kLost:
            StopTimer();
            SetStatus("断开链接...");
            GetDlgItem(IDOK)->EnableWindow(FALSE);
            return 0;
        case CommEvent::kAnswerData: OnDataEvent(event); return 0;
        case CommEvent::kKeepAlive: return IdleUntilMessage();
        default: return 0;
    }
}

void CDlgDownloadAttachFile::OnDataEvent(const CommEvent& event) {
    switch (event.state) {
        case kAnswerReset:
            SetStatus("");
            m_progress.SetRange32(0, 100);
            m_progress.SetPos(0);
            return;
        // Once data flows the timeout no longer applies, so a long transfer may take more than 30
        // seconds.
        case CommEvent::kArriving:
            // The transport's arriving reports carry the amount received.
            StopTimer();
            SetStatus("");
            // With a totalLength of 80000 and a receivedLength of 20000 the bar stands at a
            // quarter.
            m_progress.SetRange32(0, event.totalLength);
            m_progress.SetPos(event.receivedLength);
            return;
        case kAnswerProgress: m_progress.SetPos(event.receivedLength); return;
        case CommEvent::kComplete:
            StopTimer();
            m_progress.SetPos(event.receivedLength);
            // An answer too short to be one ends the dialog as another's does.
            if (const auto answer = ReceivedAnswer(&event, true)) {
                // OnAnswer may ask for a close, but m_nReporting is above zero here, so the window
                // stays until OnCommReport has finished.
                OnAnswer(*answer);
            } else {
                Close();
            }
            return;
        // An unknown state only shows the error; it neither stops the timer nor closes the window.
        default: SetStatus("接收数据(出错)..."); return;
    }
}

LRESULT CDlgDownloadAttachFile::OnProgressNotice(WPARAM wParam, LPARAM lParam) {
    const auto position = static_cast<int>(wParam);
    const auto total = static_cast<int>(lParam);
    // The first notice of a run sets the range, and the one that reaches the total ends the run.
    // With a total of 500 and positions 0, 250 and 500, the range is set at 0 and the flag is
    // cleared at 500.
    if (!s_bProgressing) {
        m_progress.SetRange32(0, total);
        s_bProgressing = TRUE;
    }
    m_progress.SetPos(position);
    if (position == total) s_bProgressing = FALSE;
    return 0;
}

// The report's text is at the link's own address: the server's index is
// not asked for. The text is kept under the window's file name.
LRESULT CDlgDownloadAttachFile::OnClickUrl(WPARAM wParam, LPARAM lParam) {
    const auto* url = reinterpret_cast<LPCTSTR>(lParam);
    // The result is 1 for ignored links as well as for fetched ones. A second click during a fetch
    // is ignored too.
    if (wParam != 0 || m_nTemplate != IDD_SPECIAL_INDEX || url == nullptr || m_bFetchingLink) return 1;
    const int marker = FindLinkedTextMarker(url);
    // A marker at position 1 or earlier has at most one character in front of it, which is no
    // address to fetch from.
    if (marker <= 1) return 1;
    // Set before the channels are closed, because closing them may itself bring reports, which
    // OnCommReport must already ignore.
    m_bFetchingLink = true;
    StopTimer();
    m_comm.CloseAllChannels();
    GetDlgItem(IDOK)->EnableWindow(FALSE);
    SetStatus("正在下载...");
    // The callback keeps the window handle instead of this, since the window may be closed before
    // the text comes. The lookup then finds no object, and the cast rejects one of another class.
    const HWND self = m_hWnd;
    const bool started = FetchLinkedText(url, marker, m_strFileName, self, [self](const CString& file, bool fetched) {
        if (auto* dialog = dynamic_cast<CDlgDownloadAttachFile*>(CWnd::FromHandlePermanent(self))) {
            dialog->OnLinkedText(file, fetched);
        }
    });
    // The flag stays set and the channels are closed by now, so the window only shows the message
    // until it is closed.
    if (!started) SetStatus("获取数据失败！");
    return 1;
}

void CDlgDownloadAttachFile::OnLinkedText(const CString& file, bool fetched) {
    if (!fetched) {
        SetStatus("获取数据失败！");
        return;
    }
    // Without an active child frame nothing is shown and the window just closes.
    if (PageFrame* page = GetActiveChildFrame()) {
        DragDataRecord record;
        record.SetName(file);
        // SendMessage returns only after the message was handled, so the record on the stack lives
        // long enough.
        page->GetFrameWnd()->SendMessage(g_msgCompileDragData, kShowAddressDrag, reinterpret_cast<LPARAM>(&record));
    }
    Close();
}

void CDlgDownloadAttachFile::OpenIndexInBrowser(const PacketReader& packet) {
    std::vector<InfoIndexRecord> records;
    // The early returns here need no cleanup, because OnAnswer calls Close afterwards in any case.
    if (!ParseInfoIndexAnswer(kInfoPathSpecial, packet, &records, nullptr)) return;
    // The mask keeps the top four bits of marketType as the market class, so 0x1203 would give
    // 0x1000. Codes of other classes are not looked up and keep all their records.
    const StockCode code = packet.Code();
    // A stock's items are those naming it.
    const CStockInfo* stock = (code.marketType & 0xF000) == kMarketClassStock ? FindStockByCode(&code, FALSE) : nullptr;
    if (stock) {
        const CString name = stock->GetName();
        std::erase_if(records, [&](const InfoIndexRecord& record) { return record.Title().Find(name) < 0; });
    }
    if (records.empty()) return;
    const std::string_view entry =
        packet.TextAt(infolayout::kAnswerBlockOffset + infolayout::kBlockPathEntry, infolayout::kPathEntrySize);
    const InfoPathFields fields = SplitInfoPath(CString(entry));
    InfoBrowseParams params;
    // The path's fields are passed on under different names: keyFormat becomes name, provider
    // becomes path, pathKey becomes provider and pathFile becomes ini. Matching them by name would
    // mix them up.
    params.name = fields.keyFormat;
    // Points at the local vector, which lives only until this function returns.
    params.records = &records;
    params.path = fields.provider;
    params.provider = fields.pathKey;
    params.ini = fields.pathFile;
    OpenInfoBrowseDialog(nullptr, params);
}

int CDlgDownloadAttachFile::OnAnswer(const PacketReader& answer) {
    // Declared before the packet and kept as long, because the packet may refer to the bytes
    // unpacked into it.
    std::string inflated;
    const PacketReader packet = InflatedAnswer(answer, inflated).value_or(PacketReader(nullptr, 0));
    // The length is tested first, so the type and the key are read only when the answer is long
    // enough to hold them. The key must be this dialog's own, which keeps out answers meant for
    // another one.
    const bool ours = packet.Holds(0, infolayout::kKeyOffset + sizeof(DWORD)) &&
                      packet.Type() == kPacketInfoBrowserContent && packet.Key() == m_nKey;
    if (m_nTemplate == IDD_ATTACHMENT && ours) {
        // TakeAttachment decides about closing itself, as the window stays open for a kept file or
        // a malformed answer. What is not taken here goes on to Close.
        TakeAttachment(packet);
        return 1;
    }
    if (m_nTemplate == IDD_SPECIAL_INDEX && packet.Type() == kPacketInfoIndex && packet.IsCurrent()) {
        OpenIndexInBrowser(packet);
    }
    Close();
    return 0;
}

void CDlgDownloadAttachFile::TakeAttachment(const PacketReader& packet) {
    // The data's length must lie within the answer.
    const auto size = packet.Get<DWORD>(infolayout::kAnswerDataLength);
    // Both the length field and the bytes it announces must be present: a size of 5000 with 3000
    // bytes left after kAnswerData is refused, and the window stays open with the error.
    if (!packet.Holds(infolayout::kAnswerDataLength, sizeof size) || !packet.Holds(infolayout::kAnswerData, size)) {
        LogMalformedAnswer(kPacketInfoBrowserContent, packet.Length());
        SetStatus("接收数据(出错)...");
        return;
    }
    // Bytes beyond the announced length are cut off and do not get into the file.
    const std::string_view data = packet.BytesFrom(infolayout::kAnswerData).substr(0, size);
    GetDlgItem(IDC_AUTO_OPEN)->EnableWindow(TRUE);
    // The box counts as it stands when the data arrives, not when the request was sent.
    if (IsDlgButtonChecked(IDC_AUTO_OPEN) == BST_CHECKED) {
        OpenAttachment(reinterpret_cast<const BYTE*>(data.data()), size);
        Close();
        return;
    }
    // The view points into the answer's bytes, so a copy is made for the time after this call. The
    // timer was stopped on completion, so the window can wait for the button.
    m_kept.emplace(data);
    GetDlgItem(IDC_OPEN)->EnableWindow(TRUE);
}

void CDlgDownloadAttachFile::OnOpenKept() {
    if (m_nTemplate == IDD_ATTACHMENT) {
        GetDlgItem(IDC_OPEN)->EnableWindow(FALSE);
        if (m_kept) {
            OpenAttachment(reinterpret_cast<const BYTE*>(m_kept->data()), static_cast<DWORD>(m_kept->size()));
            m_kept.reset();
        }
    }
    Close();
}

void CDlgDownloadAttachFile::OpenAttachment(const BYTE* data, DWORD length) const {
    SaveAttachmentToTemp(data, length, AttachmentExtension(m_strFileName));
}

void CDlgDownloadAttachFile::Close() {
    // Destroying the window now would pull the object from under the manager and the sink further
    // up the call stack. OnCommReport repeats the call when the count is back at zero.
    if (m_nReporting > 0) {
        m_bCloseAsked = TRUE;
        return;
    }
    m_bCloseAsked = FALSE;
    // Signalled before the window test, so a waiter is released even when there is no window. It
    // is a manual-reset event and stays signalled.
    SetEvent(m_hDone);
    if (!::IsWindow(m_hWnd)) return;
    StopTimer();
    m_comm.Reconnect(CommDataManager::kAllChannels, nullptr);
    s_bProgressing = FALSE;
    // This comes last, because the object does not outlive its window.
    DestroyWindow();
}
