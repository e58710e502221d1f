#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <set>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "comm/BrokerTable.h"
#include "comm/InfoPacketLayout.h"
#include "comm/MarketTables.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "comm/RequestHeader.h"
#include "comm/SelectionPacket.h"
#include "comm/ServerDataFiles.h"
#include "comm/StockCode.h"
#include "comm/StockFiles.h"
#include "comm/StockLookup.h"
#include "comm/TimedRequestEntry.h"
#include "disk/files/BarFiles.h"
#include "disk/files/FolderRollback.h"
#include "disk/install/CommentaryInstall.h"
#include "disk/offline/DownloadAnswers.h"
#include "disk/info/InfoFolders.h"
#include "disk/info/InfoIndexApi.h"
#include "disk/info/InfoIndexRecord.h"
#include "disk/info/InfoRequestApi.h"
#include "disk/info/InfoPathApi.h"
#include "disk/files/HisDataBaseFile.h"
#include "disk/files/LocalDataPaths.h"
#include "disk/files/StockHistoryFiles.h"
#include "disk/files/MarketRecordFiles.h"
#include "disk/files/QuoteRows.h"
#include "disk/road/ServerConfigMerge.h"
#include "foundation/AppPath.h"
#include "foundation/IniFile.h"
#include "platform/net/NetClock.h"
#include "platform/net/WireFrame.h"
#include "platform/sys/FileSystem.h"
#include "sample/SampleBrokers.h"
#include "sample/SampleCalendar.h"
#include "sample/SampleDataFolders.h"
#include "sample/SampleDescription.h"
#include "sample/SampleMarket.h"
#include "sample/SampleModel.h"
#include "sample/SampleNews.h"
#include "sample/SampleSecurity.h"
#include "server/BrokerQueueAnswer.h"
#include "server/PanelAnswers.h"
#include "server/ProviderAnswers.h"
#include "server/PushPackets.h"
#include "server/LiveMarket.h"
#include "server/SampleQuoteServer.h"
#include "server/ServerFolder.h"
#include "server/SessionClock.h"
#include "server/ValueTextFiles.h"
#include "tests/support/FakeProcessControl.h"
#include "tests/support/PacketHeaders.h"
#include "tests/support/SmallOpenSample.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/quoteserver/RawFrameClient.h"

namespace servertest {
namespace {

const bool g_pathsReset = (testsupport::AddPerTestReset([] {
                               DestroyAllMarketTables();
                               ResetLocalDataPaths();
                               ResetAppPathCache();
                               ResetInfoProvider();
                           }),
                           true);

constexpr int kPlayedDate = testsupport::kOpenSampleDate;
// Only a failing wait lasts this long: a loaded machine can take seconds
// for what a quiet one does at once.
constexpr int kWaitMs = 30'000;

StockCode FirstOfKind(const SampleModel& model, SampleSecurity::Kind kind) {
    for (const SampleSecurity& security : model.Universe().Securities()) {
        if (security.kind == kind) return security.code;
    }
    return {};
}

StockCode FirstShare(const SampleModel& model) { return FirstOfKind(model, SampleSecurity::Kind::kShare); }

template <class T>
T ValueAt(std::string_view packet, std::size_t at) {
    T value{};
    if (packet.size() >= at + sizeof value) std::memcpy(&value, packet.data() + at, sizeof value);
    return value;
}

// A request: the header with the type, count, stock and key, then the body.
std::string Request(WORD type, std::int16_t count, std::string_view body, const StockCode& code = {}, DWORD key = 0) {
    RequestHeader header;
    header.type = type;
    header.count = count;
    header.code = code;
    header.key = key;
    PacketWriter packet(header);
    packet.Bytes(body);
    return packet.Take();
}

std::string CodeList(WORD type, const StockCode& code) {
    return Request(type, 1, std::string_view(reinterpret_cast<const char*>(&code), sizeof code));
}

std::string CodeList(WORD type, const std::vector<StockCode>& codes) {
    return Request(type, static_cast<std::int16_t>(codes.size()),
                   std::string_view(reinterpret_cast<const char*>(codes.data()), sizeof(StockCode) * codes.size()));
}

// A client that logs in and waits for answers of a type.
class Client : public testsupport::RawFrameClient {
public:
    using RawFrameClient::RawFrameClient;
    std::string LogIn() { return RawFrameClient::LogIn(kWaitMs); }
    std::optional<std::string> NextOfType(WORD type) { return RawFrameClient::NextOfType(type, kWaitMs); }
};

TEST(SessionClockTest, RunsFromItsStartMinuteAtItsSpeedAndStopsAtTheDaysEnd) {
    struct Case {
        int start;
        double speed;
        std::uint64_t at;
        int minute;
    };
    const Case cases[] = {
        {570, 1, 1000, 570},          {570, 1, 60'999, 570},      {570, 1, 61'000, 571},
        {570, 60, 500, 570},          {570, 60, 2'000, 571},      {570, 60, 61'000, 630},
        {570, 60, 1'000'000'000, 1439}, {-5, 1, 1'000, 0},        {2000, 1, 1'000, 1439},
    };
    for (const Case& c : cases) {
        const SessionClock clock(c.start, c.speed, 1000);
        EXPECT_EQ(clock.Minute(c.at), c.minute) << c.start << " at speed " << c.speed << ", " << c.at << " ms";
    }
}

TEST(LiveMarketTest, TradesTheOpenDayMinuteByMinuteAndRollsItIntoTheHistoryAtTheStockClose) {
    ASSERT_TRUE(SampleMarket::Generate(testsupport::SmallOpenSample(), nullptr).written);
    LiveMarket market(testsupport::SmallOpenSample());
    ASSERT_EQ(market.Date(), kPlayedDate);
    const StockCode share = FirstShare(market.Model());
    const int security = market.SecurityOf(share);
    ASSERT_GE(security, 0);
    EXPECT_EQ(market.SecurityOf(StockCode()), -1);

    const int open = market.StockOpenMinute();
    ASSERT_TRUE(market.AdvanceTo(open + 10));
    EXPECT_FALSE(market.LastTicks(security).empty()) << "ten minutes of trades";
    EXPECT_EQ(market.DayTicks(security).size(), market.LastTicks(security).size());
    QuoteRow early;
    ASSERT_EQ(ReadQuoteRow(share, early), QuoteRead::kRead);
    EXPECT_GT(early.body[3], 0) << "a last price";
    EXPECT_FALSE(market.AdvanceTo(open + 10)) << "the same minute again";
    EXPECT_FALSE(market.IsClosed());

    // The stock markets' close makes the roll due while the foreign
    // exchange board still trades.
    ASSERT_TRUE(market.AdvanceTo(market.StockCloseMinute() - 1));
    EXPECT_FALSE(market.IsRollDue());
    ASSERT_TRUE(market.AdvanceTo(market.StockCloseMinute()));
    EXPECT_TRUE(market.IsRollDue());
    EXPECT_FALSE(market.IsClosed());
    ASSERT_TRUE(market.AdvanceTo(market.CloseMinute()));
    EXPECT_TRUE(market.IsClosed());
    for (int played = 0; played < static_cast<int>(market.Model().Universe().Securities().size()); ++played) {
        const std::vector<SampleTick>& ticks = market.DayTicks(played);
        for (std::size_t k = 0; k < ticks.size(); ++k) {
            ASSERT_GT(ticks[k].totalVolume, k == 0 ? 0u : ticks[k - 1].totalVolume)
                << "every tick is a trade: security " << played << ", tick " << k;
        }
    }
    QuoteRow closing;
    ASSERT_EQ(ReadQuoteRow(share, closing), QuoteRead::kRead);
    EXPECT_GT(closing.body[5], early.body[5]) << "the day's volume grew";

    ASSERT_TRUE(market.Roll());
    EXPECT_TRUE(market.IsRolled());
    EXPECT_FALSE(market.IsRollDue());
    const std::optional<SampleOptions> played = SampleDescription::Read();
    ASSERT_TRUE(played.has_value());
    EXPECT_EQ(played->openDays, 0);
    EXPECT_EQ(SampleModel(*played).LastDate(), kPlayedDate);
    const KLineArray* bars = ReadLocalDayData(share);
    ASSERT_NE(bars, nullptr);
    EXPECT_EQ(bars->back().time, kPlayedDate);
    EXPECT_EQ(bars->back().close, closing.body[3]) << "the history closes where the session did";
}

// An index's record, pushed as it is each minute, carries the average line
// (the members' mean move) and the lead bars (rising and falling members)
// of the minute, as its minute items do.
TEST(LiveMarketTest, AnIndexRecordCarriesTheAverageLineAndTheLeadBarsAsTheDayGoes) {
    ASSERT_TRUE(SampleMarket::Generate(testsupport::SmallOpenSample(), nullptr).written);
    LiveMarket market(testsupport::SmallOpenSample());
    const SampleUniverse& universe = market.Model().Universe();
    const SampleIndex& index = universe.Indexes()[0];
    const StockCode code = universe.Securities()[static_cast<std::size_t>(index.security)].code;
    std::set<int> averages;
    for (int minute = market.StockOpenMinute() + 1; minute <= market.StockOpenMinute() + 60; ++minute) {
        market.AdvanceTo(minute);
        QuoteRow row;
        ASSERT_EQ(ReadQuoteRow(code, row), QuoteRead::kRead);
        IndexQuoteBody body{};
        std::memcpy(&body, row.body, sizeof body);
        const SampleQuote& now = market.Today(index.security).quote;
        ASSERT_EQ(body.leadRising, now.rising) << minute;
        ASSERT_EQ(body.leadFalling, now.falling) << minute;
        ASSERT_GT(body.leadRising + body.leadFalling, 0) << minute;
        double moves = 0;
        int opened = 0;
        for (const int member : index.members) {
            const SampleSeries& day = market.Today(member);
            if (market.DayTicks(member).empty() || day.previousClose <= 0) continue;
            moves += static_cast<double>(day.quote.last) / day.previousClose - 1;
            ++opened;
        }
        ASSERT_GT(opened, 0);
        EXPECT_NEAR(body.averageRatio, moves / opened * 1e4, 1.0) << "ten-thousandths, minute " << minute;
        averages.insert(body.averageRatio);
    }
    EXPECT_GT(averages.size(), 1u) << "the average line moves";
}

class SampleQuoteServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(SampleMarket::Generate(testsupport::SmallOpenSample(), nullptr).written);
        SampleQuoteServer::Settings settings;
        // Ten minutes of the day a second.
        settings.speed = 600;
        server_.emplace(testsupport::SmallOpenSample(), settings);
        ASSERT_TRUE(server_->IsListening());
        share_ = FirstShare(SampleModel(testsupport::SmallOpenSample()));
    }
    void TearDown() override { server_.reset(); }

    std::optional<SampleQuoteServer> server_;
    StockCode share_;
};

TEST_F(SampleQuoteServerTest, LogsInSendsTheMarketTablesAndPushesTheQuotesOfSubscribedCodes) {
    Client client(server_->Port());
    ASSERT_TRUE(client.IsConnected());
    const std::string login = client.LogIn();
    ASSERT_GE(login.size(), 24u);
    EXPECT_EQ(ValueAt<WORD>(login, 10), 0x001B) << "stocks, Hong Kong, futures and foreign exchange";
    EXPECT_NE(login.find("[用户权限]"), std::string::npos);

    client.Send(plat::WireFrame::Kind::Request, Request(kPacketMarketInit, 0, std::string(4, '\0')));
    const std::optional<std::string> markets = client.NextOfType(kPacketMarketInit);
    ASSERT_TRUE(markets.has_value());
    EXPECT_GT(ValueAt<std::int16_t>(*markets, 16), 0);

    const StockCode hongKong = FirstOfKind(SampleModel(testsupport::SmallOpenSample()), SampleSecurity::Kind::kHongKong);
    client.Send(plat::WireFrame::Kind::Request, CodeList(kPacketCodeList, std::vector<StockCode>{share_, hongKong}));
    int lastMinute = -1;
    for (int pushes = 0; pushes < 2; ++pushes) {
        const std::optional<std::string> push = client.NextOfType(kPacketCodeList);
        ASSERT_TRUE(push.has_value()) << "push " << pushes;
        ASSERT_GE(ValueAt<std::int16_t>(*push, 16), 1);
        EXPECT_EQ(std::memcmp(push->data() + kPayloadAt, &share_, sizeof share_), 0);
        const int minute = ValueAt<WORD>(*push, kPayloadAt + 8);
        EXPECT_GT(minute, lastMinute) << "each push a later minute";
        lastMinute = minute;
    }
    // Trades only of the Hong Kong code: the other pages count a share's
    // trades from its quotes, and would count them twice.
    const std::optional<std::string> trades = client.NextOfType(kPacketMinutePush);
    ASSERT_TRUE(trades.has_value());
    EXPECT_EQ(ValueAt<std::int16_t>(*trades, 16), 1);
    EXPECT_EQ(std::memcmp(trades->data() + kPayloadAt, &hongKong, sizeof hongKong), 0);
    EXPECT_GT(ValueAt<std::int32_t>(*trades, kPayloadAt + sizeof hongKong), 0) << "trades of the code";
}

// The terminal rebuilds its information paths from the text of every
// login answer: after a login to the sample's server the shares' F10
// pages are still found where the sample put them.
TEST_F(SampleQuoteServerTest, AfterALoginTheSharesF10PagesAreStillFound) {
    Client client(server_->Port());
    ASSERT_TRUE(client.IsConnected());
    const std::string login = client.LogIn();
    ASSERT_EQ(MergeServerConfig(reinterpret_cast<const BYTE*>(login.data()), static_cast<int>(login.size()), nullptr,
                                nullptr, nullptr, nullptr),
              1);
    CString indexPath;
    CString folder;
    ASSERT_TRUE(
        GetInfoIndexPath(&share_, "%sF10资讯路径", &indexPath, &folder, CString(), CString(), "infopath.ini", nullptr));
    EXPECT_TRUE(plat::ReadFileContents((folder + InfoFileName(indexPath)).str()).has_value());
}

// A client whose server kinds all reach this server asks for tickers once
// per kind, each request with the codes of its kind: each kind's codes
// stay pushed.
TEST_F(SampleQuoteServerTest, PushesTheTickersOfEveryServerKindAClientAskedFor) {
    Client client(server_->Port());
    ASSERT_TRUE(client.IsConnected());
    client.LogIn();
    const StockCode hongKong = FirstOfKind(SampleModel(testsupport::SmallOpenSample()), SampleSecurity::Kind::kHongKong);
    for (const StockCode& code : {share_, hongKong}) {
        client.Send(plat::WireFrame::Kind::Request, CodeList(kPacketIndexTickers, code));
    }
    // The second request may land after a push of the first code: read
    // until each code was pushed twice, within a few rounds.
    std::vector<StockCode> pushed;
    const auto pushedTwice = [&pushed](const StockCode& code) { return std::count(pushed.begin(), pushed.end(), code) >= 2; };
    for (int pushes = 0; pushes < 8 && !(pushedTwice(share_) && pushedTwice(hongKong)); ++pushes) {
        const std::optional<std::string> push = client.NextOfType(kPacketIndexTickers);
        ASSERT_TRUE(push.has_value()) << "push " << pushes;
        pushed.push_back(ValueAt<StockCode>(*push, kPayloadAt));
    }
    for (const StockCode& code : {share_, hongKong}) {
        EXPECT_TRUE(pushedTwice(code)) << code.GetCode().str();
    }
}

// A click on an item in the terminal's browser asks the commentary's server
// for its whole text: by the name a shortened item carries, by the name
// the terminal stored the text of any other under.
TEST_F(SampleQuoteServerTest, AnswersTheWholeTextOfCommentary) {
    Client client(server_->Port());
    ASSERT_TRUE(client.IsConnected());
    client.LogIn();
    const CString source = ReadServerSettingSections(PushPackets::kCommentarySource, nullptr, nullptr);
    ASSERT_FALSE(source.IsEmpty());
    // The server looked the source's folder up once, as it started.
    ASSERT_TRUE(IniWriteString("实时解盘-263", "1", "改名之后", GetAppPath(kPathSetting) + "serversetting.ini"));
    for (const std::int16_t kind : {1, 0}) {
        std::optional<std::string> push;
        for (int pushes = 0; pushes < 3; ++pushes) {
            push = client.NextOfType(kPacketCommentary);
            ASSERT_TRUE(push.has_value());
            if (ValueAt<std::int16_t>(*push, 20 + 72) == kind) break;
        }
        const PacketReader packet(push->data(), static_cast<int>(push->size()));
        const std::optional<std::vector<CommentaryItem>> items = ReadCommentaryItems(packet);
        ASSERT_TRUE(items.has_value() && items->size() == 1u);
        const CommentaryItem& item = items->front();
        ASSERT_EQ(item.kind, kind);
        InfoIndexRecord record;
        record.SetTitle(item.title.substr(0, item.title.find('\0')));
        record.SetDateTime(item.date, item.time);
        const std::string name = std::to_string(item.date) + std::to_string(item.time) + ".cnt";
        record.SetFileName(kind == 1 ? item.text : std::string_view(name));
        int length = 0;
        const std::string request =
            BuildInfoRequest(nullptr, 0, &length, kPacketInfoContent, "%sF10资讯路径", 0, &record, "实时解盘", source, "");
        ASSERT_EQ(length, 420);
        client.Send(plat::WireFrame::Kind::Request, request);
        const std::optional<std::string> answer = client.NextOfType(kPacketInfoContent);
        ASSERT_TRUE(answer.has_value()) << "kind " << kind;
        const std::string text = PushPackets::CommentaryText(item.time / 10000 * 60 + item.time / 100 % 100);
        ASSERT_EQ(ValueAt<std::int32_t>(*answer, 416), static_cast<std::int32_t>(text.size()));
        EXPECT_EQ(answer->substr(420, text.size()), text) << "kind " << kind;
    }
}

// The browser's attachment link asks for a research report's summary under
// the report's stamp: the server sends that file.
TEST_F(SampleQuoteServerTest, AnswersAResearchReportsAttachment) {
    Client client(server_->Port());
    ASSERT_FALSE(client.LogIn().empty());
    const std::string kind = SampleNews::Kinds()[SampleNews::kResearchReports];
    CString indexPath;
    CString folder;
    ASSERT_TRUE(GetInfoIndexPath(nullptr, "%s特色资讯路径", &indexPath, &folder, SampleNews::kSection, kind.c_str(),
                                 "InfoTree.ini", nullptr));
    const std::optional<std::string> index = plat::ReadFileContents((folder + InfoFileName(indexPath)).str());
    ASSERT_TRUE(index.has_value());
    int count = 0;
    const InfoIndexRecord* records =
        LocateInfoIndexRecords(reinterpret_cast<const BYTE*>(index->data()), static_cast<int>(index->size()), &count);
    ASSERT_GT(count, 0);
    InfoIndexRecord record = records[0];
    const std::string stamp = std::to_string(record.Get<DWORD>(InfoIndexRecord::kAttachStampsOffset));
    record.SetFileName(stamp);
    int length = 0;
    const std::string request = BuildInfoRequest(nullptr, 0, &length, kPacketInfoBrowserContent, "%s特色资讯路径", 0,
                                                 &record, SampleNews::kSection, kind.c_str(), "InfoTree.ini");
    ASSERT_EQ(length, 420);
    client.Send(plat::WireFrame::Kind::Request, request);
    const std::optional<std::string> answer = client.NextOfType(kPacketInfoBrowserContent);
    ASSERT_TRUE(answer.has_value());
    const std::optional<std::string> attachment = plat::ReadFileContents((folder + stamp.c_str()).str());
    ASSERT_TRUE(attachment.has_value());
    ASSERT_EQ(ValueAt<std::int32_t>(*answer, 416), static_cast<std::int32_t>(attachment->size()));
    EXPECT_EQ(answer->substr(420, attachment->size()), *attachment);
}

TEST_F(SampleQuoteServerTest, AnswersRequestsWithTheOfflineProvidersAnswers) {
    Client client(server_->Port());
    ASSERT_FALSE(client.LogIn().empty());
    client.Send(plat::WireFrame::Kind::Request, CodeList(kPacketQuotes, share_));
    const std::optional<std::string> quotes = client.NextOfType(kPacketQuotes);
    ASSERT_TRUE(quotes.has_value());
    EXPECT_EQ(std::memcmp(quotes->data() + kPayloadAt, &share_, sizeof share_), 0);

    // The same request as the one entry of a batch in the timed form.
    const std::string request = CodeList(kPacketQuotes, share_);
    RequestHeader batchHeader;
    batchHeader.type = kPacketBatch;
    batchHeader.count = 1;
    batchHeader.option = static_cast<std::int16_t>(kTimedEntryWrapperSize + request.size());
    PacketWriter batch(batchHeader);
    TimedEntryWrapper wrapper;
    wrapper.type = kPacketTimedEntry;
    wrapper.length = static_cast<std::uint32_t>(request.size());
    batch.Put(wrapper);
    batch.Bytes(request);
    client.Send(plat::WireFrame::Kind::Request, batch.Take());
    EXPECT_TRUE(client.NextOfType(kPacketQuotes).has_value()) << "a timed entry is read without its wrapper";
}

// The terminal's request for a file that "NegativeIndex.ini" names is
// answered with the file, under the name it asked for; other settings
// files are not the server's to send.
TEST_F(SampleQuoteServerTest, SendsTheValueTextFilesItsIndexNames) {
    const CString name = "1100.ini";
    const std::string file = "[INFO]\r\n名称=600000=浦发银行(警示)\r\n";
    ASSERT_TRUE(plat::ReplaceFileContents(GetSettingsFilePath("NegativeIndex.ini").str(), "[SHOWVALUE]\r\n1100=\r\n"));
    ASSERT_TRUE(plat::ReplaceFileContents(GetSettingsFilePath(name).str(), file));
    Client client(server_->Port());
    ASSERT_FALSE(client.LogIn().empty());
    client.Send(plat::WireFrame::Kind::Request, BuildInfoFileRequest(GetAppPath(kPathSetting) + name, 1, nullptr, TRUE, 0));
    const std::optional<std::string> answer = client.NextOfType(kPacketFileTransfer);
    ASSERT_TRUE(answer.has_value());
    const PacketReader sent(answer->data(), static_cast<int>(answer->size()));
    EXPECT_EQ(CString(sent.TextAt(infolayout::kAnswerPath, infolayout::kPathSize)), name);
    EXPECT_EQ(sent.Get<std::int32_t>(infolayout::kAnswerDataLength), static_cast<std::int32_t>(file.size()));
    EXPECT_EQ(answer->substr(infolayout::kAnswerData), file);

    for (const char* other : {"NegativeIndex.ini", "condition.ini", "nofile.ini"}) {
        const std::string request = BuildInfoFileRequest(GetAppPath(kPathSetting) + other, 1, nullptr, TRUE, 0);
        const bool answered = !ValueTextFiles::Answer(PacketReader(request.data(), static_cast<int>(request.size()))).empty();
        EXPECT_EQ(answered, CString(other) == "NegativeIndex.ini") << other;
    }
}

TEST_F(SampleQuoteServerTest, RanksTheSharesOfBothExchangesAsTheDayTrades) {
    Client client(server_->Port());
    ASSERT_FALSE(client.LogIn().empty());
    client.Send(plat::WireFrame::Kind::Request, CodeList(kPacketCodeList, share_));
    ASSERT_TRUE(client.NextOfType(kPacketCodeList).has_value()) << "the market has traded";
    constexpr std::int16_t kRows = 4;
    const WORD market = 0x1301;
    const WORD kinds = 0x01FF;
    PacketWriter body;
    body.Put(RankingRequest{market, kRows, kinds});
    body.Zeros(rankinglayout::kRequestSize - kPayloadAt - body.Size());
    client.Send(plat::WireFrame::Kind::Request, Request(kPacketRanking81, 2, body.Data()));
    const std::optional<std::string> ranking = client.NextOfType(kPacketRanking81);
    ASSERT_TRUE(ranking.has_value());
    ASSERT_EQ(ranking->size(), 24u + 9 * kRows * 16);
    EXPECT_EQ(ValueAt<WORD>(*ranking, 16), kinds);
    EXPECT_EQ(ValueAt<std::int16_t>(*ranking, 18), kRows);
    // The gainers, highest first, are shares of the sample.
    for (int row = 0; row < kRows; ++row) {
        const std::size_t at = 24 + 16 * static_cast<std::size_t>(row);
        EXPECT_EQ(ValueAt<WORD>(*ranking, at) & 0x000F, 1) << row;
        EXPECT_GT(ValueAt<std::int32_t>(*ranking, at + 8), 0) << row;
        if (row > 0) {
            EXPECT_LE(ValueAt<std::int32_t>(*ranking, at + 12), ValueAt<std::int32_t>(*ranking, at - 4)) << row;
        }
    }
}

TEST_F(SampleQuoteServerTest, SelectsTheSharesOfTheConditionsItKnows) {
    Client client(server_->Port());
    ASSERT_FALSE(client.LogIn().empty());
    client.Send(plat::WireFrame::Kind::Request, CodeList(kPacketCodeList, share_));
    ASSERT_TRUE(client.NextOfType(kPacketCodeList).has_value()) << "the market has traded";
    // Each name asked for in turn; an unknown one gets no answer, so the
    // answers come in the known names' order.
    std::size_t listed = 0;
    for (const char* name : {"没有这个条件", "涨幅超过5%", "跌幅超过5%", "放量上涨", "创今日新高", "创今日新低", "高开高走"}) {
        PacketWriter request(testsupport::HeaderOf(kPacketBlockFile, selectionpacket::kUnits));
        request.Bytes(selectionpacket::kNameAt, name);
        request.Zeros(selectionpacket::kRequestSize - request.Size());
        client.Send(plat::WireFrame::Kind::Request, request.Take());
    }
    for (int answer = 0; answer < 6; ++answer) {
        const std::optional<std::string> selection = client.NextOfType(kPacketBlockFile);
        ASSERT_TRUE(selection.has_value()) << answer;
        const auto length = ValueAt<std::uint32_t>(*selection, 48);
        ASSERT_EQ(selection->size(), 52 + length) << answer;
        for (std::size_t at = 56; at < selection->size(); at += 8) {
            EXPECT_EQ(ValueAt<WORD>(*selection, at) & 0xF000, 0x1000) << "a share";
            ++listed;
        }
    }
    EXPECT_GT(listed, 0u);
}

// A day request of the intraday chart: the code, the day (0 today, -1 the
// day before, or a date) and 8 zero bytes.
std::string DayRequest(WORD type, const StockCode& code, std::int32_t day) {
    std::string body(reinterpret_cast<const char*>(&code), sizeof code);
    body.append(reinterpret_cast<const char*>(&day), sizeof day).append(8, '\0');
    // The stock stands in the header as well.
    return Request(type, 2, body, code);
}

TEST_F(SampleQuoteServerTest, AnswersTheDayItPlaysAndTheMainIndexesDaysWithTheirAverage) {
    Client client(server_->Port());
    ASSERT_FALSE(client.LogIn().empty());
    constexpr std::size_t kMinuteCountAt = trendlayout::kDayMinuteCountAt;
    constexpr std::size_t kItemsAt = trendlayout::kDayPointsAt;
    client.Send(plat::WireFrame::Kind::Request, DayRequest(kPacketTrendDay, share_, 0));
    const std::optional<std::string> played = client.NextOfType(kPacketTrendDay);
    ASSERT_TRUE(played.has_value());
    EXPECT_EQ(ValueAt<std::int32_t>(*played, 16), kPlayedDate);
    EXPECT_EQ(std::memcmp(played->data() + 8, &share_, sizeof share_), 0);
    // The previous close, not the day's open that begins the snapshot.
    const CStockInfo* stock = FindStockByCode(&share_, FALSE);
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(ValueAt<std::int32_t>(*played, 20), stock->referencePrice);
    const auto minutes = static_cast<std::size_t>(ValueAt<std::int16_t>(*played, kMinuteCountAt));
    EXPECT_EQ(played->size(), kItemsAt + 20 * minutes);

    StockCode index{};
    index.marketType = 0x1100;
    std::memcpy(index.code, "1A0001", 6);
    client.Send(plat::WireFrame::Kind::Request, DayRequest(kPacketAverageTrendDay, index, -1));
    const std::optional<std::string> before = client.NextOfType(kPacketAverageTrendDay);
    ASSERT_TRUE(before.has_value());
    EXPECT_LT(ValueAt<std::int32_t>(*before, 16), kPlayedDate);
    EXPECT_GT(ValueAt<std::int16_t>(*before, kMinuteCountAt), 0);
}

// The record files keep a code's last trades only: the tick list of the
// day played comes from the server's own trades, every one of them.
// Hong Kong ticks carry each trade's own volume and the ordinary trade
// type, the others the day's volume so far; either way no more than the
// day's volume of a quote answered after them.
TEST_F(SampleQuoteServerTest, AnswersTheTickListOfTheDayPlayedWithAllItsTrades) {
    Client client(server_->Port());
    ASSERT_FALSE(client.LogIn().empty());
    const StockCode hongKong = FirstOfKind(SampleModel(testsupport::SmallOpenSample()), SampleSecurity::Kind::kHongKong);
    client.Send(plat::WireFrame::Kind::Request, CodeList(kPacketCodeList, share_));
    for (int pushes = 0; pushes < 12; ++pushes) ASSERT_TRUE(client.NextOfType(kPacketCodeList).has_value());
    for (const StockCode& code : {share_, hongKong}) {
        const bool own = code == hongKong;
        const DWORD key = 0x1234;
        client.Send(plat::WireFrame::Kind::Request,
                    Request(kPacketTicks, 1, std::string_view(reinterpret_cast<const char*>(&code), sizeof code), code, key));
        const std::optional<std::string> ticks = client.NextOfType(kPacketTicks);
        ASSERT_TRUE(ticks.has_value());
        EXPECT_EQ(ValueAt<DWORD>(*ticks, 4), key);
        EXPECT_EQ(std::memcmp(ticks->data() + 8, &code, sizeof code), 0);
        const auto count = ValueAt<std::int32_t>(*ticks, 16);
        ASSERT_GT(count, 18) << "more than the files keep";
        ASSERT_EQ(ticks->size(), kPayloadAt + 24u * static_cast<std::size_t>(count));
        std::uint64_t volume = 0;
        for (int i = 0; i < count; ++i) {
            const std::size_t at = kPayloadAt + 24u * static_cast<std::size_t>(i);
            const auto carried = ValueAt<std::uint32_t>(*ticks, at + 8);
            if (own) {
                ASSERT_GT(carried, 0u) << "tick " << i;
                EXPECT_EQ(ValueAt<std::uint32_t>(*ticks, at + 20), std::uint32_t{'A'}) << "tick " << i;
                volume += carried;
            } else {
                ASSERT_GE(carried, volume) << "the day's volume so far, tick " << i;
                volume = carried;
            }
        }
        client.Send(plat::WireFrame::Kind::Request, CodeList(kPacketQuotes, code));
        const std::optional<std::string> quote = client.NextOfType(kPacketQuotes);
        ASSERT_TRUE(quote.has_value());
        EXPECT_LE(volume, ValueAt<std::uint32_t>(*quote, kPayloadAt + sizeof code + 24 + 16)) << own;

        // The panel's list of the latest trades asks for as many as it
        // shows: the day's last ones, more than the files keep.
        constexpr std::int16_t kShown = 40;
        const auto recent = [&code](std::int16_t shown) {
            RequestHeader header;
            header.type = kPacketRecentTicks;
            header.code = code;
            header.count = 1;
            PacketWriter request(header);
            request.Put(dayrequestlayout::kCodeAt, code);
            request.Put(dayrequestlayout::kStartAt, shown);
            return request.Take();
        };
        client.Send(plat::WireFrame::Kind::Request, recent(kShown));
        const std::optional<std::string> latest = client.NextOfType(kPacketRecentTicks);
        ASSERT_TRUE(latest.has_value());
        const auto shown = ValueAt<std::int32_t>(*latest, 16);
        EXPECT_GT(shown, 18) << own;
        EXPECT_LE(shown, kShown) << own;
        EXPECT_EQ(latest->size(), kPayloadAt + 24u * static_cast<std::size_t>(shown)) << own;

        // Asked for more than the day holds, the list is the whole day led
        // by a tick of nothing traded, so the opening trade is shown.
        client.Send(plat::WireFrame::Kind::Request, recent(std::numeric_limits<std::int16_t>::max()));
        const std::optional<std::string> whole = client.NextOfType(kPacketRecentTicks);
        ASSERT_TRUE(whole.has_value());
        ASSERT_GE(ValueAt<std::int32_t>(*whole, 16), count + 1) << own;
        EXPECT_EQ(whole->substr(kPayloadAt, 24), std::string(24, '\0')) << own;
        EXPECT_EQ(whole->substr(kPayloadAt + 24, 24), ticks->substr(kPayloadAt, 24)) << "the opening trade " << own;
    }
}

TEST_F(SampleQuoteServerTest, ADroppedClientLogsInAgainAndIsPushedTheCurrentQuotes) {
    Client first(server_->Port());
    ASSERT_FALSE(first.LogIn().empty());
    first.Send(plat::WireFrame::Kind::Request, CodeList(kPacketCodeList, share_));
    const std::optional<std::string> before = first.NextOfType(kPacketCodeList);
    ASSERT_TRUE(before.has_value());
    server_->DropClients();
    // Pushes sent before the drop may still be on their way.
    for (int late = 0; first.NextOfType(kPacketCodeList).has_value(); ++late) {
        ASSERT_LT(late, 5) << "the connection ended";
    }

    Client again(server_->Port());
    ASSERT_FALSE(again.LogIn().empty());
    again.Send(plat::WireFrame::Kind::Request, CodeList(kPacketCodeList, share_));
    const std::optional<std::string> after = again.NextOfType(kPacketCodeList);
    ASSERT_TRUE(after.has_value());
    EXPECT_GT(ValueAt<WORD>(*after, kPayloadAt + 8), ValueAt<WORD>(*before, kPayloadAt + 8));
}

// The program folder's sample leaves its next days open: a session played
// there at speed goes on from the history's closes, and stopped after the
// stock markets' close (the foreign exchange board still trading) an
// offline start of the same folder shows the day in the report and every
// history, and the next session plays the trading day after it.
TEST(SampleQuoteServerFolderTest, ASessionContinuesTheFoldersHistoryAndLeavesItsDayThere) {
    SampleOptions terminal = testsupport::SmallOpenSample();
    terminal.openDays = 0;
    terminal = SampleModel::OpenFrom(terminal);
    ASSERT_TRUE(SampleMarket::Generate(terminal, nullptr).written);
    const SampleModel model(terminal);
    ASSERT_EQ(model.Dates()[model.LastDay() + 1], kPlayedDate) << "the first open day is the date's";
    const StockCode share = FirstShare(model);
    const KLineArray* before = ReadLocalDayData(share);
    ASSERT_NE(before, nullptr);
    ASSERT_EQ(before->back().time, model.LastDate());
    const KLineRecord eve = before->back();

    plat::NetClock::Hold();
    {
        SampleQuoteServer::Settings settings;
        settings.speed = 600;
        SampleQuoteServer server(terminal, settings);
        ASSERT_TRUE(server.IsListening());
        ASSERT_EQ(server.Date(), kPlayedDate);
        // The tick runs before any later request: a login after the move of
        // the clock sees what it did. A minute is 100 ms at this speed.
        const int pastStockClose = 15 * 60 + 1;
        plat::NetClock::Advance(static_cast<std::uint64_t>(pastStockClose - server.Minute()) * 100);
        for (int turn = 0; turn < 3 && !server.IsDayRolled(); ++turn) {
            Client client(server.Port());
            ASSERT_FALSE(client.LogIn().empty());
        }
        ASSERT_TRUE(server.IsDayRolled());
        ASSERT_EQ(server.Minute(), pastStockClose);
    }
    plat::NetClock::Release();

    DestroyAllMarketTables();
    ResetLocalDataPaths();
    ResetAppPathCache();
    InitLocalDataPaths();
    ReadAllStockFiles(CString());
    SaveAllMarketCodeTables();
    QuoteRow closing;
    {
        const MarketTableLock lock = LockMarketTables();
        const CMarketTable* table = GetMarketTable(share.marketType);
        ASSERT_NE(table, nullptr);
        const std::int32_t tradeDate = table->marketImage.header.tradeDate;
        EXPECT_EQ(tradeDate, kPlayedDate) << "the report shows the day played";
        ASSERT_EQ(ReadQuoteRow(share, closing), QuoteRead::kRead);
    }
    const KLineArray* after = ReadLocalDayData(share);
    ASSERT_NE(after, nullptr);
    ASSERT_GE(after->size(), 2u);
    EXPECT_EQ(after->back().time, kPlayedDate);
    EXPECT_EQ(after->back().close, closing.body[3]) << "the history closes where the report does";
    const KLineRecord& kept = (*after)[after->size() - 2];
    EXPECT_EQ(kept.time, eve.time);
    EXPECT_EQ(kept.close, eve.close) << "the days before are the folder's own";
    for (const WORD kind : {kPacketTrendDay, kPacketQuoteTicks}) {
        HisDataBaseFile file;
        ASSERT_TRUE(OpenStockHistory(file, share, kind));
        std::vector<BYTE> records;
        EXPECT_TRUE(file.ReadDay(&records, nullptr, kPlayedDate, -1, 0, kPlayedDate)) << "the day's history " << kind;
        EXPECT_FALSE(records.empty()) << kind;
    }

    // Offline, the intraday page's list of the latest trades holds the
    // whole day played, as the day's tick table (F1) does.
    ProviderAnswers provider;
    RequestHeader recentHeader;
    recentHeader.type = kPacketRecentTicks;
    recentHeader.code = share;
    recentHeader.count = 2;
    PacketWriter recent(recentHeader);
    recent.Put(dayrequestlayout::kCodeAt, share);
    recent.Put(stockrequestlayout::kRecentTicksAt, std::int16_t{12});
    recent.PadTo(stockrequestlayout::kRecentTicksSize);
    const std::vector<std::string> latest = provider.Answer(recent.Take());
    const std::vector<std::string> day =
        provider.Answer(Request(kPacketTicks, 1, std::string_view(reinterpret_cast<const char*>(&share), sizeof share), share));
    ASSERT_EQ(latest.size(), 1u);
    ASSERT_EQ(day.size(), 1u);
    const auto dayTicks = ValueAt<std::int32_t>(day.front(), 16);
    ASSERT_GT(dayTicks, 18) << "more than the record files keep";
    EXPECT_EQ(ValueAt<std::int32_t>(latest.front(), 16), dayTicks + 1) << "led by a tick of nothing traded";
    EXPECT_EQ(ValueAt<std::uint32_t>(latest.front(), kPayloadAt + 8), 0u);
    EXPECT_EQ(latest.front().substr(kPayloadAt + 24), day.front().substr(kPayloadAt));

    const std::optional<SampleOptions> next = SampleDescription::Read();
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(next->openDays, terminal.openDays - 1);
    const SampleModel rolled(*next);
    EXPECT_EQ(rolled.LastDate(), kPlayedDate);
    EXPECT_EQ(rolled.Dates()[rolled.LastDay() + 1], 20240318) << "the next session plays the Monday after";
}

// Every file of the program folder but the platform's hidden state, by
// its path there.
std::map<std::string, std::string> FolderFiles() {
    std::map<std::string, std::string> files;
    const std::filesystem::path folder = SampleDataFolders::ProgramFolder();
    for (auto entry = std::filesystem::recursive_directory_iterator(folder);
         entry != std::filesystem::recursive_directory_iterator(); ++entry) {
        if (entry->path().filename().string().starts_with(".")) {
            entry.disable_recursion_pending();
            continue;
        }
        if (!entry->is_regular_file()) continue;
        std::ifstream in(entry->path(), std::ios::binary);
        files[std::filesystem::relative(entry->path(), folder).string()] =
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}

// The first path whose file one folder has and the other lacks or holds
// otherwise; empty when they are alike.
std::string FirstDifference(const std::map<std::string, std::string>& a, const std::map<std::string, std::string>& b) {
    for (const auto& [path, bytes] : a) {
        const auto other = b.find(path);
        if (other == b.end() || other->second != bytes) return path;
    }
    for (const auto& [path, bytes] : b) {
        if (!a.contains(path)) return path;
    }
    return {};
}

// A session killed (SIGKILL) at any point before its day is written whole
// leaves the folder, once the next reader starts, as it was before the day;
// one stopped before the stock markets' close too; one killed after the
// roll leaves the day whole in every security's history.
TEST(LiveMarketRollbackTest, ThePlayedDayIsInTheFolderWholeOrNotAtAll) {
    ASSERT_TRUE(SampleMarket::Generate(testsupport::SmallOpenSample(), nullptr).written);
    const std::map<std::string, std::string> before = FolderFiles();
    enum class End { kKilledMidSession, kStoppedMidSession, kKilledMidRoll, kKilledAfterRoll };
    for (const End end : {End::kKilledMidSession, End::kStoppedMidSession, End::kKilledMidRoll, End::kKilledAfterRoll}) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            LiveMarket market(testsupport::SmallOpenSample());
            market.AdvanceTo(market.StockOpenMinute() + 30);
            if (end == End::kKilledMidSession) raise(SIGKILL);
            if (end == End::kStoppedMidSession) {
                market.Stop();
                _exit(0);
            }
            market.AdvanceTo(market.StockCloseMinute());
            market.Roll([end](int done, int total) {
                if (end == End::kKilledMidRoll && done == total / 2) raise(SIGKILL);
            });
            raise(SIGKILL);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const int caseNumber = static_cast<int>(end);
        if (end == End::kStoppedMidSession) {
            ASSERT_TRUE(WIFEXITED(status)) << caseNumber;
        } else {
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << caseNumber;
        }
        // The next reader's start.
        FolderRollback(SampleDataFolders::SessionEntries()).Recover();
        DestroyAllMarketTables();
        ResetLocalDataPaths();
        InitLocalDataPaths();
        if (end != End::kKilledAfterRoll) {
            EXPECT_EQ(FirstDifference(before, FolderFiles()), "") << "case " << caseNumber;
            continue;
        }
        const std::optional<SampleOptions> played = SampleDescription::Read();
        ASSERT_TRUE(played.has_value());
        EXPECT_EQ(played->openDays, 0);
        const SampleModel model(*played);
        for (const SampleSecurity& security : model.Universe().Securities()) {
            const KLineArray* bars = ReadLocalDayData(security.code);
            ASSERT_NE(bars, nullptr);
            EXPECT_EQ(bars->back().time, kPlayedDate) << security.code.GetCode().str();
        }
    }
}

// One server at a time plays in a folder: a second is refused, naming the
// first, until the first has gone; a day the first was killed in is then
// undone before the second plays, also when its process id has gone to
// another process since (the machine restarted).
TEST(SampleQuoteServerFolderTest, ASecondServerOnTheFolderIsRefusedWhileTheFirstPlays) {
    ASSERT_TRUE(SampleMarket::Generate(testsupport::SmallOpenSample(), nullptr).written);
    const std::map<std::string, std::string> before = FolderFiles();
    testsupport::FakeProcessControl processes;
    processes.currentId = 4321;
    processes.processes.push_back({4321, "Z:\\usr\\bin\\jolenstar-server"});
    std::string error;
    ServerFolder first;
    ASSERT_TRUE(first.Claim(error)) << error;
    {
        LiveMarket market(testsupport::SmallOpenSample());
        market.AdvanceTo(market.StockOpenMinute() + 30);
        processes.currentId = 100;
        ServerFolder second;
        EXPECT_FALSE(second.Claim(error));
        EXPECT_EQ(error, SampleDataFolders::ProgramFolder().string() +
                             " is being played by the quote server of process 4321: one server at a time writes "
                             "there; stop it or name another folder");
        // The first is killed mid-session and a later process gets its id:
        // its day is undone by the next.
        processes.startTimes[4321] = {testsupport::FakeProcessControl::kStart.boot, 90000, 0};
        {
            ServerFolder next;
            EXPECT_TRUE(next.Claim(error)) << error;
        }
        EXPECT_EQ(FirstDifference(before, FolderFiles()), "");
        processes.currentId = 4321;
    }
}

int TradingDayAfter(int date) {
    do {
        date = SampleCalendar::NextDate(date);
    } while (!SampleCalendar::IsTradingDay(date));
    return date;
}

// A folder whose every open day is played (as one written before samples
// left days open) still gets a session: the server opens the next trading
// days, and each session leaves the days played before as they were.
TEST(SampleQuoteServerFolderTest, SessionsGoOnPastTheOpenDaysAndKeepTheDaysPlayed) {
    SampleOptions terminal = testsupport::SmallOpenSample();
    terminal.openDays = 0;
    ASSERT_TRUE(SampleMarket::Generate(terminal, nullptr).written);
    const SampleModel model(terminal);
    // Every security, indexes too: an index's amount sums its members'.
    std::vector<StockCode> codes;
    for (const SampleSecurity& security : model.Universe().Securities()) codes.push_back(security.code);
    int date = kPlayedDate;
    for (int session = 0; session <= SampleModel::kSessionDays; ++session) {
        std::vector<KLineArray> before;
        for (const StockCode& code : codes) {
            const KLineArray* bars = ReadLocalDayData(code);
            before.push_back(bars != nullptr ? *bars : KLineArray());
        }
        std::string error;
        const std::optional<SampleOptions> options = ServerFolder::Prepare(SampleSize::kSmall, terminal.seed + 1, error);
        ASSERT_TRUE(options.has_value()) << "session " << session << ": " << error;
        date = TradingDayAfter(date);
        LiveMarket market(*options);
        ASSERT_EQ(market.Date(), date) << "session " << session;
        market.AdvanceTo(market.CloseMinute());
        ASSERT_TRUE(market.Roll());
        for (std::size_t c = 0; c < codes.size(); ++c) {
            const KLineArray* bars = ReadLocalDayData(codes[c]);
            ASSERT_NE(bars, nullptr) << codes[c].GetCode().str();
            const KLineArray after = *bars;
            ASSERT_EQ(after.size(), before[c].size() + 1) << "session " << session << ", " << codes[c].GetCode().str();
            EXPECT_EQ(after.back().time, date);
            for (std::size_t k = 0; k < before[c].size(); ++k) {
                const KLineRecord& was = before[c][k];
                const KLineRecord& is = after[k];
                ASSERT_TRUE(was.time == is.time && was.open == is.open && was.high == is.high && was.low == is.low &&
                            was.close == is.close && was.volume == is.volume && was.amount == is.amount)
                    << "session " << session << ", " << codes[c].GetCode().str() << " on " << was.time;
            }
        }
    }
}

// A tick that comes late passes several minutes at once: each commentary
// item of those minutes is pushed, in turn.
TEST(SampleQuoteServerClockTest, ALateTickPushesEveryCommentaryItemOfTheMinutesItPasses) {
    ASSERT_TRUE(SampleMarket::Generate(testsupport::SmallOpenSample(), nullptr).written);
    plat::NetClock::Hold();
    {
        SampleQuoteServer::Settings settings;
        settings.speed = 600;
        settings.startMinute = 9 * 60 + 31;
        SampleQuoteServer server(testsupport::SmallOpenSample(), settings);
        ASSERT_TRUE(server.IsListening());
        Client client(server.Port());
        ASSERT_FALSE(client.LogIn().empty());
        // An hour of the session in one step: a tick then passes 9:45, 10:00,
        // 10:15 and 10:30.
        plat::NetClock::Advance(60 * 100);
        Client late(server.Port());
        ASSERT_FALSE(late.LogIn().empty());
        for (const int minute : {585, 600, 615, 630}) {
            const std::optional<std::string> push = client.NextOfType(kPacketCommentary);
            ASSERT_TRUE(push.has_value()) << minute;
            const std::optional<std::vector<CommentaryItem>> items =
                ReadCommentaryItems(PacketReader(push->data(), static_cast<int>(push->size())));
            ASSERT_TRUE(items.has_value() && items->size() == 1u);
            EXPECT_EQ(items->front().time / 10000 * 60 + items->front().time / 100 % 100, minute);
        }
    }
    plat::NetClock::Release();
}

// A server started late in the day (10:15, at real speed, so the clock
// stays there) answers its first field quotes with the prices traded by
// then, not with the opening records.
TEST(SampleQuoteServerStartTest, AnswersTheFirstFieldQuotesWithThePricesOfItsStartMinute) {
    ASSERT_TRUE(SampleMarket::Generate(testsupport::SmallOpenSample(), nullptr).written);
    SampleQuoteServer::Settings settings;
    settings.startMinute = 10 * 60 + 15;
    SampleQuoteServer server(testsupport::SmallOpenSample(), settings);
    ASSERT_TRUE(server.IsListening());
    EXPECT_EQ(server.Minute(), settings.startMinute);
    const StockCode share = FirstShare(SampleModel(testsupport::SmallOpenSample()));
    QuoteRow record;
    {
        const MarketTableLock lock = LockMarketTables();
        ASSERT_EQ(ReadQuoteRow(share, record), QuoteRead::kRead);
    }
    EXPECT_GT(record.body[3], 0) << "the record holds the morning's last price before the first tick";

    Client client(server.Port());
    ASSERT_FALSE(client.LogIn().empty());
    constexpr DWORD kLastPriceBit = 1u << 3;
    // The masks and the share's market as the selection, in the three
    // units the header counts.
    PacketWriter body;
    body.Put(FieldQuoteRequest{kLastPriceBit, 0, share.marketType, 0});
    body.PadTo(3 * kRequestUnitSize);
    client.Send(plat::WireFrame::Kind::Request, Request(kPacketFieldQuotes, 3, body.Data()));
    const std::optional<std::string> answer = client.NextOfType(kPacketFieldQuotes);
    ASSERT_TRUE(answer.has_value());
    constexpr std::size_t kRowsAt = fieldquotelayout::kEntriesAt;
    constexpr std::size_t kRowSize = sizeof(StockCode) + sizeof(std::int32_t);
    const auto rowsLength = static_cast<std::size_t>(ValueAt<std::int32_t>(*answer, fieldquotelayout::kLengthAt));
    ASSERT_EQ(answer->size(), kRowsAt + rowsLength);
    ASSERT_GT(rowsLength / kRowSize, 0u);
    for (std::size_t at = kRowsAt; at + kRowSize <= answer->size(); at += kRowSize) {
        EXPECT_GT(ValueAt<std::int32_t>(*answer, at + sizeof(StockCode)), 0)
            << std::string_view(answer->data() + at + 2, 6) << " has no price at the start";
    }
}

// The program's background requester logs in beside its stock channel,
// sends its batches and their end marker, and passes every answer it gets
// on to the program: a push sent to it too would reach the program twice.
TEST_F(SampleQuoteServerTest, PushesNothingToAClientThatMarksTheEndOfItsBatches) {
    Client channel(server_->Port());
    ASSERT_FALSE(channel.LogIn().empty());
    Client requester(server_->Port());
    ASSERT_FALSE(requester.LogIn().empty());
    requester.Send(plat::WireFrame::Kind::Request, CodeList(kPacketCodeList, share_));
    requester.Send(plat::WireFrame::Kind::Request, BatchEndMarker());
    ASSERT_TRUE(requester.NextOfType(kPacketBatchEnd).has_value());

    ASSERT_TRUE(channel.NextOfType(kPacketCommentary).has_value()) << "the stock channel is still pushed";
    // What the server pushed to the requester along with that commentary
    // comes before the answer to a later request.
    requester.Send(plat::WireFrame::Kind::Request, BatchEndMarker());
    std::vector<WORD> pushed;
    for (;;) {
        const auto frame = requester.Next(kWaitMs);
        ASSERT_TRUE(frame.has_value()) << "the marker is answered";
        const WORD type = ValueAt<WORD>(frame->second, 0);
        if (type == kPacketBatchEnd) break;
        pushed.push_back(type);
    }
    EXPECT_TRUE(pushed.empty()) << "first pushed type " << std::hex << pushed.front();
}

// The server answers from the program folder's files what it does not
// answer itself, the background requester's end marker too: the marker is
// no malformed request there, a cut request still is.
TEST_F(SampleQuoteServerTest, TakesTheEndMarkerOfABatchAsNoMalformedRequest) {
    Client requester(server_->Port());
    ASSERT_FALSE(requester.LogIn().empty());
    requester.Send(plat::WireFrame::Kind::Request, Request(kPacketMarketInit, 0, "").substr(0, 10));
    requester.Send(plat::WireFrame::Kind::Request, BatchEndMarker());
    ASSERT_TRUE(requester.NextOfType(kPacketBatchEnd).has_value());
    const std::string runLog = plat::ReadFileContents((GetAppPath(kPathSetting) + "runlog.dat").str()).value_or("");
    EXPECT_EQ(runLog.find("类型1905"), std::string::npos);
    EXPECT_NE(runLog.find("离线数据包长度错误:类型0101,长度10"), std::string::npos);
}

TEST(BrokerQueueAnswerTest, AnswersEachCodeWithAQueueOfTheSamplesBrokersThatMovesWithTheMinute) {
    ASSERT_TRUE(SampleBrokers::WriteFile());
    ClearBrokerTable(TRUE);
    StockCode first;
    first.marketType = 0x2101;
    first.SetCode("00263");
    StockCode second = first;
    second.SetCode("00005");
    RequestHeader header;
    header.type = kPacketBrokerQueue;
    header.requestIndex = 7;
    header.key = 0x1234;
    header.code = first;
    header.count = 2;
    PacketWriter out(header);
    out.Put(first);
    out.Put(second);
    const std::string request = out.Take();
    const PacketReader asked(request.data(), static_cast<int>(request.size()));

    const std::string answer = BrokerQueueAnswer::Build(asked, 600);
    const PacketReader packet(answer.data(), static_cast<int>(answer.size()));
    EXPECT_EQ(packet.Type(), kPacketBrokerQueue);
    EXPECT_EQ(packet.RequestIndex(), 7);
    EXPECT_EQ(packet.Key(), 0x1234u);
    EXPECT_EQ(packet.Code(), first);
    EXPECT_EQ(packet.Count(), 2);
    std::size_t at = kPayloadAt;
    for (const StockCode& code : {first, second}) {
        ASSERT_EQ(packet.CodeAt(at), code);
        const auto count = packet.Get<std::int32_t>(at + 16);
        ASSERT_GE(count, 2) << "both sides";
        ASSERT_LE(count, 80);
        ASSERT_TRUE(packet.Holds(at + 20, 8 * static_cast<std::size_t>(count)));
        for (int item = 0; item < count; ++item) {
            const std::size_t place = at + 20 + 8 * static_cast<std::size_t>(item);
            EXPECT_NE(FindBroker(CString(packet.TextAt(place, 4))), nullptr) << "a seat of broker.ini";
            EXPECT_LE(packet.Get<std::int16_t>(place + 4), 1);
            EXPECT_LT(packet.Get<std::int16_t>(place + 6), SampleBrokers::kSteps);
        }
        at += 20 + 8 * static_cast<std::size_t>(count);
    }
    EXPECT_EQ(at, answer.size());
    EXPECT_NE(BrokerQueueAnswer::Build(asked, 601), answer) << "the queue moves with the minute";
    ClearBrokerTable(TRUE);
}

// The right-hand panels' requests of the day played: a day request with
// the rows wanted (order queue), from the first record unless told.
std::string PanelRequest(WORD type, const StockCode& code, WORD rows, std::int32_t date, std::int16_t start = 0) {
    RequestHeader header;
    header.type = type;
    header.code = code;
    PacketWriter request(header);
    request.Put(dayrequestlayout::kCodeAt, code);
    request.Put(dayrequestlayout::kStartAt, start);
    request.Put(dayrequestlayout::kCountAt, rows);
    request.Put(dayrequestlayout::kDateAt, date);
    return request.Take();
}

// Large trades go out as 0x0A01 keyed 0x0A01: a 16-bit count at 16, then
// per trade its code, an unread word, the minute, price and shares.
TEST(PushPacketsTest, PushesTheTradesOfAtLeastTheLeastLotsWithTheirOwnShares) {
    StockCode code{};
    code.marketType = 0x1101;
    std::memcpy(code.code, "600001", 6);
    // Trades of 39999, 40000 and 5 shares after 1000 shares before them.
    const std::vector<SampleTick> ticks = {{3, 1000, 40999, 0, 0}, {4, 1010, 80999, 0, 0}, {4, 1020, 81004, 0, 0}};
    const std::string push = PushPackets::MassPush({{code, &ticks, 1000}}, 400, 7);
    ASSERT_EQ(push.size(), 18u + 20u);
    EXPECT_EQ(ValueAt<WORD>(push, 0), kPacketCodeList);
    EXPECT_EQ(ValueAt<BYTE>(push, 2), 7);
    EXPECT_EQ(ValueAt<DWORD>(push, 4), kPacketCodeList);
    EXPECT_EQ(ValueAt<WORD>(push, 16), 1);
    EXPECT_EQ(std::memcmp(push.data() + 18, &code, sizeof code), 0);
    EXPECT_EQ(ValueAt<std::int16_t>(push, 28), 4);
    EXPECT_EQ(ValueAt<std::int32_t>(push, 30), 1010);
    EXPECT_EQ(ValueAt<std::uint32_t>(push, 34), 40000u);
    EXPECT_TRUE(PushPackets::MassPush({{code, &ticks, 1000}}, 401, 7).empty()) << "no trade that large";
}

TEST(PushPacketsTest, CommentaryComesAsOneItemOfItsSourceAndEveryOtherOneIsShortened) {
    for (const int minute : {9 * 60 + 45, 10 * 60}) {
        const std::string push = PushPackets::CommentaryPush(20240315, minute);
        const PacketReader packet(push.data(), static_cast<int>(push.size()));
        EXPECT_EQ(packet.Type(), kPacketCommentary);
        EXPECT_EQ(packet.Get<WORD>(16), PushPackets::kCommentarySource);
        const std::optional<std::vector<CommentaryItem>> items = ReadCommentaryItems(packet);
        ASSERT_TRUE(items.has_value());
        ASSERT_EQ(items->size(), 1u);
        const CommentaryItem& item = items->front();
        EXPECT_EQ(item.date, 20240315);
        EXPECT_EQ(item.time, minute / 60 * 10000 + minute % 60 * 100);
        EXPECT_EQ(item.kind, minute == 10 * 60 ? 0 : 1);
        EXPECT_EQ(item.text, minute == 10 * 60 ? PushPackets::CommentaryText(minute) : "2024031594500.cnt")
            << "a shortened item names the file of its whole text";
        EXPECT_EQ(push.size(), 20u + 76u + item.text.size());
    }
}

TEST(PanelAnswersTest, AnswersTheOrderQueueFiguresAndLimitsOfTheDayPlayed) {
    ASSERT_TRUE(SampleMarket::Generate(testsupport::SmallOpenSample(), nullptr).written);
    LiveMarket market(testsupport::SmallOpenSample());
    const StockCode share = FirstShare(market.Model());
    const int security = market.SecurityOf(share);
    ASSERT_TRUE(market.AdvanceTo(market.StockOpenMinute() + 10));
    const std::vector<SampleTick>& ticks = market.DayTicks(security);
    ASSERT_GT(ticks.size(), 5u);
    auto reader = [](const std::string& packet) { return PacketReader(packet.data(), static_cast<int>(packet.size())); };

    const std::string queue = PanelAnswers::OrderQueue(reader(PanelRequest(kPacketBsoRecords, share, 5, 0)), market);
    ASSERT_EQ(queue.size(), 28u + 5 * 96u) << "the last five trades";
    EXPECT_EQ(ValueAt<std::int32_t>(queue, 24), 5);
    const std::size_t last = 28 + 4 * 96;
    EXPECT_EQ(ValueAt<std::uint32_t>(queue, last + 4), ticks.back().totalVolume);
    EXPECT_EQ(ValueAt<std::int32_t>(queue, last + 8), ticks.back().price);
    EXPECT_EQ(ValueAt<std::int32_t>(queue, last + 16), ticks.back().bid) << "best bid of the trade";
    EXPECT_EQ(ValueAt<std::int32_t>(queue, last + 56), ticks.back().ask);
    EXPECT_LT(ValueAt<std::int32_t>(queue, last + 24), ticks.back().bid) << "the second bid below";
    EXPECT_TRUE(PanelAnswers::OrderQueue(reader(PanelRequest(kPacketBsoRecords, share, 5, 20200101)), market).empty())
        << "another day is the stored days'";
    EXPECT_TRUE(PanelAnswers::OrderQueue(reader(PanelRequest(kPacketBsoRecords, StockCode(), 5, 0)), market).empty());
    // A first record of -1 asks for every trade of the day, each with the
    // previous close.
    const std::string all = PanelRequest(kPacketBsoRecords, share, 0, 0, -1);
    const std::string day = PanelAnswers::OrderQueue(reader(all), market);
    EXPECT_EQ(ValueAt<std::int32_t>(day, 24), static_cast<std::int32_t>(ticks.size()));
    EXPECT_EQ(ValueAt<std::int32_t>(day, 28 + 12), market.Today(security).previousClose);
    // The open's trade came before the book: its levels are empty, not
    // the next book moved down to zero.
    ASSERT_EQ(ticks.front().bid, 0);
    ASSERT_EQ(ticks.front().ask, 0);
    for (std::size_t level = 16; level < 96; level += 4) EXPECT_EQ(ValueAt<std::int32_t>(day, 28 + level), 0) << level;

    // An index's points of the day so far, one a minute from the open.
    const StockCode index = FirstOfKind(market.Model(), SampleSecurity::Kind::kIndex);
    const std::string points = PanelAnswers::IndexMinutes(reader(PanelRequest(kPacketTick16Records, index, 0, 0)), market);
    const auto pointCount = ValueAt<std::int16_t>(points, 16);
    ASSERT_GT(pointCount, 5);
    ASSERT_EQ(points.size(), 20u + 16u * static_cast<std::size_t>(pointCount));
    const SampleQuote& newest = market.Today(market.SecurityOf(index)).trendDays.back().points.back();
    const std::size_t newestAt = 20 + 16 * static_cast<std::size_t>(pointCount - 1);
    EXPECT_EQ(ValueAt<std::int32_t>(points, newestAt), newest.last);
    EXPECT_EQ(ValueAt<std::uint32_t>(points, newestAt + 4), newest.volume);
    EXPECT_EQ(ValueAt<std::uint16_t>(points, newestAt + 12), newest.rising);
    EXPECT_TRUE(PanelAnswers::IndexMinutes(reader(PanelRequest(kPacketTick16Records, share, 0, 0)), market).empty())
        << "a share has no index points";

    const std::string figures = PanelAnswers::DayFigures(reader(PanelRequest(kPacketDayFigures, share, 0, 0)), market);
    ASSERT_EQ(figures.size(), 68u);
    EXPECT_EQ(ValueAt<WORD>(figures, 0), kPacketDayFigures);
    EXPECT_EQ(ValueAt<std::int32_t>(figures, 16), ticks.back().minute) << "the minute of the last trade";
    EXPECT_EQ(ValueAt<std::uint32_t>(figures, 20), market.Today(security).quote.volume);
    EXPECT_EQ(ValueAt<std::uint32_t>(figures, 32), ticks.size());
    EXPECT_GT(ValueAt<std::int32_t>(figures, 36), 0) << "a 10-day average";
    EXPECT_GE(ValueAt<std::int32_t>(figures, 56), ValueAt<std::int32_t>(figures, 48)) << "year high over month high";

    const std::string limits = PanelAnswers::PriceLimits(reader(PanelRequest(kPacketPriceLimits, share, 0, 0)), market);
    ASSERT_EQ(limits.size(), 36u);
    const double reference = market.Today(security).previousClose;
    // Whole steps of a hundredth (10 stored units) within a step of 10%.
    EXPECT_NEAR(ValueAt<float>(limits, 28), reference * 1.1, 10.0);
    EXPECT_NEAR(ValueAt<float>(limits, 32), reference * 0.9, 10.0);
    EXPECT_EQ(static_cast<int>(ValueAt<float>(limits, 28)) % 10, 0);

    const std::string statistics =
        PanelAnswers::HongKongStatistics(reader(PanelRequest(kPacketHongKongStatistics, share, 0, 0)), market);
    ASSERT_EQ(statistics.size(), 80u);
    EXPECT_EQ(std::memcmp(statistics.data() + 8, &share, sizeof share), 0) << "the stock's answer";
    EXPECT_EQ(ValueAt<std::int32_t>(statistics, 28), market.Today(security).previousClose);
    EXPECT_EQ(ValueAt<std::int32_t>(statistics, 52), ValueAt<std::int32_t>(figures, 40)) << "the 20-day average";
    EXPECT_GT(ValueAt<std::int32_t>(statistics, 76), 0) << "a volatility";
    EXPECT_GT(ValueAt<std::int32_t>(statistics, 36), 0) << "an expected P/E";

    // Large trades of the share's market between 1 and 30000 hundred lots.
    PacketWriter mass(testsupport::HeaderOf(kPacketMassData));
    mass.Put(masslayout::kLowerAt, std::int16_t{1});
    mass.Put(masslayout::kUpperAt, std::int16_t{30000});
    mass.Put(masslayout::kMarketTypesAt, static_cast<WORD>((share.marketType & 0xFFF0) | 1));
    mass.Zeros(masslayout::kRequestSize - mass.Size());
    const std::string trades = PanelAnswers::MassData(reader(mass.Data()), market);
    ASSERT_GT(trades.size(), 148u);
    const auto count = ValueAt<std::int32_t>(trades, 144);
    ASSERT_EQ(trades.size(), 148u + 24u * static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        const auto lots = ValueAt<std::int32_t>(trades, 148 + 24 * static_cast<std::size_t>(i) + 16);
        EXPECT_GE(lots, 100);
        EXPECT_LT(lots, 3000000);
    }
    mass.Put(masslayout::kLowerAt, std::int16_t{30000});
    EXPECT_TRUE(PanelAnswers::MassData(reader(mass.Data()), market).empty()) << "nothing that large";

    // A broker seat's places: one block of the seat, 12 bytes a place.
    ASSERT_TRUE(SampleBrokers::WriteFile());
    PacketWriter seat(testsupport::HeaderOf(kPacketBrokerSeats, 1));
    seat.Text("1001", sizeof(BrokerQueueEntry::seat));
    const std::string places = BrokerQueueAnswer::BuildSeats(reader(seat.Data()), market.StockOpenMinute() + 10, market);
    EXPECT_EQ(ValueAt<std::int32_t>(places, 16), 1);
    EXPECT_EQ(places.substr(20, 4), "1001");
    EXPECT_EQ(places.size(), 28u + 12u * static_cast<std::size_t>(ValueAt<std::int32_t>(places, 24)));
    ClearBrokerTable(TRUE);
}

}  // namespace
}  // namespace servertest
