/*
 * Runs the download dialog against a scripted quote server and gives the tests short calls to
 * drive both. Bars a test queues are encoded at once and wait under a lock until the next download
 * request other than a market list, whose answer takes them and adds the end marker. The dialog
 * helpers act through window messages and read results back from the controls, while stored data
 * is checked by decoding the bar files. Set-up must come before a dialog is made, because the
 * dialog connects to the server address written there; on the way down the dialog closes before
 * the hook, the market tables and the shared state go.
 */
#include "comm/CSiteSettingsBase.h"
#include "comm/MarketTables.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "data/common/ServerMaintenanceApi.h"
#include "data/download/DownloadSharedState.h"
#include "disk/files/BarFiles.h"
#include "disk/offline/DownloadAnswers.h"
#include "disk/files/LocalDataPaths.h"
#include "foundation/AppPath.h"
#include "platform/afx/CDateTimeCtrl.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/ComboBoxConstants.h"
#include "platform/net/AnswerCompressionApi.h"
#include "platform/core/CTime.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowTreeApi.h"
#include "tests/comm/ChannelFixture.h"
#include "tests/comm/MarketFixture.h"
#include "tests/data/download/DownloadFixture.h"
#include "tests/support/ui/WaitUntil.h"


namespace downloadtest {

namespace dp = downloadpacket;

void DownloadTest::SetUp() {
    UiTest::SetUp();
    DownloadSharedState::Reset();
    // The data roots belong to the program folder, which is new in each test.
    ResetLocalDataPaths();
    InitLocalDataPaths();
    GetAppPath(kPathSetting);
    // The call returns the shared object itself, so this assignment drops the site settings an
    // earlier test left.
    GetSiteConfig() = SiteConfig();
    ASSERT_TRUE(quotes_.IsListening());
    quotes_.SetRequestHandler([this](std::string_view request) { return Answer(request); });
    // The address needs the server's real port, so the server has to be listening by now.
    commtest::WriteServers({commtest::MakeServer("行情测试", "127.0.0.1", quotes_.Port())});
    commtest::InstallSiteConfig(commtest::MakeSiteConfig({"行情测试"}, true));
    // Two stocks here, one in the other market: the progress range of a whole-market run is
    // expected to be 2 for this market.
    commtest::MarketBuilder(0x1100).SubMarket("上证A股", 1, {{"600000", "浦发银行"}, {"600001", "邯郸钢铁"}}).Register();
    commtest::MarketBuilder(0x1200).SubMarket("深证A股", 1, {{"000001", "平安银行"}}).Register();
}

void DownloadTest::TearDown() {
    DestroyAllMarketTables();
    DownloadSharedState::Reset();
    UiTest::TearDown();
}

// Each call queues one answer, and several calls before a run go out together in call order. Dates
// are taken as given, neither sorted nor checked, so a test can serve 20120515 before 20120513.
void DownloadTest::ServeBars(const StockCode& code, WORD answerCode, const std::vector<std::int32_t>& dates,
                             bool compressed) {
    KLineArray bars;
    for (const std::int32_t date : dates) {
        KLineRecord bar{};
        bar.time = date;
        bar.open = bar.high = bar.low = bar.close = 1000;
        bars.push_back(bar);
    }
    const std::string data = EncodeBars(bars.data(), static_cast<int>(bars.size()));
    // The length field holds the byte count of the encoded bars here, while the market list puts
    // its number of entries in the same place.
    const std::string answer =
        dp::BuildAnswer(code, answerCode, static_cast<WORD>(dp::kPeriodDay), static_cast<std::uint32_t>(data.size()), data);
    const std::lock_guard guard(lock_);
    // Compression covers the whole answer, header included, and not just the bars.
    served_.push_back(compressed ? plat::CompressAnswer(answer) : answer);
}

// The market list request counts too: after OpenListed the size is 1, and the first run's request
// is at index 1.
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
        PacketWriter entries;
        for (const auto& [type, name] : {std::pair<WORD, const char*>{0x1100, "国内股票-上证证券"},
                                         std::pair<WORD, const char*>{0x1200, "国内股票-深证证券"}}) {
            entries.Put(type);
            entries.Text(name, dp::kMarketNameBytes);
        }
        // The body holds two entries whatever listedCount_ says, so a test that sets 1000 sends a
        // count the data does not back.
        return {dp::BuildAnswer(StockCode(), dp::kAnswerMarketList, 0, listedCount_, entries.Data())};
    }
    std::vector<std::string> answers;
    {
        const std::lock_guard guard(lock_);
        // The swap empties the queue, so bars are served for one run; a run with nothing queued
        // gets the end marker alone and still completes.
        answers.swap(served_);
    }
    answers.push_back(dp::BuildAnswer(StockCode(), dp::kAnswerEnd, 0, 0, {}));
    return answers;
}

// A code with just the market type set is how a request names a whole checked market.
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

// Dates come in file order, so a comparison also checks where a merge put its bars.
std::vector<std::int32_t> DownloadTest::FileDates(const CString& path) {
    KLineArray bars;
    DecodeBars(plat::ReadFileContents(path.str()).value_or(""), bars);
    std::vector<std::int32_t> dates;
    for (const KLineRecord& bar : bars) dates.push_back(bar.time);
    return dates;
}

std::vector<HWND> WindowsTitled(const CString& caption) {
    struct Search {
        CString caption;
        std::vector<HWND> found;
    } search{caption, {}};
    ::EnumWindows(
        [](HWND hwnd, LPARAM lParam) -> BOOL {
            auto* wanted = reinterpret_cast<Search*>(lParam);
            // A caption longer than 127 bytes is cut here and would not match.
            char text[128] = {};
            ::GetWindowText(hwnd, text, sizeof text);
            if (wanted->caption == text) wanted->found.push_back(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void DownloadDialogTest::SetUp() {
    DownloadTest::SetUp();
    // dialogs_ is looked up at each request, so a test may replace it at any time without
    // installing the hook again.
    hook_.emplace([this](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.kind == plat::ModalKind::MessageBox) {
            boxes_.push_back(request.text);
            return IDYES;
        }
        return dialogs_ ? dialogs_(request) : std::nullopt;
    });
}

void DownloadDialogTest::TearDown() {
    // A test that closes the dialog itself must set dialog_ to null, or this line reaches through
    // the old pointer.
    if (dialog_ != nullptr && ::IsWindow(dialog_->m_hWnd)) dialog_->SendMessage(WM_COMMAND, IDCANCEL, 0);
    hook_.reset();
    SetServerMaintenanceBuild(false);
    DownloadTest::TearDown();
}

CDataDownload& DownloadDialogTest::OpenListed() {
    dialog_ = new CDataDownload();
    EXPECT_TRUE(dialog_->CreateModeless());
    EXPECT_TRUE(testsupport::WaitUntil([this] { return Children().size() == 2; }, "the market list"));
    return *dialog_;
}

CString DownloadDialogTest::Text(UINT id) const {
    CString text;
    dialog_->GetDlgItemText(id, text);
    return text;
}

CTreeCtrl& DownloadDialogTest::Tree() const {
    return *static_cast<CTreeCtrl*>(dialog_->GetDlgItem(CDataDownload::kTree));
}

std::vector<CString> DownloadDialogTest::Children() const {
    std::vector<CString> names;
    const HTREEITEM root = Tree().GetRootItem();
    if (root == HTREEITEM()) return names;
    for (HTREEITEM item = Tree().GetChildItem(root); item != HTREEITEM(); item = Tree().GetNextSiblingItem(item)) {
        names.push_back(Tree().GetItemText(item));
    }
    return names;
}

// The index counts from 0 and must exist. Checks add up: a market checked earlier stays checked.
void DownloadDialogTest::CheckChild(int index) {
    HTREEITEM item = Tree().GetChildItem(Tree().GetRootItem());
    for (int i = 0; i < index; ++i) item = Tree().GetNextSiblingItem(item);
    Tree().SetCheck(item, TRUE);
}

std::vector<CString> DownloadDialogTest::Operations() const {
    std::vector<CString> texts;
    const HWND list = dialog_->GetDlgItem(CDataDownload::kOperationList)->m_hWnd;
    const int count = static_cast<int>(::SendMessage(list, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        // CB_GETLBTEXT is given no buffer size, so an entry must fit in 128 bytes with its
        // terminator.
        char text[128] = {};
        ::SendMessage(list, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        texts.emplace_back(text);
    }
    return texts;
}

// Finds the entry by its item data, since positions differ between the normal list and the longer
// server one.
void DownloadDialogTest::Choose(int operation) {
    const HWND list = dialog_->GetDlgItem(CDataDownload::kOperationList)->m_hWnd;
    const int count = static_cast<int>(::SendMessage(list, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        if (static_cast<int>(::SendMessage(list, CB_GETITEMDATA, static_cast<WPARAM>(i), 0)) == operation) {
            ::SendMessage(list, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
        }
    }
    // CB_SETCURSEL does not notify the parent, so the change message is sent by hand.
    dialog_->SendMessage(WM_COMMAND, MAKEWPARAM(CDataDownload::kOperationList, CBN_SELCHANGE),
                         static_cast<LPARAM>(list.value));
}

// Returns after the dialog has handled the click. A check box is not toggled by it, so tests set
// its state first.
void DownloadDialogTest::Press(UINT id) { dialog_->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

void DownloadDialogTest::SetDays(int startDay, int endDay) {
    const CTime start(2012, 5, startDay, 0, 0, 0);
    const CTime end(2012, 5, endDay, 0, 0, 0);
    static_cast<CDateTimeCtrl*>(dialog_->GetDlgItem(CDataDownload::kStartPicker))->SetTime(start);
    static_cast<CDateTimeCtrl*>(dialog_->GetDlgItem(CDataDownload::kEndPicker))->SetTime(end);
}

::testing::AssertionResult DownloadDialogTest::WaitForStatus(const char* text) {
    // Succeeds at once if the line still shows this text from an earlier run.
    return testsupport::WaitUntil([&] { return Text(CDataDownload::kStatusLine1) == text; }, text);
}

}  // namespace downloadtest
