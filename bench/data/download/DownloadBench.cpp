// A year of day bars of every market of the full sample, downloaded by
// the download dialog from the sample quote server and installed into
// bar files of their own folder, against the floor: the same answer bytes
// through the transport's server to a plain client, plus the bar writer
// alone for each answer. Timed in turns (AlternatingRatio, time passed),
// printed as "ratio" (goal: at most 1.3).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "comm/CMarketTable.h"
#include "comm/DownloadPacket.h"
#include "comm/MarketTables.h"
#include "comm/PacketReader.h"
#include "data/download/CDataDownload.h"
#include "data/download/DownloadSharedState.h"
#include "disk/offline/DownloadAnswers.h"
#include "disk/install/DownloadedBarFiles.h"
#include "disk/info/InfoFolders.h"
#include "disk/files/LocalDataPaths.h"
#include "foundation/AppPath.h"
#include "platform/afx/CTreeCtrl.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/DialogConstants.h"
#include "platform/core/CTime.h"
#include "platform/net/LoopbackServer.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/Backend.h"
#include "platform/win/HeadlessBackend.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WinMessages.h"
#include "sample/SampleMarket.h"
#include "server/SampleQuoteServer.h"
#include "server/TerminalSite.h"
#include "tests/support/AlternatingRatio.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/quoteserver/RawFrameClient.h"
#include "tests/support/ProgramFolderSwitch.h"

namespace downloadbench {
namespace {

namespace dp = downloadpacket;

constexpr DWORD kWaitMs = 60'000;
constexpr int kLastDate = 20240315;
constexpr int kFirstDate = 20230316;
constexpr char kDone[] = "顺利完成";

// The received bars go to a folder of their own, so that the sample the
// server reads stays as it is.
CString ReceivedRoot() { return GetAppFolder() + "Received\\"; }

std::vector<std::filesystem::path> ReceivedFiles() {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(plat::HostPath(ReceivedRoot().str()), error)) {
        if (entry.is_regular_file(error)) files.push_back(entry.path());
    }
    return files;
}

// The received files removed; their folders stay, as the program keeps
// the folders it made.
void RemoveReceived() {
    std::error_code error;
    for (const std::filesystem::path& file : ReceivedFiles()) std::filesystem::remove(file, error);
}

// Every market of the sample that has stocks.
std::vector<StockCode> SampleMarkets() {
    std::vector<StockCode> markets;
    WalkMarketTables([&](CMarketTable& table) {
        if (table.GetStockListSize() > 0) {
            StockCode market;
            market.marketType = table.marketType;
            markets.push_back(market);
        }
        return false;
    });
    return markets;
}

// Serves the thread's messages until done() holds.
template <class Done>
void PumpUntil(Done done) {
    while (!done()) {
        ::WaitMessage();
        plat::PumpWaitingMessages();
    }
}

// The download dialog of the bench's thread, connected to the server,
// with every market checked and the year's dates set.
class DownloadDialog {
public:
    DownloadDialog() : dialog_(new CDataDownload()) {
        dialog_->CreateModeless();
        PumpUntil([this] { return Tree().GetChildItem(Tree().GetRootItem()) != HTREEITEM(); });
        for (HTREEITEM item = Tree().GetChildItem(Tree().GetRootItem()); item != HTREEITEM();
             item = Tree().GetNextSiblingItem(item)) {
            Tree().SetCheck(item, TRUE);
        }
        static_cast<CDateTimeCtrl*>(dialog_->GetDlgItem(CDataDownload::kStartPicker))->SetTime(CTime(2023, 3, 16, 0, 0, 0));
        static_cast<CDateTimeCtrl*>(dialog_->GetDlgItem(CDataDownload::kEndPicker))->SetTime(CTime(2024, 3, 15, 0, 0, 0));
    }
    ~DownloadDialog() { dialog_->SendMessage(WM_COMMAND, IDCANCEL, 0); }
    DownloadDialog(const DownloadDialog&) = delete;
    DownloadDialog& operator=(const DownloadDialog&) = delete;

    // One download of the checked markets; false when it did not end well.
    bool Run() {
        dialog_->SendMessage(WM_COMMAND, MAKEWPARAM(CDataDownload::kStartButton, BN_CLICKED), 0);
        PumpUntil([this] { return IsIdle(); });
        return Status() == kDone;
    }

    CString Status() const {
        CString text;
        dialog_->GetDlgItemText(CDataDownload::kStatusLine1, text);
        return text;
    }

private:
    CTreeCtrl& Tree() const { return *static_cast<CTreeCtrl*>(dialog_->GetDlgItem(CDataDownload::kTree)); }
    // The tree is enabled again once the operation ended.
    bool IsIdle() const { return Tree().IsWindowEnabled() != FALSE; }

    CDataDownload* dialog_;
};

// The floor: the answers of the same request sent by the transport's
// server to a plain client, each answer's bars then written alone.
class PlainDownload {
public:
    PlainDownload(std::string request, std::vector<std::string> answers)
        : request_(std::move(request)), answers_(std::move(answers)) {
        plat::LoopbackServer::Handlers handlers;
        handlers.request = [this](plat::LoopbackServer::ClientId, std::string_view) { return answers_; };
        server_.SetHandlers(std::move(handlers));
        client_.emplace(server_.Port());
        loggedIn_ = !client_->LogIn(kWaitMs).empty();
    }
    bool IsReady() const { return loggedIn_; }
    // The answers that carry bars.
    std::size_t BarAnswers() const {
        return static_cast<std::size_t>(std::count_if(answers_.begin(), answers_.end(), [](const std::string& answer) {
            return PacketReader(answer.data(), static_cast<int>(answer.size())).Get<WORD>(dp::kAnswerCodeAt) ==
                   dp::kAnswerMerge;
        }));
    }
    std::size_t Bytes() const {
        std::size_t bytes = 0;
        for (const std::string& answer : answers_) bytes += answer.size();
        return bytes;
    }

    bool Run() {
        if (!client_->Send(plat::WireFrame::Kind::Request, request_)) return false;
        for (std::size_t i = 0; i < answers_.size(); ++i) {
            const std::optional<testsupport::RawFrameClient::Frame> frame = client_->Next(kWaitMs);
            if (!frame) return false;
            const PacketReader answer(frame->second.data(), static_cast<int>(frame->second.size()));
            if (answer.Get<WORD>(dp::kAnswerCodeAt) != dp::kAnswerMerge) continue;
            const std::uint32_t length = answer.Get<std::uint32_t>(dp::kAnswerLengthAt);
            const CString path = DownloadedDataFilePath(answer.CodeAt(8), dp::kPeriodDay, ReceivedRoot());
            if (!ReplaceDownloadedData(path, dp::kPeriodDay, answer.BytesFrom(dp::kAnswerDataAt).substr(0, length), {}))
                return false;
        }
        return true;
    }

private:
    std::string request_;
    std::vector<std::string> answers_;
    plat::LoopbackServer server_;
    std::optional<testsupport::RawFrameClient> client_;
    bool loggedIn_ = false;
};

// The request of the dialog's download.
std::string YearRequest() {
    return dp::BuildRequest(
        {.start = kFirstDate, .end = kLastDate, .flags = dp::kFlagNoToday | dp::kFlagAlways, .codes = SampleMarkets()});
}

std::vector<std::string> Answers(const std::string& request) {
    return AnswerDownloadRequest(PacketReader(request.data(), static_cast<int>(request.size())));
}

void DownloadYearOfDaysAgainstTransportAndWriter(benchmark::State& state) {
    const testsupport::TemporaryFolder folder;
    testsupport::SwitchProgramFolder(folder.Path());
    plat::Backend::Install(std::make_shared<plat::HeadlessBackend>(SIZE{1024, 768}));
    {
        SampleOptions options;
        options.size = SampleSize::kFull;
        options.lastDate = kLastDate;
        if (!SampleMarket::Generate(options, nullptr).written) {
            state.SkipWithError("no sample");
            return;
        }
        SampleQuoteServer::Settings settings;
        settings.startMinute = 0;
        SampleQuoteServer server(options, settings);
        TerminalSite::PointAt(server.Port());
        DownloadSharedState::SetAfterHoursDataPath(ReceivedRoot());
        DownloadDialog dialog;
        const std::string request = YearRequest();
        PlainDownload plain(request, Answers(request));
        if (!plain.IsReady()) {
            state.SkipWithError("the plain client was not answered");
            return;
        }
        // Every answer's bars are stored, by the dialog as by the floor.
        for (auto* run : {+[](DownloadDialog& d, PlainDownload&) { return d.Run(); },
                          +[](DownloadDialog&, PlainDownload& p) { return p.Run(); }}) {
            RemoveReceived();
            if (!run(dialog, plain) || ReceivedFiles().size() != plain.BarAnswers()) {
                state.SkipWithError("not every answer was stored");
                return;
            }
        }
        bool stored = true;
        auto ours = [&] { stored = dialog.Run() && stored; };
        auto floor = [&] { stored = plain.Run() && stored; };
        auto between = [] { RemoveReceived(); };
        testsupport::AlternatingRatio ratio(CLOCK_MONOTONIC);
        for (auto _ : state) ratio.Run(ours, floor, between);
        if (!stored) state.SkipWithError("a download did not end well");
        state.counters["ratio"] = ratio.Median();
        state.counters["answer_MB"] = static_cast<double>(plain.Bytes()) / 1e6;
        state.counters["stocks"] = static_cast<double>(plain.BarAnswers());
    }
    DestroyAllMarketTables();
    DownloadSharedState::Reset();
    plat::Backend::Install(nullptr);
}
BENCHMARK(DownloadYearOfDaysAgainstTransportAndWriter)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
}  // namespace downloadbench
