/*
 * Drives the tab property dialog and the tab manager dialog as real windows: control messages
 * stand in for the user, and the results are read back from the controls, the dialogs' members and
 * the settings files. A test first prepares what a dialog reads (markets, settings files, input
 * members), then creates the dialog, presses buttons and ends with IDOK, which stores the result.
 * Modal requests raised on the way are answered by hooks, so nothing waits for input. The
 * definitions checked throughout are semicolon-separated texts such as "82;8100;1101;股票;10;",
 * whose fields follow the choices made.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "comm/CMarketTable.h"
#include "comm/MarketTables.h"
#include "foundation/AppPath.h"
#include "foundation/CPublicData.h"
#include "platform/afx/CWnd.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/controls/ComboBoxConstants.h"
#include "platform/controls/EditConstants.h"
#include "platform/controls/ListBoxConstants.h"
#include "platform/controls/TreeViewConstants.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/MessageApi.h"
#include "platform/win/ModalHook.h"
#include "platform/win/WinMessages.h"
#include "tests/comm/MarketFixture.h"
#include "tests/support/ui/UiTest.h"
#include "views/CQorTabManageSet.h"
#include "views/QorTabPropertySet.h"
#include "views/ReportTabFilesApi.h"
#include "widgets/CNewTabDlg.h"

namespace reporttabdialogs_test {
namespace {

using Texts = std::vector<std::string>;

// Holds the owner window, the recorded message boxes and the hook that answers them; the static
// helpers keep no state and work on whichever dialog they are given.
class ReportTabDialogsTest : public testsupport::UiTest {
protected:
    // The static local makes the default items load once per process, even when the suite is set
    // up again in a repeated run.
    static void SetUpTestSuite() { [[maybe_unused]] static const int registered = GetPublicData()->InitDefaultItems(); }
    void SetUp() override {
        UiTest::SetUp();
        owner_ = CWnd::FromHandle(MakeTopLevel());
        answers_.emplace([this](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
            // An empty result means this hook does not answer, so only message boxes are recorded
            // and closed with IDOK here.
            if (request.kind != plat::ModalKind::MessageBox) return std::nullopt;
            boxes_.push_back(request.text.str());
            return IDOK;
        });
    }
    void TearDown() override {
        // The hook goes first, the reverse of SetUp, because its lambda writes to boxes_ through
        // this fixture.
        answers_.reset();
        DestroyAllMarketTables();
        UiTest::TearDown();
    }

    // Shanghai A and B shares after an empty index sub-market, and the Hong
    // Kong main board, each with stocks and a menu command.
    static void AddMarkets() {
        // The position in the table makes the market code: "A股" at index 1 is 0x1101 and "B股" at
        // index 2 is 0x1102. The blank after "A股" is deliberate, as the dialog's market list is
        // expected to show the name without it.
        commtest::MarketBuilder(0x1100)
            .SubMarket("指数", 0, {})
            .SubMarket("A股 ", 1, {{"600000", "浦发银行"}})
            .SubMarket("B股", 2, {{"900901", "B"}})
            .Register();
        commtest::MarketBuilder(0x2300).SubMarket("主板", 0, {{"00001", "长和"}}).Register();
        // Runs after both Register calls because the tables are looked up by type. The commands
        // count from 30000 again in each table.
        for (const WORD type : {0x1100, 0x2300}) {
            CMarketTable* table = GetMarketTable(type);
            for (int i = 0; i < table->GetSubMarketCount(); ++i) table->marketImage.subMarketCommands[i] = 30000 + i;
        }
    }
    static void WriteSettings(const char* file, const std::string& text) {
        commtest::WriteProgramFile(GetAppPath(kPathSetting) + file, text);
    }
    // A missing file reads as an empty text, so a comparison with non-empty content fails in that
    // case too.
    static std::string ReadSettings(const char* file) {
        return plat::ReadFileContents((GetAppPath(kPathSetting) + file).str()).value_or("");
    }

    // Creates the dialog without a modal loop, so the test can go on sending it messages. A failed
    // ASSERT leaves only this helper, not the calling test.
    template <class Dialog>
    void Open(Dialog& dialog) {
        ASSERT_TRUE(dialog.Create(Dialog::IDD, owner_));
    }
    static Texts ComboRows(CWnd& dialog, int id) {
        Texts rows;
        for (int i = 0; i < static_cast<int>(dialog.SendDlgItemMessage(id, CB_GETCOUNT)); ++i) {
            // CB_GETLBTEXT takes no buffer size, so a row must fit in 63 bytes and its terminator;
            // the same holds for the other 64-byte row buffers here.
            char text[64] = {};
            dialog.SendDlgItemMessage(id, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            rows.emplace_back(text);
        }
        return rows;
    }
    // Gives an empty text both when nothing is selected (CB_GETCURSEL answers -1) and when the
    // selected row is blank, like the first row of the popup list.
    static std::string ComboText(CWnd& dialog, int id) {
        const auto selected = dialog.SendDlgItemMessage(id, CB_GETCURSEL);
        if (selected < 0) return {};
        char text[64] = {};
        dialog.SendDlgItemMessage(id, CB_GETLBTEXT, static_cast<WPARAM>(selected), reinterpret_cast<LPARAM>(text));
        return text;
    }
    // The user picks the row of the combo box with that text.
    static void Choose(CWnd& dialog, int id, const char* text) {
        // Starting at -1 searches the whole list. A text that is not there gives CB_ERR, which is
        // negative and stops the helper before anything is selected.
        const auto row = dialog.SendDlgItemMessage(id, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
        ASSERT_GE(row, 0) << text;
        dialog.SendDlgItemMessage(id, CB_SETCURSEL, static_cast<WPARAM>(row));
        // CB_SETCURSEL sends no notification of its own. Without this message the dialog would not
        // learn of the choice, and the popup list would not follow a new page tag.
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), static_cast<LPARAM>(dialog.GetDlgItem(id)->m_hWnd.value));
    }
    static Texts ListRows(CWnd& dialog) {
        Texts rows;
        for (int i = 0; i < static_cast<int>(dialog.SendDlgItemMessage(CQorTabManageSet::kTabList, LB_GETCOUNT)); ++i) {
            char text[64] = {};
            dialog.SendDlgItemMessage(CQorTabManageSet::kTabList, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            rows.emplace_back(text);
        }
        return rows;
    }
    // Answers -1 when no row is selected.
    static int ListSelection(CWnd& dialog) {
        return static_cast<int>(dialog.SendDlgItemMessage(CQorTabManageSet::kTabList, LB_GETCURSEL));
    }
    // LB_SETCURSEL sends no notification and none is added here, so a button pressed afterwards
    // has to ask the list which row is selected.
    static void SelectRow(CWnd& dialog, int row) {
        dialog.SendDlgItemMessage(CQorTabManageSet::kTabList, LB_SETCURSEL, static_cast<WPARAM>(row));
    }
    // Selects the tree item of the path ("全部", "主板") and presses "添加".
    static void Add(CWnd& dialog, std::initializer_list<const char*> path) {
        const HWND tree = dialog.GetDlgItem(CQorTabManageSet::kTree)->m_hWnd;
        // The walk begins at the first root item and goes down one level per text. For {"港股",
        // "主板"} it passes along the roots to "港股", takes that item's first child and passes along
        // the children to "主板".
        HTREEITEM item = HTREEITEM(static_cast<std::uintptr_t>(::SendMessage(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0)));
        HTREEITEM found;
        for (const char* text : path) {
            // Cleared on each level, so that a text missing further down fails the check below
            // instead of leaving the parent as the match.
            found = HTREEITEM();
            for (; item; item = HTREEITEM(static_cast<std::uintptr_t>(::SendMessage(tree, TVM_GETNEXTITEM, TVGN_NEXT, static_cast<LPARAM>(item.value))))) {
                if (ItemText(tree, item) == text) {
                    found = item;
                    break;
                }
            }
            ASSERT_TRUE(found) << text;
            // After the last text this child is not used; it may well be null, as for a leaf.
            item = HTREEITEM(static_cast<std::uintptr_t>(::SendMessage(tree, TVM_GETNEXTITEM, TVGN_CHILD, static_cast<LPARAM>(found.value))));
        }
        ::SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, static_cast<LPARAM>(found.value));
        // A bare id has 0 in its high word, which is BN_CLICKED, so the dialog sees a button
        // press. The item must already be selected by then.
        dialog.SendMessage(WM_COMMAND, CQorTabManageSet::kAddButton);
    }
    static std::string ItemText(HWND tree, HTREEITEM item) {
        char text[64] = {};
        TVITEM record{};
        record.mask = TVIF_TEXT;
        record.hItem = item;
        record.pszText = text;
        // Limits what the control copies; as the buffer starts zeroed, an item that cannot be read
        // gives an empty text.
        record.cchTextMax = sizeof text;
        ::SendMessage(tree, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&record));
        return text;
    }

    CWnd* owner_ = nullptr;
    // Texts of the message boxes in the order they appeared; a test that expects none checks that
    // this is empty.
    std::vector<std::string> boxes_;
    // Optional so that the hook can start in SetUp and end in TearDown rather than living as long
    // as the fixture object.
    std::optional<plat::ModalHook::Scope> answers_;
};

// The popup choices follow the page tag; OK composes the definition.
TEST_F(ReportTabDialogsTest, ThePropertyDialogComposesTheDefinitionOfItsChoices) {
    // The markets come before the dialog, whose market list is checked right after it opens.
    AddMarkets();
    QorTabPropertySet dialog;
    dialog.m_strTabName = "股票";
    Open(dialog);
    EXPECT_EQ(ComboRows(dialog, QorTabPropertySet::kPageTagList), (Texts{"自选股", "板块股", "分类股"}));
    EXPECT_EQ(ComboRows(dialog, QorTabPropertySet::kMarketList), (Texts{"A股", "B股", "主板"}));
    EXPECT_EQ(ComboRows(dialog, QorTabPropertySet::kPopupList), (Texts{"", "自选股"}));
    Choose(dialog, QorTabPropertySet::kPageTagList, "板块股");
    EXPECT_EQ(ComboRows(dialog, QorTabPropertySet::kPopupList), (Texts{"", "板块"}));
    Choose(dialog, QorTabPropertySet::kPageTagList, "分类股");
    EXPECT_EQ(ComboRows(dialog, QorTabPropertySet::kPopupList),
              (Texts{"", "外汇", "外盘", "期货", "港股", "沪深股票", "排名", "自定义菜单", "市场一级"}));
    // Picked after the page tag, since a change of tag refills the popup list.
    Choose(dialog, QorTabPropertySet::kPopupList, "外汇");
    dialog.SendMessage(WM_COMMAND, IDOK);
    // Field by field: 8100 is the tag "分类股", 1101 is "A股", the first market row, which was never
    // picked by hand, then comes the tab name, and 10 stands for the popup "外汇".
    EXPECT_EQ(dialog.m_strDefinition, "82;8100;1101;股票;10;");
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(ReportTabDialogsTest, WithoutMarketsThePropertyDialogLeavesTheMarketFieldEmpty) {
    QorTabPropertySet dialog;
    dialog.m_strTabName = "name";
    Open(dialog);
    Choose(dialog, QorTabPropertySet::kPageTagList, "板块股");
    dialog.SendMessage(WM_COMMAND, IDOK);
    // The tag "板块股" gives 200. The market field is empty for want of markets, and nothing follows
    // the name because the popup choice is still the blank first row.
    EXPECT_EQ(dialog.m_strDefinition, "82;200;;name;");
}

// The given definition presets the choices; a list of markets or an
// empty market field names no market.
TEST_F(ReportTabDialogsTest, ThePropertyDialogStartsFromTheGivenDefinition) {
    AddMarkets();
    struct Case {
        const char* definition;
        const char* pageTag;
        const char* market;
        const char* popup;
    };
    // The first case presets all three lists. In the second, "1101,1102" matches no single market,
    // so the first row "A股" shows, while 20 still gives "板块". In the third, 40 stands in the
    // name's field, so there is no popup field and that list stays blank. The last has no field
    // after 82 and shows the first rows.
    for (const Case& c : {Case{"82;8100;1102;股票;8", "分类股", "B股", "外盘"}, Case{"82;200;1101,1102;x;20", "板块股", "A股", "板块"},
                          Case{"82;300;;40", "自选股", "A股", ""}, Case{"82", "自选股", "A股", ""}}) {
        QorTabPropertySet dialog;
        dialog.m_strTabName = "T";
        dialog.m_strDefinition = c.definition;
        Open(dialog);
        EXPECT_EQ(ComboText(dialog, QorTabPropertySet::kPageTagList), c.pageTag) << c.definition;
        EXPECT_EQ(ComboText(dialog, QorTabPropertySet::kMarketList), c.market) << c.definition;
        EXPECT_EQ(ComboText(dialog, QorTabPropertySet::kPopupList), c.popup) << c.definition;
        CString title;
        dialog.GetWindowText(title);
        EXPECT_EQ(title, "T属性设置");
        dialog.DestroyWindow();
    }
    // The lookup goes from a section and a code to the label shown. A code without a row, such as
    // "3", and an unknown section both give an empty text.
    EXPECT_EQ(QorTabPropertySet::LookupText("页面tag", "8100"), "分类股");
    EXPECT_EQ(QorTabPropertySet::LookupText("弹出菜单掩码", "80"), "排名");
    EXPECT_EQ(QorTabPropertySet::LookupText("弹出菜单掩码", "3"), "");
    EXPECT_EQ(QorTabPropertySet::LookupText("其他", "10"), "");
}

// The user has no section for the category: the shipped rows show, the
// market mark as the sub-market's name; added rows get the category's
// market field and mask; OK writes the whole section.
TEST_F(ReportTabDialogsTest, FileModeEditsTheCategorysSectionOfTheUsersFile) {
    AddMarkets();
    WriteSettings("ReportTab.ini", "[1000]\n甲=82;100;1101\n[2000]\n市场名=82;8100;2300;港股\n短=82;100\n");
    WriteSettings("ReportTabUsr.ini", "[1000]\n乙=82;100;1102\n");
    CQorTabManageSet dialog;
    // The short name is enough: the dialog opens on the category listed as "香港股市", whose section
    // in the files is [2000].
    dialog.m_strCategory = "香港";
    Open(dialog);
    EXPECT_EQ(ComboRows(dialog, CQorTabManageSet::kCategoryList), (Texts{"沪深股票", "香港股市"}));
    EXPECT_EQ(ComboText(dialog, CQorTabManageSet::kCategoryList), "香港股市");
    // Of the two shipped rows, "市场名" shows as "主板", the name of sub-market 0x2300, and "短" is left
    // out because its definition has just two fields.
    EXPECT_EQ(ListRows(dialog), (Texts{"主板"}));
    EXPECT_FALSE(dialog.GetDlgItem(CQorTabManageSet::kPropertyButton)->IsWindowEnabled());

    Add(dialog, {"全部"});
    Add(dialog, {"自选板块"});
    Add(dialog, {"港股", "主板"});  // a row starting with the text is there: selected
    EXPECT_EQ(ListSelection(dialog), 0);
    Add(dialog, {"股票"});          // a class with sub-markets is a market item
    EXPECT_EQ(ListRows(dialog), (Texts{"主板", "全部", "自选板块", "股票"}));
    dialog.SendMessage(WM_COMMAND, IDOK);
    // The section [1000] keeps its text. In [2000], "全部" took the category's 2300, its name and
    // mask 2, "自选板块" names no market, and "股票" has the class code 1000 without a mask. The shipped
    // row is stored under its shown name "主板".
    EXPECT_EQ(ReadSettings("ReportTabUsr.ini"),
              "[1000]\n乙=82;100;1102\n[2000]\n主板=82;8100;2300;港股\n全部=82;8100;2300;港股;2\n"
              "自选板块=82;300;;40\n股票=82;8100;1000;港股\n");
}

// Container mode takes the lines in and gives them back as rows stand.
TEST_F(ReportTabDialogsTest, ContainerModeEditsTheLinesHandedIn) {
    CQorTabManageSet dialog;
    dialog.m_nMode = CQorTabManageSet::kContainerMode;
    // "坏" has no equals sign and "短" has just two fields, so neither becomes a row.
    dialog.m_definitionLines = {"一=82;100;1101", "坏", "二=82;200;1101;二", "三=82;300;;40", "短=82;100"};
    Open(dialog);
    EXPECT_FALSE(dialog.GetDlgItem(CQorTabManageSet::kCategoryList)->IsWindowVisible());
    EXPECT_FALSE(dialog.GetDlgItem(CQorTabManageSet::kNewButton)->IsWindowVisible());
    EXPECT_EQ(ListRows(dialog), (Texts{"一", "二", "三"}));

    // Moving stops at the ends; deleting the first selects the former second.
    SelectRow(dialog, 0);
    // Up on row 0 changes nothing. Down then swaps "一" with "二", and the selection follows the
    // moved row to index 1.
    dialog.SendMessage(WM_COMMAND, CQorTabManageSet::kUpButton);
    dialog.SendMessage(WM_COMMAND, CQorTabManageSet::kDownButton);
    EXPECT_EQ(ListRows(dialog), (Texts{"二", "一", "三"}));
    EXPECT_EQ(ListSelection(dialog), 1);
    SelectRow(dialog, 0);
    dialog.SendMessage(WM_COMMAND, CQorTabManageSet::kDeleteButton);
    EXPECT_EQ(ListRows(dialog), (Texts{"一", "三"}));
    EXPECT_EQ(ListSelection(dialog), 0);
    // Deleting the last row leaves nothing at its index, so the selection falls back to the row
    // before it.
    SelectRow(dialog, 1);
    dialog.SendMessage(WM_COMMAND, CQorTabManageSet::kDeleteButton);
    EXPECT_EQ(ListSelection(dialog), 0);

    // Adding in container mode knows no category.
    Add(dialog, {"全部"});
    dialog.SendMessage(WM_COMMAND, IDOK);
    // "一" comes back unchanged. "全部" gets market 1101 and an empty name, where a category would
    // have supplied its own market, name and mask.
    EXPECT_EQ(dialog.m_definitionLines, (std::vector<CString>{"一=82;100;1101", "全部=82;8100;1101;"}));
}

// The properties need a row; on OK the row takes the dialog's definition.
TEST_F(ReportTabDialogsTest, TabPropertiesNeedASelectedRowAndReplaceItsDefinition) {
    // Plays the user of the property dialog: its window is not created here, and the hook writes
    // the result into the object and answers IDOK. Message boxes are recorded in the same way as
    // by the fixture's hook.
    plat::ModalHook::Scope properties([this](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.kind == plat::ModalKind::MessageBox) {
            boxes_.push_back(request.text.str());
            return IDOK;
        }
        auto* dialog = dynamic_cast<QorTabPropertySet*>(request.object);
        if (dialog == nullptr) return std::nullopt;
        EXPECT_EQ(dialog->m_strTabName, "一");
        // Only the row's name is handed over; its present definition "82;100;1101" is not.
        EXPECT_EQ(dialog->m_strDefinition, "");
        dialog->m_strDefinition = "82;200;1102;一;20;";
        return IDOK;
    });
    CQorTabManageSet dialog;
    dialog.m_nMode = CQorTabManageSet::kContainerMode;
    dialog.m_definitionLines = {"一=82;100;1101"};
    Open(dialog);
    // No row is selected yet, so this press gives the message box and does not reach the property
    // dialog.
    dialog.SendMessage(WM_COMMAND, CQorTabManageSet::kPropertyButton);
    EXPECT_EQ(boxes_, (std::vector<std::string>{"请选择要设置的Tab"}));
    SelectRow(dialog, 0);
    dialog.SendMessage(WM_COMMAND, CQorTabManageSet::kPropertyButton);
    dialog.SendMessage(WM_COMMAND, IDOK);
    EXPECT_EQ(dialog.m_definitionLines, (std::vector<CString>{"一=82;200;1102;一;20;"}));
}

// "还原" refills the rows from the shipped file; "新建" selects a category
// of that name, adding it when missing, and OK stores it even empty.
TEST_F(ReportTabDialogsTest, RestoreTakesTheShippedRowsAndNewChoosesOrAddsACategory) {
    WriteSettings("ReportTab.ini", "[1000]\n甲=82;100;1101\n");
    WriteSettings("ReportTabUsr.ini", "[1000]\n乙=82;100;1102\n");
    // One answer for each press of "新建", in order: cancelled, a category that exists, a new one. A
    // fourth request would throw from at().
    std::vector<std::optional<std::string>> names = {std::nullopt, "沪深股票", "自定义"};
    size_t asked = 0;
    plat::ModalHook::Scope input([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        auto* dialog = dynamic_cast<CNewTabDlg*>(request.object);
        if (dialog == nullptr) return std::nullopt;
        const std::optional<std::string>& name = names.at(asked++);
        if (!name) return IDCANCEL;
        dialog->m_strText = name->c_str();
        return IDOK;
    });
    CQorTabManageSet dialog;
    dialog.m_strCategory = "沪深股票";
    Open(dialog);
    EXPECT_EQ(ListRows(dialog), (Texts{"乙"}));
    dialog.SendMessage(WM_COMMAND, CQorTabManageSet::kRestoreButton);
    EXPECT_EQ(ListRows(dialog), (Texts{"甲"}));

    dialog.SendMessage(WM_COMMAND, CQorTabManageSet::kNewButton);  // cancelled
    EXPECT_EQ(ListRows(dialog), (Texts{"甲"}));
    dialog.SendMessage(WM_COMMAND, CQorTabManageSet::kNewButton);
    EXPECT_EQ(ComboRows(dialog, CQorTabManageSet::kCategoryList), (Texts{"沪深股票"}));
    // The user's row is back: "还原" changed only the list, and choosing the category again reads
    // its section from the file.
    EXPECT_EQ(ListRows(dialog), (Texts{"乙"}));
    dialog.SendMessage(WM_COMMAND, CQorTabManageSet::kNewButton);
    EXPECT_EQ(ComboRows(dialog, CQorTabManageSet::kCategoryList), (Texts{"沪深股票", "自定义"}));
    EXPECT_EQ(ComboText(dialog, CQorTabManageSet::kCategoryList), "自定义");
    EXPECT_TRUE(ListRows(dialog).empty());
    dialog.SendMessage(WM_COMMAND, IDOK);
    EXPECT_EQ(asked, 3u);
    // OK writes the category now selected, so [1000] still holds the user's row although its list
    // had been restored earlier.
    EXPECT_EQ(ReadSettings("ReportTabUsr.ini"), "[1000]\n乙=82;100;1102\n[自定义]\n");
}

// "新建" asks for the name in "输入": its buttons read "确定" and "取消",
// and the name edit has the focus with the text it was given selected.
TEST_F(ReportTabDialogsTest, NewAsksForTheNameWithTheEditFocusedAndSelected) {
    WriteSettings("ReportTabUsr.ini", "[1000]\n乙=82;100;1102\n");
    // The hook fills these and the test checks them afterwards; their starting values fail the
    // checks if the name dialog is never asked for.
    std::string ok;
    std::string cancel;
    bool focused = false;
    DWORD selection = 0;
    plat::ModalHook::Scope input([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        auto* dialog = dynamic_cast<CNewTabDlg*>(request.object);
        if (dialog == nullptr) return std::nullopt;
        // Set before Create, so that the edit already holds a text to select when the window comes
        // up.
        dialog->m_strText = "自定义";
        if (!dialog->Create(CNewTabDlg::IDD, owner_)) return IDCANCEL;
        CString text;
        dialog->GetDlgItemText(IDOK, text);
        ok = text.str();
        dialog->GetDlgItemText(IDCANCEL, text);
        cancel = text.str();
        CWnd* name = dialog->GetDlgItem(CNewTabDlg::kNameEdit);
        focused = name != nullptr && CWnd::GetFocus() == name;
        // EM_GETSEL packs the start of the selection into the low word and its end into the high
        // word.
        if (name != nullptr) selection = static_cast<DWORD>(name->SendMessage(EM_GETSEL));
        dialog->DestroyWindow();
        // Cancelling keeps the manager dialog from taking the name as a new category.
        return IDCANCEL;
    });
    CQorTabManageSet dialog;
    dialog.m_strCategory = "1000";
    Open(dialog);
    dialog.SendMessage(WM_COMMAND, CQorTabManageSet::kNewButton);
    EXPECT_EQ(ok, "确定");
    EXPECT_EQ(cancel, "取消");
    EXPECT_TRUE(focused);
    // From 0 to the text's length in bytes, which means that all of it is selected.
    EXPECT_EQ(selection, MAKELONG(0, std::string("自定义").size()));
}

// OK with no rows leaves the category's section, empty; without any user
// section the shipped categories are offered.
TEST_F(ReportTabDialogsTest, AnEmptyListStoresAnEmptySection) {
    WriteSettings("ReportTab.ini", "[股票风格]\nx=1\n[4000]\n期=82;100;4101\n");
    CQorTabManageSet dialog;
    Open(dialog);
    // [股票风格] is in the shipped file as well but is not offered as a category; [4000] appears as
    // "国内期货".
    EXPECT_EQ(ComboRows(dialog, CQorTabManageSet::kCategoryList), (Texts{"国内期货"}));
    // No category was given, so the dialog took the first one offered and wrote its name back to
    // the member.
    EXPECT_EQ(dialog.m_strCategory, "国内期货");
    EXPECT_EQ(ListRows(dialog), (Texts{"期"}));
    dialog.SendMessage(WM_COMMAND, CQorTabManageSet::kDeleteAllButton);
    dialog.SendMessage(WM_COMMAND, IDOK);
    // A file that starts from nothing gets CR LF line ends, whereas the files the other tests
    // wrote with plain LF keep that style for added lines.
    EXPECT_EQ(ReadSettings("ReportTabUsr.ini"), "[4000]\r\n");
}

}  // namespace
}  // namespace reporttabdialogs_test
