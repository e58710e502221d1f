#pragma once
// The quote server of the sample market, on the loopback address. It
// answers logins (every kind of market the sample holds, no restriction
// of the user's rights), a market list with the initialisation blocks of
// the markets the client lacks, and every request with the offline
// provider's answers over the program folder, with the intraday day
// answers it lacks (TrendDayAnswers). It plays the sample's next
// open day on a session clock (LiveMarket) and, each minute, pushes to
// every client the quotes (0x0A01) of the codes it subscribed, the trades
// (0x0A06) of the Hong Kong codes among them, its index tickers (0x0A02)
// and the large trades of the markets it listed large orders of (0x0A01
// keyed 0x0A01). It answers the tick list
// (0x0601) of a security it plays with the day's trades so far, which the
// record files do not keep. At the stock markets' close the day is
// rolled into the history; a day stopped before leaves the folder as it
// was (LiveMarket). The consulting service's text requests
// (0x0C0A) are answered by its stand-in (ConsultingStandIn), the requests
// for the value-text files by ValueTextFiles; its report
// web site (ReportSite) serves the research-report window, at the address
// the user's rights name. With a fault
// interval, a fault of the next kind in turn spoils an answer that often.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "comm/PacketReader.h"
#include "platform/base/CString.h"
#include "platform/net/LoopbackServer.h"
#include "sample/SampleOptions.h"
#include "server/LiveMarket.h"
#include "server/PublishingDesk.h"
#include "server/ProviderAnswers.h"
#include "server/PushPackets.h"
#include "server/ReportSite.h"
#include "server/SessionClock.h"

class SampleQuoteServer {
public:
    struct Settings {
        WORD port = 0;
        // Minutes of the day per minute of real time.
        double speed = 1;
        // The minute of the day the session starts at; -1 for the stock
        // markets' open.
        int startMinute = -1;
        // Real milliseconds between two faults; 0 for none.
        DWORD faultEveryMs = 0;
    };

    // The sample of the program folder (its options, with an open day).
    SampleQuoteServer(const SampleOptions& sample, const Settings& settings);
    ~SampleQuoteServer();
    SampleQuoteServer(const SampleQuoteServer&) = delete;
    SampleQuoteServer& operator=(const SampleQuoteServer&) = delete;

    bool IsListening() const { return server_.IsListening() && site_.IsListening(); }
    WORD Port() const { return server_.Port(); }
    // YYYYMMDD of the day played.
    int Date() const { return date_; }
    // The session's minute of the day last traded: from the start, the
    // start minute, traded up to before the first client is answered.
    int Minute() const { return minute_; }
    // Whether the day closed and went into the history.
    bool IsDayRolled() const { return rolled_; }
    // Resets every client connection, as a failing network would.
    void DropClients() { server_.DropClients(true); }

private:
    struct Client {
        // The markets sent to the client since it logged in.
        std::vector<WORD> markets;
        std::vector<StockCode> quoteCodes;
        BYTE quoteIndex = 0;
        // The ticker codes by the server kind of their markets: a client
        // whose server kinds all reach this server asks once per kind, each
        // request with the codes of its kind.
        struct Tickers {
            std::vector<StockCode> codes;
            BYTE index = 0;
        };
        std::map<int, Tickers> tickers;
        // The markets (low four bits cleared) whose large orders it listed.
        std::vector<WORD> massMarkets;
        BYTE massIndex = 0;
        // A client that marks the end of its request batches only fetches
        // answers and passes them all on (the program's background
        // requester, beside its stock channel): pushed nothing, it hands
        // no push on a second time.
        bool takesPushes = true;
    };
    using ClientId = plat::LoopbackServer::ClientId;

    std::vector<std::string> Answer(ClientId id, std::string_view request);
    // A tick list the server answered: its type and code.
    using TicksAnswered = std::pair<WORD, StockCode>;
    // Answers of the server's own go to answers; the tick lists it
    // answered go to ticksAnswered.
    void Take(Client& client, const PacketReader& request, std::vector<std::string>& answers,
              std::vector<TicksAnswered>& ticksAnswered);
    // The played day's ticks of the request's code, the last most of them
    // (a recent list of the whole day led by a tick of nothing traded);
    // empty when the code is not played.
    std::string DayTicksAnswer(const PacketReader& request, std::size_t most) const;
    void Tick();
    // The folder of the commentary's source below "实时解盘" of the
    // information data (made when missing); empty when it cannot be.
    static CString CommentaryFolder();
    // Writes the whole text of the minute's commentary where the offline
    // provider answers the browser's request for it.
    void KeepCommentaryContent(int minute) const;
    void PushTo(ClientId id, const Client& client);
    // A large-order request adds its market to the pushed ones.
    static void ListMassMarket(Client& client, const PacketReader& request);
    // The last trades of the securities of the client's large-order markets.
    std::vector<PushPackets::Trades> MassTrades(const Client& client) const;
    void PlanFault();

    std::unique_ptr<LiveMarket> market_;
    ReportSite site_;
    SessionClock clock_;
    int date_;
    std::atomic<int> minute_{-1};
    std::atomic<bool> rolled_{false};
    DWORD faultEveryMs_;
    std::uint64_t nextFaultMs_ = 0;
    int nextFault_ = 0;
    // Looked up once: the sample's server settings name the source.
    const CString commentaryFolder_;
    // Server thread.
    std::unique_ptr<ProviderAnswers> provider_;
    std::map<ClientId, Client> clients_;
    PublishingDesk desk_;

    plat::LoopbackServer server_;
};
