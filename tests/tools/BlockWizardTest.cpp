/*
 * Runs the block wizard as a modal dialog and checks the lists it shows and the block files it
 * leaves on disk. The fixture writes two category files and three blocks first. A test then hands
 * its steps to Then and calls Run, whose DoModal does not return until the wizard closes, so the
 * steps have to be queued beforehand. The helpers look items up under the active window and so
 * work only while the wizard is in front; what was saved is checked after Run.
 */
#include <string>
#include <vector>

#include "platform/controls/ButtonConstants.h"
#include "platform/controls/ComboBoxConstants.h"
#include "platform/controls/DialogConstants.h"
#include "platform/controls/EditConstants.h"
#include "platform/controls/ListBoxConstants.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowTreeApi.h"
#include "tests/support/ui/DialogItems.h"
#include "tests/tools/BlockDialogTest.h"
#include "tools/blocks/QORBlockWIZDlg.h"

namespace toolstest {
namespace {

using WizardRows = std::vector<std::string>;
// Other items are pressed by bare id: 12323 goes back a page and 12324 forward, 10377 adds the
// selected code and 10378 all found ones, 10379 removes the selected code and 10380 all, 10381 and
// 10382 move the selected row up and down.
constexpr int kWizardChosen = 10008;
constexpr int kWizardFound = 10004;
constexpr int kWizardName = 10370;

struct ItemSearch {
    int id;
    HWND found;
};

// EnumChildWindows also visits children of children, so one walk reaches the items inside a page.
// Returning FALSE ends it at the first match; without a match, found keeps its null handle.
BOOL FindWizardItem(HWND window, LPARAM lParam) {
    auto& search = *reinterpret_cast<ItemSearch*>(lParam);
    if (GetDlgCtrlID(window) != search.id) return TRUE;
    search.found = window;
    return FALSE;
}

class BlockWizardTest : public BlockDialogTest {
protected:
    void SetUp() override {
        BlockDialogTest::SetUp();
        WriteFolderFile("block.def", "[行业]\r\n银行=\r\n");
        WriteFolderFile("UsrDefblock.def", "[自定义板块]\r\n我的=\r\n");
        WriteBlock("自选板块", {});
        WriteBlock("银行", {"600000"});
        // 600999 is a code no market knows.
        WriteBlock("我的", {"600004", "600999", "600006"});
    }
    // An item of the wizard or of one of its pages.
    static HWND PageItem(int id) {
        ItemSearch search{id, HWND()};
        ::EnumChildWindows(GetActiveWindow(), FindWizardItem, reinterpret_cast<LPARAM>(&search));
        return search.found;
    }
    // The command goes to the item's direct parent, which for an item on a page is the page and
    // not the wizard. SendMessage returns after the handler has run, so a step can check the
    // result at once.
    static void Press(int id, UINT code = BN_CLICKED) {
        const HWND item = PageItem(id);
        ::SendMessage(::GetParent(item), WM_COMMAND, MAKEWPARAM(id, code), static_cast<LPARAM>(item.value));
    }
    static WizardRows Rows(int id) {
        WizardRows rows;
        const HWND list = PageItem(id);
        for (int row = 0; row < ::SendMessage(list, LB_GETCOUNT, 0, 0); ++row) {
            char text[64] = {};
            ::SendMessage(list, LB_GETTEXT, row, reinterpret_cast<LPARAM>(text));
            rows.emplace_back(text);
        }
        return rows;
    }
    static void SelectRow(int id, int row) { ::SendMessage(PageItem(id), LB_SETCURSEL, row, 0); }
    // CB_SETCURSEL raises no CBN_SELCHANGE itself, so the notification is sent by hand.
    static void Choose(int combo, int row) {
        ::SendMessage(PageItem(combo), CB_SETCURSEL, row, 0);
        Press(combo, CBN_SELCHANGE);
    }
    static std::string Caption() {
        char text[64] = {};
        ::GetWindowText(GetActiveWindow(), text, sizeof text);
        return text;
    }
    INT_PTR Run(const char* category, const char* block) {
        QORBlockWIZDlg wizard(CWnd::FromHandle(owner_));
        wizard.m_category = category;
        wizard.m_blockName = block;
        const INT_PTR result = wizard.DoModal();
        chosen_ = wizard.ChosenBlockName().str();
        return result;
    }

    std::string chosen_;
};

TEST_F(BlockWizardTest, AnExistingBlockIsEditedAcrossThePagesAndKeepsItsUnknownCodes) {
    Then([&] {
        EXPECT_FALSE(::IsWindowEnabled(PageItem(IDOK)));
        EXPECT_FALSE(::IsWindowEnabled(PageItem(12323)));
        Press(12324);
        EXPECT_EQ(Caption(), "我的维护");
        EXPECT_EQ(Rows(kWizardChosen), (WizardRows{"600004 白云机场", "600006 东风汽车"}));
        EXPECT_TRUE(::IsWindowEnabled(PageItem(IDOK)));
        SelectRow(kWizardChosen, 1);
        Press(10381);
        EXPECT_EQ(Rows(kWizardChosen), (WizardRows{"600006 东风汽车", "600004 白云机场"}));
        // The selection moves with its row: the first press takes 600006 from row 0 back to row 1,
        // and the second finds it already last.
        Press(10382);
        Press(10382);
        EXPECT_EQ(Rows(kWizardChosen), (WizardRows{"600004 白云机场", "600006 东风汽车"})) << "nothing below the last";
        SelectRow(kWizardChosen, 0);
        Press(10379);
        Press(12323);
        Press(12324);
        EXPECT_EQ(Rows(kWizardChosen), WizardRows{"600006 东风汽车"}) << "the same block keeps the page's edits";
        // The found list: a market, a filter by code, then by name.
        Choose(10373, 2);
        EXPECT_EQ(Rows(kWizardFound).size(), 7u);
        ::SetWindowText(PageItem(10375), "0009");
        Press(10375, EN_CHANGE);
        EXPECT_EQ(Rows(kWizardFound), WizardRows{"600009 上海机场"});
        Choose(10374, 1);
        ::SetWindowText(PageItem(10375), "机场");
        // The name filter takes effect through this button, while the code filter above followed
        // EN_CHANGE. 600004 is found again because it was removed from the chosen list.
        Press(10376);
        EXPECT_EQ(Rows(kWizardFound), (WizardRows{"600004 白云机场", "600009 上海机场"}));
        SelectRow(kWizardFound, 1);
        Press(10377);
        Press(IDOK);
    });
    EXPECT_EQ(Run("自定义板块", "我的"), IDOK);
    EXPECT_EQ(chosen_, "我的");
    // 600999 never appeared in the list, yet it is saved, now behind the visible codes instead of
    // between them.
    EXPECT_EQ(BlockCodes("我的"), (WizardRows{"600006", "600009", "600999"}));
}

TEST_F(BlockWizardTest, ANewBlockNeedsANameAndIsEnteredInTheUserCategory) {
    Then([&] {
        Press(10371);
        ::SetWindowText(PageItem(kWizardName), "");
        // With no name the wizard reports it and stays on the page, so the same button can be
        // pressed again below.
        Press(12324);
        EXPECT_EQ(boxes_, WizardRows{"请输入或选择维护的板块"});
        ::SetWindowText(PageItem(kWizardName), "新块");
        Press(12324);
        EXPECT_TRUE(Rows(kWizardChosen).empty());
        Press(10378);
        const std::size_t all = Rows(kWizardChosen).size();
        EXPECT_TRUE(Rows(kWizardFound).empty());
        Press(10378);
        EXPECT_EQ(Rows(kWizardChosen).size(), all) << "nothing left to add";
        // Removed codes return to the found list, which is why its size equals the earlier count
        // of chosen ones.
        Press(10380);
        EXPECT_TRUE(Rows(kWizardChosen).empty());
        EXPECT_EQ(Rows(kWizardFound).size(), all);
        SelectRow(kWizardFound, 1);
        Press(10377, 0);
        Press(IDOK);
    });
    EXPECT_EQ(Run("自定义板块", ""), IDOK);
    EXPECT_EQ(BlockCodes("新块"), WizardRows{"600000"});
    EXPECT_EQ(ReadFolderFile("UsrDefblock.def"), "[自定义板块]\r\n我的=\r\n新块=\r\n");
}

TEST_F(BlockWizardTest, FinishingWithAnEmptyListWritesNothing) {
    Then([&] {
        // The length is in bytes, two for each of the two characters.
        EXPECT_EQ(::SendMessage(PageItem(kWizardName), WM_GETTEXTLENGTH, 0, 0), 4) << "the block chosen: 银行";
        Press(12324);
        Press(10380);
        Press(IDOK);
    });
    EXPECT_EQ(Run("行业", "银行"), IDOK);
    // The list was emptied before finishing, but the stored code is still there although the
    // wizard ended with IDOK.
    EXPECT_EQ(BlockCodes("银行"), WizardRows{"600000"});
}

}  // namespace
}  // namespace toolstest
