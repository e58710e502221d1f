/*
 * Opens the customize dialog of a real tool bar and checks its text choice and how its button rows
 * are drawn. The fixture installs the dialog factory and builds a bar whose parent is a child of
 * the owner window. A test first queues a step with Then and afterwards sends TB_CUSTOMIZE; the
 * step works on the active window while the dialog is up. The step has to close the dialog itself,
 * because the send returns only after that. Drawing is checked by passing a recording device
 * context to the dialog and reading back what it painted.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/afx/CWnd.h"
#include "platform/controls/ComboBoxConstants.h"
#include "platform/controls/ListBoxConstants.h"
#include "platform/controls/OwnerDrawStructs.h"
#include "platform/controls/ToolBarConstants.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "tests/support/ui/IdleScript.h"
#include "tests/tools/ToolsDialogTest.h"
#include "tools/settings/CCustomizeDialog.h"
#include "widgets/CToolBarEx.h"
#include "widgets/WidgetServices.h"

namespace toolstest {
namespace {

// The program's main tool bar.
constexpr UINT kMainToolBar = 26151;

class CustomizeDialogTest : public ToolsDialogTest {
protected:
    void SetUp() override {
        ToolsDialogTest::SetUp();
        // The services object is shared, so TearDown sets this entry back to null for the tests
        // that follow.
        GetWidgetServices().makeToolBarCustomizer = &CCustomizeDialog::Make;
        // The bar's parent passes its notifications back to it; the
        // dialog's owner is the owner window the idle steps run on.
        parent_.SubclassWindow(MakeChild(owner_, 1, {0, 0, 800, 200}));
        bar_ = std::make_unique<CToolBarEx>();
        ASSERT_TRUE(bar_->CreateEx(&parent_, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP));
        ASSERT_TRUE(bar_->LoadToolBarEx(kMainToolBar));
        bar_->SetWindowText("主工具条");
        // The text option is read back through a static getter, so a value set by one test would
        // reach the next. Starting from kNoText also gives the first test the selection it
        // expects.
        bar_->SetTextOptions(CToolBarEx::kNoText, FALSE);
    }
    void TearDown() override {
        // The bar goes while parent_ and the base fixture's windows still exist.
        bar_.reset();
        GetWidgetServices().makeToolBarCustomizer = nullptr;
        ToolsDialogTest::TearDown();
    }
    // The row of the bar's button list drawn with the state.
    std::vector<plat::DrawRecord> DrawRow(int row, UINT state) const {
        // Fills the structure as the list box would and sends it to the active window, so this
        // works only inside a step, while the dialog is the active one. The drawing lands in the
        // recording context instead of on the screen.
        plat::RecordingDC dc(300, 40);
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_LISTBOX;
        item.CtlID = IDC_TBCUSTOMIZE_BUTTONS;
        item.itemID = static_cast<UINT>(row);
        item.itemState = state;
        item.hwndItem = Item(IDC_TBCUSTOMIZE_BUTTONS);
        item.hDC = dc.GetSafeHdc();
        item.rcItem = {0, 0, 200, 28};
        item.itemData = static_cast<ULONG_PTR>(::SendMessage(item.hwndItem, LB_GETITEMDATA, row, 0));
        ::SendMessage(GetActiveWindow(), WM_DRAWITEM, IDC_TBCUSTOMIZE_BUTTONS, reinterpret_cast<LPARAM>(&item));
        return dc.Records();
    }
    static std::vector<std::string> Texts(const std::vector<plat::DrawRecord>& records) {
        std::vector<std::string> texts;
        for (const plat::DrawRecord& record : records)
            if (record.op == plat::DrawOp::Text) texts.push_back(record.text);
        return texts;
    }

    CWnd parent_;
    std::unique_ptr<CToolBarEx> bar_;
};

TEST_F(CustomizeDialogTest, TheDialogGainsTheTextChoiceAndTheBarsCaptionAndAppliesAChoiceAtOnce) {
    Then([&] {
        const HWND dialog = GetActiveWindow();
        char caption[128] = {};
        ::GetWindowText(dialog, caption, sizeof caption);
        EXPECT_EQ(std::string(caption), "自定义工具栏 - 主工具条");
        std::vector<std::string> choices;
        const HWND combo = Item(CCustomizeDialog::kTextOptionCombo);
        for (int i = 0; i < ::SendMessage(combo, CB_GETCOUNT, 0, 0); ++i) {
            char text[64] = {};
            ::SendMessage(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
            choices.emplace_back(text);
        }
        EXPECT_EQ(choices, (std::vector<std::string>{"显示文字标签", "选择性地将文字置于右侧", "无文字标签"}));
        // The combo's index is itself the option value: it is compared with kNoText here and set
        // to kTextBelow further down. The order of the three labels must therefore follow the
        // option constants.
        EXPECT_EQ(::SendMessage(Item(CCustomizeDialog::kTextOptionCombo), CB_GETCURSEL, 0, 0), CToolBarEx::kNoText);
        CRect client;
        ::GetClientRect(dialog, &client);
        CRect choice;
        ::GetWindowRect(combo, &choice);
        CWnd::FromHandle(dialog)->ScreenToClient(&choice);
        CRect buttons;
        ::GetWindowRect(Item(IDC_TBCUSTOMIZE_BUTTONS), &buttons);
        CWnd::FromHandle(dialog)->ScreenToClient(&buttons);
        EXPECT_GT(choice.top, buttons.bottom) << "below the dialog's own controls";
        EXPECT_LT(choice.top + 12, client.bottom) << "the dialog grew to hold it";
        EXPECT_EQ(::SendMessage(Item(IDC_TBCUSTOMIZE_BUTTONS), LB_GETITEMHEIGHT, 0, 0), 15 + 6);
        ::SendMessage(combo, CB_SETCURSEL, CToolBarEx::kTextBelow, 0);
        ::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(CCustomizeDialog::kTextOptionCombo, CBN_SELENDOK),
                      static_cast<LPARAM>(combo.value));
        // Checked before the close command, so the choice has to take effect on CBN_SELENDOK and
        // not when the dialog ends.
        EXPECT_EQ(CToolBarEx::GetTextOption(), CToolBarEx::kTextBelow);
        ::SendMessage(dialog, WM_COMMAND, IDC_TBCUSTOMIZE_CLOSE, 0);
    });
    bar_->SendMessage(TB_CUSTOMIZE);
    // Without this check the test would pass with none of its expectations run if the dialog never
    // opened.
    EXPECT_TRUE(testsupport::IdleScript::Done());
}

TEST_F(CustomizeDialogTest, RowsDrawTheirImageCellAndTextAndAFocusFrameOfTheirOwnColour) {
    Then([&] {
        // The first button and the first separator the bar shows.
        const HWND list = Item(IDC_TBCUSTOMIZE_BUTTONS);
        int buttonRow = -1;
        int separatorRow = -1;
        for (int row = 0; row < ::SendMessage(list, LB_GETCOUNT, 0, 0); ++row) {
            // The item data is the button's command, or 0 for a separator. The reference picks
            // which result this row may fill, and the test below keeps the first hit: data of 0,
            // 5, 0 would give separatorRow 0 and buttonRow 1.
            int& found = ::SendMessage(list, LB_GETITEMDATA, row, 0) != 0 ? buttonRow : separatorRow;
            if (found < 0) found = row;
        }
        ASSERT_GE(buttonRow, 0);
        ASSERT_GE(separatorRow, 0);
        const auto command = static_cast<int>(::SendMessage(list, LB_GETITEMDATA, buttonRow, 0));
        const std::vector<CToolBarEx::ButtonEntry>& table = bar_->GetButtonTable();
        const auto button = std::find_if(table.begin(), table.end(),
                                         [command](const CToolBarEx::ButtonEntry& e) { return e.button.idCommand == command; });
        ASSERT_NE(button, table.end());
        const std::vector<plat::DrawRecord> focused = DrawRow(buttonRow, ODS_FOCUS);
        EXPECT_EQ(Texts(focused), std::vector<std::string>{button->text.str()});
        const auto frame = std::find_if(focused.begin(), focused.end(),
                                        [](const plat::DrawRecord& r) { return r.op == plat::DrawOp::FrameRect; });
        ASSERT_NE(frame, focused.end());
        EXPECT_EQ(frame->brush.lbColor, RGB(0, 128, 255));
        // The item rectangle starts at 0, so the frame's left edge is 24 and leaves the image cell
        // outside it.
        EXPECT_EQ(frame->rect.left, 16 + 6 + 2) << "around the text cell";
        EXPECT_EQ(Texts(DrawRow(separatorRow, 0)), std::vector<std::string>{"分割符"});
        ::SendMessage(GetActiveWindow(), WM_COMMAND, IDC_TBCUSTOMIZE_CLOSE, 0);
    });
    bar_->SendMessage(TB_CUSTOMIZE);
}

}  // namespace
}  // namespace toolstest
