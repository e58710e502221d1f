// The ex-rights editor: one record entered per ten shares, records added
// in date order, changed, deleted and switched off, and the imports that
// replace the store only when the file reads.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "comm/CStockInfo.h"
#include "comm/ExRightsData.h"
#include "comm/MarketTables.h"
#include "comm/StockLookup.h"
#include "data/CDlgExRightItem.h"
#include "data/CDlgFinanceExRight.h"
#include "foundation/AppPath.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CDateTimeCtrl.h"
#include "platform/afx/FileDialogApi.h"
#include "platform/base/ByteWriter.h"
#include "platform/controls/ListViewConstants.h"
#include "platform/controls/ListViewStructs.h"
#include "platform/core/CTime.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/ModalHook.h"
#include "platform/win/WindowApi.h"
#include "tests/comm/MarketFixture.h"
#include "tests/support/ui/UiTest.h"

namespace {

// Splits a date such as 20240110 into 2024, 1 and 10. The time of day is fixed at twelve, so tests
// that give the same date get the same CTime.
CTime Noon(int date) { return CTime(date / 10000, date / 100 % 100, date % 100, 12, 0, 0); }

// A "*.PWR" file: per security its code and records (day, bonus, rights,
// price, dividend per share), each list closed by -1; cut short by the
// bytes given.
std::string PwrFile(const std::vector<std::pair<const char*, std::vector<int>>>& securities, std::size_t cut = 0) {
    // With one security and two days the file has 12 bytes of header, 16 for the security, 20 for
    // each record and 4 for the closing -1, 72 in all.
    plat::ByteWriter out;
    out.Zeros(12);
    for (const auto& [code, days] : securities) {
        out.Zeros(2);
        out.FixedString(code, 6);
        out.Zeros(8);
        for (const int day : days) {
            out.I32(static_cast<std::int32_t>(Noon(day).GetTime()));
            for (const float value : {0.3f, 0.2f, 5.0f, 0.1f}) out.F32(value);
        }
        out.I32(-1);
    }
    std::string bytes = out.Take();
    // The cut must not exceed the bytes written, because the subtraction is unsigned. A cut of 10
    // from 72 bytes leaves 62, which drops the closing -1 and the last 6 bytes of the second
    // record.
    bytes.resize(bytes.size() - cut);
    return bytes;
}

// Runs the editor on a small market of two shares, with every modal window answered by a hook. A
// test sets entered_ or file_ before it calls a dialog command, then compares the store, read by
// Dates, with the list on screen, read by Rows.
class FinanceExRightTest : public testsupport::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        DestroyAllMarketTables();
        commtest::MarketBuilder(0x1100, 20240315)
            .SubMarket("A股", 1, {{"600000", "浦发银行", 10000}, {"600001", "甲股", 10000}})
            .Register();
        EmptyExRightsData();
        owner_.Attach(MakeTopLevel());
        // Stands in for the user until TearDown resets it: message boxes are noted and answered
        // OK, and the file dialog returns the path in file_. The hook reads these members when a
        // window opens, so a test may change them between commands.
        hook_.emplace([this](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
            if (request.kind == plat::ModalKind::MessageBox) {
                boxes_.emplace_back(request.text.GetString());
                return IDOK;
            }
            if (request.kind == plat::ModalKind::FileDialog) {
                std::strcpy(static_cast<OPENFILENAME*>(request.record)->lpstrFile, file_.c_str());
                return IDOK;
            }
            auto* item = dynamic_cast<CDlgExRightItem*>(request.object);
            // Without an entered record the record dialog is cancelled, as is a modal object of
            // another class.
            if (item == nullptr || !entered_) return IDCANCEL;
            // Keeps what the editor handed to the dialog before the entered record overwrites it;
            // the change test checks this copy.
            shown_ = item->m_record;
            item->m_record = *entered_;
            return IDOK;
        });
    }
    void TearDown() override {
        // The window goes before its C++ object, and both go while the hook and the owner are
        // still in place. A test that never called Open has no dialog here, hence the first
        // condition.
        if (dialog_ && ::IsWindow(dialog_->m_hWnd)) dialog_->DestroyWindow();
        dialog_.reset();
        hook_.reset();
        owner_.Detach();
        ClearExRightsData(TRUE);
        DestroyAllMarketTables();
        UiTest::TearDown();
    }

    // 0x1101 addresses sub-market 1 of the market 0x1100 built in SetUp; Dates uses the same
    // number.
    static CStockInfo* Share(const char* code) {
        const StockCode stock = commtest::MakeCode(0x1101, code);
        return FindStockByCode(&stock, FALSE);
    }
    void Open(CStockInfo* stock) {
        dialog_.emplace();
        // A failed assertion here leaves only this helper, not the test that called it, so the
        // stock is then not shown.
        ASSERT_TRUE(dialog_->Create(CDlgFinanceExRight::IDD, &owner_));
        dialog_->ShowStock(stock);
    }
    // Joins the five columns of each row with spaces. The ratios and the dividend are shown per
    // ten shares and the price as it is, so 0.3, 0.2, 5.0 and 0.1 read "3.000 2.000 5.000 1.000".
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        auto* list = static_cast<CListCtrl*>(dialog_->GetDlgItem(CDlgFinanceExRight::kRecordList));
        for (int row = 0; row < list->GetItemCount(); ++row) {
            std::string text(list->GetItemText(row, 0).GetString());
            for (int column = 1; column < 5; ++column) text += " " + std::string(list->GetItemText(row, column).GetString());
            rows.push_back(text);
        }
        return rows;
    }
    void Select(int row) {
        auto* list = static_cast<CListCtrl*>(dialog_->GetDlgItem(CDlgFinanceExRight::kRecordList));
        list->SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    }
    // Asks the store and not the list, so a test notices when one has changed without the other.
    static std::vector<int> Dates(const char* code) {
        std::vector<ExRightsRecord*> records;
        const StockCode stock = commtest::MakeCode(0x1101, code);
        GetExRights(&stock, records);
        std::vector<int> dates;
        for (const ExRightsRecord* record : records) dates.push_back(record->date);
        return dates;
    }

    CWnd owner_;
    std::optional<CDlgFinanceExRight> dialog_;
    std::optional<plat::ModalHook::Scope> hook_;
    // Left empty, it makes the record dialog answer as cancelled.
    std::optional<ExRightsRecord> entered_;
    ExRightsRecord shown_;
    std::vector<std::string> boxes_;
    std::string file_;
};

// Per ten shares in the edits, per share in the record; a day after
// today is refused, all zeros give no date.
TEST_F(FinanceExRightTest, TheRecordDialogStoresValuesPerShareAndRefusesDaysToCome) {
    const ExRightsRecord shown = MakeExRightsRecord(20240110, 0.3f, 0.2f, 5.0f, 0.1f);
    CDlgExRightItem item(CDlgExRightItem::kAddMode, shown, &owner_);
    ASSERT_TRUE(item.Create(CDlgExRightItem::IDD, &owner_));
    CString text;
    item.GetDlgItemText(CDlgExRightItem::kBonusEdit, text);
    // The record's 0.3 per share times ten; the rights price below is not scaled and stays 5.
    EXPECT_EQ(text, "3");
    item.GetDlgItemText(CDlgExRightItem::kRightsPriceEdit, text);
    EXPECT_EQ(text, "5");
    auto* picker = static_cast<CDateTimeCtrl*>(item.GetDlgItem(CDlgExRightItem::kDatePicker));
    picker->SetTime(Noon(20240316));
    item.SendMessage(WM_COMMAND, IDOK, 0);
    // The result still has its value from before OK, so the refused date left the dialog open and
    // the same object can be used for a second try.
    EXPECT_EQ(item.m_nModalResult, -1) << "the 16th is after the test's today";
    ASSERT_EQ(boxes_.size(), 1u);

    picker->SetTime(Noon(20240105));
    item.SetDlgItemText(CDlgExRightItem::kDividendEdit, "1");
    item.SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_EQ(item.m_nModalResult, IDOK);
    EXPECT_EQ(item.m_record.date, 20240105);
    EXPECT_FLOAT_EQ(item.m_record.bonusRatio, 0.3f);
    EXPECT_FLOAT_EQ(item.m_record.rightsRatio, 0.2f);
    EXPECT_FLOAT_EQ(item.m_record.rightsPrice, 5.0f);
    EXPECT_FLOAT_EQ(item.m_record.dividend, 0.1f);
    // One old share becomes 1 + 0.3 + 0.2 = 1.5 shares. The cash part is the rights paid for less
    // the dividend, 0.2 × 5.0 − 0.1 = 0.9.
    EXPECT_FLOAT_EQ(item.m_record.multiplier, 1.5f);
    EXPECT_FLOAT_EQ(item.m_record.cashAdjust, 0.9f);
    item.DestroyWindow();

    CDlgExRightItem zeros(CDlgExRightItem::kAddMode, ExRightsRecord(), &owner_);
    ASSERT_TRUE(zeros.Create(CDlgExRightItem::IDD, &owner_));
    // The day itself would be accepted, so the date 0 below comes from the zero values alone. The
    // next test shows that the editor adds no record with that date.
    static_cast<CDateTimeCtrl*>(zeros.GetDlgItem(CDlgExRightItem::kDatePicker))->SetTime(Noon(20240105));
    zeros.SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_EQ(zeros.m_record.date, 0);
    zeros.DestroyWindow();
}

TEST_F(FinanceExRightTest, RecordsAreAddedInDateOrderChangedDeletedAndSwitchedOff) {
    Open(Share("600000"));
    // The later day comes first, so the ascending order checked below cannot come from the order
    // of entry.
    for (const int day : {20240110, 20230601, 20240110, 0}) {
        entered_ = MakeExRightsRecord(day, 0.3f, 0.2f, 5.0f, 0.1f);
        dialog_->OnAdd();
    }
    EXPECT_EQ(Dates("600000"), (std::vector<int>{20230601, 20240110})) << "the same date twice and no date add nothing";
    EXPECT_EQ(Rows(), (std::vector<std::string>{"2023/06/01 3.000 2.000 5.000 1.000",
                                                "2024/01/10 3.000 2.000 5.000 1.000"}));

    Select(1);
    // The entered date differs on purpose: only the four values may reach the selected record.
    entered_ = MakeExRightsRecord(20200101, 0.5f, 0.0f, 0.0f, 0.2f);
    dialog_->OnModify();
    EXPECT_EQ(shown_.date, 20240110) << "the dialog shows the selected record";
    // These are pointers to the stored records, so the checks further down see a change without
    // asking the store again. They are not used after the delete.
    std::vector<ExRightsRecord*> records;
    const StockCode code = commtest::MakeCode(0x1101, "600000");
    GetExRights(&code, records);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1]->date, 20240110) << "the date stays";
    EXPECT_FLOAT_EQ(records[1]->multiplier, 1.5f);
    // No rights were entered, so only the dividend counts: 0 × 0 − 0.2 = −0.2.
    EXPECT_FLOAT_EQ(records[1]->cashAdjust, -0.2f);
    EXPECT_EQ(Rows()[1], "2024/01/10 5.000 0.000 0.000 2.000");

    // Plays the list's notice that a row's mark was clicked. The record is found through lParam,
    // not through a row number, and image 0 switches it off.
    LVITEM toggled{};
    toggled.iImage = 0;
    toggled.lParam = reinterpret_cast<LPARAM>(records[0]);
    dialog_->SendMessage(g_msgCompileDragData, reinterpret_cast<WPARAM>(&*dialog_), reinterpret_cast<LPARAM>(&toggled));
    EXPECT_EQ(records[0]->valid, 0);

    Select(0);
    dialog_->OnDelete();
    // Compares the whole list of boxes, so it also proves that the refused additions and the
    // change showed none.
    EXPECT_EQ(boxes_, std::vector<std::string>{CString("您确认要删除该项数据吗(Y/N)？").GetString()});
    EXPECT_EQ(Dates("600000"), std::vector<int>{20240110});
    EXPECT_EQ(Rows().size(), 1u);
}

// A damaged file leaves every record as it was; a good one replaces the
// store, so a stock the file does not hold has none.
TEST_F(FinanceExRightTest, AnImportReplacesTheStoreOnlyWhenTheFileReads) {
    Open(Share("600000"));
    entered_ = MakeExRightsRecord(20240110, 0.3f, 0.2f, 5.0f, 0.1f);
    dialog_->OnAdd();
    // Must be set before an import, since the hook copies it into the file dialog's buffer.
    file_ = (GetAppPath(kPathSetting) + "import.PWR").str();

    // The cut falls inside the second record, so the first one is complete in the file and still
    // must not be stored.
    ASSERT_TRUE(plat::ReplaceFileContents(file_, PwrFile({{"600001", {20230601, 20230901}}}, 10)));
    dialog_->OnImportExRights();
    EXPECT_EQ(boxes_.back(), CString("导入了 0 组除权数据!").GetString());
    EXPECT_EQ(Dates("600000"), std::vector<int>{20240110});
    EXPECT_EQ(Rows().size(), 1u);

    ASSERT_TRUE(plat::ReplaceFileContents(file_, PwrFile({{"600001", {20230601, 20230901}}})));
    dialog_->OnImportExRights();
    // The number counts securities, not records: both days belong to 600001 and make one group.
    EXPECT_EQ(boxes_.back(), CString("导入了 1 组除权数据!").GetString());
    EXPECT_TRUE(Dates("600000").empty());
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(Dates("600001"), (std::vector<int>{20230601, 20230901}));
}

}  // namespace
