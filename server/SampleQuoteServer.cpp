/*
 * Runs a played market behind a local quote server. The constructor brings the market to the start
 * minute, creates the offline provider on the server's thread and installs the handlers and the
 * tick. Answer combines the server's own answers with the provider's and drops those of the
 * provider that it replaces; along the way Take notes in the Client what it subscribes to. Tick
 * moves the market on with the clock and sends each subscribed client its pushes through PushTo.
 * The provider is tied to the server's thread, so it is made and destroyed there.
 */
#include "server/SampleQuoteServer.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "comm/CUserRights.h"
#include "comm/MarketType.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "comm/ServerKinds.h"
#include "comm/TimedRequestEntry.h"
#include "disk/install/CommentaryInstall.h"
#include "disk/offline/DownloadAnswers.h"
#include "disk/offline/InfoFileAnswer.h"
#include "disk/info/InfoFolders.h"
#include "platform/net/NetClock.h"
#include "platform/sys/FileSystem.h"
#include "server/BrokerQueueAnswer.h"
#include "server/ConsultingStandIn.h"
#include "server/MarketInitAnswer.h"
#include "server/PanelAnswers.h"
#include "server/PublishingDesk.h"
#include "sample/SampleNews.h"
#include "sample/SampleRecords.h"
#include "sample/SampleSideFiles.h"
#include "server/PushPackets.h"
#include "server/ServerSelection.h"
#include "server/TrendDayAnswers.h"
#include "server/ValueTextFiles.h"

namespace {

// Kinds of data served: stocks, Hong Kong, futures and foreign exchange.
constexpr WORD kServedKinds = 0x001B;
constexpr DWORD kServerId = 1;
// The user may see every market, reads the research reports of the report
// site, and publishes information items (rights 0x40000000, three stars)
// for review at the desk's department.
std::string ConfigText(const ReportSite& site) {
    // The department 8 and publisher 1001 written here are the numbers PublishingDesk holds as
    // kDepartment and kPublisher; change them together.
    return std::string("[") + kUserRightsSection + "]\r\n限制查看=\r\n" + kReportServerKey + "=" + site.Url() +
           "\r\n[资讯用户]\r\n权限=0x42000000\r\n营业部=8\r\n发布者=1001\r\n名称=研究所编辑\r\n星级=1\r\n";
}

// The tick runs four times in a market minute, within the two bounds below. A minute lasting 400
// ms gives a tick of 100 ms, while one of 60000 ms would give 15000 and is held to 250.
constexpr double kTicksPerMinute = 4;
constexpr double kShortestTickMs = 10;
constexpr double kLongestTickMs = 250;

constexpr plat::FaultPlan::Kind kFaultTurns[] = {
    plat::FaultPlan::Kind::Drop, plat::FaultPlan::Kind::Delay, plat::FaultPlan::Kind::Slow,
    plat::FaultPlan::Kind::Truncate, plat::FaultPlan::Kind::Reset, plat::FaultPlan::Kind::Garble,
};
constexpr DWORD kFaultDelayMs = 2000;
constexpr std::size_t kFaultPieceBytes = 10;  // a piece of the stream, not a packet's layout
// A large-order request names its market at 156; trades of at least the
// lowest level a user may set (4 hundred lots) are pushed.
constexpr std::uint32_t kLeastMassLots = 400;

// Each request of a packet: the packet itself, or each entry of a batch
// whose length table fits it (timed entries without their wrapper).
template <class Visit>
void ForEachRequest(const PacketReader& packet, Visit visit) {
    if (packet.Type() != kPacketBatch) {
        visit(packet);
        return;
    }
    const int count = packet.Count();
    // The table of 16-bit lengths stands before the entries, one per entry. If it is cut off, no
    // entry is visited, because their starts cannot be known.
    const auto lengths = packet.Records<std::int16_t>(kBatchLengthsAt, count);
    if (!lengths.Whole()) return;
    // The first entry follows the table directly. With two entries of 24 and 30 bytes, they start
    // 4 and 28 bytes after kBatchLengthsAt.
    std::size_t at = kBatchLengthsAt + sizeof(std::int16_t) * lengths.size();
    for (const std::int16_t length : lengths) {
        // A negative length or one that runs past the packet ends the walk; the entries before it
        // have already been visited.
        if (length < 0 || !packet.Holds(at, static_cast<std::size_t>(length))) return;
        visit(UnwrapTimedEntry(packet.Slice(at, static_cast<std::size_t>(length))));
        at += static_cast<std::size_t>(length);
    }
}

// The codes of a code-list request that fit it.
std::vector<StockCode> ListedCodes(const PacketReader& request) {
    std::vector<StockCode> codes;
    // The count is signed, and a negative one is read as no codes.
    const int count = std::max<int>(request.Count(), 0);
    for (const StockCode& code : request.Records<StockCode>(kPayloadAt, count)) codes.push_back(code);
    return codes;
}

// The types whose provider answers are dropped once the server has given its own. A type that
// gains an answer of this kind in Take has to be added here, or the client gets both.
bool IsPanelRequest(WORD type) {
    return type == kPacketBsoRecords || type == kPacketOrderQueue || type == kPacketOrderQueueDetail ||
           type == kPacketDayFigures || type == kPacketPriceLimits || type == kPacketHongKongStatistics ||
           type == kPacketMassData || type == kPacketBrokerSeats || type == kPacketTick16Records;
}

// Lets a builder say "no answer" with an empty string, so that no empty packet is sent.
void Keep(std::vector<std::string>& answers, std::string answer) {
    if (!answer.empty()) answers.push_back(std::move(answer));
}

int StartMinuteOf(const LiveMarket& market, int startMinute) {
    // A negative setting means the opening minute of the stock market; 0 is midnight and is taken
    // as given.
    return startMinute >= 0 ? startMinute : market.StockOpenMinute();
}

}  // namespace

SampleQuoteServer::SampleQuoteServer(const SampleOptions& sample, const Settings& settings)
    : market_(std::make_unique<LiveMarket>(sample)),
      site_(market_->Model()),
      clock_(StartMinuteOf(*market_, settings.startMinute), settings.speed, plat::NetClock::NowMs()),
      date_(market_->Date()),
      faultEveryMs_(settings.faultEveryMs),
      commentaryFolder_(CommentaryFolder()),
      server_(settings.port) {
    // The day up to the start minute is traded before any client is
    // answered, so the first answers carry its prices, not the opening
    // records.
    minute_ = clock_.Minute(plat::NetClock::NowMs());
    market_->AdvanceTo(minute_);
    // ProviderAnswers owns a window, which belongs to the thread that creates it. Requests and
    // ticks use the provider on the server's thread, so it has to be built there.
    server_.RunOnServerThread([this] { provider_ = std::make_unique<ProviderAnswers>(); });
    plat::LoginPolicy policy;
    policy.serverId = kServerId;
    policy.kindFlags = kServedKinds;
    policy.configText = ConfigText(site_) + SampleSideFiles::InformationPathsSection() + SampleNews::TreeSection();
    server_.SetLoginPolicy(policy);
    plat::LoopbackServer::Handlers handlers;
    // Each login starts from a fresh Client, so subscriptions left under the same id are gone.
    handlers.login = [this](ClientId id, const plat::LoginRequest&) { clients_[id] = Client{}; };
    handlers.request = [this](ClientId id, std::string_view request) { return Answer(id, request); };
    handlers.closed = [this](ClientId id) { clients_.erase(id); };
    server_.SetHandlers(std::move(handlers));
    nextFaultMs_ = plat::NetClock::NowMs() + faultEveryMs_;
    const double tickMs = std::clamp(clock_.MinuteMs() / kTicksPerMinute, kShortestTickMs, kLongestTickMs);
    // Set last, because Tick relies on the provider, the handlers' clients and the time of the
    // next fault.
    server_.SetTick(static_cast<DWORD>(tickMs), [this] { Tick(); });
}

SampleQuoteServer::~SampleQuoteServer() {
    // The tick is stopped first, since it would otherwise use the provider that is destroyed next.
    server_.SetTick(0, {});
    server_.RunOnServerThread([this] {
        // Destroys the provider's window, which only the thread that created it may do.
        provider_.reset();
        market_->Stop();
    });
}

std::vector<std::string> SampleQuoteServer::Answer(ClientId id, std::string_view request) {
    std::vector<std::string> answers;
    const auto client = clients_.find(id);
    // A request from an id without a login is answered with nothing.
    if (client == clients_.end()) return answers;
    const PacketReader packet(request.data(), static_cast<int>(request.size()));
    // These lists record what the server has answered itself, for the filter at the end. Tick
    // lists are matched by type and code, panels by type alone, and the desk's requests by type
    // and key.
    std::vector<TicksAnswered> ticksAnswered;
    std::vector<WORD> panelsAnswered;
    // The review desk's requests, by type and key: the files answer none
    // of them.
    std::vector<std::pair<WORD, DWORD>> deskAnswered;
    ForEachRequest(packet, [&](const PacketReader& one) {
        if (PublishingDesk::Takes(one)) {
            Keep(answers, desk_.Answer(one));
            // Noted even when the desk returned nothing, as for a void, so that the provider's
            // reply to it is dropped too.
            deskAnswered.emplace_back(one.Type(), one.Key());
            return;
        }
        const std::size_t before = answers.size();
        Take(client->second, one, answers, ticksAnswered);
        // Noted only if Take added an answer; when it has none, the provider's answer for that
        // type still goes out.
        if (answers.size() > before && IsPanelRequest(one.Type())) panelsAnswered.push_back(one.Type());
    });
    // The provider is given the whole packet, including the requests answered above, so its
    // answers have to be filtered rather than its input.
    for (std::string& answer : provider_->Answer(request)) {
        // The files' tick list of a played code, and the files' answers to
        // the panels' requests of the day, are the server's own answers'.
        const PacketReader given(answer.data(), static_cast<int>(answer.size()));
        // A tick list answer names its code in the header.
        const bool replaced = (given.Holds(offsetof(RequestHeader, code), sizeof(StockCode)) &&
                               std::find(ticksAnswered.begin(), ticksAnswered.end(),
                                         TicksAnswered(given.Type(), given.Code())) != ticksAnswered.end()) ||
                              std::find(panelsAnswered.begin(), panelsAnswered.end(), given.Type()) !=
                                  panelsAnswered.end() ||
                              std::find(deskAnswered.begin(), deskAnswered.end(),
                                        std::make_pair(given.Type(), given.Key())) != deskAnswered.end();
        if (!replaced) answers.push_back(std::move(answer));
    }
    return answers;
}

std::string SampleQuoteServer::DayTicksAnswer(const PacketReader& request, std::size_t most) const {
    // The code has to lie within the request before it is read. For a missing or unknown code the
    // result is empty, and the caller leaves the answer to the provider.
    if (!request.Holds(dayrequestlayout::kCodeAt, sizeof(StockCode))) return {};
    const int security = market_->SecurityOf(request.CodeAt(dayrequestlayout::kCodeAt));
    if (security < 0) return {};
    const std::vector<SampleTick>& day = market_->DayTicks(security);
    // With 500 ticks in the day and a limit of 20 this takes ticks 480 to 499, and first below is
    // 480. Tick 479 then supplies the total from which the first trade's volume is counted. A
    // limit above the day's size takes the whole day.
    const std::span<const SampleTick> ticks = std::span(day).last(std::min(most, day.size()));
    const std::size_t first = day.size() - ticks.size();
    std::vector<TickRecord> records = SampleRecords::Ticks(
        market_->Model().Universe().Securities()[static_cast<std::size_t>(security)].kind, ticks,
        first > 0 ? day[first - 1].totalVolume : 0);
    // A recent list's first tick is only what the next one's volume counts
    // from: the whole day starts from a tick of nothing traded, as offline,
    // or the opening trade would be taken for that base.
    if (request.Type() == kPacketRecentTicks && first == 0) records.insert(records.begin(), TickRecord{});
    PacketWriter out(request.EchoHeader());
    // Counts the records, not the ticks, so it includes the empty one inserted above.
    out.Put(trendlayout::kTickListCountAt, static_cast<std::int32_t>(records.size()));
    out.Records<TickRecord>(records);
    return out.Take();
}

void SampleQuoteServer::Take(Client& client, const PacketReader& request, std::vector<std::string>& answers,
                             std::vector<TicksAnswered>& ticksAnswered) {
    switch (request.Type()) {
        case kPacketMarketInit: {
            // The client's markets are passed along because the builder works on this client's own
            // state.
            std::string init = MarketInitAnswer::Build(request, client.markets);
            if (!init.empty()) answers.push_back(std::move(init));
            break;
        }
        case kPacketCodeList:
            // Nothing is answered here: the provider answers the request, and the list is kept for
            // the pushes. Each request replaces the list before it, and an empty one ends the
            // quote and trade pushes.
            client.quoteCodes = ListedCodes(request);
            client.quoteIndex = request.RequestIndex();
            break;
        case kPacketTicks:
        case kPacketRecentTicks: {
            // The record files keep the last few trades only; a recent
            // list names how many it shows where a day request starts.
            const std::size_t most = request.Type() == kPacketTicks
                                         ? SIZE_MAX
                                         : static_cast<std::size_t>(std::max<std::int16_t>(
                                               request.Get<std::int16_t>(dayrequestlayout::kStartAt), 0));
            std::string ticks = DayTicksAnswer(request, most);
            // Not noted as answered, so the provider's tick list for this code is kept.
            if (ticks.empty()) break;
            answers.push_back(std::move(ticks));
            ticksAnswered.emplace_back(request.Type(), request.CodeAt(dayrequestlayout::kCodeAt));
            break;
        }
        case kPacketIndexTickers: {
            std::vector<StockCode> codes = ListedCodes(request);
            // A request without codes has no first code to tell its kind, and the lists already
            // held stay as they are.
            if (codes.empty()) break;
            // The first code decides the kind for the whole list, and must be read before the
            // codes are moved. A new list replaces only the one of its own kind, so a client can
            // follow several kinds at once.
            const int kind = GetServerKindOfMarket(&codes.front());
            const Client::Tickers& listed = client.tickers[kind] = {std::move(codes), request.RequestIndex()};
            std::string tickers = PushPackets::TickerPush(listed.codes, listed.index);
            if (!tickers.empty()) answers.push_back(std::move(tickers));
            break;
        }
        case kPacketTrendDay:
        case kPacketAverageTrendDay: {
            std::string day = TrendDayAnswers::Answer(request, *provider_, date_);
            if (!day.empty()) answers.push_back(std::move(day));
            break;
        }
        case kPacketBrokerQueue: answers.push_back(BrokerQueueAnswer::Build(request, minute_.load())); break;
        case kPacketBsoRecords:
        case kPacketOrderQueue:
        case kPacketOrderQueueDetail: Keep(answers, PanelAnswers::OrderQueue(request, *market_)); break;
        case kPacketDayFigures: Keep(answers, PanelAnswers::DayFigures(request, *market_)); break;
        case kPacketTick16Records: Keep(answers, PanelAnswers::IndexMinutes(request, *market_)); break;
        case kPacketPriceLimits: Keep(answers, PanelAnswers::PriceLimits(request, *market_)); break;
        case kPacketHongKongStatistics: Keep(answers, PanelAnswers::HongKongStatistics(request, *market_)); break;
        case kPacketMassData:
            Keep(answers, PanelAnswers::MassData(request, *market_));
            // The request is also a subscription: its market is added to those whose large trades
            // are pushed.
            ListMassMarket(client, request);
            break;
        case kPacketBrokerSeats: Keep(answers, BrokerQueueAnswer::BuildSeats(request, minute_.load(), *market_)); break;
        case kPacketInfoService: Keep(answers, ConsultingStandIn::Answer(request)); break;
        case kPacketInfoBrowserContent: Keep(answers, BuildInfoAttachmentAnswer(request)); break;
        case kPacketFileTransfer: Keep(answers, ValueTextFiles::Answer(request)); break;
        case kPacketBlockFile: Keep(answers, ServerSelection::Answer(request, *market_)); break;
        case kPacketBatchEnd:
            // Tick passes over this client from now on, until a new login gives it a fresh Client.
            // Its requests are still answered.
            client.takesPushes = false;
            answers.push_back(BatchEndMarker());
            break;
        default: break;
    }
}

void SampleQuoteServer::Tick() {
    const std::uint64_t now = plat::NetClock::NowMs();
    // An interval of 0 turns the planned faults off.
    if (faultEveryMs_ != 0 && now >= nextFaultMs_) PlanFault();
    const int minute = clock_.Minute(now);
    // Pushes are sent only when the market has moved, so most of the four ticks in a minute can
    // end without any.
    if (market_->AdvanceTo(minute)) {
        // A late tick passes several minutes: none of their items is lost.
        std::vector<std::string> commentary;
        // minute_ still holds the minute of the last tick. Going from 584 to 601 passes 585 and
        // 600, and both items are made.
        for (int passed = minute_ + 1; passed <= minute; ++passed) {
            if (passed % PushPackets::kCommentaryEveryMinutes != 0) continue;
            // The file is written before the item is sent, because a client may ask for the whole
            // text as soon as it has a shortened item.
            KeepCommentaryContent(passed);
            commentary.push_back(PushPackets::CommentaryPush(date_, passed));
        }
        for (const auto& [id, client] : clients_) {
            if (!client.takesPushes) continue;
            PushTo(id, client);
            for (const std::string& item : commentary) server_.Send(id, item);
        }
    }
    // Set only after the loop above, which would find no passed minutes if this came first.
    minute_ = minute;
    // Rolling comes after the pushes, so they still show the trades of the step just played.
    if (market_->IsRollDue()) rolled_ = market_->Roll();
}

CString SampleQuoteServer::CommentaryFolder() {
    // The terminal names the folder as it names the item's favourites.
    CString source = InfoFileName(ReadServerSettingSections(PushPackets::kCommentarySource, nullptr, nullptr));
    // Gives the folder a name even when the settings name no source.
    if (source.IsEmpty()) source = "none";
    CString folder;
    // An empty result is kept in commentaryFolder_, and KeepCommentaryContent then writes nothing.
    if (!GetInfoFolder(nullptr, {"%sF10资讯路径", "实时解盘", source, ""}, folder)) return CString();
    return folder;
}

void SampleQuoteServer::KeepCommentaryContent(int minute) const {
    if (commentaryFolder_.IsEmpty()) return;
    // The whole text is stored for each item, shortened or not, and an earlier file of the same
    // date and minute is replaced.
    plat::ReplaceFileContents((commentaryFolder_ + PushPackets::CommentaryContentName(date_, minute).c_str()).str(),
                              PushPackets::CommentaryText(minute));
}

void SampleQuoteServer::PushTo(ClientId id, const Client& client) {
    if (!client.quoteCodes.empty()) {
        // Asks the provider just as a client would, so that pushed quotes have the same records as
        // answered ones. QuotePush then gives them the index of the client's subscription.
        for (std::string& answer : provider_->Answer(PushPackets::QuoteRequest(client.quoteCodes))) {
            server_.Send(id, PushPackets::QuotePush(std::move(answer), client.quoteIndex));
        }
        // Only the Hong Kong pages take trade pushes; the others take their
        // trades from the quotes.
        std::vector<PushPackets::Trades> trades;
        for (const StockCode& code : client.quoteCodes) {
            if (MarketClassOf(code.marketType) != kMarketClassHongKong) continue;
            const int security = market_->SecurityOf(code);
            // The trades point into the market's own ticks instead of copying them, so they must
            // be used before the market advances again. Codes the market does not know are left
            // out.
            if (security >= 0) trades.push_back({code, &market_->LastTicks(security), market_->VolumeBefore(security)});
        }
        std::string push = PushPackets::TradePush(trades, client.quoteIndex);
        if (!push.empty()) server_.Send(id, std::move(push));
    }
    // Each kind's list goes out as its own push, with the request index it was asked under.
    for (const auto& [kind, listed] : client.tickers) {
        std::string push = PushPackets::TickerPush(listed.codes, listed.index);
        if (!push.empty()) server_.Send(id, std::move(push));
    }
    if (!client.massMarkets.empty()) {
        std::string push = PushPackets::MassPush(MassTrades(client), kLeastMassLots, client.massIndex);
        if (!push.empty()) server_.Send(id, std::move(push));
    }
}

void SampleQuoteServer::ListMassMarket(Client& client, const PacketReader& request) {
    // A request too short to name a market adds no subscription and leaves the index unchanged.
    if (!request.Holds(masslayout::kMarketTypesAt, sizeof(WORD))) return;
    // Clearing the low four bits merges the sections of a market: 0x1101 and 0x1102 both become
    // 0x1100. MassTrades masks in the same way, and the two must agree or nothing matches.
    const WORD market = request.Get<WORD>(masslayout::kMarketTypesAt) & 0xFFF0;
    // A market asked for again is not listed twice.
    if (std::find(client.massMarkets.begin(), client.massMarkets.end(), market) == client.massMarkets.end()) {
        client.massMarkets.push_back(market);
    }
    // All of the client's markets share one push, which carries the index of the latest request.
    client.massIndex = request.RequestIndex();
}

std::vector<PushPackets::Trades> SampleQuoteServer::MassTrades(const Client& client) const {
    std::vector<PushPackets::Trades> trades;
    const std::vector<SampleSecurity>& securities = market_->Model().Universe().Securities();
    // Goes through the market's list of traded securities instead of all of them, and keeps those
    // in the client's markets. MassPush picks out the large trades afterwards.
    for (int security : market_->Traded()) {
        const StockCode& code = securities[static_cast<std::size_t>(security)].code;
        const WORD market = code.marketType & 0xFFF0;
        if (std::find(client.massMarkets.begin(), client.massMarkets.end(), market) == client.massMarkets.end()) continue;
        trades.push_back({code, &market_->LastTicks(security), market_->VolumeBefore(security)});
    }
    return trades;
}

void SampleQuoteServer::PlanFault() {
    // Counts on from the planned time and not from now, so late ticks do not shift the schedule.
    // After a long pause, the following ticks plan one overdue fault each until it has caught up.
    nextFaultMs_ += faultEveryMs_;
    plat::FaultPlan fault;
    fault.kind = kFaultTurns[nextFault_];
    fault.delayMs = kFaultDelayMs;
    fault.pieceBytes = kFaultPieceBytes;
    // The six kinds take turns in the order of the table, and after index 5 comes 0 again.
    nextFault_ = (nextFault_ + 1) % static_cast<int>(std::size(kFaultTurns));
    server_.AddFault(fault);
}
