/*
 * Turns a server's login answer into connection state and a configuration merge. OnLoginAnswer
 * unpacks the answer, notes the server's id, kinds and delay, and passes the text to a worker
 * through StartMerge. The worker reports back by a window message, and OnServerConfigMerged then
 * finishes the login with what the job carried along. The job is the only link between the two
 * halves, so whatever the second half needs has to be copied into it before the worker starts.
 */
#include "disk/road/LoginAnswerHandler.h"

#include <cstring>
#include <optional>
#include <string_view>

#include "comm/CUserRights.h"
#include "comm/InfoUserRecord.h"
#include "comm/CommDataManager.h"
#include "comm/CommThreadData.h"
#include "comm/FixedText.h"
#include "comm/MarketTables.h"
#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "comm/ServerFlags.h"
#include "comm/ServerKinds.h"
#include "disk/road/ChannelEventHost.h"
#include "disk/road/CompressedAnswer.h"
#include "disk/road/ConnectProgress.h"
#include "foundation/AppPath.h"
#include "foundation/ApplicationProfile.h"
#include "foundation/IniFile.h"
#include "messages/RegisteredMessages.h"
#include "platform/sys/AppProfile.h"
#include "platform/win/MessageApi.h"

namespace {

constexpr std::size_t kLoginHeadSize = kPayloadAt;
constexpr std::size_t kLoginTextOffset = kPayloadAt + sizeof(std::int32_t);
constexpr char kServerIdSection[] = "服务器标识";
constexpr char kInfoStatusBarKey[] = "是否使用超文本状态条_资讯浏览";
constexpr char kInfoStatusBarUrlKey[] = "是否使用超文本状态条_资讯浏览_URL";

// The fields of a login answer read here.
struct LoginAnswerHead {
    WORD type = 0;
    signed char delay = 0;
    DWORD serverId = 0;
    WORD loginKind = 0;
    WORD flags = 0;
    SHORT count = 0;
};

std::optional<LoginAnswerHead> ReadLoginHead(const PacketReader& packet) {
    // An incomplete packet gives no head, so OnLoginAnswer drops it before anything is recorded.
    if (!packet.IsComplete()) return std::nullopt;
    LoginAnswerHead head;
    head.type = packet.Type();
    head.delay = static_cast<signed char>(packet.Route());
    head.serverId = packet.Key();
    head.loginKind = packet.Get<WORD>(8);
    head.flags = packet.Get<WORD>(10);
    head.count = packet.Count();
    return head;
}

// The text of the answer within the bytes received.
std::string_view LoginText(const PacketReader& packet) {
    const auto textLength = packet.Get<std::int32_t>(kLoginTextOffset - 4);
    // A packet that ends before the length field, or a length of zero or less, gives an empty
    // text.
    if (!packet.Holds(kLoginTextOffset - 4, sizeof textLength) || textLength <= 0) return {};
    return packet.TextAt(kLoginTextOffset, static_cast<std::size_t>(textLength));
}

// "<server name>:" of the connection's server, empty when no channel owns it.
CString ServerPrefix(CommConnection* connection) {
    if (connection == nullptr) return CString();
    CString prefix;
    prefix.Format("%s:", CString(FixedTextView(connection->Record().name, ServerRecord::kNameWidth)).GetString());
    return prefix;
}

}  // namespace

int HkDelayOf(WORD flags, signed char delay) {
    if ((flags & kHkDelayedFlag) == 0) return 0;
    // With the flag set, a delay byte of 3 gives 30, while 0 or a negative byte gives 1, so the
    // result still differs from the 0 that means no delay.
    return delay > 0 ? delay * 10 : 1;
}

int LoginAnswerHandler::OnLoginAnswer(const CommEvent& event) {
    PacketReader packet(event.packet, event.receivedLength);
    if (packet.Length() == 0) return 0;
    // Declared out here because packet may be replaced by a reader of the inflated bytes, which
    // are still needed when StartMerge passes packet.Data() on.
    std::string inflated;
    if (packet.IsComplete()) {
        const std::optional<PacketReader> meant = InflatedAnswer(packet, inflated);
        if (!meant) return 0;
        packet = *meant;
    }
    const std::optional<LoginAnswerHead> head = ReadLoginHead(packet);
    if (!head) return 0;
    const bool stockLogin = head->loginKind == kPacketLoginQuotes;

    CommDataManager& manager = GetCommDataManager();
    WORD number = 0;
    CommThreadData* channel = nullptr;
    CommConnection* connection = manager.FindChannelByHandle(event.connection, &number, &channel);
    if (connection != nullptr) {
        ServerRecord& record = connection->Record();
        // The record keeps only the low 16 bits of the id, while the profile entry below, keyed by
        // the server's name, keeps the full 32.
        record.serverId = LOWORD(head->serverId);
        if (const plat::AppProfile* profile = GetApplicationProfile()) {
            const CString name(FixedTextView(record.name, ServerRecord::kNameWidth));
            profile->WriteProfileInt(kServerIdSection, name, static_cast<int>(head->serverId));
        }
    }
    // Tested after the id is stored but before flags, delay or text are used, so a stopping server
    // is still identified but changes nothing else.
    if (head->flags & kLoginStopFlag) return 1;
    if (stockLogin) StockServerFlags = head->flags;
    if (head->type == kPacketLoginHongKong) HkQuoteDelay = HkDelayOf(head->flags, head->delay);
    if (channel != nullptr) {
        channel->SetKindFlags(head->flags);
        SetServerKindFlags(number, head->flags);
    }

    const bool configuration = head->count >= 0;
    // Started for a negative count too: the merge then writes nothing, but the worker's message
    // still comes back, and OnServerConfigMerged skips CompleteConnection for it.
    StartMerge(event, packet.Data(), static_cast<LONG>(packet.Length()), stockLogin, configuration);
    if (configuration) {
        // Read here on the calling thread, because the merge passes over the user section.
        TakeInfoUserSection(LoginText(packet));
        TakeReportServerAddress(LoginText(packet));
        ApplyInfoStatusBarOption();
    } else if (const std::string_view text = LoginText(packet); !text.empty()) {
        host_.ShowWaitPrompt(CString(text));
    }
    return 0;
}

void LoginAnswerHandler::StartMerge(const CommEvent& event, const BYTE* packet, LONG length, bool stockLogin,
                                    bool configuration) {
    auto job = std::make_unique<LoginConfigJob>();
    job->packet = packet;
    job->packetLength = length;
    // The result pointers aim at the job's own members, so the worker fills them in place and they
    // live as long as the job does.
    job->homePage = &job->homePageResult;
    job->expressList = &job->express;
    job->groupList = &job->groups;
    job->classValue = &job->classResult;
    job->window = host_.FrameWindow();
    job->message = g_msgGetZelMain;
    job->event = event;
    // The packet is gone once this call returns.
    job->event.packet = nullptr;
    job->event.detail = 0;
    job->stockLogin = stockLogin;
    job->configuration = configuration;
    // Returns once the worker has copied the packet or could not be created, so the borrowed
    // packet pointer is not read after this call.
    StartWorkerThread(*job);
    // Without a worker nothing is merged and nothing will tell the frame;
    // else the job is the frame's again when the worker's message arrives.
    if (job->started == 1) return;
    // Ownership passes to the message; OnServerConfigMerged takes the job back into a unique_ptr.
    job.release();
}

void LoginAnswerHandler::ApplyInfoStatusBarOption() {
    const CString options = GetOptionsFilePath();
    if (IniReadInt(kOptionsSection, kInfoStatusBarKey, 0, options) == 0) return;
    host_.SetInfoSiteText(IniReadLongString(kOptionsSection, kInfoStatusBarUrlKey, "", options));
}

void LoginAnswerHandler::OnServerConfigMerged(ServerConfigJob* merged) {
    if (merged == nullptr) return;
    // The cast holds only for jobs made by StartMerge. The worker is still blocked in SendMessage
    // here and does not touch the job afterwards, so it can be freed on return.
    const std::unique_ptr<LoginConfigJob> job(static_cast<LoginConfigJob*>(merged));
    host_.TakeExpressList(job->express);
    if (job->configuration) CompleteConnection(*job);
    if (job->stockLogin) host_.ReloadInfoTrees();
    bool removed = false;
    // RemoveMarketTable stands first so that it runs for each market; with the operands swapped,
    // the first success would skip the rest.
    for (WORD market : marketsToDrop_) removed = RemoveMarketTable(market) || removed;
    if (removed) host_.ReloadKeyboardOrder();
}

void LoginAnswerHandler::CompleteConnection(const LoginConfigJob& job) {
    CommThreadData* channel = nullptr;
    // The connection is looked up again by handle because it may have gone while the worker ran.
    // The progress bar and tray icon are updated even then, but no initial requests are posted.
    CommConnection* connection = GetCommDataManager().FindChannelByHandle(job.event.connection, nullptr, &channel);
    host_.UpdateTrayIcon(1.0);
    if (ConnectProgress* progress = host_.Progress()) {
        progress->SetBar(1.0);
        progress->AddLine(ServerPrefix(connection) + "连接成功");
    }
    if (channel != nullptr) {
        // Login type 0x0102 with kinds 0x0005 gives 0x01020005, the layout kInitialRequestsCommand
        // expects.
        const LPARAM kinds = static_cast<LPARAM>((LOWORD(job.event.loginType) << 16) | channel->KindFlags());
        PostMessage(host_.FrameWindow(), g_msgGetZelMain, SubCommand(g_msgGetZelMain, kInitialRequestsCommand), kinds);
    }
    if (connection != nullptr) connection->SetPendingData(nullptr, 0, host_.GradeDialog().value);
}
