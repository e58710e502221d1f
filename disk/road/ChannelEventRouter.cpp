/*
 * Turns the reports of the frame's connections into window updates and routes the answers they
 * carry. Control enters at OnCommData, comes back from the communication manager to
 * OnChannelEvent, and data events go on through OnDataEvent to RouteAnswer and Dispatch. A
 * compressed answer is inflated and dispatched one level deeper; a batch is cut up by RouteBatch,
 * whose parts start again at RouteAnswer. HandOn is the ordinary end of the road. A packet refers
 * back to the report it was read from, so that report must live until the routing call returns.
 */
#include "disk/road/ChannelEventRouter.h"

#include <exception>
#include <optional>
#include <string>

#include "comm/CommDataManager.h"
#include "comm/CommThreadData.h"
#include "comm/FixedText.h"
#include "comm/InfoPacketLayout.h"
#include "comm/MarketValueTexts.h"
#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "disk/road/ChannelEventHost.h"
#include "disk/road/CompressedAnswer.h"
#include "disk/road/ConnectProgress.h"
#include "disk/info/InfoFolders.h"
#include "disk/road/ServerFileAnswers.h"
#include "foundation/RunLog.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CWinThread.h"
#include "platform/win/MessageApi.h"

namespace {

constexpr char kRouterLogSource[] = ".\\KxChildFrameSocket2";
// A quote answer up to this length leaves a stoppable progress bar as it is.
constexpr LONG kSmallAnswerBytes = 512;  // a length, not a packet's layout
// The login answers the login handling takes, and the login types whose
// channel status restarts the channel's timer.
constexpr WORD kLoginAnswers[] = {kPacketLoginQuotes, kPacketLoginHongKong, kPacketLoginFutures, kPacketLoginForex,
                                   kPacketLoginForeign};
// Longer than the list above by the information login: its channel status restarts the timers, but
// Dispatch does not give an answer of that type to the login handling.
constexpr WORD kStatusLoginTypes[] = {kPacketLoginQuotes, kPacketLoginHongKong, kPacketLoginFutures,
                                      kPacketLoginForex,  kPacketLoginForeign,  kPacketLoginInfo};
// These go to the host's notice handling and then to the views; they skip HandOn, so they are not
// stored as pushed data.
constexpr WORD kServerNotices[] = {kPacketAccountNotice, kPacketTextNotice, kPacketChannelTextNotice};
// Answers that are never stored as pushed data.
constexpr WORD kNotStored[] = {kPacketInfoService,  kPacketUnstored010F, kPacketDownload, kPacketCodeList,
                                kPacketIndexTickers, kPacketTickerPush,   kPacketUnstored0A04, kPacketUnstored0A09};

template <std::size_t N>
bool IsOneOf(WORD type, const WORD (&types)[N]) {
    for (WORD listed : types) {
        if (listed == type) return true;
    }
    return false;
}

// The bytes of the packet received so far.
PacketReader Received(const CommEvent& event) { return PacketReader(event.packet, event.receivedLength); }

CString ServerName(CommConnection* connection) {
    return connection ? CString(FixedTextView(connection->Record().name, ServerRecord::kNameWidth)) : CString();
}

// "<server name>:", empty when no channel owns the connection.
CString Prefix(CommConnection* connection) { return connection ? ServerName(connection) + ":" : CString(); }

void LogMalformed(const PacketReader& packet) { LogMalformedAnswer(packet.Type(), packet.Length()); }

CString TextAt(ULONG_PTR address) { return address ? CString(reinterpret_cast<const char*>(address)) : CString(); }

}  // namespace

LRESULT ChannelEventRouter::OnCommData(WPARAM wParam, LPARAM lParam) {
    return GetCommDataManager().OnCommNotify(this, wParam, lParam);
}

int ChannelEventRouter::OnInfoChannelEvent(WPARAM, CommEvent*) { return 1; }

// A nonzero wParam or a missing event is ignored. The lookup may find no channel, so connection
// and channel can be null in the handlers. What detail and state hold depends on the event code: a
// text address, a flag, a packet address or the state of the transfer.
int ChannelEventRouter::OnChannelEvent(WPARAM wParam, CommEvent* event) {
    if (wParam != 0 || event == nullptr) return 0;
    CommThreadData* channel = nullptr;
    CommConnection* connection = GetCommDataManager().FindChannelByHandle(event->connection, nullptr, &channel);
    switch (event->eventCode) {
        case CommEvent::kConnecting: OnConnecting(*event, connection); return 0;
        case CommEvent::kRefused: OnRefused(*event, connection, channel); return 0;
        case CommEvent::kLoginAnswer: return OnLoginEvent(*event);
        case CommEvent::kLost: host_.UpdateTrayIcon(-1.0); return 0;
        case CommEvent::kCloseFrame: host_.DestroyFrame(); return 0;
        case CommEvent::kAnswerData: OnDataEvent(*event); return 0;
        case CommEvent::kStatusText: OnStatusText(*event); return 0;
        case CommEvent::kKeepAlive: return KeepAlive();
        default: return 0;
    }
}

void ChannelEventRouter::OnConnecting(const CommEvent& event, CommConnection* connection) {
    if (!GetCommDataManager().ShowsConnectProgressByHandle(event.connection)) return;
    // Connecting is the one event that opens the progress window; the other handlers use it just
    // when it is already there.
    if (ConnectProgress* progress = host_.OpenProgress()) progress->AddLine(Prefix(connection) + "正在尝试连接...");
}

void ChannelEventRouter::OnRefused(const CommEvent& event, CommConnection* connection, CommThreadData* channel) {
    const CString reason = TextAt(event.detail);
    if (ConnectProgress* progress = host_.Progress()) {
        // An exception from the window is logged and goes no further, so the tray icon and the
        // channel's status text below are still brought up to date.
        try {
            progress->SetBar(1.0);
            CString line;
            if (event.detail != 0) {
                line.Format("登陆失败,服务器%s:%s", Prefix(connection).GetString(), reason.GetString());
            } else {
                line.Format("登陆失败,服务器%s:请查看网络", Prefix(connection).GetString());
            }
            progress->AddLine(line);
            progress->SetBar(0.0);
        } catch (const std::exception&) {
            WriteErrorLine(kLogModuleMain, kRouterLogSource, __LINE__, "出错了");
        }
    }
    host_.UpdateTrayIcon(-1.0);
    if (connection == nullptr || channel == nullptr) return;
    // Without a reason text (detail 0) an old status is cleared and nothing more happens: no
    // prompt, no timers, no tip.
    if (event.detail == 0) {
        if (!channel->StatusText().IsEmpty()) channel->SetStatusText(CString());
        return;
    }
    channel->SetStatusText(reason);
    CommDataManager& manager = GetCommDataManager();
    // For a refusal state is a flag, not the kComplete of a data report: any nonzero value brings
    // the prompt and the timer call for the login type in the low word.
    if (event.state != 0) {
        host_.ShowWaitPrompt(reason);
        manager.StartTimers(FALSE, static_cast<int>(LOWORD(event.loginType)), TRUE);
    }
    if (manager.TakeShowStatusOnce()) host_.ShowStatusTip("连接/断开", manager.GetStatusText());
}

int ChannelEventRouter::OnLoginEvent(const CommEvent& event) {
    // In this mode the answer is not read here. The frame gets a posted command with the login
    // type in the high half of lParam, so type 0x0102 travels as 0x01020000.
    if (GetCommDataManager().IsOffMainThread()) {
        PostMessage(host_.FrameWindow(), g_msgGetZelMain, SubCommand(g_msgGetZelMain, kInitialRequestsCommand),
                    static_cast<LPARAM>(LOWORD(event.loginType)) << 16);
        return 1;
    }
    CommEvent login;
    login.connection = event.connection;
    login.eventCode = event.eventCode;
    login.loginType = event.loginType;
    login.totalLength = event.totalLength;
    login.receivedLength = event.receivedLength;
    // A login event carries its packet's address in detail, while the login handling reads it from
    // packet; hence the report is rebuilt instead of passed on.
    login.packet = reinterpret_cast<const BYTE*>(event.detail);
    return login_.OnLoginAnswer(login);
}

void ChannelEventRouter::OnDataEvent(const CommEvent& event) {
    const WORD type = Received(event).Type();
    // The test for a positive total also keeps the division below from dividing by zero.
    const bool counts = IsAnswerPacketType(type) && event.totalLength > 0;
    if (counts && event.connection != host_.LocalConnection()) {
        CommEvent forwarded = event;
        host_.ForwardToCollectingReport(forwarded);
        // 4096 of 16384 bytes give 0.25.
        const double fraction = static_cast<float>(event.receivedLength) / static_cast<float>(event.totalLength);
        ConnectProgress* progress = host_.Progress();
        // Index tickers leave the progress window alone even when it is open; their fraction goes
        // to the tray icon.
        if (progress != nullptr && type != kPacketIndexTickers) {
            const bool smallOnStoppable =
                progress->IsStoppable() && type == kPacketQuotes && event.totalLength <= kSmallAnswerBytes;
            if (!smallOnStoppable) progress->SetBar(fraction);
        } else {
            host_.UpdateTrayIcon(fraction);
        }
    }
    // Partial reports are passed on as well, but RouteAnswer returns at once unless the state is
    // kComplete, so they serve just the progress display and the collecting report above.
    RouteReport(event);
}

void ChannelEventRouter::OnStatusText(const CommEvent& event) {
    if (!GetCommDataManager().ShowsConnectProgressByHandle(event.connection)) return;
    if (ConnectProgress* progress = host_.Progress()) progress->SetStatusText(TextAt(event.state));
}

// Runs idle work until a message waits or OnIdle wants no more turns, then pumps at most one
// message. The result 1 tells the caller that one was pumped, 0 that the queue was empty.
int ChannelEventRouter::KeepAlive() {
    // Without a framework thread there is no idle processing to run.
    CWinThread* thread = AfxGetThread();
    MSG msg;
    // PM_NOREMOVE leaves the message in the queue for PumpMessage. idleCount_ is a member, so a
    // later call continues the idle sequence where this one stopped, until a pumped message resets
    // it.
    while (thread != nullptr && !PeekMessage(&msg, HWND(), 0, 0, PM_NOREMOVE)) {
        if (!thread->OnIdle(idleCount_++)) break;
    }
    if (!PeekMessage(&msg, HWND(), 0, 0, PM_NOREMOVE)) return 0;
    if (thread != nullptr) {
        thread->PumpMessage();
    } else {
        AfxPumpMessage();
    }
    idleCount_ = 0;
    return 1;
}

// Each level of packing costs one depth: a compressed batch is read at 0, its batch dispatched at
// 1 and the parts routed at 2. The depth check ends the recursion for packets nested beyond
// kMaxNesting.
void ChannelEventRouter::RouteAnswer(const CommEvent& report, int depth) {
    if (report.state != CommEvent::kComplete) return;
    const PacketReader packet = PacketReader::Of(&report);
    ReportTransferDone(report.connection, packet.Type());
    if (!IsAnswerPacketType(packet.Type())) return;
    if (depth > kMaxNesting) return LogMalformed(packet);
    if (packet.Type() != kPacketCompressed) return Dispatch(packet, depth);

    const std::optional<std::string> inflated = UncompressAnswer(packet.Data(), static_cast<LONG>(packet.Length()));
    if (!inflated) return LogMalformed(packet);
    // The copy keeps the connection and event code of the outer report and swaps in the inflated
    // bytes. Both it and the string stay on this stack frame, so Dispatch has to be done with them
    // before the return.
    CommEvent routed = report;
    routed.packet = reinterpret_cast<const BYTE*>(inflated->data());
    routed.totalLength = routed.receivedLength = static_cast<LONG>(inflated->size());
    const PacketReader inner = PacketReader::Of(&routed);
    if (IsAnswerPacketType(inner.Type())) Dispatch(inner, depth + 1);
}

void ChannelEventRouter::ReportTransferDone(DWORD connection, WORD type) {
    ConnectProgress* progress = host_.Progress();
    // A stoppable window is not driven from here: it gets no line and is not closed.
    if (progress == nullptr || progress->IsStoppable()) return;
    if (CommConnection* channel = GetCommDataManager().FindChannelByHandle(connection)) {
        progress->AddLine(Prefix(channel) + "初始化传输完成");
    }
    // The order matters: index tickers return before TakeFreshChannel is called, so they use up no
    // fresh channel. The window can close once that call answers 0xFFFF.
    if (type == kPacketIndexTickers || GetCommDataManager().TakeFreshChannel() != 0xFFFF) return;
    if (!progress->KeepsOpen()) host_.CloseProgress();
}

void ChannelEventRouter::Dispatch(const PacketReader& answer, int depth) {
    // The one check of the road: whatever is handed on below holds its
    // whole request header (a compressed answer's own header is shorter).
    // The batch-end marker is four bytes by design and read only by the
    // download window that asked for it, on its own channel.
    if (!answer.IsComplete()) {
        if (answer.Type() != kPacketBatchEnd) LogMalformed(answer);
        return;
    }
    const WORD type = answer.Type();
    if (type == kPacketChannelStatus) {
        // A status for a login type outside the list is not consumed; it falls through and is
        // handed on like an ordinary answer.
        const auto loginType = answer.Get<WORD>(16);
        if (IsOneOf(loginType, kStatusLoginTypes)) {
            GetCommDataManager().StartTimers(TRUE, loginType, TRUE);
            return;
        }
    }
    if (type == kPacketBatch) return RouteBatch(answer, depth);
    if (IsOneOf(type, kLoginAnswers)) {
        login_.OnLoginAnswer(*answer.Report());
        return;
    }
    if (IsOneOf(type, kServerNotices)) {
        host_.OnServerNotice(answer);
        return FanOut(answer);
    }
    HandOn(answer);
}

void ChannelEventRouter::RouteBatch(const PacketReader& batch, int depth) {
    const SHORT count = batch.Count();
    // An empty batch is dropped without a log line; a length table that does not fit is logged.
    if (count <= 0) return;
    const auto lengths = batch.Records<SHORT>(kBatchLengthsAt, count);
    if (!lengths.Whole()) return LogMalformed(batch);
    const CommEvent& report = *batch.Report();
    // The parts begin right behind the length table: with three lengths that is 18 + 2 * 3 = 24. A
    // first length of 40 puts the second part at 64.
    std::size_t offset = kBatchLengthsAt + sizeof(SHORT) * lengths.size();
    for (const SHORT length : lengths) {
        // The next offset depends on this length, so one bad length ends the batch. Parts routed
        // before it stay routed.
        if (length < kRequestHeaderSize || !batch.Holds(offset, static_cast<std::size_t>(length))) {
            return LogMalformed(batch);
        }
        // Each part gets a report of its own with the batch's connection and event code; it is
        // marked complete because the whole part already lies in the batch.
        CommEvent part;
        part.recordSize = report.recordSize;
        part.connection = report.connection;
        part.eventCode = report.eventCode;
        part.state = CommEvent::kComplete;
        part.totalLength = part.receivedLength = length;
        part.packet = batch.Slice(offset, static_cast<std::size_t>(length)).Data();
        RouteAnswer(part, depth + 1);
        offset += static_cast<std::size_t>(length);
    }
}

// The frame handles the answer first, then it is stored, and the views hear of it last, so a view
// that reacts finds both steps done.
void ChannelEventRouter::HandOn(const PacketReader& answer) {
    host_.HandleServerAnswer(answer);
    const WORD type = answer.Type();
    // Answers on the local connection are handled and fanned out but not stored.
    if (!IsOneOf(type, kNotStored) && answer.Report()->connection != host_.LocalConnection()) {
        host_.StorePushedAnswer(answer);
        // A transferred file may replace one that value texts came from, so its name is marked for
        // reload before the views are told.
        if (type == kPacketFileTransfer) {
            MarkValueTextsForReload(InfoFileName(CString(answer.TextAt(infolayout::kAnswerPath, infolayout::kPathSize))));
        }
    }
    FanOut(answer);
}

void ChannelEventRouter::FanOut(const PacketReader& answer) {
    // The windows get a copy: the report the router was handed stays as it was.
    CommEvent report = *answer.Report();
    host_.FanOutPushData(report);
}
