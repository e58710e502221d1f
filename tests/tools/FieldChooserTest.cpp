/*
 * Drives the field chooser in its three templates: field groups, star chart axes and ranking
 * items. The fixture writes the column file, builds the column table from it and sets an
 * application profile, and its hook answers message boxes and the group name prompt. A test writes
 * the stored state, constructs the dialog, queues a step with Then and calls DoModal. The step
 * clicks through the dialog and closes it, after which the test reads the files or the profile
 * back. One test reaches the dialog through the report grid's command instead.
 */
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "foundation/AppPath.h"
#include "foundation/ApplicationProfile.h"
#include "foundation/IniFile.h"
#include "grid/CKxGridTable.h"
#include "grid/ColumnDefApi.h"
#include "grid/RankingMenuItem.h"
#include "platform/afx/CDialog.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/base/CRect.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/ComboBoxConstants.h"
#include "platform/controls/DialogItemApi.h"
#include "platform/controls/ListBoxConstants.h"
#include "platform/sys/AppProfile.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "tests/tools/ToolsDialogTest.h"
#include "tools/settings/CDlgFieldChooser.h"
#include "widgets/CDlgPublicInput.h"

namespace toolstest {
namespace {

using Rows = std::vector<std::string>;

// Holds what the hook collects and returns. boxes_ gets "caption: text" for a message box, inputs_
// gets "caption|prompt" for a name prompt, and groupName_ is the name such a prompt returns.
class FieldChooserTest : public ToolsDialogTest {
protected:
    void SetUp() override {
        ToolsDialogTest::SetUp();
        // Built again over this test's files, whatever tests before built.
        ReleaseColumnDefTable();
        // A title that begins with another one, for the prefix search.
        WriteSetting("ColProperty.cfg", "[股票行情字段]\r\n10050=现价涨跌;117;38;-1;-1;-1;8\r\n");
        // The table is built after the write above, because a table built earlier would lack the
        // added column "现价涨跌".
        BuildColumnDefTable();
        profile_.emplace(GetAppPath(kPathSetting) + "JolenStar.ini");
        // The application gets a pointer to this fixture's own member, so TearDown has to clear it
        // before the member is destroyed.
        SetApplicationProfile(&*profile_);
        hook_.emplace([this](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
            if (request.kind == plat::ModalKind::MessageBox) {
                boxes_.emplace_back(request.caption.str() + ": " + request.text.str());
                // Questions are answered Yes, so deletions go through without further setup; plain
                // messages get OK.
                return (request.style & MB_YESNO) != 0 ? IDYES : IDOK;
            }
            // The name prompt is recognised by its class. Any other modal gets no answer from the
            // hook, which lets the field chooser itself run.
            auto* input = dynamic_cast<CDlgPublicInput*>(request.object);
            if (input == nullptr) return std::nullopt;
            inputs_.push_back(input->m_strCaption.str() + "|" + input->m_strPrompt.str());
            // Sets the text as if the user had typed it; returning IDOK then confirms the prompt.
            input->m_strText = groupName_;
            return IDOK;
        });
    }
    void TearDown() override {
        SetApplicationProfile(nullptr);
        ReleaseColumnDefTable();
        ToolsDialogTest::TearDown();
    }

    static void WriteSetting(const char* name, const std::string& text) {
        ASSERT_TRUE(plat::ReplaceFileContents((GetAppPath(kPathSetting) + name).str(), text));
    }
    static std::string ReadSetting(const char* name) {
        return plat::ReadFileContents((GetAppPath(kPathSetting) + name).str()).value_or("<missing>");
    }
    // Returns the section's "key=value" lines in the order in which the keys are read, so that
    // comparisons also check the numbering. An absent section and an empty one both give an empty
    // result.
    static std::vector<std::string> GroupValues(const char* group) {
        std::vector<CString> keys;
        IniReadSectionKeys(group, keys, GetAppPath(kPathSetting) + "TableColGroup.cfg");
        std::vector<std::string> lines;
        for (const CString& key : keys) {
            lines.push_back(key.str() + "=" +
                            IniGetString(group, key, "", GetAppPath(kPathSetting) + "TableColGroup.cfg").str());
        }
        return lines;
    }

    static Rows ListRows(CListBox& list) {
        Rows rows;
        for (int row = 0; row < list.GetCount(); ++row) {
            CString text;
            list.GetText(row, text);
            rows.push_back(text.str());
        }
        return rows;
    }
    static void Notify(CDialog& dialog, UINT id, UINT code) {
        // A control's notification carries the id and code in wParam and the control's handle in
        // lParam. Setting a selection from code sends none, hence this helper.
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, code), static_cast<LPARAM>(dialog.GetDlgItem(id)->m_hWnd.value));
    }
    static void SelectCombo(CDialog& dialog, UINT id, const char* text) {
        auto* combo = static_cast<CComboBox*>(dialog.GetDlgItem(id));
        // The exact search matters where one name begins with another.
        combo->SetCurSel(combo->FindStringExact(-1, text));
        Notify(dialog, id, CBN_SELCHANGE);
    }
    static void SelectRow(CDialog& dialog, CListBox& list, int row) {
        // Tests that call SetCurSel directly leave out the notification on purpose or by need: the
        // Add and Remove buttons work from the list's current selection.
        list.SetCurSel(row);
        Notify(dialog, list.GetDlgCtrlID(), LBN_SELCHANGE);
    }
    // Moves the available field of that title over.
    void Add(CDlgFieldChooser& dialog, const char* title) {
        // This is a prefix search from the top, so "现价" also finds the marked "现价*". That lets a
        // test try to add a field that is already chosen. The assertion ends just this helper, not
        // the test.
        const int row = dialog.AvailableList().FindString(-1, title);
        ASSERT_NE(row, LB_ERR) << title;
        dialog.AvailableList().SetCurSel(row);
        ClickItem(CDlgFieldChooser::kAddButton);
    }

    std::optional<plat::AppProfile> profile_;
    std::vector<std::string> inputs_;
    CString groupName_ = "我的字段";
};

TEST_F(FieldChooserTest, FieldGroupsAreShownMarkedMovedAndOrdered) {
    // The values are field ids: 10058 is "代码", 10047 "名称" and 10049 "现价". The groups differ in
    // "现价" alone, so its mark shows which group is displayed.
    WriteSetting("TableColGroup.cfg", "[股票]\r\n0=10058\r\n1=10047\r\n2=10049\r\n[短线]\r\n0=10058\r\n1=10047\r\n");
    CDlgFieldChooser dialog(CWnd::FromHandle(owner_), CDlgFieldChooser::kFieldGroupsTemplate);
    Then([&] {
        EXPECT_EQ(ItemText(CDlgFieldChooser::kColumnGroupCombo), "股票行情字段");
        // Four rows are enough to show the marks; the limit keeps the range valid if the list is
        // shorter.
        const auto firstAvailable = [&dialog] {
            const Rows available = ListRows(dialog.AvailableList());
            return Rows(available.begin(), available.begin() + std::min<std::size_t>(available.size(), 4));
        };
        // Each group marks its own fields, and unmarks the others'.
        SelectCombo(dialog, CDlgFieldChooser::kFieldGroupCombo, "短线");
        EXPECT_EQ(firstAvailable(), (Rows{"名称*", "代码*", "开盘", "现价"}));
        SelectCombo(dialog, CDlgFieldChooser::kFieldGroupCombo, "股票");
        EXPECT_EQ(ListRows(dialog.ChosenList()), (Rows{"代码", "名称", "现价"}));
        EXPECT_EQ(firstAvailable(), (Rows{"名称*", "代码*", "开盘", "现价*"}));
        // Changing a row's text for its mark must not lose the field id in its item data.
        EXPECT_EQ(dialog.AvailableList().GetItemData(3), 10049u) << "a mark keeps its field";
        SelectCombo(dialog, CDlgFieldChooser::kFieldGroupCombo, "短线");
        EXPECT_EQ(firstAvailable(), (Rows{"名称*", "代码*", "开盘", "现价"}));
        SelectCombo(dialog, CDlgFieldChooser::kFieldGroupCombo, "股票");
        EXPECT_FALSE(::IsWindowEnabled(Item(CDlgFieldChooser::kDeleteGroupButton))) << "a system group";

        // "现价" is chosen, so "现价涨跌" counts as chosen: nothing is added
        // and the entry that begins with it is selected.
        Add(dialog, "开盘");
        Add(dialog, "最高");
        EXPECT_EQ(ListRows(dialog.ChosenList()), (Rows{"代码", "名称", "现价", "开盘", "最高"}));
        dialog.ChosenList().SetCurSel(0);
        // Row 2 is "现价". It is taken out of the list box directly, without the Remove button,
        // which leaves four rows and lets "现价涨跌" become the fifth.
        dialog.ChosenList().DeleteString(2);
        Add(dialog, "现价涨跌");
        EXPECT_EQ(ListRows(dialog.ChosenList()), (Rows{"代码", "名称", "开盘", "最高", "现价涨跌"}));
        // The chosen titles are searched by prefix, so "现价" matches "现价涨跌" in row 4. The list
        // keeps its five rows and that row is selected.
        Add(dialog, "现价");
        EXPECT_EQ(dialog.ChosenList().GetCount(), 5) << "a prefix of a chosen title";
        EXPECT_EQ(dialog.ChosenList().GetCurSel(), 4);

        // Removing the middle item selects the one after it, the last the
        // new last, and the available item loses its mark.
        dialog.ChosenList().SetCurSel(2);
        ClickItem(CDlgFieldChooser::kRemoveButton);
        EXPECT_EQ(ListRows(dialog.ChosenList()), (Rows{"代码", "名称", "最高", "现价涨跌"}));
        EXPECT_EQ(dialog.ChosenList().GetCurSel(), 2);
        EXPECT_NE(dialog.AvailableList().FindStringExact(-1, "开盘"), LB_ERR);
        dialog.ChosenList().SetCurSel(3);
        ClickItem(CDlgFieldChooser::kRemoveButton);
        EXPECT_EQ(dialog.ChosenList().GetCurSel(), 2);

        // "最高" is selected in row 2 after the removals. It changes places with "名称", and the
        // selection follows it to row 1.
        ClickItem(CDlgFieldChooser::kUpButton);
        EXPECT_EQ(ListRows(dialog.ChosenList()), (Rows{"代码", "最高", "名称"}));
        EXPECT_EQ(dialog.ChosenList().GetCurSel(), 1);
        dialog.ChosenList().SetCurSel(0);
        ClickItem(CDlgFieldChooser::kUpButton);
        EXPECT_EQ(ListRows(dialog.ChosenList()), (Rows{"代码", "最高", "名称"})) << "nothing above the first";
        ClickItem(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // The edited list is numbered from 0 in its new order: "代码", "最高", "名称". The group that was
    // not edited keeps its two entries.
    EXPECT_EQ(GroupValues("股票"), (Rows{"0=10058", "1=10053", "2=10047"}));
    EXPECT_EQ(GroupValues("短线"), (Rows{"0=10058", "1=10047"}));
}

TEST_F(FieldChooserTest, SaveAsPutsTheFixedColumnsFirst) {
    WriteSetting("TableColGroup.cfg", "[股票]\r\n0=10058\r\n");
    CDlgFieldChooser dialog(CWnd::FromHandle(owner_), CDlgFieldChooser::kFieldGroupsTemplate);
    Then([&] {
        Add(dialog, "现价");
        Add(dialog, "序");
        Add(dialog, "开盘");
        ClickItem(CDlgFieldChooser::kSaveAsButton);
        EXPECT_EQ(ItemText(CDlgFieldChooser::kFieldGroupCombo), "我的字段");
        // "名称" was not among the chosen fields but Save As puts it in. The fixed columns "序", "代码"
        // and "名称" come first, and the others keep the order in which they were added.
        EXPECT_EQ(ListRows(dialog.ChosenList()), (Rows{"序", "代码", "名称", "现价", "开盘"}));
        EXPECT_TRUE(::IsWindowEnabled(Item(CDlgFieldChooser::kDeleteGroupButton)));

        // Again under a name the list has, in another case: no second entry.
        dialog.ChosenList().ResetContent();
        Add(dialog, "雷");
        Add(dialog, "名称");
        Add(dialog, "序");
        groupName_ = "股票";
        ClickItem(CDlgFieldChooser::kSaveAsButton);
        // Save As writes the group at once, so both groups are in the file although the dialog is
        // cancelled.
        ClickItem(IDCANCEL);
    });
    dialog.DoModal();
    EXPECT_EQ(inputs_, (Rows{"字段分组另存为...|输入字段分组名称:", "字段分组另存为...|输入字段分组名称:"}));
    EXPECT_EQ(GroupValues("我的字段"), (Rows{"0=10073", "1=10058", "2=10047", "3=10049", "4=10048"}));
    EXPECT_EQ(GroupValues("股票"), (Rows{"0=10075", "1=10047", "2=10073"})) << "雷 leads, 序 stays where it was";
}

// The report grid's "设置显示字段" (its command 27442): the group the
// dialog closes on with OK, here one saved under a new name, is the one
// the grid shows at once; Cancel leaves it its own.
TEST_F(FieldChooserTest, TheReportGridShowsTheGroupTheDialogClosesOn) {
    WriteSetting("TableColGroup.cfg", "[股票]\r\n0=10058\r\n");
    auto* grid = new CKxGridTable;
    ASSERT_NE(grid->Create(CRect(0, 0, 300, 200), CWnd::FromHandle(owner_), 1, WS_CHILD | WS_VISIBLE), 0);
    grid->SetReportKey("上证");
    grid->SetSavedScheme("股票");
    // Queues the step before sending the command, because the grid runs the dialog inside
    // SendMessage. The group name must be set beforehand, since the prompt reads it during the
    // step.
    const auto chooseFields = [&](UINT closeWith) {
        Then([this, closeWith] {
            // The grid creates the dialog, so the step has to find the object through the active
            // window. The permanent lookup returns the existing object instead of a temporary
            // wrapper, which the cast could not turn into the dialog's class.
            auto* dialog = dynamic_cast<CDlgFieldChooser*>(CWnd::FromHandlePermanent(::GetActiveWindow()));
            ASSERT_NE(dialog, nullptr);
            Add(*dialog, "现价");
            ClickItem(CDlgFieldChooser::kSaveAsButton);
            ClickItem(closeWith);
        });
        grid->SendMessage(WM_COMMAND, 27442, 0);
    };
    groupName_ = "短线";
    chooseFields(IDCANCEL);
    // The new group was saved, yet the grid keeps its own one because the dialog ended with
    // Cancel.
    EXPECT_EQ(grid->GetDefaultTabHeader(), "股票");
    groupName_ = "我的字段";
    chooseFields(IDOK);
    EXPECT_EQ(grid->GetDefaultTabHeader(), "我的字段");
    // The stored group held just "代码"; "现价" was added in the step, and Save As put "名称" between
    // them.
    EXPECT_EQ(GroupValues("我的字段"), (Rows{"0=10058", "1=10047", "2=10049"}));
}

TEST_F(FieldChooserTest, GroupsAreDeletedButSystemGroupsNeverEmptied) {
    WriteSetting("TableColGroup.cfg", "[股票]\r\n0=10058\r\n[甲]\r\n0=10049\r\n[乙]\r\n0=10048\r\n");
    CDlgFieldChooser dialog(CWnd::FromHandle(owner_), CDlgFieldChooser::kFieldGroupsTemplate);
    Then([&] {
        // Emptying a user's group empties its section at once.
        SelectCombo(dialog, CDlgFieldChooser::kFieldGroupCombo, "甲");
        ClickItem(CDlgFieldChooser::kRemoveAllButton);
        // Neither the save button nor OK has been pressed at this point.
        EXPECT_TRUE(GroupValues("甲").empty());
        EXPECT_EQ(dialog.ChosenList().GetCount(), 0);
        EXPECT_EQ(dialog.AvailableList().FindString(-1, "现价*"), LB_ERR);

        SelectCombo(dialog, CDlgFieldChooser::kFieldGroupCombo, "乙");
        ClickItem(CDlgFieldChooser::kDeleteGroupButton);
        EXPECT_EQ(ItemText(CDlgFieldChooser::kFieldGroupCombo), "甲") << "the entry before it";

        // A system group: emptied in the list, kept in the file, and OK
        // refuses to close.
        SelectCombo(dialog, CDlgFieldChooser::kFieldGroupCombo, "股票");
        // The list is emptied, then saved, then confirmed. The expected boxes hold one error for
        // these three clicks, and the window check shows that the dialog is still open, so Cancel
        // is needed to end it.
        ClickItem(CDlgFieldChooser::kRemoveAllButton);
        ClickItem(CDlgFieldChooser::kSaveGroupButton);
        ClickItem(IDOK);
        EXPECT_TRUE(::IsWindow(Item(CDlgFieldChooser::kChosenList)));
        ClickItem(IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // The first box is the question about deleting "乙"; emptying "甲" asked nothing.
    EXPECT_EQ(boxes_, (Rows{"提示: 您确定删除命名为:\"乙\"的字段分组吗？", "错误: 系统字段分组不允许为空！"}));
    const std::string file = ReadSetting("TableColGroup.cfg");
    // Deleting a group removes its section header as well, whereas the refused change to "股票"
    // leaves that section as it was written.
    EXPECT_EQ(file.find("[乙]"), std::string::npos);
    EXPECT_EQ(GroupValues("股票"), (Rows{"0=10058"}));
}

TEST_F(FieldChooserTest, StarAxesKeepTwentyFieldsEachInTheProfile) {
    // The keys are slots, not fields: X runs from 29190 to 29209, twenty in all, and Y starts at
    // 29211. The values are the field ids.
    profile_->WriteProfileInt("星空图X", "29190", 10049);
    profile_->WriteProfileInt("星空图X", "29191", 10047);
    profile_->WriteProfileInt("星空图Y", "29211", 10053);
    CDlgFieldChooser dialog(CWnd::FromHandle(owner_), CDlgFieldChooser::kStarAxesTemplate);
    Then([&] {
        // "名称" is shown because it was stored, even though the available list does not offer it.
        EXPECT_EQ(ListRows(dialog.ChosenList()), (Rows{"现价", "名称"}));
        EXPECT_EQ(dialog.AvailableList().FindStringExact(-1, "名称"), LB_ERR) << "never offered";
        EXPECT_EQ(dialog.AvailableList().FindStringExact(-1, "序"), LB_ERR);
        dialog.AvailableList().SetCurSel(0);
        ClickItem(CDlgFieldChooser::kAddAllButton);
        // Adding everything stops at twenty, two of them already present, with a single message
        // for all that did not fit. The next single add is refused with a second message.
        EXPECT_EQ(dialog.ChosenList().GetCount(), 20);
        EXPECT_EQ(boxes_, (Rows{"提示: 已超过可设置选项的最大数目，建议您删除一些不常用的选项"}));
        ClickItem(CDlgFieldChooser::kAddButton);
        EXPECT_EQ(dialog.ChosenList().GetCount(), 20) << "the 21st add";
        EXPECT_EQ(boxes_.size(), 2u);

        ::CheckRadioButton(dialog.m_hWnd, CDlgFieldChooser::kAxisXRadio, CDlgFieldChooser::kAxisYRadio,
                         CDlgFieldChooser::kAxisYRadio);
        // CheckRadioButton changes the buttons without sending a click, so the dialog is told
        // separately that the axis has changed.
        Notify(dialog, CDlgFieldChooser::kAxisYRadio, BN_CLICKED);
        // The X list must be held back while Y is shown: OK is pressed on the Y axis, and the
        // twenty X entries are still written.
        EXPECT_EQ(ListRows(dialog.ChosenList()), (Rows{"最高"}));
        dialog.ChosenList().SetCurSel(0);
        ClickItem(CDlgFieldChooser::kRemoveButton);
        ClickItem(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(profile_->GetProfileInt("星空图X", "29190", 0), 10049u);
    // Slot 29209 is 29190 + 19, the last of the twenty. A value there shows that the X axis was
    // saved in full.
    EXPECT_NE(profile_->GetProfileInt("星空图X", "29209", 0), 0u);
    EXPECT_EQ(profile_->GetProfileString("星空图Y", "29211", "none"), "none") << "an empty slot's key goes";
}

// The record of the field in the ranking section, as stored.
std::optional<RankingMenuItem> RankingRecord(WORD field) {
    RankingMenuItem item;
    CString key;
    // The record's key is the field id in decimal.
    key.Format("%i", static_cast<int>(field));
    // A result of 0 or less means that no record was read, which the tests use to show that a
    // field was dropped.
    if (ReadIniStruct("排名菜单项目", key, &item, sizeof item, GetDefaultProfileFile()) <= 0) return std::nullopt;
    return item;
}

// Builds a record whose commands the dialog has yet to assign. The names should be shorter than
// their fields, because strncpy adds no terminator to a text that fills the field.
RankingMenuItem Named(WORD field, const char* down, const char* up) {
    RankingMenuItem item;
    item.fieldId = field;
    std::strncpy(item.textA, down, sizeof item.textA);
    std::strncpy(item.textB, up, sizeof item.textB);
    return item;
}

TEST_F(FieldChooserTest, RankingItemsAreWrittenWithTheirCommands) {
    const CString file = GetDefaultProfileFile();
    const RankingMenuItem price = Named(10049, "现价最高", "现价最低");
    const RankingMenuItem open = Named(10048, "", "");
    // The records are stored as raw structures under the field id, the form in which RankingRecord
    // reads them back.
    WriteIniStruct("排名菜单项目", "10049", &price, sizeof price, file);
    WriteIniStruct("排名菜单项目", "10048", &open, sizeof open, file);
    CDlgFieldChooser dialog(CWnd::FromHandle(owner_), CDlgFieldChooser::kRankingTemplate);
    Then([&] {
        EXPECT_EQ(ListRows(dialog.ChosenList()), (Rows{"现价", "开盘"}));
        EXPECT_EQ(ItemText(CDlgFieldChooser::kDownNameEdit), "现价最高");
        EXPECT_EQ(ItemText(CDlgFieldChooser::kUpNameEdit), "现价最低");
        Add(dialog, "代码");
        Add(dialog, "最高");
        // The two additions went to rows 2 and 3, so row 3 is "最高". The notification is needed to
        // make the name edits refer to it.
        SelectRow(dialog, dialog.ChosenList(), 3);
        dialog.SetDlgItemText(CDlgFieldChooser::kUpNameEdit, "最高价");
        // The names belong to 最高 even when the rows above it move.
        dialog.ChosenList().SetCurSel(2);
        ClickItem(CDlgFieldChooser::kRemoveButton);
        EXPECT_EQ(ListRows(dialog.ChosenList()), (Rows{"现价", "开盘", "最高"}));
        EXPECT_EQ(ItemText(CDlgFieldChooser::kUpNameEdit), "最高价");
        Add(dialog, "名称");  // never ranked: dropped on OK
        ClickItem(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    const std::optional<RankingMenuItem> written[] = {RankingRecord(10049), RankingRecord(10048), RankingRecord(10053)};
    ASSERT_TRUE(written[0] && written[1] && written[2]);
    // Both names take two commands, a title one.
    EXPECT_EQ(written[0]->commandA, 27221);
    EXPECT_EQ(written[0]->commandB, 27222);
    EXPECT_EQ(written[0]->TextA(), "现价最高");
    // With both names empty the field's title becomes the first name and takes one command, so
    // "开盘" gets 27223 and the next field goes on from 27224.
    EXPECT_EQ(written[1]->commandA, 27223);
    EXPECT_EQ(written[1]->commandB, 0);
    EXPECT_EQ(written[1]->TextA(), "开盘");
    // Here just the second name was typed. The title does not step in for the missing first one,
    // and that command stays 0.
    EXPECT_EQ(written[2]->commandA, 0);
    EXPECT_EQ(written[2]->commandB, 27224);
    EXPECT_EQ(written[2]->TextB(), "最高价");
    EXPECT_FALSE(RankingRecord(10047).has_value());
}

// The commands run from 27221 to 27279, which makes 59. The first field takes two, so field k
// after it gets 27222 + k: index 57 reaches 27279, and indexes 58 and 59 are dropped.
TEST_F(FieldChooserTest, RankingItemsStopAtTheLastCommand) {
    // 60 fields of the extended quotes and the quotes; the first has both
    // names, so two fewer fit.
    const CString file = GetDefaultProfileFile();
    std::vector<WORD> fields;
    for (WORD field : FindColumnGroup("股票扩展行情")->GetFieldIds()) {
        if (field != 10125) fields.push_back(field);
    }
    // Tops the list up from 10048 with consecutive ids, passing over four of them, until there are
    // exactly 60.
    for (WORD field = 10048; fields.size() < 60; ++field) {
        if (field != 10058 && field != 10073 && field != 10074 && field != 10075) fields.push_back(field);
    }
    for (std::size_t k = 0; k < fields.size(); ++k) {
        const RankingMenuItem item = k == 0 ? Named(fields[k], "甲", "乙") : Named(fields[k], "", "");
        CString key;
        key.Format("%i", static_cast<int>(fields[k]));
        WriteIniStruct("排名菜单项目", key, &item, sizeof item, file);
    }
    CDlgFieldChooser dialog(CWnd::FromHandle(owner_), CDlgFieldChooser::kRankingTemplate);
    Then([&] {
        EXPECT_EQ(dialog.ChosenList().GetCount(), 60);
        ClickItem(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(boxes_.size(), 1u);
    // The message states the limit in commands, 59, while 58 records remain because one of them
    // uses two.
    EXPECT_NE(boxes_.front().find("自定义排名项目超过最大数(59项),超过的将自动删除"), std::string::npos);
    std::vector<CString> keys;
    IniReadSectionKeys("排名菜单项目", keys, file);
    EXPECT_EQ(keys.size(), 58u);
    EXPECT_EQ(RankingRecord(fields[57])->commandA, 27279);
    EXPECT_FALSE(RankingRecord(fields[58]).has_value());
}

TEST_F(FieldChooserTest, UserFieldsAreDeletedWithTheirIds) {
    // The columns are defined before the dialog is constructed, so that it can list them.
    ASSERT_NE(DefineUserColumn(11324, "MACD"), nullptr);
    // 11324 is taken, so this column gets 11325 and the next free id is 11326.
    ASSERT_NE(DefineUserColumn(NextFreeUserFieldId(), "KDJ"), nullptr);
    EXPECT_EQ(NextFreeUserFieldId(), 11326) << "each new field takes its id";
    CDlgFieldChooser dialog(CWnd::FromHandle(owner_), CDlgFieldChooser::kFieldGroupsTemplate);
    Then([&] {
        // New fields can be made only in the group "自定义"; the dialog opens on another one.
        EXPECT_FALSE(::IsWindowEnabled(Item(CDlgFieldChooser::kNewFieldButton)));
        SelectCombo(dialog, CDlgFieldChooser::kColumnGroupCombo, "自定义");
        EXPECT_TRUE(::IsWindowEnabled(Item(CDlgFieldChooser::kNewFieldButton)));
        const Rows available = ListRows(dialog.AvailableList());
        // The next line takes two rows from the start, so a shorter list has to end the step here.
        ASSERT_GE(available.size(), 2u);
        EXPECT_EQ(Rows(available.begin(), available.begin() + 2), (Rows{"MACD", "KDJ"}));
        SelectRow(dialog, dialog.AvailableList(), 0);
        // The hook answers the question with Yes. The deletion happens at once, and the Cancel
        // that follows does not undo it.
        ClickItem(CDlgFieldChooser::kDeleteFieldButton);
        EXPECT_EQ(dialog.AvailableList().FindStringExact(-1, "MACD"), LB_ERR);
        ClickItem(IDCANCEL);
    });
    dialog.DoModal();
    EXPECT_EQ(boxes_, (Rows{"提示:  您确定要删除该列吗？ "}));
    EXPECT_EQ(FindColumnDef(11324), nullptr);
    // The lowest unused id is handed out again: 11325 is still taken by "KDJ", but 11324 has
    // become free.
    EXPECT_EQ(NextFreeUserFieldId(), 11324);
    // The definition must leave the column file as well as the table, or the column would return
    // when the table is next built.
    EXPECT_EQ(IniGetString("自定义", "11324", "none", GetAppPath(kPathSetting) + "ColProperty.cfg"), "none");
}

}  // namespace
}  // namespace toolstest
