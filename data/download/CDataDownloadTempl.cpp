/*
 * Runs a hidden dialog that fetches queued request packets over a connection of its own and hands
 * the answers to the main window. SendBackgroundRequests packs the packets into a batch, queues it
 * under m_queueLock and posts a message, so that the window's own thread arms the connect timer.
 * When that timer fires the dialog connects, and the login answer releases the queued batches
 * followed by an end marker. Answers are inflated if needed and sent on synchronously, while
 * pushes nobody asked for are held back. The marker's return starts the idle timer.
 * StartBackgroundRequester has to come first, as requests are refused until the window exists.
 */
#include "data/download/CDataDownloadTempl.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>
#include <utility>

#include "chart/core/RequestDispatchApi.h"
#include "comm/ChannelServerSwitch.h"
#include "comm/CommAnswerEntries.h"
#include "comm/PacketTypes.h"
#include "comm/ServerKinds.h"
#include "data/download/CDataDownloadThread.h"
#include "data/download/DownloadSharedState.h"
#include "disk/road/CompressedAnswer.h"
#include "disk/offline/DownloadAnswers.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/MessageMap.h"
#include "platform/win/MessageApi.h"
#include "platform/win/TimerApi.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "platform/win/WinMessages.h"

IMPLEMENT_DYNAMIC(CDataDownloadTempl, CZelBaseDialog)

namespace {

// Posted by SendRequests: the window's own thread arms its connect timer.
constexpr UINT kArmConnectTimer = WM_USER + 1;
constexpr int kBackgroundConnectOption = 0x1000;

// The types of the packets that ask for pushes.
std::vector<WORD> RequestedPushTypes(const std::vector<std::string>& packets) {
    // Collected before packing, while the packets can still be read one by one; RelayAnswer later
    // uses these types to tell requested pushes from others.
    std::vector<WORD> types;
    for (const std::string& packet : packets) {
        const WORD type = PacketReader(packet.data(), static_cast<int>(packet.size())).Type();
        if (PacketClassOf(type) == kPacketClassPush) types.push_back(type);
    }
    return types;
}

// Atomic because the pointer is set and read from different threads. The function-local static is
// made on first use, whichever caller comes first.
std::atomic<CDataDownloadTempl*>& TheRequester() {
    static std::atomic<CDataDownloadTempl*> requester{nullptr};
    return requester;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDataDownloadTempl, CZelBaseDialog)
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_COMM_REPORT(&CDataDownloadTempl::OnCommReport)
    ON_MESSAGE(kArmConnectTimer, &CDataDownloadTempl::OnArmConnectTimer)
END_MESSAGE_MAP()

CDataDownloadTempl::CDataDownloadTempl(CWnd* parent, int value)
    : CZelBaseDialog(IDD, parent), m_value(value) {
    TheRequester() = this;
}

CDataDownloadTempl::~CDataDownloadTempl() {
    CDataDownloadTempl* self = this;
    // Clears the pointer only if it still names this object, so a requester registered later stays
    // registered. The call needs a local variable because it writes the found value back into it
    // on a mismatch.
    TheRequester().compare_exchange_strong(self, nullptr);
}

CDataDownloadTempl* CDataDownloadTempl::Instance() { return TheRequester().load(); }

BOOL CDataDownloadTempl::CreateModeless() { return Create(IDD, nullptr); }

BOOL CDataDownloadTempl::OnInitDialog() {
    CZelBaseDialog::OnInitDialog();
    // The dialog starts hidden and works without being seen; ShowBackgroundRequester brings it up
    // on demand.
    if (IsWindowVisible()) ShowWindow(SW_HIDE);
    CenterWindow();
    m_manager.SetStartTimersAtOnce(FALSE);
    // The requester's thread is not the main thread: its manager reports
    // there, and the window drives the connection itself.
    m_manager.CreateChannels(m_hWnd, g_msgCommData, TRUE, FALSE, FALSE, FALSE, FALSE, FALSE, TRUE, nullptr);
    return FALSE;
}

int CDataDownloadTempl::SendRequests(std::vector<std::string>& packets, int option) {
    // Packing takes the packets.
    const std::vector<WORD> pushTypes = RequestedPushTypes(packets);
    std::string batch;
    // When packing fails or yields nothing, no batch is queued and no connection is started. The
    // result is 0 either way, so it does not tell the caller whether anything was queued.
    if (!PackAndSendRequests(0, packets, nullptr, 0, kServerKindQuotes, 0, &batch) || batch.empty()) return 0;
    {
        // The batch and its push types go in under one lock, so OnLoggedIn cannot take one without
        // the other. The option is a single value: the latest call's option applies to the whole
        // queue.
        const std::lock_guard guard(m_queueLock);
        m_connectOption = option;
        m_queue.push_back(std::move(batch));
        m_queuedPushTypes.insert(m_queuedPushTypes.end(), pushTypes.begin(), pushTypes.end());
    }
    ::PostMessage(m_hWnd, kArmConnectTimer, 0, 0);
    return 0;
}

std::size_t CDataDownloadTempl::QueuedBatches() const {
    const std::lock_guard guard(m_queueLock);
    return m_queue.size();
}

LRESULT CDataDownloadTempl::OnArmConnectTimer(WPARAM, LPARAM) {
    // Setting a running timer again restarts its delay, so several SendRequests calls in quick
    // succession end in one connection that carries all their batches.
    SetTimer(ConnectTimerId(), kConnectDelayMs, nullptr);
    return 0;
}

void CDataDownloadTempl::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == IdleTimerId()) {
        // Window timers repeat until killed, so both branches kill theirs first to fire once. The
        // idle branch stops after Reconnect, while the connect branch goes on to Connect with a
        // freshly loaded server record.
        KillTimer(nIDEvent);
        m_manager.Reconnect(CommDataManager::kAllChannels, nullptr);
    } else if (nIDEvent == ConnectTimerId()) {
        KillTimer(nIDEvent);
        m_manager.Reconnect(CommDataManager::kAllChannels, nullptr);
        Connect();
    }
}

void CDataDownloadTempl::Connect() {
    LoadDefaultServerRecord(m_server);
    CString text;
    text.Format("%s:%i", m_server.host, static_cast<int>(m_server.port));
    SetWindowText(text);
    int option = 0;
    {
        // The option is copied out so that the lock is not held during the connection call, which
        // would block threads calling SendRequests.
        const std::lock_guard guard(m_queueLock);
        option = m_connectOption;
    }
    ApplyChannelServer(m_manager, static_cast<WORD>(GetMainServerKind()), TRUE, 0, &m_server,
                       static_cast<WORD>(option));
}

LRESULT CDataDownloadTempl::OnCommReport(const CommEvent& report) {
    return m_manager.OnCommNotify(&m_sink, 0, reinterpret_cast<LPARAM>(&report));
}

int CDataDownloadTempl::OnChannelEvent(const CommEvent& event) {
    switch (event.eventCode) {
        case CommEvent::kConnecting: SetDlgItemText(kStatusField, "正在尝试连接..."); break;
        case CommEvent::kStatusText: SetDlgItemText(kStatusField, "正在连接..."); break;
        case CommEvent::kRefused: SetDlgItemText(kStatusField, RefusedConnectionText(event)); break;
        case CommEvent::kLoginAnswer: OnLoggedIn(); return 1;
        case CommEvent::kAnswerData: RelayAnswer(event); break;
        default: break;
    }
    return 0;
}

void CDataDownloadTempl::OnLoggedIn() {
    CommConnection* connection = m_manager.FindChannelConnection(static_cast<WORD>(GetMainServerKind()));
    // Returning before the swap keeps the batches queued for a later login.
    if (connection == nullptr) return;
    // An idle timer still running from an earlier marker would otherwise fire while the new
    // answers are coming in.
    KillTimer(IdleTimerId());
    std::deque<std::string> batches;
    {
        const std::lock_guard guard(m_queueLock);
        // Swapping empties the queue in one step, and sending happens after the lock is released.
        // A batch added from here on waits for the next login, which its own connect timer brings
        // about.
        batches.swap(m_queue);
        m_askedPushTypes = std::exchange(m_queuedPushTypes, {});
    }
    for (const std::string& batch : batches) connection->Send(batch.data(), static_cast<LONG>(batch.size()));
    // The marker goes out last, so its return shows that the batches before it have been answered.
    const std::string marker = BatchEndMarker();
    connection->Send(marker.data(), static_cast<LONG>(marker.size()));
}

void CDataDownloadTempl::RelayAnswer(const CommEvent& report) {
    CString text;
    text.Format("%i / %i", static_cast<int>(report.receivedLength), static_cast<int>(report.totalLength));
    SetDlgItemText(kStatusField, text);
    // Partial arrivals only update the progress text; the packet is read once it is complete.
    if (report.state != CommEvent::kComplete || report.packet == nullptr) return;
    // A compressed answer is passed on inflated; one that does not inflate
    // goes on as it came, for the main window to log.
    CommEvent answer = report;
    // Declared at function level because answer.packet may point into this string, which has to
    // live until SendMessage below has returned.
    std::optional<std::string> inflated;
    if (PacketReader(report.packet, report.receivedLength).Type() == kPacketCompressed) {
        inflated = UncompressAnswer(report.packet, report.receivedLength);
    }
    if (inflated) {
        answer.packet = reinterpret_cast<const BYTE*>(inflated->data());
        answer.totalLength = answer.receivedLength = static_cast<LONG>(inflated->size());
    }
    const PacketReader packet(answer.packet, answer.receivedLength);
    const WORD type = packet.Type();
    // Arming the idle timer does not end the handling: the marker goes through the same forwarding
    // test as other packets.
    if (IsBatchEndMarker(packet)) {
        SetTimer(IdleTimerId(), kIdleDisconnectMs, nullptr);
        // Every answer of the batches came before it: a push from now on
        // also reaches the program's own channels.
        m_askedPushTypes.clear();
    }
    const HWND main = DownloadSharedState::MainWindow();
    // SendMessage waits until the main window has handled the report. A posted message would leave
    // it with pointers to the local event and the inflated buffer after both are gone.
    if (!IsUnaskedPush(type) && ::IsWindow(main)) ::SendMessage(main, g_msgCommData, 0, reinterpret_cast<LPARAM>(&answer));
    text.Format("%hx,%i / %i", type, static_cast<int>(answer.receivedLength), static_cast<int>(answer.totalLength));
    SetDlgItemText(kStatusField, text);
}

// A push counts as asked for only while its type is in m_askedPushTypes. With types A and B
// requested, a push of type C is dropped at once, and A and B are dropped too once the marker has
// cleared the list.
bool CDataDownloadTempl::IsUnaskedPush(WORD type) const {
    return PacketClassOf(type) == kPacketClassPush &&
           std::find(m_askedPushTypes.begin(), m_askedPushTypes.end(), type) == m_askedPushTypes.end();
}

void CDataDownloadTempl::OnDestroy() {
    // The channels report to this window, so they are closed while it still exists.
    m_manager.CloseAllChannels();
    CZelBaseDialog::OnDestroy();
}

void CDataDownloadTempl::PostNcDestroy() {
    CZelBaseDialog::PostNcDestroy();
    // The object owns itself and has to come from new; nothing may touch a member after this line.
    delete this;
}

void StartBackgroundRequester() {
    // The constructor registers the new object at once, so a second call finds an instance even
    // before the window has been created.
    if (CDataDownloadTempl::Instance() == nullptr) StartDataDownloadThread(new CDataDownloadTempl(nullptr, 0));
}

HWND BackgroundRequesterWindow() {
    CDataDownloadTempl* requester = CDataDownloadTempl::Instance();
    return requester != nullptr ? requester->m_hWnd : HWND();
}

void ShowBackgroundRequester() {
    if (const HWND window = BackgroundRequesterWindow(); ::IsWindow(window)) ::ShowWindow(window, SW_SHOW);
}

BOOL SendBackgroundRequests(std::vector<std::string>& packets) {
    CDataDownloadTempl* requester = CDataDownloadTempl::Instance();
    // Between registration and window creation the requester exists without a window, and requests
    // are refused with FALSE. TRUE means only that the packets were handed over, not that they
    // were sent or answered.
    if (requester == nullptr || !::IsWindow(requester->m_hWnd)) return FALSE;
    requester->SendRequests(packets, kBackgroundConnectOption);
    return TRUE;
}
