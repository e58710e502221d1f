/*
 * Checks the dialog for the day spans and the algorithm of the cost distribution. Run queues the
 * steps, opens the dialog and expects it to be cancelled, because changes are stored at once,
 * without an OK. The steps compare the rows of the list, the shared settings and the block in the
 * profile, which Stored reads. Settings and chart flags are global, so SetUp brings them to a
 * known state and TearDown resets the settings and restores the flags.
 */
#include <array>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "chart/core/CostColorSet.h"
#include "chart/core/MoveCostSettings.h"
#include "foundation/CPublicData.h"
#include "foundation/ColorItem.h"
#include "platform/afx/CWnd.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/DialogConstants.h"
#include "platform/controls/DialogItemApi.h"
#include "platform/controls/ListBoxConstants.h"
#include "platform/controls/TabConstants.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowTreeApi.h"
#include "tests/support/ui/IdleScript.h"
#include "tests/tools/ToolsDialogTest.h"
#include "tools/settings/CMoveCostDlg.h"
#include "widgets/CDlgPublicInput.h"
#include "widgets/CPropertyListBox.h"

namespace toolstest {
namespace {

// The sum of the three mode bits below. A further mode has to be added here, or SetMode would
// leave its bit standing.
constexpr std::uint32_t kCostModeMask = 0x3800000;
constexpr std::uint32_t kCostMode = 0x800000;
constexpr std::uint32_t kFlameMode = 0x1000000;
constexpr std::uint32_t kActiveMode = 0x2000000;

class MoveCostDialogTest : public ToolsDialogTest {
protected:
    // The colour items the rows are shaded from.
    static void SetUpTestSuite() { [[maybe_unused]] static const int items = GetPublicData()->InitDefaultItems(); }
    void SetUp() override {
        ToolsDialogTest::SetUp();
        InitMoveCostSettings();
        savedFlags_ = GetPublicData()->ChartFlags()[0];
        SetMode(kFlameMode);
        // Answers the input prompt with the next text in typed_; an empty text or an empty queue
        // counts as Cancel. Other dialogs get no answer, so the one under test runs for real.
        dialogAnswer_ = [this](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
            auto* input = dynamic_cast<CDlgPublicInput*>(request.object);
            if (input == nullptr) return std::nullopt;
            prompts_.emplace_back(input->m_strCaption.GetString());
            input->m_strText = typed_.empty() ? "" : typed_.front();
            if (!typed_.empty()) typed_.pop_front();
            return input->m_strText.IsEmpty() ? IDCANCEL : IDOK;
        };
    }
    void TearDown() override {
        GetPublicData()->ChartFlags()[0] = savedFlags_;
        InitMoveCostSettings();
        ToolsDialogTest::TearDown();
    }

    // Clears all three mode bits before setting one, so that a single mode is on, and keeps the
    // other flags.
    static void SetMode(std::uint32_t bit) {
        auto& flags = GetPublicData()->ChartFlags()[0];
        flags = (flags & ~kCostModeMask) | bit;
    }
    static CPropertyListBox& List() {
        return *static_cast<CPropertyListBox*>(CWnd::FromHandle(Item(CMoveCostDlg::kDayList)));
    }
    static std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        for (int i = 0; i < List().GetCount(); ++i) rows.emplace_back(List().GetItemRecord(i)->text.GetString());
        return rows;
    }
    static std::string SelectedRow() {
        const int row = List().GetCurSel();
        return row >= 0 ? List().GetItemRecord(row)->text.GetString() : "";
    }
    void DeleteRow(int row) {
        List().SetCurSel(row);
        ClickItem(CMoveCostDlg::kDeleteButton);
    }
    // The text is queued before the click, since the prompt opens and is answered inside it.
    void Add(const char* typed) {
        typed_.emplace_back(typed);
        ClickItem(CMoveCostDlg::kAddButton);
    }
    // TCM_SETCURSEL moves the tab without telling the parent, so the TCN_SELCHANGE that a user's
    // click would cause is sent by hand.
    void SelectTab(int tab) {
        ::SendMessage(Item(CMoveCostDlg::kTabs), TCM_SETCURSEL, tab, 0);
        NMHDR header{Item(CMoveCostDlg::kTabs), static_cast<UINT_PTR>(CMoveCostDlg::kTabs), TCN_SELCHANGE};
        ::SendMessage(::GetParent(Item(CMoveCostDlg::kTabs)), WM_NOTIFY, CMoveCostDlg::kTabs,
                      reinterpret_cast<LPARAM>(&header));
    }
    // The block as the profile holds it, read back into the settings.
    static MoveCostSettings Stored() {
        // The defaults go in before loading, so a load that fails cannot pass the current values
        // off as stored ones. The live settings are put back before returning, as the dialog is
        // usually still open.
        const MoveCostSettings held = *GetMoveCostSettings();
        InitMoveCostSettings();
        const bool loaded = LoadMoveCostSettings();
        const MoveCostSettings stored = *GetMoveCostSettings();
        *GetMoveCostSettings() = held;
        EXPECT_TRUE(loaded) << "no block of 148 bytes stored";
        return stored;
    }
    static std::vector<int> Days(const std::array<std::int32_t, 10>& days) { return {days.begin(), days.end()}; }
    // 10 with 前 gives 10天前成本分布; the rows of the second tab have 内 in that place.
    static std::vector<std::string> DayRows(std::vector<int> days, const char* word) {
        std::vector<std::string> rows;
        for (int day : days) rows.push_back(std::to_string(day) + "天" + word + "成本分布");
        return rows;
    }
    void Run(std::function<void()> steps) {
        CMoveCostDlg dialog;
        dialog.m_pParentWnd = CWnd::FromHandle(owner_);
        Then(std::move(steps));
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_TRUE(testsupport::IdleScript::Done());
    }

    std::uint32_t savedFlags_ = 0;
    std::deque<std::string> typed_;
    std::vector<std::string> prompts_;
};

TEST_F(MoveCostDialogTest, AddingAndDeletingSpansKeepsTheListSortedAndStoresIt) {
    Run([&] {
        EXPECT_EQ(Rows(), DayRows({10, 20, 30, 40, 50, 60, 70, 80, 90, 100}, "前"));
        // The prompt still opens with ten spans listed, but 15 is not added.
        Add("15");
        EXPECT_EQ(boxes_, std::vector<std::string>{"现在最多只能设置10组数据"}) << "the default list is full";
        EXPECT_EQ(prompts_, std::vector<std::string>{"添加成本分布"});

        // Takes out 30. The later spans move up, and the place freed at the end of the stored
        // array holds -1.
        DeleteRow(2);
        EXPECT_EQ(Rows(), DayRows({10, 20, 40, 50, 60, 70, 80, 90, 100}, "前"));
        EXPECT_EQ(SelectedRow(), "20天前成本分布") << "the row before the deleted one";
        MoveCostSettings stored = Stored();
        EXPECT_EQ(Days(stored.flameDays), (std::vector<int>{10, 20, 40, 50, 60, 70, 80, 90, 100, -1}));
        EXPECT_EQ(stored.flameCount, 9);

        Add("35");
        EXPECT_EQ(Rows(), DayRows({10, 20, 35, 40, 50, 60, 70, 80, 90, 100}, "前"));
        stored = Stored();
        EXPECT_EQ(Days(stored.flameDays), (std::vector<int>{10, 20, 35, 40, 50, 60, 70, 80, 90, 100}));
        EXPECT_EQ(stored.flameCount, 10);

        // Neither a span listed already, nor nothing, nor zero changes or
        // stores anything.
        DeleteRow(0);
        EXPECT_EQ(SelectedRow(), "20天前成本分布") << "the new first row";
        // A null value deletes the entry, so a store made by one of the calls below would bring it
        // back and be seen.
        app_->WriteProfileString("UserData", "MoveCostData", nullptr);
        // Nine spans are listed, so there is room, and each text is refused for what it is: 35 is
        // a duplicate, the empty text cancels the prompt, 0 is no span, and the last does not fit
        // in 32 bits. None of them brings a message box.
        for (const char* typed : {"35", "", "0", "99999999999"}) Add(typed);
        EXPECT_EQ(Rows(), DayRows({20, 35, 40, 50, 60, 70, 80, 90, 100}, "前"));
        BYTE* data = nullptr;
        UINT size = 0;
        EXPECT_FALSE(app_->GetProfileBinary("UserData", "MoveCostData", &data, &size));
        delete[] data;
        EXPECT_EQ(boxes_.size(), 1u);
        ClickItem(IDCANCEL);
    });
    EXPECT_EQ(GetMoveCostSettings()->activeCount, 10) << "the other list is untouched";
}

TEST_F(MoveCostDialogTest, TheTabsShowTheirOwnListAndTheOnlyRowCanBeDeleted) {
    // Unused places hold -1, and the count has to agree with the number of spans before them.
    GetMoveCostSettings()->activeDays = {5, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    GetMoveCostSettings()->activeCount = 1;
    Run([&] {
        EXPECT_EQ(::SendMessage(Item(CMoveCostDlg::kTabs), TCM_GETCURSEL, 0, 0), 0) << "flame mode opens the first list";
        SelectTab(1);
        EXPECT_EQ(Rows(), std::vector<std::string>{"5天内成本分布"});
        DeleteRow(0);
        EXPECT_TRUE(Rows().empty());
        // Deleting the only span stores a count of 0, and the empty list still takes a new one.
        EXPECT_EQ(Stored().activeCount, 0);
        Add("7");
        EXPECT_EQ(Rows(), std::vector<std::string>{"7天内成本分布"});
        SelectTab(0);
        EXPECT_EQ(Rows().size(), 10u);
        ClickItem(IDCANCEL);
    });
    EXPECT_EQ(Days(GetMoveCostSettings()->activeDays), (std::vector<int>{7, -1, -1, -1, -1, -1, -1, -1, -1, -1}));
}

TEST_F(MoveCostDialogTest, TheAlgorithmIsStoredAsSoonAsItIsChosen) {
    Run([&] {
        EXPECT_EQ(IsDlgButtonChecked(::GetParent(Item(CMoveCostDlg::kTabs)), CMoveCostDlg::kTriangularButton),
                  BST_CHECKED);
        // No change to the list follows, so the stored value must come from this click itself.
        ClickItem(CMoveCostDlg::kAverageButton);
        EXPECT_EQ(GetMoveCostSettings()->algorithm, MoveCostSettings::kAverage);
        EXPECT_EQ(Stored().algorithm, MoveCostSettings::kAverage) << "kept without a list change";
        ClickItem(IDCANCEL);
    });
    EXPECT_EQ(Stored().algorithm, MoveCostSettings::kAverage);
}

// Each row has the colour of its line: rank i + 1 in flame mode, i else;
// the mode also chooses the tab shown first.
TEST_F(MoveCostDialogTest, RowsTakeTheColourOfTheirLineByMode) {
    struct Case {
        std::uint32_t mode;
        int tab;
        int colourItem;
        int rankShift;
    };
    // The tab is chosen when the dialog opens, so each mode is set first and then gets a Run of
    // its own.
    for (const Case c : {Case{kFlameMode, 0, 81, 1}, Case{kCostMode, 0, 81, 0}, Case{kActiveMode, 1, 82, 0}}) {
        SetMode(c.mode);
        const COLORREF base = GetPublicData()->GetColorItem(c.colourItem)->colour;
        std::vector<COLORREF> expected;
        // Works out the colours expected in the first two rows: ranks 1 and 2 in flame mode, 0 and
        // 1 in the other two.
        for (int rank = c.rankShift; rank < c.rankShift + 2; ++rank) {
            CostColorEntry entry{static_cast<BYTE>(rank), 0};
            ShadeCostColor(&entry, GetRValue(base), GetGValue(base), GetBValue(base));
            expected.push_back(entry.colour);
        }
        Run([&] {
            EXPECT_EQ(::SendMessage(Item(CMoveCostDlg::kTabs), TCM_GETCURSEL, 0, 0), c.tab) << c.mode;
            EXPECT_EQ((std::vector<COLORREF>{List().GetItemRecord(0)->extra, List().GetItemRecord(1)->extra}),
                      expected)
                << c.mode;
            // The value is 1 in flame mode too, where the rank of this row's line is 2.
            EXPECT_EQ(List().GetItemRecord(1)->value, 1u);
            ClickItem(IDCANCEL);
        });
    }
}

}  // namespace
}  // namespace toolstest
