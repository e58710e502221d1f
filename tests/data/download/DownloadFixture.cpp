#include "comm/CSiteSettingsBase.h"
#include "comm/MarketTables.h"
#include "comm/PacketTypes.h"
#include "data/download/DownloadSharedState.h"
#include "disk/BarFiles.h"
#include "disk/DownloadAnswers.h"
#include "disk/LocalDataPaths.h"
#include "foundation/AppPath.h"
#include "platform/base/ByteWriter.h"
#include "platform/sys/FileSystem.h"
#include "tests/comm/ChannelFixture.h"
#include "tests/comm/MarketFixture.h"
#include "tests/data/download/DownloadFixture.h"


namespace downloadtest {

namespace dp = downloadpacket;

void DownloadTest::SetUp() {
    UiTest::SetUp();
    DownloadSharedState::Reset();
    // The data roots belong to the program folder, which is new in each test.
    ResetLocalDataPaths();
    InitLocalDataPaths();
    GetAppPath(kPathSetting);
    GetSiteConfig() = SiteConfig();
    ASSERT_TRUE(quotes_.IsListening());
    quotes_.SetRequestHandler([this](std::string_view request) { return Answer(request); });
    commtest::WriteServers({commtest::MakeServer("行情测试", "127.0.0.1", quotes_.Port())});
    commtest::InstallSiteConfig(commtest::MakeSiteConfig({"行情测试"}, true));
    commtest::MarketBuilder(0x1100).SubMarket("上证A股", 1, {{"600000", "浦发银行"}, {"600001", "邯郸钢铁"}}).Register();
    commtest::MarketBuilder(0x1200).SubMarket("深证A股", 1, {{"000001", "平安银行"}}).Register();
}

void DownloadTest::TearDown() {
    DestroyAllMarketTables();
    DownloadSharedState::Reset();
    UiTest::TearDown();
}

void DownloadTest::ServeBars(const StockCode& code, WORD answerCode, const std::vector<std::int32_t>& dates) {
    KLineArray bars;
    for (const std::int32_t date : dates) {
        KLineRecord bar{};
        bar.time = date;
        bar.open = bar.high = bar.low = bar.close = 1000;
        bars.push_back(bar);
    }
    const std::string data = EncodeBars(bars.data(), static_cast<int>(bars.size()));
    const std::lock_guard guard(lock_);
    served_.push_back(dp::BuildAnswer(code, answerCode, static_cast<WORD>(dp::kPeriodDay),
                                      static_cast<std::uint32_t>(data.size()), data));
}

std::vector<std::string> DownloadTest::DownloadRequests() const {
    std::vector<std::string> requests;
    for (std::string& request : quotes_.Requests()) {
        if (PacketReader(request.data(), static_cast<int>(request.size())).Type() == kPacketDownload) {
            requests.push_back(std::move(request));
        }
    }
    return requests;
}

std::vector<std::string> DownloadTest::Answer(std::string_view request) {
    const PacketReader packet(request.data(), static_cast<int>(request.size()));
    if (packet.Type() == kPacketBatchEnd) return {BatchEndMarker()};
    if (packet.Type() != kPacketDownload) return {};
    if (packet.Get<WORD>(dp::kKindAt) == dp::kKindMarketList) {
        plat::ByteWriter entries;
        for (const auto& [type, name] : {std::pair<WORD, const char*>{0x1100, "国内股票-上证证券"},
                                         std::pair<WORD, const char*>{0x1200, "国内股票-深证证券"}}) {
            entries.U16(type);
            entries.FixedString(name, dp::kMarketNameBytes);
        }
        return {dp::BuildAnswer(StockCode(), dp::kAnswerMarketList, 0, listedCount_, entries.Data())};
    }
    std::vector<std::string> answers;
    {
        const std::lock_guard guard(lock_);
        answers.swap(served_);
    }
    answers.push_back(dp::BuildAnswer(StockCode(), dp::kAnswerEnd, 0, 0, {}));
    return answers;
}

StockCode DownloadTest::Market(WORD type) {
    StockCode code;
    code.marketType = type;
    return code;
}

StockCode DownloadTest::Stock(WORD type, const char* text) {
    StockCode code = Market(type);
    code.SetCode(text);
    return code;
}

std::vector<std::int32_t> DownloadTest::FileDates(const CString& path) {
    KLineArray bars;
    DecodeBars(plat::ReadFileContents(path.str()).value_or(""), bars);
    std::vector<std::int32_t> dates;
    for (const KLineRecord& bar : bars) dates.push_back(bar.time);
    return dates;
}

}  // namespace downloadtest
