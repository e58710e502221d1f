// The bar editor on a K-line region: the double-clicked bar shown,
// modified, inserted before and deleted; bar files loaded, saved under
// the month code of a futures contract and deleted; the upload packet.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chart/kline/CDrawTechKLine.h"
#include "chart/kline/KLineDataBlock.h"
#include "comm/MarketTables.h"
#include "comm/PacketTypes.h"
#include "comm/StockLookup.h"
#include "data/BarUploadPacket.h"
#include "data/CDlgDataMaintain.h"
#include "disk/files/BarRequest.h"
#include "disk/files/LocalDataPaths.h"
#include "foundation/AppPath.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/FileDialogApi.h"
#include "platform/sys/FileApi.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/ModalHook.h"
#include "platform/win/WindowApi.h"
#include "tests/chart/kline/TechRegionFixture.h"
#include "tests/comm/MarketFixture.h"
#include "tests/support/ui/UiTest.h"

namespace {

using klinetest::TechRegionFixture;

class Screen : public testsupport::UiTest {
public:
    void Open() { SetUp(); }
    void Close() { TearDown(); }
    void TestBody() override {}
};

// A region whose cursor the test puts on a bar, as a double click does.
class EditedRegion : public klinetest::OpenRegion {
public:
    using OpenRegion::OpenRegion;
    void PointAt(int bar) { m_nCursorBar = bar; }
};

class DataMaintainTest : public TechRegionFixture {
protected:
    void SetUp() override {
        TechRegionFixture::SetUp();
        screen_.Open();
        commtest::MarketBuilder(0x4200, 20240315)
            .SubMarket("铜", 1, {{"CU0909", "沪铜0909", 10000}})
            .Periods({{540, 690}, {810, 900}}, 240)
            .Register();
        // The local data folders of this test's program folder.
        ResetLocalDataPaths();
        InitLocalDataPaths();
    }
    void TearDown() override {
        if (editor_ != nullptr && ::IsWindow(editor_->m_hWnd)) editor_->DestroyWindow();
        hook_.reset();
        region_.reset();
        screen_.Close();
        TechRegionFixture::TearDown();
    }

    // Five weekday bars from 2024-01-02 closing at 10.00 to 10.40, the
    // cursor on the bar; the editor showing it.
    void Open(int bar, int period = CCutTechAnalysis::kPeriodDay, const char* code = "600000") {
        const StockCode stock = commtest::MakeCode(code[0] == 'C' ? 0x4201 : klinetest::kShares, code);
        region_ = std::make_unique<EditedRegion>(CRect(0, 0, 800, 600), &view_,
                                                 FindStockByCode(&stock, FALSE), 3, period, 0, 0, nullptr);
        Deliver(*region_, BarAnswer(*region_, kPacketBars, Weekdays(5)));
        region_->PointAt(bar);
        editor_ = new CDlgDataMaintain();
        slot_ = editor_;
        editor_->SetOwnerSlot(&slot_);
        ASSERT_TRUE(editor_->CreateModeless());
        // As the page view does: the region tells this editor when it goes.
        CCutTechAnalysis::DataEditWindow() = editor_->m_hWnd;
        editor_->SendMessage(g_msgCompileData, 0, reinterpret_cast<LPARAM>(region_.get()));
    }
    const KLineArray& Bars() const { return region_->GetMainFigure()->GetDataBlock()->working; }
    CString Text(UINT id) const {
        CString text;
        editor_->GetDlgItemText(static_cast<int>(id), text);
        return text;
    }
    void Type(UINT id, const char* text) { editor_->SetDlgItemText(static_cast<int>(id), text); }
    // Answers the file dialogs with the path, noting the name and folder
    // they proposed, and notes the message boxes.
    void AnswerFiles(const std::string& path) {
        hook_.emplace([this, path](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
            if (request.kind == plat::ModalKind::MessageBox) {
                boxes_.emplace_back(request.text.GetString());
                return IDYES;
            }
            if (request.kind != plat::ModalKind::FileDialog) return std::nullopt;
            auto* record = static_cast<OPENFILENAME*>(request.record);
            proposed_ = std::string(record->lpstrInitialDir) + record->lpstrFile;
            std::strcpy(record->lpstrFile, path.c_str());
            return IDOK;
        });
    }

    Screen screen_;
    std::unique_ptr<EditedRegion> region_;
    CDlgDataMaintain* editor_ = nullptr;
    CZelBaseDialog* slot_ = nullptr;
    std::optional<plat::ModalHook::Scope> hook_;
    std::vector<std::string> boxes_;
    std::string proposed_;
};

TEST_F(DataMaintainTest, TheShownBarIsModifiedInsertedBeforeOrDeleted) {
    Open(2);
    EXPECT_EQ(Text(CDlgDataMaintain::kDateEdit), "20240104");
    EXPECT_EQ(Text(1161), "10.20");
    EXPECT_EQ(Text(CDlgDataMaintain::kAmountEdit), "1000000");
    EXPECT_EQ(Text(CDlgDataMaintain::kHintText), CString("2024年01月04日"));
    EXPECT_FALSE(editor_->IsChanged()) << "showing a bar is not a change";

    Type(CDlgDataMaintain::kDateEdit, "20240105");
    editor_->OnModify();
    EXPECT_EQ(Keys(Bars())[2], 20240104) << "a changed date alone is no change";

    Type(1161, "10.01");
    editor_->OnModify();
    EXPECT_EQ(Closes(Bars()), (std::vector<std::int32_t>{10000, 10100, 10010, 10300, 10400}));
    EXPECT_EQ(editor_->GetSelectedBar(), -1);
    EXPECT_EQ(Text(1161), "");
    EXPECT_FALSE(editor_->GetDlgItem(CDlgDataMaintain::kModifyButton)->IsWindowEnabled());

    region_->PointAt(1);
    editor_->SendMessage(g_msgCompileData, 0, reinterpret_cast<LPARAM>(region_.get()));
    Type(CDlgDataMaintain::kDateEdit, "20240102");
    Type(1161, "9.99");
    editor_->OnInsert();
    EXPECT_EQ(Closes(Bars()), (std::vector<std::int32_t>{10000, 9990, 10100, 10010, 10300, 10400}));

    region_->PointAt(0);
    editor_->SendMessage(g_msgCompileData, 0, reinterpret_cast<LPARAM>(region_.get()));
    editor_->OnDelete();
    EXPECT_EQ(Closes(Bars()), (std::vector<std::int32_t>{9990, 10100, 10010, 10300, 10400}));

    region_.reset();
    EXPECT_EQ(slot_, nullptr) << "the editor goes with its region";
    editor_ = nullptr;
}

// A file of 81 bytes is refused and changes nothing; a saved file holds
// the shown bars under the name of the code's local file (the month code
// for a futures contract) in the period's folder of the edited data.
TEST_F(DataMaintainTest, BarFilesLoadOnlyWholeBarsAndSaveUnderTheLocalFileNames) {
    Open(0);
    const std::string bad = (GetAppPath(kPathModifiedData) + "bad.day").str();
    ASSERT_TRUE(plat::ReplaceFileContents(bad, std::string(81, '\1')));
    AnswerFiles(bad);
    editor_->OnLoadFromFile();
    EXPECT_EQ(boxes_, std::vector<std::string>{CString("无效的文件格式！").GetString()});
    EXPECT_EQ(Bars().size(), 5u);
    EXPECT_EQ(proposed_, (GetAppPath(kPathModifiedData) + "日线\\600000.day").str());

    const std::string saved = (GetAppPath(kPathModifiedData) + "saved.day").str();
    AnswerFiles(saved);
    editor_->OnSaveToFile();
    EXPECT_EQ(plat::ReadFileContents(saved).value_or("").size(), 5 * sizeof(KLineRecord));
    AnswerFiles(saved);
    editor_->OnDelete();
    editor_->OnLoadFromFile();
    EXPECT_EQ(Bars().size(), 5u) << "the saved bars load again";
    editor_->DestroyWindow();

    Open(0, 2, "CU0909");
    AnswerFiles(saved);
    editor_->OnSaveToFile();
    EXPECT_EQ(proposed_, (GetAppPath(kPathModifiedData) + "五分钟\\CU09.nmn").str());
    // Loading proposes the file saving names.
    proposed_.clear();
    editor_->OnLoadFromFile();
    EXPECT_EQ(proposed_, (GetAppPath(kPathModifiedData) + "五分钟\\CU09.nmn").str());
}

// Typed values that do not fit a bar are refused with a message and
// change nothing; the bar stays shown for another try.
TEST_F(DataMaintainTest, TypedBarsThatCannotBeStoredAreRefused) {
    struct Case {
        UINT edit;
        const char* typed;
    };
    const Case cases[] = {
        {CDlgDataMaintain::kDateEdit, "0"},
        {CDlgDataMaintain::kDateEdit, "99999999999"},
        {1161, "3000000"},    // 3e9 raw units pass the int32 range
        {1159, "9.00"},       // high below low
        {1160, "10.50"},      // low above the close
        {1158, "-1"},
        {CDlgDataMaintain::kVolumeEdit, "-5"},
        {CDlgDataMaintain::kVolumeEdit, "1e12"},
        {CDlgDataMaintain::kAmountEdit, "1e20"},
    };
    Open(2);
    AnswerFiles("");
    const KLineArray before = Bars();
    for (const Case& c : cases) {
        boxes_.clear();
        region_->PointAt(2);
        editor_->SendMessage(g_msgCompileData, 0, reinterpret_cast<LPARAM>(region_.get()));
        Type(c.edit, c.typed);
        // The date alone marks no change.
        if (c.edit == CDlgDataMaintain::kDateEdit) Type(1161, "10.20");
        editor_->OnModify();
        editor_->OnInsert();
        EXPECT_EQ(boxes_.size(), 2u) << c.typed;
        ASSERT_EQ(Bars().size(), before.size()) << c.typed;
        EXPECT_EQ(std::memcmp(Bars().data(), before.data(), before.size() * sizeof(KLineRecord)), 0) << c.typed;
        EXPECT_EQ(editor_->GetSelectedBar(), 2) << c.typed;
    }
}

// A bar that cannot be shown leaves neither the last bar's values nor its
// buttons.
TEST_F(DataMaintainTest, NoBarToShowEmptiesTheEditsAndDisablesTheBarButtons) {
    Open(2);
    ASSERT_TRUE(editor_->GetDlgItem(CDlgDataMaintain::kModifyButton)->IsWindowEnabled());
    region_->PointAt(9);
    editor_->SendMessage(g_msgCompileData, 0, reinterpret_cast<LPARAM>(region_.get()));
    EXPECT_EQ(editor_->GetSelectedBar(), -1);
    EXPECT_EQ(Text(CDlgDataMaintain::kDateEdit), "");
    EXPECT_EQ(Text(1161), "");
    for (const UINT button : {CDlgDataMaintain::kModifyButton, CDlgDataMaintain::kInsertButton,
                              CDlgDataMaintain::kDeleteButton}) {
        EXPECT_FALSE(editor_->GetDlgItem(static_cast<int>(button))->IsWindowEnabled()) << button;
    }
}

// Only 1-minute, 5-minute and day bars go to files or the server.
TEST_F(DataMaintainTest, OtherPeriodsRefuseFilesAndUploadsAndDeleteAllRemovesTheLocalFile) {
    Open(0, 3);
    AnswerFiles("");
    editor_->OnLoadFromFile();
    editor_->OnSaveToFile();
    editor_->OnUpload();
    EXPECT_EQ(boxes_, (std::vector<std::string>{CString("只有一分钟、五分钟、日线才能够装入！").GetString(),
                                                CString("只有一分钟、五分钟、日线才能够保存，其他周期只是参照产生！").GetString()}));
    EXPECT_TRUE(proposed_.empty());
    editor_->DestroyWindow();

    Open(0);
    const StockCode code = commtest::MakeCode(klinetest::kShares, "600000");
    const CString local = GetLocalDataFilePath(&code, kBarKindDay, kPathModeCodeText, nullptr, 1);
    ASSERT_TRUE(plat::ReplaceFileContents(local.str(), std::string(40, '\0'))) << local.str();
    boxes_.clear();
    editor_->OnUpload();
    EXPECT_EQ(boxes_, std::vector<std::string>{CString("没有连接网络！").GetString()});
    editor_->OnDeleteFile();
    EXPECT_FALSE(plat::ReadFileContents(local.str()).has_value());
    EXPECT_TRUE(Bars().empty());
    region_.reset();
    EXPECT_FALSE(plat::ReadFileContents(local.str()).has_value()) << "the region does not write its bars back";
    editor_ = nullptr;

    // A futures contract's local file is the one its month code names.
    Open(0, CCutTechAnalysis::kPeriodDay, "CU0909");
    const CString month = GetAfterHoursDataRoot() + "期货-上海期货\\day\\CU09.day";
    ASSERT_TRUE(plat::ReplaceFileContents(month.str(), std::string(40, '\0')));
    editor_->OnDeleteFile();
    EXPECT_FALSE(plat::ReadFileContents(month.str()).has_value());
}

TEST(BarUploadPacketTest, ThePacketCarriesTheBarsPaddedToEightBytes) {
    StockCode code{};
    code.marketType = 0x1101;
    code.SetCode("600000");
    KLineRecord bar{};
    bar.time = 20240104;
    bar.close = 10200;
    for (const std::size_t count : {1u, 2u}) {
        const KLineArray bars(count, bar);
        const std::string packet = MakeUploadPacket(kPacketUploadBars, MakeBarUploadPayload(code, 0x10, bars), 4);
        const std::size_t payload = 20 + 40 * count;
        ASSERT_EQ(packet.size(), 20 + (payload + 7) / 8 * 8) << count;
        EXPECT_EQ(packet.substr(0, 4), std::string("\x01\x0C\0\0", 4));
        std::uint32_t key = 0;
        std::memcpy(&key, packet.data() + 4, 4);
        EXPECT_EQ(key, payload);
        EXPECT_EQ(packet.substr(16, 4), std::string("\xFF\xFF\x04\0", 4));
        WORD countAndKind[2] = {};
        std::memcpy(countAndKind, packet.data() + 28, 4);
        EXPECT_EQ(countAndKind[0], count);
        EXPECT_EQ(countAndKind[1], 0x10);
        EXPECT_EQ(std::memcmp(packet.data() + 32, &code, 8), 0);
        EXPECT_EQ(std::memcmp(packet.data() + 40, bars.data(), 40 * count), 0);
    }
    EXPECT_TRUE(MakeUploadPacket(kPacketUploadBars, std::string(), 4).empty());
}

}  // namespace
