/*
 * Checks how the column format dialog loads a field's definition into its controls and writes the
 * choices back, both to the shared column table and to the field's line in ColProperty.cfg. Each
 * test changes ColumnDef records directly, names the starting field with SetColumns, queues its
 * clicks with Then and runs DoModal. The records are read during the run or after it, through the
 * same pointers. The tests cover editing one field, applying to a set of fields and moving between
 * fields.
 */
#include <string>
#include <vector>

#include "foundation/AppPath.h"
#include "foundation/CPublicData.h"
#include "foundation/IniFile.h"
#include "grid/ColumnDefApi.h"
#include "platform/afx/CComboBox.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/ComboBoxConstants.h"
#include "platform/controls/DialogItemApi.h"
#include "platform/controls/ListBoxConstants.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowTreeApi.h"
#include "tests/tools/SchemeTest.h"
#include "tests/tools/ToolsDialogTest.h"
#include "tools/settings/CDlgColumnFormat.h"

namespace toolstest {
namespace {

constexpr WORD kOpenField = 10048;
constexpr WORD kPriceField = 10049;
constexpr WORD kChangeField = 10050;

class ColumnFormatTest : public ToolsDialogTest {
protected:
    // The registered items supply the colour list from which the colour choice is tested; they are
    // needed once for the suite.
    static void SetUpTestSuite() { RegisterDefaultItems(); }
    void SetUp() override {
        ToolsDialogTest::SetUp();
        // A new table for each test keeps widths, titles and flags edited by one test out of the
        // next. Pointers from FindColumnDef are meant for use within the test only.
        BuildColumnDefTable();
    }
    void TearDown() override {
        ReleaseColumnDefTable();
        ToolsDialogTest::TearDown();
    }

    // The key is the field's number in decimal, so the price field is read from the entry 10049.
    static std::string Entry(WORD field) {
        CString key;
        key.Format("%i", static_cast<int>(field));
        return IniGetString("股票行情字段", key, "", GetAppPath(kPathSetting) + "ColProperty.cfg").str();
    }
    // The result is -1 when nothing is selected, which the table of flags below uses for unset
    // flags.
    static int ComboSelection(UINT id) { return static_cast<int>(::SendMessage(Item(id), CB_GETCURSEL, 0, 0)); }
    static void Choose(CDialog& dialog, UINT id, int index) {
        ::SendMessage(Item(id), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        // CB_SETCURSEL sends no notification to the parent, so the dialog is told of the choice by
        // hand.
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), static_cast<LPARAM>(Item(id).value));
    }
    static void Check(UINT id, bool on) { ::CheckDlgButton(::GetParent(Item(id)), static_cast<int>(id), on ? BST_CHECKED : BST_UNCHECKED); }
    void ClickRow(CDlgColumnFormat& dialog, int row) {
        CRect rect;
        dialog.FieldList().GetItemRect(row, &rect);
        Click(dialog.FieldList().m_hWnd, rect.CenterPoint());
    }
};

TEST_F(ColumnFormatTest, AFieldsBitsAreShownAndTheChoicesReplaceThem) {
    struct LoadCase {
        int flags;
        int type;
        int decoration;
    };
    // The high bits give the type and 0x200, 0x400 and 0x800 together the decoration: 0x600 is 4
    // and 0xC00 is 5, not two separate choices. In the seventh case 0x800 alone would be 3, but
    // 0x100 beside it gives 0.
    const std::vector<LoadCase> cases = {
        {0x20000 | 0x200, 1, 1},     {0x40000 | 0x400, 2, 2},  {0x100000 | 0x800, 4, 3},
        {0xA000000 | 0x600, 5, 4},   {0x4000000 | 0xC00, 6, 5}, {0x8000000 | 0x100 | 0x800, 7, 0},
        {ColumnDef::kNotSet, -1, 0},
    };
    ColumnDef* price = FindColumnDef(kPriceField);
    for (const LoadCase& c : cases) {
        price->columnStyle = c.flags;
        CDlgColumnFormat dialog(CWnd::FromHandle(owner_));
        dialog.SetColumns("股票行情字段", "现价", nullptr);
        Then([&] {
            EXPECT_EQ(ComboSelection(CDlgColumnFormat::kTypeCombo), c.type) << c.flags;
            EXPECT_EQ(ComboSelection(CDlgColumnFormat::kDecorationCombo), c.decoration) << c.flags;
            ClickItem(IDCANCEL);
        });
        dialog.DoModal();
    }

    // From unset flags: the chosen type, decoration and checked boxes only.
    price->columnStyle = ColumnDef::kNotSet;
    price->titleFormat = 0;
    CDlgColumnFormat dialog(CWnd::FromHandle(owner_));
    dialog.SetColumns("股票行情字段", "现价", nullptr);
    Then([&] {
        EXPECT_EQ(ItemText(CDlgColumnFormat::kTitleEdit), "现价");
        EXPECT_EQ(ItemText(CDlgColumnFormat::kWidthEdit), "8");
        Choose(dialog, CDlgColumnFormat::kTypeCombo, 2);
        Choose(dialog, CDlgColumnFormat::kDecorationCombo, 5);
        Check(CDlgColumnFormat::kFixedCheck, true);
        ::CheckRadioButton(dialog.m_hWnd, 10022, 10024, 10023);
        dialog.SetDlgItemText(CDlgColumnFormat::kTitleEdit, "最新价");
        // The width is a whole number, so the fraction is dropped and not rounded: 10.7 becomes
        // 10.
        dialog.SetDlgItemText(CDlgColumnFormat::kWidthEdit, "10.7");
        ClickItem(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(price->columnStyle, 0x40000 | 0xC00 | ColumnDef::kFixedColumn);
    EXPECT_EQ(price->title, "最新价");
    EXPECT_EQ(price->width, 10);
    EXPECT_EQ(price->titleFormat, 1);
    // The fourth number is the style in decimal: 0x40000 + 0xC00 + 0x200000 = 262144 + 3072 +
    // 2097152 = 2362368. The width comes last.
    EXPECT_EQ(Entry(kPriceField), "最新价;117;38;2362368;1;-1;10");
}

TEST_F(ColumnFormatTest, ApplyToAllSavesEveryFieldAndKeepsWhatWasLeftUnchosen) {
    // The list is passed by address and declared before the dialog, so it outlives it. It also
    // fixes the rows, which puts 现价 at row 1.
    const std::vector<NamedDialogColumn> columns = {{kOpenField, "开盘"}, {kPriceField, "现价"}, {kChangeField, "涨跌"}};
    ColumnDef* open = FindColumnDef(kOpenField);
    ColumnDef* price = FindColumnDef(kPriceField);
    ColumnDef* change = FindColumnDef(kChangeField);
    open->columnStyle = ColumnDef::kAbsoluteSort | ColumnDef::kOwnColour | 0x20000;
    open->titleFormat = 2;
    open->colorId = 5;
    price->titleFormat = 0;
    change->cellFormat = 0x25;
    // Entry 3 of the colour list is entry 4 of the combo box, because 自动 takes the combo's first
    // place.
    const int colourId = GetPublicData()->GetColorList().Items().at(3)->id;
    CDlgColumnFormat dialog(CWnd::FromHandle(owner_));
    dialog.SetColumns("股票行情字段", "现价", &columns);
    Then([&] {
        EXPECT_FALSE(::IsWindowEnabled(Item(CDlgColumnFormat::kGroupCombo)));
        EXPECT_EQ(dialog.FieldList().GetCurSel(), 1);
        EXPECT_FALSE(::IsWindowEnabled(Item(CDlgColumnFormat::kNewFieldButton)));
        // A real click, unlike Check, lets the dialog react: the buttons are renamed and the title
        // is emptied, since one title cannot serve several fields.
        ClickItem(CDlgColumnFormat::kApplyAllCheck);
        EXPECT_EQ(ItemText(IDOK), "保存");
        EXPECT_EQ(ItemText(IDCANCEL), "关闭");
        EXPECT_EQ(ItemText(CDlgColumnFormat::kTitleEdit), "");
        // Left header alignment and 自动 keep each field's; centred text
        // goes to every field.
        ::CheckRadioButton(dialog.m_hWnd, 10022, 10024, 10022);
        ::CheckRadioButton(dialog.m_hWnd, 10025, 10027, 10026);
        Choose(dialog, CDlgColumnFormat::kColourCombo, 0);
        ClickItem(IDOK);
        EXPECT_TRUE(::IsWindow(Item(CDlgColumnFormat::kFieldList))) << "stays open";
        EXPECT_EQ(open->titleFormat, 2);
        EXPECT_EQ(open->colorId, 5);
        // The type bit 0x20000 stays because no type was chosen, while a check box counts as a
        // choice even when it is clear.
        EXPECT_EQ(open->columnStyle, 0x20000) << "unchecked flags are cleared";
        EXPECT_EQ(change->cellFormat & 3, 1);
        EXPECT_EQ(price->cellFormat & 3, 1);

        Choose(dialog, CDlgColumnFormat::kColourCombo, 4);
        // In this mode the button saves the colour chosen just before, although DoModal still
        // returns IDCANCEL.
        ClickItem(IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(open->colorId, colourId) << "关闭 saves again";
    EXPECT_EQ(change->colorId, colourId);
    EXPECT_EQ(open->title, "开盘");
    EXPECT_NE(Entry(kChangeField).find(";" + std::to_string(colourId) + ";"), std::string::npos);
}

TEST_F(ColumnFormatTest, AClickToAnotherFieldAppliesTheEditsFirst) {
    CDlgColumnFormat dialog(CWnd::FromHandle(owner_));
    dialog.SetColumns("股票行情字段", "开盘", nullptr);
    Then([&] {
        ASSERT_GE(dialog.FieldList().GetCurSel(), 0);
        dialog.SetDlgItemText(CDlgColumnFormat::kWidthEdit, "15");
        // A mouse click stores the typed 15 in the field being left before the next one is loaded.
        ClickRow(dialog, dialog.FieldList().GetCurSel() + 1);
        EXPECT_EQ(ItemText(CDlgColumnFormat::kTitleEdit), "现价");
        // Selected by the keyboard: the typed width is lost.
        dialog.SetDlgItemText(CDlgColumnFormat::kWidthEdit, "20");
        // SetCurSel is silent, so LBN_SELCHANGE is sent by hand as a key press would cause it. No
        // mouse click reaches the list, so 20 is not stored and the price keeps its width of 8.
        dialog.FieldList().SetCurSel(dialog.FieldList().GetCurSel() + 1);
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgColumnFormat::kFieldList, LBN_SELCHANGE),
                           static_cast<LPARAM>(dialog.FieldList().m_hWnd.value));
        ClickItem(IDCANCEL);
    });
    dialog.DoModal();
    EXPECT_EQ(FindColumnDef(kOpenField)->width, 15);
    EXPECT_EQ(FindColumnDef(kPriceField)->width, 8);
}

}  // namespace
}  // namespace toolstest
