/*
 * Drives the screening and alarm windows through their controls and checks what they send to the
 * owner. The fixture installs two screening formulas, answers the owner's "Compile Data" messages
 * while recording them, and answers modal dialogs through a hook. A test opens a window, chooses a
 * formula and a range, clicks start and compares the recorded codes and records. A screening
 * window has to be told that its job has ended before it starts another one.
 */
#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "comm/CStockInfo.h"
#include "formula/AnalysisParams.h"
#include "formula/CExpression.h"
#include "formula/CompManRequest.h"
#include "formula/FormulaLibrary.h"
#include "formula/MonitorItem.h"
#include "formula/NameValuePair.h"
#include "formula/SelectionScheme.h"
#include "foundation/AppPath.h"
#include "messages/RegisteredMessages.h"
#include "outside/compman/detail/CAlarmSystemWnd.h"
#include "outside/compman/detail/CFormulaEditorWnd.h"
#include "outside/compman/detail/CScreeningWnd.h"
#include "outside/compman/detail/CompManLibrary.h"
#include "platform/afx/FileDialogApi.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/ComboBoxConstants.h"
#include "platform/controls/DialogApi.h"
#include "platform/controls/DialogItemApi.h"
#include "platform/controls/ListBoxConstants.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/MessageApi.h"
#include "platform/win/ModalHook.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "tests/outside/compman/CompManFixture.h"
#include "tests/support/FileSizeLimit.h"

namespace compmantest {
namespace {

// What the owner heard of a screening start: the record as it was sent.
struct SentRecord {
    // Values are copied out of the sent record, so a test can check them after the handler has
    // returned without relying on the sender's pointers.
    WPARAM code = 0;
    std::uint16_t flags = 0;
    std::int32_t first = 0;
    std::int32_t second = 0;
    std::vector<std::uint8_t> modes;
    std::vector<std::string> conditions;
};

// The screening and alarm windows of the library, opened by the program's
// requests for an owner that answers their "Compile Data" as the program's
// frame does.
class ConditionWindowsTest : public CompManTest {
protected:
    void SetUp() override {
        // The base class resets the library first, so the two formulas added below go into a fresh
        // store for each test.
        CompManTest::SetUp();
        library_.Install();
        Entry<ZelOpenCompileProc>(kZelOpenCompileEntry)(owner_, 0, 2);
        for (const char* name : {"UPX", "DOWNX"}) {
            auto formula = std::make_unique<CExpression>();
            formula->SetName(name);
            formula->SetKind(CExpression::kScreening);
            formula->SetSource("CLOSE>OPEN;");
            CompManLibrary::Instance().Store().Add(std::move(formula));
        }
        // The window gets pointers into shares_, so the array has to live as long as the list.
        stocks_ = {&shares_[0], &shares_[1]};
        Handle(owner_, g_msgCompileData, [this](HWND, UINT, WPARAM code, LPARAM lParam) -> std::optional<LRESULT> {
            codes_.push_back(code);
            // Only these codes carry AnalysisParams in lParam; reading another code's lParam that
            // way would be wrong.
            if (code >= 29864 && code <= 29868) Take(code, *reinterpret_cast<const AnalysisParams*>(lParam));
            if (code == 25) items_ = *reinterpret_cast<const MonitorItemList*>(lParam);
            // The owner answers with the address of its own list. A test that empties stocks_
            // thereby empties the range that the window sees.
            if (code == 67) return reinterpret_cast<LRESULT>(&stocks_);
            return 1;
        });
        hook_.emplace([this](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
            if (request.kind == plat::ModalKind::MessageBox) boxes_.push_back(request.caption + ": " + request.text);
            // Message boxes and file dialogs without a path are cancelled, so no test waits for a
            // user. A test that needs a file sets filePath_ before its click.
            if (request.kind != plat::ModalKind::FileDialog || !filePath_) return IDCANCEL;
            auto* ofn = static_cast<OPENFILENAME*>(request.record);
            // The path goes into the caller's buffer, limited to the size the caller gave, as a
            // real file dialog would do it.
            std::snprintf(ofn->lpstrFile, ofn->nMaxFile, "%s", filePath_->GetString());
            return IDOK;
        });
    }
    void TearDown() override {
        // The hook refers to this fixture, so it is removed before the windows and the library are
        // taken down.
        hook_.reset();
        CompManTest::TearDown();
    }

    void Take(WPARAM code, const AnalysisParams& record) {
        SentRecord& sent = sent_.emplace_back();
        sent.code = code;
        sent.flags = record.flags;
        sent.first = record.first;
        sent.second = record.second;
        // A single condition is stored by name alone, while one from a scheme gets its period
        // added, such as "UPX@7". The form of the text therefore shows which way the condition
        // came.
        if (record.condition != nullptr) sent.conditions.push_back(record.condition->formulaName.str());
        if (record.scheme == nullptr) return;
        for (const auto& group : record.scheme->groups) {
            // One mode is stored per group, but the conditions of all groups go into one flat
            // list.
            sent.modes.push_back(group->mode);
            for (const auto& condition : group->conditions) {
                sent.conditions.push_back(condition->formulaName.str() + "@" + std::to_string(condition->periodType));
            }
        }
    }

    HWND Open(std::uint16_t type, UINT command) {
        CompManRequest request(type);
        // The command given here returns as the code of the record sent at the start: a window
        // opened with 29865 sends 29865.
        request.reserved1 = command;
        request.reserved2 = owner_.value;
        return HWND(static_cast<DWORD>(OpenExpress(0, request)));
    }
    static void Click(HWND dialog, int id) {
        // The message has the form a real button sends, with the id and notification in wParam and
        // the button's handle in lParam. Pumping afterwards lets posted messages arrive before the
        // test looks at the result.
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), static_cast<LPARAM>(GetDlgItem(dialog, id).value));
        Pump();
    }
    // Picks the item of the combo box whose text starts with the text.
    static void Choose(HWND dialog, int id, const char* text) {
        // A start index of -1 searches the whole list from its beginning.
        SendDlgItemMessage(dialog, id, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
    }
    static bool Offers(HWND dialog, const char* name) {
        // CB_FINDSTRING matches the start of an item, so a longer item beginning with the name
        // would count too.
        return SendDlgItemMessage(dialog, CScreeningWnd::kFormulaId, CB_FINDSTRING, static_cast<WPARAM>(-1),
                                  reinterpret_cast<LPARAM>(name)) != CB_ERR;
    }
    static int ListCount(HWND dialog, int id) {
        return static_cast<int>(SendDlgItemMessage(dialog, id, LB_GETCOUNT, 0, 0));
    }
    void ChooseRange(HWND window) {
        const std::vector<NameValuePair> range{{"上证A股", 0x1101}};
        // The range is a local list passed by address. SendMessage returns only when the window
        // has handled it, so the list lives long enough.
        SendMessage(window, g_msgCompileData, 1, reinterpret_cast<LPARAM>(&range));
    }

    FormulaLibrary library_;
    std::vector<WPARAM> codes_;
    std::vector<SentRecord> sent_;
    MonitorItemList items_;
    std::array<CStockInfo, 2> shares_;
    std::vector<CStockInfo*> stocks_;
    std::optional<plat::ModalHook::Scope> hook_;
    std::optional<CString> filePath_;
    std::vector<CString> boxes_;
};

// The conditions added to the list run together, all or any of them, as
// one scheme with their own periods; the history range and the
// intelligent selection go with the record; without listed conditions the
// fields' condition runs alone.
TEST_F(ConditionWindowsTest, ListedConditionsRunAsASchemeOverTheHistoryRange) {
    const HWND screening = Open(0x0900, 29865);
    ASSERT_TRUE(IsWindow(screening));
    EXPECT_TRUE(IsWindowVisible(screening));
    ChooseRange(screening);
    Click(screening, CScreeningWnd::kStartId);
    ASSERT_EQ(sent_.size(), 1u);
    EXPECT_EQ(sent_[0].code, 29865u);
    // Nothing has been added to the list yet, so the record carries the condition in the fields
    // and no scheme.
    EXPECT_EQ(sent_[0].flags, AnalysisParams::kSingleCondition);
    // Each run waits for the job's end.
    Click(screening, CScreeningWnd::kStartId);
    EXPECT_EQ(sent_.size(), 1u);
    // Code 5 reports the end of the job. Without it the next start would be ignored like the
    // second click above.
    SendMessage(screening, g_msgCompileData, 5, 0);

    Choose(screening, CScreeningWnd::kFormulaId, "UPX");
    Choose(screening, CScreeningWnd::kPeriodId, "周线");
    Click(screening, CScreeningWnd::kAddConditionId);
    Choose(screening, CScreeningWnd::kFormulaId, "DOWNX");
    Choose(screening, CScreeningWnd::kPeriodId, "日线");
    Click(screening, CScreeningWnd::kAddConditionId);
    EXPECT_EQ(ListCount(screening, CScreeningWnd::kConditionsId), 2);
    // The first two ids give the span of the radio group and the last one the button to set, here
    // "any".
    CheckRadioButton(screening, CScreeningWnd::kAllHoldId, CScreeningWnd::kAnyHoldsId, CScreeningWnd::kAnyHoldsId);
    CheckDlgButton(screening, CScreeningWnd::kHistoryId, BST_CHECKED);
    SetDlgItemText(screening, CScreeningWnd::kFromDateId, "20240102");
    SetDlgItemText(screening, CScreeningWnd::kToDateId, "20240301");
    Click(screening, CScreeningWnd::kStartId);
    ASSERT_EQ(sent_.size(), 2u);
    EXPECT_EQ(sent_[1].flags, AnalysisParams::kFromScheme | AnalysisParams::kHistoryMode);
    // The period chosen when a condition was added stays with it: 周线 gives 7 for UPX and 日线 gives
    // 6 for DOWNX, although the box shows only the later choice.
    EXPECT_EQ(sent_[1].conditions, (std::vector<std::string>{"UPX@7", "DOWNX@6"}));
    // A group's mode is 0 when any condition is enough and 1 when all must hold, as the third run
    // shows.
    EXPECT_EQ(sent_[1].modes, (std::vector<std::uint8_t>{0}));
    // The start date travels in second and the end date in first, both as the number made of year,
    // month and day.
    EXPECT_EQ(sent_[1].second, 20240102);
    EXPECT_EQ(sent_[1].first, 20240301);

    SendMessage(screening, g_msgCompileData, 5, 0);
    // Item 0 is UPX, so DOWNX alone remains. One listed condition is still sent as a scheme.
    SendDlgItemMessage(screening, CScreeningWnd::kConditionsId, LB_SETCURSEL, 0, 0);
    Click(screening, CScreeningWnd::kRemoveConditionId);
    CheckDlgButton(screening, CScreeningWnd::kHistoryId, BST_UNCHECKED);
    CheckDlgButton(screening, CScreeningWnd::kIntelligentId, BST_CHECKED);
    CheckRadioButton(screening, CScreeningWnd::kAllHoldId, CScreeningWnd::kAnyHoldsId, CScreeningWnd::kAllHoldId);
    Click(screening, CScreeningWnd::kStartId);
    ASSERT_EQ(sent_.size(), 3u);
    EXPECT_EQ(sent_[2].flags, AnalysisParams::kFromScheme | AnalysisParams::kIntelligentSelect);
    EXPECT_EQ(sent_[2].conditions, (std::vector<std::string>{"DOWNX@6"}));
    EXPECT_EQ(sent_[2].modes, (std::vector<std::uint8_t>{1}));
    // Dates in this form compare as plain numbers, so a later day is a greater value. The end date
    // typed before must no longer apply once the history box is cleared.
    EXPECT_GT(sent_[2].first, 20240301) << "every bar up to today";
}

// A scheme saved keeps every group and condition; read back it replaces
// the list, and a damaged file leaves the list as it was.
TEST_F(ConditionWindowsTest, SchemesAreSavedAndReadBackWhole) {
    const HWND screening = Open(0x0900, 29864);
    ASSERT_TRUE(IsWindow(screening));
    // The handle is turned back into the window object, because the message interface does not
    // show the scheme's groups.
    auto* window = dynamic_cast<CScreeningWnd*>(CWnd::FromHandlePermanent(screening));
    ASSERT_NE(window, nullptr);
    Choose(screening, CScreeningWnd::kFormulaId, "UPX");
    Click(screening, CScreeningWnd::kAddConditionId);
    Choose(screening, CScreeningWnd::kFormulaId, "DOWNX");
    Click(screening, CScreeningWnd::kAddConditionId);
    filePath_ = GetAppPath(kPathSetting) + "two.scm";
    Click(screening, CScreeningWnd::kSaveSchemeId);

    // Index 1 is DOWNX. One condition stays in the list, so loading has something to replace:
    // adding the saved two to it would give 3, replacing gives 2.
    SendDlgItemMessage(screening, CScreeningWnd::kConditionsId, LB_SETCURSEL, 1, 0);
    Click(screening, CScreeningWnd::kRemoveConditionId);
    EXPECT_EQ(ListCount(screening, CScreeningWnd::kConditionsId), 1);
    Click(screening, CScreeningWnd::kLoadSchemeId);
    EXPECT_EQ(ListCount(screening, CScreeningWnd::kConditionsId), 2);
    // Both conditions come back in a single group and in their old order.
    ASSERT_EQ(window->Scheme().groups.size(), 1u);
    EXPECT_EQ(window->Scheme().groups[0]->conditions[1]->formulaName, "DOWNX");

    // A save the disk cannot hold says so and leaves the scheme saved before.
    const std::optional<std::string> saved = plat::ReadFileContents(filePath_->str());
    ASSERT_TRUE(saved);
    // A third condition makes the scheme larger than the saved file, so it cannot fit under the
    // limit set below.
    Choose(screening, CScreeningWnd::kFormulaId, "UPX");
    Click(screening, CScreeningWnd::kAddConditionId);
    {
        // The limit is the size of the old file and ends with this block, so the later writes of
        // the test are not affected.
        const testsupport::FileSizeLimit full(saved->size());
        Click(screening, CScreeningWnd::kSaveSchemeId);
    }
    // The bytes are compared, not just the existence of the file, so a partly written scheme would
    // be noticed.
    EXPECT_EQ(plat::ReadFileContents(filePath_->str()), saved);
    ASSERT_FALSE(boxes_.empty());
    EXPECT_EQ(boxes_.back(), "保存选股方案: 无法写入文件 " + *filePath_);

    filePath_ = GetAppPath(kPathSetting) + "bad.scm";
    // The length is given because the bytes include zeros, which would otherwise end the string
    // after the first byte.
    ASSERT_TRUE(plat::ReplaceFileContents(filePath_->str(), std::string("\x05\x00\x00", 3)));
    Click(screening, CScreeningWnd::kLoadSchemeId);
    // The list still holds UPX, DOWNX and the UPX added last.
    EXPECT_EQ(ListCount(screening, CScreeningWnd::kConditionsId), 3);
}

// A formula saved in the manager's editor is offered by the screening
// window, hidden or shown, and by the alarm window; a deleted one leaves
// them at once.
TEST_F(ConditionWindowsTest, SavedAndDeletedFormulasShowInTheConditionWindows) {
    const HWND screening = Open(0x0900, 29864);
    const HWND alarm = Open(kCompManAlarmSystem, 0);
    ASSERT_TRUE(IsWindow(screening) && IsWindow(alarm));
    // Cancelling hides the screening window but keeps it, so it has to follow changes in the
    // formulas while it is not visible.
    SendMessage(screening, WM_COMMAND, IDCANCEL, 0);
    ASSERT_FALSE(IsWindowVisible(screening));
    EXPECT_FALSE(Offers(screening, "GOLDX"));

    // No formula is passed, so the name and source come from the fields filled in below, and IDOK
    // saves them.
    CFormulaEditorWnd* editor = CompManLibrary::Instance().OpenEditor(nullptr, CExpression::kScreening, owner_);
    ASSERT_NE(editor, nullptr);
    SetDlgItemText(editor->m_hWnd, CFormulaEditorWnd::kNameId, "GOLDX");
    SetDlgItemText(editor->m_hWnd, CFormulaEditorWnd::kSourceId, "CROSS(MA(CLOSE,5),MA(CLOSE,10));");
    Click(editor->m_hWnd, IDOK);
    CExpression* goldx = CompManLibrary::Instance().FindExpression("GOLDX");
    ASSERT_NE(goldx, nullptr);

    // Opening it again gives the same handle, so the window was shown again and not made anew.
    EXPECT_EQ(Open(0x0900, 29864), screening);
    EXPECT_TRUE(Offers(screening, "GOLDX"));
    EXPECT_TRUE(Offers(alarm, "GOLDX"));
    ChooseRange(screening);
    Choose(screening, CScreeningWnd::kFormulaId, "GOLDX");
    Click(screening, CScreeningWnd::kStartId);
    ASSERT_EQ(sent_.size(), 1u);
    EXPECT_EQ(sent_[0].conditions, std::vector<std::string>{"GOLDX"});
    // The job has to end here, or the start after the deletion would send nothing.
    SendMessage(screening, g_msgCompileData, 5, 0);

    ASSERT_TRUE(CompManLibrary::Instance().RemoveFormula(*goldx));
    EXPECT_FALSE(Offers(screening, "GOLDX"));
    EXPECT_FALSE(Offers(alarm, "GOLDX"));
    // The formula picked stays picked when the list is filled again.
    Choose(screening, CScreeningWnd::kFormulaId, "DOWNX");
    // This message makes the library fill the lists again. DOWNX is chosen before it, so the start
    // afterwards shows whether the choice survived.
    CompManLibrary::Instance().OnMessage(g_msgCompileDragData, 0x100A, 0);
    Click(screening, CScreeningWnd::kStartId);
    ASSERT_EQ(sent_.size(), 2u);
    EXPECT_EQ(sent_[1].conditions, std::vector<std::string>{"DOWNX"});
}

// 开始监控 makes the window the alarm engine and hands the monitor one
// item over the range's stocks; a second start waits for the stop.
TEST_F(ConditionWindowsTest, TheAlarmSystemStartsAndStopsTheMonitorOverTheRange) {
    const HWND alarm = Open(kCompManAlarmSystem, 0);
    ASSERT_TRUE(IsWindow(alarm));
    auto* window = dynamic_cast<CAlarmSystemWnd*>(CWnd::FromHandlePermanent(alarm));
    ASSERT_NE(window, nullptr);
    ChooseRange(alarm);
    Choose(alarm, CAlarmSystemWnd::kFormulaId, "UPX");
    SetDlgItemText(alarm, CAlarmSystemWnd::kIntervalId, "5");
    Click(alarm, CAlarmSystemWnd::kStartId);
    // The order is fixed: the stocks are asked for with 67 first, and the item list comes last
    // with 25. The list of codes was not cleared before, so opening the window and choosing the
    // range sent the owner none.
    EXPECT_EQ(codes_, (std::vector<WPARAM>{67, 28, 25}));
    ASSERT_EQ(items_.size(), 1u);
    const MonitorItem& item = *items_[0];
    // The two stocks are those of the owner's answer to 67, and the interval is the text "5" read
    // as a number.
    EXPECT_EQ(item.stocks.size(), 2u);
    EXPECT_EQ(item.interval, 5);
    EXPECT_EQ(item.parameters->condition->formulaName, "UPX");
    EXPECT_TRUE(window->Watching());

    codes_.clear();
    Click(alarm, CAlarmSystemWnd::kStartId);
    // While the monitor runs, a second start does not even ask for the stocks.
    EXPECT_TRUE(codes_.empty());
    Click(alarm, CAlarmSystemWnd::kStopId);
    EXPECT_EQ(codes_, (std::vector<WPARAM>{26}));
    EXPECT_FALSE(window->Watching());

    // Nothing to watch: nothing starts.
    stocks_.clear();
    codes_.clear();
    Click(alarm, CAlarmSystemWnd::kStartId);
    // The stocks are asked for before anything is started, so with none the codes 28 and 25 are
    // not sent.
    EXPECT_EQ(codes_, (std::vector<WPARAM>{67}));
}

}  // namespace
}  // namespace compmantest
