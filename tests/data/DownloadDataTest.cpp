// The data management sheet: the build page's order (its days, its
// stocks, its refusals) and the install page's order, both as the packed
// records the page frame receives, and the sheet closing after an order.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "comm/MarketTables.h"
#include "comm/StockSelection.h"
#include "data/CDownloadData.h"
#include "formula/CZelMainLink.h"
#include "formula/DragDataRecord.h"
#include "formula/StockQueryApi.h"
#include "frame/DataJobRecords.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CDateTimeCtrl.h"
#include "platform/afx/CMDIFrameWnd.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/FileDialogApi.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/ComboBoxConstants.h"
#include "platform/core/CTime.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/ModalHook.h"
#include "platform/win/WindowApi.h"
#include "shell/PageFrameApi.h"
#include "tests/comm/MarketFixture.h"
#include "tests/shell/StubPageFrame.h"
#include "tests/support/ui/UiTest.h"

namespace {

// A page frame that keeps the bytes of the orders it receives and the
// path each names.
class OrderTakingFrame : public shelltest::StubPageFrame {
public:
    // A copy taken while the message is handled, so tests can look at an order after the sender's
    // record is gone.
    struct Order {
        WPARAM code;
        std::string bytes;
        std::string path;
    };

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == g_msgDownloadData && (wParam == kBuildDataOrder || wParam == kImportDataOrder)) {
            const auto* bytes = reinterpret_cast<const char*>(lParam);
            const bool build = wParam == kBuildDataOrder;
            // wParam tells which record lParam points to, and so how many bytes may be read. Both
            // record types need their own size here.
            const std::size_t size = build ? sizeof(BuildDataRecord) : sizeof(ImportDataRecord);
            // The record holds the address of a CString, not its text. The text is copied now
            // because the address in the saved bytes may be stale later.
            const CString* path = build ? reinterpret_cast<const BuildDataRecord*>(lParam)->path
                                        : reinterpret_cast<const ImportDataRecord*>(lParam)->path;
            orders.push_back({wParam, std::string(bytes, size), path->str()});
            return 0;
        }
        // Other messages, including g_msgDownloadData with another code, go directly to CFrameWnd.
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }

    std::vector<Order> orders;
};

// The record bytes a page should send, the path reference as sent.
std::string BuildBytes(std::uint32_t start, std::uint32_t endOrCount, const std::string& sent, std::uint32_t period) {
    BuildDataRecord record;
    // endOrCount has two meanings: the last day as a date in range mode, the number of days in
    // count mode.
    record.start = start;
    record.endOrCount = endOrCount;
    // The path's address cannot be known beforehand, so it is taken from the sent bytes. Comparing
    // the whole record then tests all fields but this one, and the path's text is checked through
    // Order::path.
    std::memcpy(&record.path, sent.data() + offsetof(BuildDataRecord, path), sizeof record.path);
    record.period = period;
    std::string bytes(reinterpret_cast<const char*>(&record), sizeof record);
    // The fixed words, byte by byte.
    EXPECT_EQ(bytes.substr(0, 6), std::string("\x00\x08\x00\x00\x00\x00", 6));
    // Fields not set above keep the record's defaults, so the comparison covers those too.
    return bytes;
}

std::uint32_t Ymd(const CTime& time) {
    // Packs a date into decimal digits: 2024-03-15 gives 20240000 + 300 + 15 = 20240315.
    return static_cast<std::uint32_t>(time.GetYear() * 10000 + time.GetMonth() * 100 + time.GetDay());
}

// Puts the sheet in a small application: a market with two categories, a main window and a page
// frame that records orders. Tests work the pages through control messages, and the modal hook
// answers whatever dialogs come up. Market tables, stock selection and last page frame are global,
// so TearDown resets them for the next test.
class DownloadDataTest : public testsupport::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        app_ = std::make_unique<CWinApp>();
        main_ = std::make_unique<CZelMainLink>();
        // Clears tables an earlier test may have registered, so the page lists just the two
        // categories below.
        DestroyAllMarketTables();
        commtest::MarketBuilder(0x1100)
            .SubMarket("上证A股", 1, {{"600000", "浦发银行"}, {"600004", "白云机场"}})
            .SubMarket("上证B股", 2, {{"900901", "云赛B股"}})
            .Register();
        // The page frames are the main window's.
        mainFrame_ = new CMDIFrameWnd;
        ASSERT_TRUE(mainFrame_->Create(nullptr, "main", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)));
        app_->m_pMainWnd = mainFrame_;
        frame_ = new OrderTakingFrame;
        ASSERT_TRUE(frame_->Create(nullptr, "page", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)));
        // Makes frame_ the page frame that receives the pages' orders. It has to be set before a
        // test clicks build or install.
        SetLastPageFrame(frame_);
        hook_.emplace([this](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
            if (request.kind == plat::ModalKind::MessageBox) {
                boxes_.emplace_back(request.text.GetString());
                // Boxes get answer_, which is IDYES unless a test sets it to IDNO to decline a
                // question.
                return answer_;
            }
            // Records the template and falls through to the next line, which cancels the dialog.
            if (request.kind == plat::ModalKind::Dialog) templates_.push_back(request.templateId);
            if (request.kind != plat::ModalKind::FileDialog) return IDCANCEL;
            auto* record = static_cast<OPENFILENAME*>(request.record);
            titles_.emplace_back(record->lpstrTitle);
            // The first text of the filter (its texts are apart by zeros).
            filters_.emplace_back(record->lpstrFilter);
            if (browsed_.empty()) return IDCANCEL;
            std::strcpy(record->lpstrFile, browsed_.c_str());
            return IDOK;
        });
        ASSERT_TRUE(sheet_.Create(CWnd::FromHandle(MakeTopLevel())));
        // Run modelessly here: "退出" is enabled as when the sheet is modal.
        sheet_.GetDlgItem(IDCANCEL)->EnableWindow(TRUE);
    }
    void TearDown() override {
        // An accepted order has already closed the sheet, so the window may be gone by now.
        if (::IsWindow(sheet_.m_hWnd)) sheet_.DestroyWindow();
        hook_.reset();
        // The global pointer is cleared before the frame is destroyed, or it would be left
        // dangling. m_pMainWnd is cleared for the same reason.
        SetLastPageFrame(nullptr);
        frame_->DestroyWindow();
        app_->m_pMainWnd = nullptr;
        mainFrame_->DestroyWindow();
        // A build order fills the global selection, which would otherwise carry over into the next
        // test.
        SetStockSelection({});
        CalcStockList().clear();
        DestroyAllMarketTables();
        main_.reset();
        app_.reset();
        UiTest::TearDown();
    }

    CDataBuildData& Build() { return sheet_.BuildPage(); }
    CDataSetupData& InstallPage() {
        // A property sheet creates a page's window when the page is first activated, so its
        // controls cannot be reached before this.
        sheet_.SetActivePage(1);
        return sheet_.SetupPage();
    }
    CDateTimeCtrl& Picker(int id) { return *static_cast<CDateTimeCtrl*>(Build().GetDlgItem(id)); }
    static void Notify(CWnd& page, int id, int code) {
        // Built as a control's own notification to its parent: the id in the low word, the code in
        // the high word, the control's handle in lParam.
        page.SendMessage(WM_COMMAND, MAKEWPARAM(id, code), static_cast<LPARAM>(page.GetDlgItem(id)->m_hWnd.value));
    }
    static void Click(CWnd& page, int id) { Notify(page, id, BN_CLICKED); }
    std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        for (int row = 0; row < Build().List().GetItemCount(); ++row) rows.push_back(Build().List().GetItemText(row, 0).str());
        return rows;
    }
    // The stock picked in the keyboard spirit comes back to the page.
    void HandOver(const char* code, WPARAM wParam = 0) {
        // 0x1101 is the market registered as 0x1100 with its sub-market 1, the category holding
        // 600000 and 600004.
        const StockCode stock = commtest::MakeCode(0x1101, code);
        DragDataRecord record;
        record.SetStockCode(&stock);
        // The record is a local, which is enough because SendMessage returns after the page has
        // handled it. With wParam 0 the stock is listed.
        Build().SendMessage(g_msgCompileDragData, wParam, reinterpret_cast<LPARAM>(&record));
    }
    std::string OutputFile() const { return "C:\\JolenStar\\out.vtq"; }

    std::unique_ptr<CWinApp> app_;
    std::unique_ptr<CZelMainLink> main_;
    // Raw pointers, because an MFC frame window deletes itself when its window is destroyed.
    // TearDown calls DestroyWindow on both and must not delete them.
    CMDIFrameWnd* mainFrame_ = nullptr;
    OrderTakingFrame* frame_ = nullptr;
    CDownloadData sheet_;
    std::optional<plat::ModalHook::Scope> hook_;
    INT_PTR answer_ = IDYES;
    std::vector<std::string> boxes_;
    std::vector<UINT> templates_;
    std::vector<std::string> titles_;
    std::vector<std::string> filters_;
    std::string browsed_;
};

TEST_F(DownloadDataTest, TheSheetShowsOnlyItsExitButton) {
    EXPECT_EQ(sheet_.GetPageCount(), 2);
    // Tests the button's own style bit. IsWindowVisible would also depend on the visibility of its
    // parents.
    EXPECT_FALSE(sheet_.GetDlgItem(IDOK)->GetStyle() & WS_VISIBLE);
    CString exit;
    sheet_.GetDlgItem(IDCANCEL)->GetWindowText(exit);
    EXPECT_EQ(exit, CString("退出"));
    const CWnd* apply = sheet_.GetDlgItem(12321);
    // Passes whether the button does not exist or is merely hidden.
    EXPECT_TRUE(apply == nullptr || !apply->IsWindowVisible());
    EXPECT_EQ(Rows(), (std::vector<std::string>{"上证A股", "上证B股"}));
    // Range mode: the pickers, not the day count.
    EXPECT_TRUE(Build().GetDlgItem(CDataBuildData::kStartPicker)->IsWindowVisible());
    EXPECT_FALSE(Build().GetDlgItem(CDataBuildData::kDayCountEdit)->IsWindowVisible());
    Click(Build(), CDataBuildData::kCountMode);
    EXPECT_FALSE(Build().GetDlgItem(CDataBuildData::kStartPicker)->IsWindowVisible());
    EXPECT_TRUE(Build().GetDlgItem(CDataBuildData::kDayCountHint)->IsWindowVisible());
}

// A range of days, 5-minute bars, every category: the record as the frame
// gets it, the global selection of the job filled, the sheet closed.
TEST_F(DownloadDataTest, ABuildOrderCarriesTheRangeThePeriodAndTheFile) {
    const CTime now = CTime::GetCurrentTime();
    const CTime start = now - CTimeSpan(30, 0, 0, 0);
    Picker(CDataBuildData::kStartPicker).SetTime(start);
    // Today is accepted as the last day of a range; the next test shows that tomorrow is refused.
    Picker(CDataBuildData::kEndPicker).SetTime(now);
    Build().CheckRadioButton(CDataBuildData::kDayBars, CDataBuildData::kFiveMinuteBars, CDataBuildData::kFiveMinuteBars);
    Build().SetDlgItemText(CDataBuildData::kFileEdit, OutputFile().c_str());
    Click(Build(), CDataBuildData::kBuildButton);
    // Stops the test here if no order came, since the next line indexes the vector.
    ASSERT_EQ(frame_->orders.size(), 1u);
    const OrderTakingFrame::Order& order = frame_->orders[0];
    EXPECT_EQ(order.code, kBuildDataOrder);
    // The trailing 1 is the period value for 5-minute bars. order.bytes is passed in just to
    // supply the path's address.
    EXPECT_EQ(order.bytes, BuildBytes(Ymd(start), Ymd(now), order.bytes, 1));
    EXPECT_EQ(order.path, OutputFile());
    // The checked categories are resolved to stocks in the global selection, which travels beside
    // the record, not in it. The size is a lower bound; the first entry is the first stock of the
    // first category.
    ASSERT_GE(GetStockSelection().size(), 2u);
    EXPECT_EQ(GetStockSelection()[0].GetCode(), CString("600000"));
    EXPECT_TRUE(boxes_.empty());
    // Runs the waiting messages first, as the close need not be complete when the click returns.
    Pump();
    EXPECT_FALSE(::IsWindow(sheet_.m_hWnd)) << "the sheet closes after its order";
}

// A refusal leaves the sheet open with its settings, so the next case carries on with the same
// page.
TEST_F(DownloadDataTest, DayCountsAndRangesOutsideTheCalendarAreRefused) {
    const CTime now = CTime::GetCurrentTime();
    struct Case {
        const char* days;  // null: range mode ending tomorrow
        const char* refusal;  // null: the order goes
        std::uint32_t start;
    };
    // 20000 fits an int, while the twenty nines exceed even 64 bits, and both must get the same
    // refusal. With "10" the order carries the date ten days back and the count itself: on
    // 2024-03-15 that is 20240305 and 10.
    const Case cases[] = {
        {nullptr, " 设置有误，请重新调整！ ", 0},
        {"20000", " 您输入的数值太大,导致了时间越界,请重新调整！ ", 0},
        {"99999999999999999999", " 您输入的数值太大,导致了时间越界,请重新调整！ ", 0},
        {"10", nullptr, Ymd(now - CTimeSpan(10, 0, 0, 0))},
        {"", nullptr, Ymd(now)},
    };
    Build().SetDlgItemText(CDataBuildData::kFileEdit, OutputFile().c_str());
    for (const Case& c : cases) {
        boxes_.clear();
        frame_->orders.clear();
        if (c.days == nullptr) {
            Picker(CDataBuildData::kEndPicker).SetTime(now + CTimeSpan(1, 0, 0, 0));
        } else {
            // Count mode stays on for the following cases; the range case comes first because it
            // relies on the page's initial mode.
            Click(Build(), CDataBuildData::kCountMode);
            Build().SetDlgItemText(CDataBuildData::kDayCountEdit, c.days);
        }
        if (c.refusal != nullptr) {
            Click(Build(), CDataBuildData::kBuildButton);
            EXPECT_EQ(boxes_, std::vector<std::string>{c.refusal}) << c.days;
            EXPECT_TRUE(frame_->orders.empty());
            continue;
        }
        Click(Build(), CDataBuildData::kBuildButton);
        ASSERT_EQ(frame_->orders.size(), 1u) << c.days;
        const std::string& bytes = frame_->orders[0].bytes;
        // In count mode endOrCount is the typed number, not a date. The period is 0 because the
        // test leaves the page's initial bar choice alone.
        EXPECT_EQ(bytes, BuildBytes(c.start, static_cast<std::uint32_t>(std::atoi(c.days)), bytes, 0)) << c.days;
        break;
    }
}

// Nothing checked, or an existing file the user keeps: no order.
TEST_F(DownloadDataTest, NoStocksOrAKeptFileOrderNothing) {
    Build().SetDlgItemText(CDataBuildData::kFileEdit, OutputFile().c_str());
    // Unchecks the categories, so no stocks are left to build.
    Click(Build(), CDataBuildData::kResetButton);
    Click(Build(), CDataBuildData::kBuildButton);
    EXPECT_EQ(boxes_, std::vector<std::string>{" 设置有误，请重新调整！ "});

    boxes_.clear();
    // Nothing is checked at this point either, yet the overwrite question appears and not the
    // refusal: the page settles the file before it looks at the stocks.
    ASSERT_TRUE(plat::ReplaceFileContents(OutputFile(), "old"));
    answer_ = IDNO;
    Click(Build(), CDataBuildData::kBuildButton);
    EXPECT_EQ(boxes_, std::vector<std::string>{"指定文件: " + OutputFile() + " 已经存在，如果继续，文件将被覆盖，继续吗？"});
    EXPECT_TRUE(frame_->orders.empty());
    EXPECT_TRUE(sheet_.IsWindowVisible());

    // Without a file the page asks for one; none chosen ends it.
    boxes_.clear();
    Build().SetDlgItemText(CDataBuildData::kFileEdit, "");
    // browsed_ is empty, so the hook cancels the save dialog. The page then stops without a
    // message, again before the check for stocks.
    Click(Build(), CDataBuildData::kBuildButton);
    EXPECT_EQ(titles_, std::vector<std::string>{"保存到数据文件"});
    EXPECT_EQ(filters_, std::vector<std::string>{"翎川数据 (*.vtq,*.day,*.nmn,*.dat,*.dad,*.zip)"});
    EXPECT_TRUE(boxes_.empty());
}

// A handed-over stock is listed by name each time it comes, checked, and
// resolved by its code; the list's own toggles are no stocks.
TEST_F(DownloadDataTest, HandedOverStocksAreListedByNameAndBuiltByCode) {
    // With the categories unchecked, the order can contain only what is handed over below.
    Click(Build(), CDataBuildData::kResetButton);
    HandOver("600004");
    HandOver("600004");
    // The page's own address as wParam marks a message from its own list, and so does 515 in the
    // next call. 600000 is a valid stock of the market, so its absence from the rows comes from
    // wParam alone.
    HandOver("600000", reinterpret_cast<WPARAM>(static_cast<CWnd*>(&Build())));
    HandOver("600000", 515);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"上证A股", "上证B股", "白云机场", "白云机场"}));
    Build().SetDlgItemText(CDataBuildData::kFileEdit, OutputFile().c_str());
    Click(Build(), CDataBuildData::kBuildButton);
    ASSERT_EQ(frame_->orders.size(), 1u);
    // Two rows name 600004, but the selection holds it once: duplicates are dropped when the rows
    // are resolved to codes.
    ASSERT_EQ(GetStockSelection().size(), 1u);
    EXPECT_EQ(GetStockSelection()[0].GetCode(), CString("600004"));
}

// The install page: each format's flags and number, the marker; the folder
// format browses for a folder; an empty path only browses.
TEST_F(DownloadDataTest, InstallOrdersNameTheFormatAndThePath) {
    CDataSetupData& page = InstallPage();
    CComboBox& formats = *static_cast<CComboBox*>(page.GetDlgItem(CDataSetupData::kFormatList));
    EXPECT_EQ(formats.GetCount(), 3);
    formats.SetCurSel(1);
    // SetCurSel sends no CBN_SELCHANGE, so the notification is sent by hand to make the page
    // update its browse button.
    Notify(page, CDataSetupData::kFormatList, CBN_SELCHANGE);
    CString browse;
    page.GetDlgItemText(CDataSetupData::kBrowseButton, browse);
    EXPECT_EQ(browse, CString("查找路径..."));
    // The path is empty, so the click opens the folder dialog instead of sending an order. The
    // hook cancels it, and the template number shows which dialog it was.
    Click(page, CDataSetupData::kInstallButton);
    EXPECT_EQ(templates_, std::vector<UINT>{26114});
    EXPECT_TRUE(frame_->orders.empty());

    formats.SetCurSel(2);
    Notify(page, CDataSetupData::kFormatList, CBN_SELCHANGE);
    page.GetDlgItemText(CDataSetupData::kBrowseButton, browse);
    EXPECT_EQ(browse, CString("查找文件..."));
    // From here on the hook answers the file dialog with this path. Browsing fills in the path,
    // and the install click that follows sends it.
    browsed_ = "C:\\JolenStar\\fin.dat";
    Click(page, CDataSetupData::kBrowseButton);
    EXPECT_EQ(titles_, std::vector<std::string>{"打开数据文件"});
    EXPECT_EQ(filters_, std::vector<std::string>{"翎川财务报表分析数据 (*.dat)"});
    Click(page, CDataSetupData::kInstallButton);
    ASSERT_EQ(frame_->orders.size(), 1u);
    EXPECT_EQ(frame_->orders[0].code, kImportDataOrder);
    EXPECT_EQ(frame_->orders[0].path, browsed_);
    const std::string& bytes = frame_->orders[0].bytes;
    // The record is packed: 6 leading bytes, an 8-byte address and 12 trailing bytes make 26.
    // Padding between the fields would change the size and shift the offsets below.
    ASSERT_EQ(bytes.size(), 26u);
    EXPECT_EQ(bytes.substr(0, 6), std::string("\x00\x80\x00\x00\x08\x00", 6));
    // Starts at byte 14, after the path's address in bytes 6 to 13, which differs from run to run.
    // The length 12 is given because the text contains zeros and would otherwise end at the first
    // one.
    EXPECT_EQ(bytes.substr(14), std::string("\x03\x00\x00\xFF\x00\x00\x00\x00\x00\x00\x00\x00", 12));
    Pump();
    EXPECT_FALSE(::IsWindow(sheet_.m_hWnd));
}

}  // namespace
