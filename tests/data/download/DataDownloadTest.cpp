#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comm/PacketTypes.h"
#include "data/common/ServerMaintenanceApi.h"
#include "data/download/CDataDownload.h"
#include "data/download/DownloadSharedState.h"
#include "formula/DragDataRecord.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CTreeCtrl.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/ComboBoxConstants.h"
#include "platform/controls/DialogItemApi.h"
#include "platform/core/CTime.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/MessageApi.h"
#include "platform/win/ModalHook.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowTreeApi.h"
#include "tests/data/download/DownloadFixture.h"
#include "tests/support/ui/WaitUntil.h"

namespace downloadtest {
namespace {

namespace dp = downloadpacket;

const char kDayFile[] = "C:\\JolenStar\\data\\国内股票-上证证券\\day\\600000.day";

class DataDownloadTest : public DownloadTest {
protected:
    void SetUp() override {
        DownloadTest::SetUp();
        hook_.emplace([this](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
            if (request.kind != plat::ModalKind::MessageBox) return std::nullopt;
            boxes_.push_back(request.text);
            return IDYES;
        });
    }
    void TearDown() override {
        if (dialog_ != nullptr && ::IsWindow(dialog_->m_hWnd)) dialog_->SendMessage(WM_COMMAND, IDCANCEL, 0);
        hook_.reset();
        SetServerMaintenanceBuild(false);
        DownloadTest::TearDown();
    }

    // A dialog of this thread, connected and with its market list.
    CDataDownload& OpenListed() {
        dialog_ = new CDataDownload();
        EXPECT_TRUE(dialog_->CreateModeless());
        EXPECT_TRUE(testsupport::WaitUntil([this] { return Children().size() == 2; }, "the market list"));
        return *dialog_;
    }
    CString Text(UINT id) const {
        CString text;
        dialog_->GetDlgItemText(id, text);
        return text;
    }
    CTreeCtrl& Tree() const { return *static_cast<CTreeCtrl*>(dialog_->GetDlgItem(CDataDownload::kTree)); }
    std::vector<CString> Children() const {
        std::vector<CString> names;
        const HTREEITEM root = Tree().GetRootItem();
        if (root == HTREEITEM()) return names;
        for (HTREEITEM item = Tree().GetChildItem(root); item != HTREEITEM(); item = Tree().GetNextSiblingItem(item)) {
            names.push_back(Tree().GetItemText(item));
        }
        return names;
    }
    void CheckChild(int index) {
        HTREEITEM item = Tree().GetChildItem(Tree().GetRootItem());
        for (int i = 0; i < index; ++i) item = Tree().GetNextSiblingItem(item);
        Tree().SetCheck(item, TRUE);
    }
    std::vector<CString> Operations() const {
        std::vector<CString> texts;
        const HWND list = dialog_->GetDlgItem(CDataDownload::kOperationList)->m_hWnd;
        const int count = static_cast<int>(::SendMessage(list, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            char text[128] = {};
            ::SendMessage(list, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            texts.emplace_back(text);
        }
        return texts;
    }
    void Choose(int operation) {
        const HWND list = dialog_->GetDlgItem(CDataDownload::kOperationList)->m_hWnd;
        const int count = static_cast<int>(::SendMessage(list, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            if (static_cast<int>(::SendMessage(list, CB_GETITEMDATA, static_cast<WPARAM>(i), 0)) == operation) {
                ::SendMessage(list, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
            }
        }
        dialog_->SendMessage(WM_COMMAND, MAKEWPARAM(CDataDownload::kOperationList, CBN_SELCHANGE),
                             static_cast<LPARAM>(list.value));
    }
    void Press(UINT id) { dialog_->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    void SetDays(int startDay, int endDay) {
        const CTime start(2012, 5, startDay, 0, 0, 0);
        const CTime end(2012, 5, endDay, 0, 0, 0);
        static_cast<CDateTimeCtrl*>(dialog_->GetDlgItem(CDataDownload::kStartPicker))->SetTime(start);
        static_cast<CDateTimeCtrl*>(dialog_->GetDlgItem(CDataDownload::kEndPicker))->SetTime(end);
    }
    ::testing::AssertionResult WaitForStatus(const char* text) {
        return testsupport::WaitUntil([&] { return Text(CDataDownload::kStatusLine1) == text; }, text);
    }

    CDataDownload* dialog_ = nullptr;
    std::optional<plat::ModalHook::Scope> hook_;
    std::vector<CString> boxes_;
};

TEST_F(DataDownloadTest, TheMarketsAreListedAndADayDownloadReplacesTheFile) {
    OpenListed();
    CString caption;
    dialog_->GetWindowText(caption);
    CString expected;
    expected.Format("从 127.0.0.1:%i 下载", static_cast<int>(quotes_.Port()));
    EXPECT_EQ(caption, expected);
    EXPECT_EQ(Operations(), (std::vector<CString>{"1分钟数据", "5分钟数据", "日线"}));
    EXPECT_EQ(Text(CDataDownload::kOperationList), "日线");
    EXPECT_FALSE(dialog_->GetDlgItem(CDataDownload::kDataPathButton)->IsWindowVisible());
    EXPECT_EQ(Tree().GetItemText(Tree().GetRootItem()), "所有品种");
    EXPECT_EQ(Children(), (std::vector<CString>{"国内股票-上证证券", "国内股票-深证证券"}));
    ASSERT_EQ(DownloadRequests().size(), 1u);
    EXPECT_EQ(DownloadRequests()[0], dp::BuildMarketListRequest(dialog_->m_hWnd.value, 0x03));

    // 日线 with 全部补充 for the Shanghai market.
    ServeBars(Stock(0x1101, "600000"), dp::kAnswerReplace, {20120514, 20120515});
    CheckChild(0);
    dialog_->CheckDlgButton(CDataDownload::kCompleteAll, BST_CHECKED);
    Press(CDataDownload::kCompleteAll);
    EXPECT_FALSE(dialog_->GetDlgItem(CDataDownload::kStartPicker)->IsWindowEnabled());
    Press(CDataDownload::kStartButton);
    EXPECT_EQ(Text(CDataDownload::kStartButton), "&S终止");
    EXPECT_FALSE(Tree().IsWindowEnabled());
    ASSERT_TRUE(WaitForStatus("顺利完成"));
    const std::vector<std::string> requests = DownloadRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1], dp::BuildRequest({.key = dialog_->m_hWnd.value, .flags = 0x03, .codes = {Market(0x1100)}}));
    EXPECT_EQ(FileDates(kDayFile), (std::vector<std::int32_t>{20120514, 20120515}));
    EXPECT_EQ(Text(CDataDownload::kStartButton), "&B开始");
    EXPECT_TRUE(Tree().IsWindowEnabled());
    int low = 0;
    int high = 0;
    static_cast<CProgressCtrl*>(dialog_->GetDlgItem(CDataDownload::kProgress))->GetRange(low, high);
    EXPECT_EQ(high, 2) << "the progress counts the market's stocks";
}

TEST_F(DataDownloadTest, RangesAreAskedByTheOperationsDatesAndMerged) {
    OpenListed();
    CheckChild(1);
    Choose(CDataDownload::kMinuteBars);
    EXPECT_TRUE(dialog_->GetDlgItem(CDataDownload::kStartPicker)->IsWindowEnabled());
    SetDays(16, 15);
    Press(CDataDownload::kStartButton);
    EXPECT_EQ(boxes_, (std::vector<CString>{"起始终止日期不对"}));
    EXPECT_EQ(DownloadRequests().size(), 1u) << "nothing is asked";

    SetDays(15, 16);
    Press(CDataDownload::kStartButton);
    ASSERT_TRUE(WaitForStatus("顺利完成"));
    const std::vector<std::string> requests = DownloadRequests();
    ASSERT_EQ(requests.size(), 2u);
    const PacketReader minutes(requests[1].data(), static_cast<int>(requests[1].size()));
    EXPECT_EQ(minutes.Get<DWORD>(dp::kPeriodAt), dp::kPeriodMinute);
    EXPECT_EQ(minutes.Get<DWORD>(dp::kStartAt), 2205150000u);
    EXPECT_EQ(minutes.Get<DWORD>(dp::kEndAt), 2205162400u);
    EXPECT_EQ(minutes.CodeAt(dp::kCodesAt), Market(0x1200));

    // A day range merges into the file it covers.
    ASSERT_TRUE(plat::CreateFolders("C:\\JolenStar\\data\\国内股票-上证证券\\day\\"));
    ServeBars(Stock(0x1101, "600000"), dp::kAnswerReplace, {20120510, 20120511, 20120520});
    Choose(CDataDownload::kDayBars);
    Press(CDataDownload::kStartButton);
    ASSERT_TRUE(WaitForStatus("顺利完成"));
    ServeBars(Stock(0x1101, "600000"), dp::kAnswerMerge, {20120511, 20120512});
    SetDays(11, 12);
    Press(CDataDownload::kStartButton);
    ASSERT_TRUE(testsupport::WaitUntil([this] { return DownloadRequests().size() == 4; }, "the day request"));
    ASSERT_TRUE(WaitForStatus("顺利完成"));
    EXPECT_EQ(FileDates(kDayFile), (std::vector<std::int32_t>{20120510, 20120511, 20120512, 20120520}));
}

TEST_F(DataDownloadTest, BadListsAndStartsWithoutChoiceAreRefusedAndAStopEndsTheRun) {
    listedCount_ = 1000;
    OpenListed();
    EXPECT_EQ(Children().size(), 2u) << "the count is cut to the entries that came";
    Press(CDataDownload::kStartButton);
    EXPECT_EQ(Text(CDataDownload::kStatusLine1), "没有选中要下载的项!");

    CheckChild(0);
    Press(CDataDownload::kStartButton);
    Press(CDataDownload::kStartButton);
    EXPECT_EQ(Text(CDataDownload::kStatusLine1), "用户终止");
    EXPECT_EQ(Text(CDataDownload::kStartButton), "&B开始");
    EXPECT_TRUE(Tree().IsWindowEnabled());

    // Reconnecting empties the tree; the list comes again after the login.
    const std::size_t asked = DownloadRequests().size();
    Press(CDataDownload::kReconnectButton);
    EXPECT_TRUE(Children().empty());
    ASSERT_TRUE(testsupport::WaitUntil([this] { return Children().size() == 2; }, "the market list again"));
    EXPECT_EQ(DownloadRequests().size(), asked + 1);
}

TEST_F(DataDownloadTest, HandedOverStocksJoinTheTreeOnce) {
    OpenListed();
    DragDataRecord record;
    const StockCode listed = Stock(0x1101, "600001");
    const StockCode unknown = Stock(0x1101, "999999");
    record.SetStockCode(&listed);
    for (int i = 0; i < 2; ++i) {
        dialog_->SendMessage(g_msgCompileDragData, 0, reinterpret_cast<LPARAM>(&record));
    }
    record.SetStockCode(&unknown);
    dialog_->SendMessage(g_msgCompileDragData, 0, reinterpret_cast<LPARAM>(&record));
    EXPECT_EQ(Children(), (std::vector<CString>{"国内股票-上证证券", "国内股票-深证证券", "600001"}));
    HTREEITEM added = Tree().GetChildItem(Tree().GetRootItem());
    added = Tree().GetNextSiblingItem(Tree().GetNextSiblingItem(added));
    EXPECT_TRUE(Tree().GetCheck(added));
}

TEST_F(DataDownloadTest, TheServerModeOffersEveryOperation) {
    SetServerMaintenanceBuild(true);
    OpenListed();
    EXPECT_EQ(Operations().size(), 11u);
    EXPECT_EQ(Operations()[0], "当日数据(服务器使用)");
    EXPECT_TRUE(dialog_->GetDlgItem(CDataDownload::kDataPathButton)->IsWindowVisible());
    Choose(CDataDownload::kDeleteDayBars);
    EXPECT_FALSE(dialog_->GetDlgItem(CDataDownload::kCompleteAll)->IsWindowEnabled());
    EXPECT_TRUE(dialog_->GetDlgItem(CDataDownload::kStartPicker)->IsWindowEnabled());
    CheckChild(0);
    SetDays(15, 15);
    Press(CDataDownload::kStartButton);
    EXPECT_EQ(boxes_, (std::vector<CString>{"您执行了删除服务器数据的操作，确认是否继续?"}));
    ASSERT_TRUE(WaitForStatus("顺利完成"));
    const std::string deleted = DownloadRequests().back();
    EXPECT_EQ(PacketReader(deleted.data(), static_cast<int>(deleted.size())).Get<WORD>(dp::kKindAt), dp::kKindDelete);
}

// The top-level windows of the process whose caption is the text.
std::vector<HWND> WindowsTitled(const CString& caption) {
    struct Search {
        CString caption;
        std::vector<HWND> found;
    } search{caption, {}};
    ::EnumWindows(
        [](HWND hwnd, LPARAM lParam) -> BOOL {
            auto* wanted = reinterpret_cast<Search*>(lParam);
            char text[128] = {};
            ::GetWindowText(hwnd, text, sizeof text);
            if (wanted->caption == text) wanted->found.push_back(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

TEST_F(DataDownloadTest, DialogsInThreadsOfTheirOwnCloseTheProgramWhenTheLastCloses) {
    const HWND main = MakeTopLevel();
    DownloadSharedState::SetMainWindowOnce(main);
    CString caption;
    caption.Format("从 127.0.0.1:%i 下载", static_cast<int>(quotes_.Port()));
    OpenDataDownload();
    ASSERT_TRUE(testsupport::WaitUntil([&] { return WindowsTitled(caption).size() == 1; }, "the first dialog"));
    // 新建下载 in the first dialog opens a second with its own connection.
    ::SendMessage(WindowsTitled(caption)[0], WM_COMMAND, MAKEWPARAM(CDataDownload::kNewDownloadButton, BN_CLICKED), 0);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return WindowsTitled(caption).size() == 2; }, "the second dialog"));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return quotes_.Logins().size() == 2; }, "two logins"));
    EXPECT_EQ(DownloadSharedState::DialogCount(), 2);

    const std::vector<HWND> dialogs = WindowsTitled(caption);
    ::CheckDlgButton(dialogs[0], CDataDownload::kCloseMainWhenDone, BST_CHECKED);
    ::SendMessage(dialogs[0], WM_COMMAND, MAKEWPARAM(CDataDownload::kCloseMainWhenDone, BN_CLICKED), 0);
    EXPECT_TRUE(DownloadSharedState::ClosesMainWhenDone());
    ::PostMessage(dialogs[0], WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return DownloadSharedState::DialogCount() == 1; }, "the first close"));
    Pump();
    EXPECT_TRUE(Messages(main, {WM_CLOSE}).empty()) << "one dialog is still open";
    ::PostMessage(dialogs[1], WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !Messages(main, {WM_CLOSE}).empty(); }, "the program's close"));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return WindowsTitled(caption).empty(); }, "both dialogs gone"));
}

}  // namespace
}  // namespace downloadtest
