/*
 * Exercises the block manager in its modes, with the name entry it opens, against real block,
 * definition and profile files. The fixture answers the name entry from newName_ and the stock
 * picker from picked_, so neither opens unless a test clears dialogAnswer_. Each test queues its
 * steps with Then, calls Run, which blocks until the manager closes, and then checks what is left
 * on disk. Page frames, the selection frame, the profile and the self-block code set are
 * registered or shared beyond one dialog, so the tests that use them undo that at the end.
 */
#include <string>
#include <vector>

#include "comm/BlockEditFrame.h"
#include "comm/CStockInfo.h"
#include "comm/SelfBlockCodeSet.h"
#include "formula/DragDataRecord.h"
#include "foundation/AppPath.h"
#include "foundation/ApplicationProfile.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CListCtrl.h"
#include "platform/afx/CMDIFrameWnd.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/MenuStructs.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/controls/DialogConstants.h"
#include "platform/controls/ListViewConstants.h"
#include "platform/controls/ListViewStructs.h"
#include "platform/sys/AppProfile.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "shell/PageFrameApi.h"
#include "tests/shell/StubPageFrame.h"
#include "tests/tools/BlockDialogTest.h"
#include "tools/blocks/CDlgBlockManager.h"
#include "tools/blocks/CDlgNewName.h"
#include "tools/blocks/CDlgSelectStock.h"
#include "comm/CommServices.h"

namespace toolstest {
namespace {

// Control ids of the manager: the category, block and stock lists, the line with the block's name
// and count, and the hint that only some modes show.
constexpr int kManagerCategories = 10129;
constexpr int kManagerBlocks = 1038;
constexpr int kManagerCodes = 1037;
constexpr int kManagerNameLine = 1309;
constexpr int kManagerHint = 10316;
using ManagerRows = std::vector<std::string>;

// The frame whose page hands its selected stocks to an add without one.
class ManagerSelectionFrame : public BlockEditFrame {
public:
    // Registers itself for its lifetime. The destructor sets the service to null and does not
    // restore an earlier frame, so only one may live at a time.
    explicit ManagerSelectionFrame(HWND window) : window_(window) { GetCommServices().blockEditFrame = this; }
    ~ManagerSelectionFrame() override { GetCommServices().blockEditFrame = nullptr; }
    HWND GetFrameWindow() const override { return window_; }
    // Appends to the caller's list without clearing it, and returns only the number it added.
    int GetSelectedStocks(std::vector<CStockInfo*>& stocks) const override {
        stocks.insert(stocks.end(), selection.begin(), selection.end());
        return static_cast<int>(selection.size());
    }
    std::vector<CStockInfo*> selection;

private:
    HWND window_;
};

// A page frame that notes the stocks it is asked to show.
class ManagerPageFrame : public shelltest::StubPageFrame {
public:
    // Only 0x1000 is noted, the request that carries a stock. Its code is copied at once because
    // the record belongs to the sender.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == g_msgCompileDragData && wParam == 0x1000)
            opened.push_back(reinterpret_cast<const DragDataRecord*>(lParam)->stockCode.GetCode().str());
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<std::string> opened;
};

class BlockManagerTest : public BlockDialogTest {
protected:
    void SetUp() override {
        BlockDialogTest::SetUp();
        // 行业 and 地区 come from the system file, 自定义板块 from the user's. Tests compare both files to
        // see which one an action has written.
        WriteFolderFile("block.def", "[行业]\r\n银行=\r\n机场=\r\n[地区]\r\n上海=\r\n");
        WriteFolderFile("UsrDefblock.def", "[自定义板块]\r\n我的=\r\n");
        // 600999 is a code no market knows.
        WriteBlock("银行", {"600000", "600999"});
        WriteBlock("机场", {"600004", "600009"});
        WriteBlock("上海", {"600000"});
        WriteBlock("我的", {"600004", "600999", "600006"});
        // Answers the two nested dialogs without opening them, by filling in the fields that the
        // manager reads after IDOK.
        dialogAnswer_ = [this](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
            if (request.templateId == CDlgNewName::IDD) {
                auto* dialog = static_cast<CDlgNewName*>(request.object);
                // Checks on each entry that the manager asked for the validation the test expects;
                // a test that creates categories has to set entryValidationOff_ to 0 first.
                EXPECT_EQ(dialog->m_noValidation, entryValidationOff_);
                dialog->m_name = newName_.c_str();
                return IDOK;
            }
            if (request.templateId == CDlgSelectStock::IDD) {
                auto* picker = static_cast<CDlgSelectStock*>(request.object);
                EXPECT_EQ(picker->m_wOptions, 0x2000);
                // The manager owns the result list; picks are appended, as a picker adds to what
                // is already there.
                picker->m_pResultList->insert(picker->m_pResultList->end(), picked_.begin(), picked_.end());
                return IDOK;
            }
            return std::nullopt;
        };
    }

    static CString Caption() {
        CString caption;
        CWnd::FromHandle(GetActiveWindow())->GetWindowText(caption);
        return caption;
    }
    static CListCtrl& List(int id) { return *static_cast<CListCtrl*>(CWnd::FromHandle(Item(id))); }
    // Finds the row by its text. A name that isn't in the category shown changes nothing and
    // reports no failure, so select the right category first.
    static void SelectBlock(const char* name) {
        for (int row = 0; row < List(kManagerBlocks).GetItemCount(); ++row) {
            if (List(kManagerBlocks).GetItemText(row, 0) == name) SelectListRow(kManagerBlocks, row);
        }
    }
    static void SelectCategory(int row) { SelectListRow(kManagerCategories, row); }
    // An in-place rename of the row as the list reports it; the answer to
    // its start.
    static LRESULT Rename(int row, const char* text) {
        const HWND dialog = GetActiveWindow();
        NMLVDISPINFO info{};
        // The test sends the notices a list view would send, so no edit box has to be opened and
        // typed into.
        info.hdr = {Item(kManagerBlocks), static_cast<UINT_PTR>(kManagerBlocks), LVN_BEGINLABELEDIT};
        info.item.iItem = row;
        const LRESULT refused = ::SendMessage(dialog, WM_NOTIFY, kManagerBlocks, reinterpret_cast<LPARAM>(&info));
        // A nonzero reply forbids the edit. A list would then never send the end notice, so this
        // stops here as well.
        if (refused) return refused;
        // pszText is a pointer to writable characters, so the text is copied into a string that
        // lives until the send has returned.
        std::string name = text;
        info.hdr.code = LVN_ENDLABELEDIT;
        info.item.pszText = name.data();
        ::SendMessage(dialog, WM_NOTIFY, kManagerBlocks, reinterpret_cast<LPARAM>(&info));
        return 0;
    }
    // Blocks until the manager is closed, so steps must be queued before the call, and one of them
    // has to close it.
    INT_PTR Run(int mode) {
        CDlgBlockManager manager(mode, CWnd::FromHandle(owner_));
        return manager.DoModal();
    }

    // The name the next name entry returns; read when the entry is requested, so it can change
    // between clicks.
    std::string newName_;
    // New blocks are named without the entry's checks, new categories with them.
    int entryValidationOff_ = 1;
    std::vector<CStockInfo*> picked_;
};

// Opens the manager once for each mode and closes it with Cancel. Mode 4 leaves out the self
// block, mode 0 offers only the system categories and disables the new-block button 1517, and the
// hint and the stock list are shown or hidden independently of each other.
TEST_F(BlockManagerTest, EachModeHasItsCaptionListsAndLayout) {
    struct ModeCase {
        int mode;
        const char* caption;
        ManagerRows categories;
        ManagerRows blocks;
        bool hint;
        bool codes;
    };
    const ManagerRows all{"自定义板块", "行业", "地区"};
    const std::vector<ModeCase> cases{
        {8, "自定义板块", all, {"自选板块", "我的"}, true, true},
        {2, "添加到板块...", all, {"自选板块", "我的"}, false, true},
        {4, "查看系统板块", all, {"我的"}, false, true},
        {16, "保存到板块...", all, {"自选板块", "我的"}, false, true},
        {32, "选择板块...", all, {"自选板块", "我的"}, false, true},
        {64, "选股至板块", all, {"自选板块", "我的"}, false, false},
        {0xF300F3, "板块设置", all, {"自选板块", "我的"}, true, false},
        {0, "板块设置", {"行业", "地区"}, {"银行", "机场"}, true, true},
    };
    // Has to be checked before the loop, because the first opening creates the file.
    EXPECT_FALSE(BlockExists("自选板块"));
    for (const ModeCase& mode : cases) {
        Then([&] {
            EXPECT_EQ(Caption().str(), mode.caption) << mode.mode;
            EXPECT_EQ(ListRows(kManagerCategories), mode.categories) << mode.mode;
            EXPECT_EQ(ListRows(kManagerBlocks), mode.blocks) << mode.mode;
            EXPECT_EQ(::IsWindowVisible(Item(kManagerHint)) != FALSE, mode.hint) << mode.mode;
            EXPECT_EQ(::IsWindowVisible(Item(kManagerCodes)) != FALSE, mode.codes) << mode.mode;
            EXPECT_EQ(::IsWindowEnabled(Item(1517)) != FALSE, mode.mode != 0) << mode.mode;
            ClickItem(IDCANCEL);
        });
        EXPECT_EQ(Run(mode.mode), IDCANCEL);
        // ReadFolderFile gives "?" for a missing file, so an empty string proves that the file
        // exists and has no content.
        EXPECT_EQ(ReadFolderFile("自选板块.blk"), "") << "made empty by the first opening";
    }
}

TEST_F(BlockManagerTest, ABlockShowsItsKnownStocksAndAStockDoubleClickedOpensInThePage) {
    auto* main = MakeFrame<CMDIFrameWnd>();
    auto* page = MakeFrame<ManagerPageFrame>();
    // The double click below opens its stock in the registered page, which records the code.
    app_->m_pMainWnd = main;
    SetLastPageFrame(page);
    Then([&] {
        SelectBlock("我的");
        // The file holds three codes, but 600999 has no stock: two names are listed and the line
        // counts 2.
        EXPECT_EQ(ListRows(kManagerCodes), (ManagerRows{"白云机场", "东风汽车"}));
        EXPECT_EQ(ItemText(kManagerNameLine).str(), "我的 股票数:   2只");
        // Choosing a category also selects its first block, so the stock list switches to 银行
        // without a further click.
        SelectCategory(1);
        EXPECT_EQ(ListRows(kManagerBlocks), (ManagerRows{"银行", "机场"}));
        EXPECT_EQ(ListRows(kManagerCodes), ManagerRows{"浦发银行"});
        CRect row;
        List(kManagerCodes).GetItemRect(0, &row, LVIR_LABEL);
        DoubleClick(Item(kManagerCodes), {row.left + 4, row.CenterPoint().y});
        ClickItem(IDCANCEL);
    });
    Run(8);
    EXPECT_EQ(page->opened, ManagerRows{"600000"});
    SetLastPageFrame(nullptr);
    app_->m_pMainWnd = nullptr;
    page->DestroyWindow();
    main->DestroyWindow();
}

// Feeds each refused name through the name entry, then one good one, and checks that the refusals
// have left no trace in the list or the files.
TEST_F(BlockManagerTest, NewBlocksAreMadeInTheUserCategoryAndBadOrTakenNamesRefused) {
    plat::AppProfile profile(GetAppPath(kPathSetting) + "JolenStar.ini");
    // The registered profile is a local object, so it must be unregistered before the test
    // returns.
    SetApplicationProfile(&profile);
    // A block file with no entry in either definition file, so a clash with it can only be found
    // by looking at the files.
    WriteBlock("abc", {"600010"});
    struct NameCase {
        std::string name;
        const char* refusal;
    };
    const char* taken = "板块名重复，加入不起效，输入将被自动取消!";
    const char* unsafe = "板块名称不能含有\"\\\"、\"/\"、\":\"或\"..\"，输入将被自动取消!";
    // Taken names come from three places: the current category, another category and a bare file.
    // The length case uses 33 characters, one more than the limit.
    const std::vector<NameCase> refused{
        {"我的", taken},  // a row of the category
        {"银行", taken},  // a block of another category
        {"ABC", taken},   // a block file of another case
        {"a/b", unsafe}, {"c:d", unsafe}, {"e\\f", unsafe}, {"..g", unsafe},
        {std::string(33, 'x'), " 板块名称长度超过最大数: 32 个字符,输入将被自动取消! "},
    };
    Then([&] {
        for (const NameCase& name : refused) {
            boxes_.clear();
            newName_ = name.name;
            ClickItem(1517);
            EXPECT_EQ(boxes_, ManagerRows{name.refusal}) << name.name;
        }
        EXPECT_EQ(ListRows(kManagerBlocks), (ManagerRows{"自选板块", "我的"}));
        // The surrounding spaces are trimmed: the row, the file and the definition all use the
        // bare name.
        newName_ = " 新的 ";
        ClickItem(1517);
        EXPECT_EQ(ListRows(kManagerBlocks), (ManagerRows{"自选板块", "我的", "新的"}));
        // The new block is appended as row 2 and becomes the selected one.
        EXPECT_EQ(SelectedListRows(kManagerBlocks), std::vector<int>{2});
        ClickItem(IDCANCEL);
    });
    Run(8);
    EXPECT_EQ(BlockCodes("银行"), (ManagerRows{"600000", "600999"})) << "a taken name keeps its block";
    EXPECT_EQ(BlockCodes("abc"), ManagerRows{"600010"});
    EXPECT_EQ(ReadFolderFile("新的.blk"), "");
    // The definition goes to the end of the user category's section; the existing entry stays in
    // front of it.
    EXPECT_EQ(ReadFolderFile("UsrDefblock.def"), "[自定义板块]\r\n我的=\r\n新的=\r\n");
    // Creating a block also gives it a column group in the profile, and this is the starting
    // value.
    EXPECT_EQ(profile.GetProfileString("报表TAB对应的抬头", "新的", "").str(), "缺省");
    SetApplicationProfile(nullptr);
}

// A rename touches the block file, the definition file and the profile key. Refused names must
// leave all of them alone; accepted ones must carry all of them along.
TEST_F(BlockManagerTest, RenameMovesTheFileAndTheDefinitionsButNeverOntoAnotherBlock) {
    // Exactly 32 characters, the longest name accepted; the refused one below has 33.
    const std::string longest(32, 'y');
    plat::AppProfile profile(GetAppPath(kPathSetting) + "JolenStar.ini");
    SetApplicationProfile(&profile);
    // A value other than the default, so that it can be recognised under the new name.
    profile.WriteProfileString("报表TAB对应的抬头", "我的", "财务");
    Then([&] {
        boxes_.clear();
        SelectBlock("自选板块");
        // The rename command and the in-place edit are separate ways in, and the self block has to
        // be refused in both.
        ClickItem(259);
        EXPECT_EQ(boxes_, ManagerRows{"对不起,自选板块不能进行改名!"});
        EXPECT_NE(Rename(0, "别的"), 0) << "its label edit does not start";

        boxes_.clear();
        Rename(1, "银行");
        Rename(1, std::string(33, 'y').c_str());
        Rename(1, "a:b");
        EXPECT_EQ(boxes_, (ManagerRows{"板块名重复，改名不起效，输入将被自动取消!",
                                " 板块名称长度超过最大数: 32 个字符,输入将被自动取消! ",
                                "板块名称不能含有\"\\\"、\"/\"、\":\"或\"..\"，输入将被自动取消!"}));
        EXPECT_EQ(ListRows(kManagerBlocks), (ManagerRows{"自选板块", "我的"}));
        // Checked while the manager is still open, so a rewrite that is undone on closing would
        // not go unnoticed.
        EXPECT_EQ(ReadFolderFile("UsrDefblock.def"), "[自定义板块]\r\n我的=\r\n") << "refused before any rewrite";

        SelectBlock("我的");
        Rename(1, " 他的 ");
        EXPECT_EQ(ListRows(kManagerBlocks), (ManagerRows{"自选板块", "他的"}));
        EXPECT_EQ(ItemText(kManagerNameLine).str(), "他的 股票数:   2只") << "the name line follows the rename";
        // A second rename in the same session starts from 他的, so this also shows that the row,
        // file and definition agreed after the first.
        Rename(1, longest.c_str());
        ClickItem(IDCANCEL);
    });
    Run(8);
    EXPECT_FALSE(BlockExists("我的"));
    EXPECT_FALSE(BlockExists("他的"));
    // The whole file moved, with 600999 in its old place, though the manager never lists that
    // code.
    EXPECT_EQ(BlockCodes(longest.c_str()), (ManagerRows{"600004", "600999", "600006"}));
    EXPECT_EQ(BlockCodes("银行"), (ManagerRows{"600000", "600999"}));
    EXPECT_EQ(ReadFolderFile("UsrDefblock.def"), "[自定义板块]\r\n" + longest + "=\r\n");
    // The column group went with the block through both renames.
    EXPECT_EQ(profile.GetProfileString("报表TAB对应的抬头", longest.c_str(), "").str(), "财务");
    // The old key is gone and not merely copied, or a later block called 我的 would inherit its
    // columns.
    EXPECT_EQ(profile.GetProfileString("报表TAB对应的抬头", "我的", "").str(), "");
    SetApplicationProfile(nullptr);
}

// Control 1291 empties a block and 1031 deletes it. Clearing leaves an empty file and the
// definition in place; deleting removes the file and each definition of the block.
TEST_F(BlockManagerTest, ClearAndDeleteAskFirstAndSpareTheSelfBlock) {
    // 机场 is entered in two user categories, so its deletion has to clean up more than the section
    // on screen.
    WriteFolderFile("UsrDefblock.def", "[自定义板块]\r\n我的=\r\n机场=\r\n[其他]\r\n机场=\r\n");
    Then([&] {
        SelectBlock("我的");
        yesNoAnswer_ = IDNO;
        ClickItem(1291);
        EXPECT_EQ(BlockCodes("我的"), (ManagerRows{"600004", "600999", "600006"})) << "answered no";
        yesNoAnswer_ = IDYES;
        ClickItem(1291);
        EXPECT_TRUE(ListRows(kManagerCodes).empty());
        EXPECT_EQ(ItemText(kManagerNameLine).str(), "我的 股票数:   0只");

        boxes_.clear();
        SelectBlock("自选板块");
        ClickItem(1031);
        // The question comes first, and the self block is refused even after a yes.
        EXPECT_EQ(boxes_, (ManagerRows{"请确认是否删除？", "对不起,自选板块不能删除!"}));
        SelectBlock("机场");
        ClickItem(1031);
        EXPECT_EQ(ListRows(kManagerBlocks), (ManagerRows{"自选板块", "我的"}));
        ClickItem(IDCANCEL);
    });
    Run(8);
    // Cleared means present and empty, while the deleted block's file is gone altogether.
    EXPECT_EQ(ReadFolderFile("我的.blk"), "");
    EXPECT_TRUE(BlockExists("自选板块"));
    EXPECT_FALSE(BlockExists("机场"));
    // 机场 is gone from both sections. 其他 has lost its only entry but keeps its heading.
    EXPECT_EQ(ReadFolderFile("UsrDefblock.def"), "[自定义板块]\r\n我的=\r\n[其他]\r\n");
}

TEST_F(BlockManagerTest, StocksComeByPickerAndByTypingAndLeaveWithoutLosingUnknownCodes) {
    auto* main = MakeFrame<CMDIFrameWnd>();
    auto* page = MakeFrame<ManagerPageFrame>();
    app_->m_pMainWnd = main;
    SetLastPageFrame(page);
    // 600004 is already in the block, so only 600007 may be added.
    picked_ = {Stock(0x1101, "600007"), Stock(0x1101, "600004")};
    Then([&] {
        SelectBlock("我的");
        ClickItem(1011);
        EXPECT_EQ(ListRows(kManagerCodes), (ManagerRows{"白云机场", "东风汽车", "中国国贸"}));
        EXPECT_EQ(ItemText(kManagerNameLine).str(), "我的 股票数:   3只");
        // The keyboard spirit's pick.
        DragDataRecord typed;
        // The same record is used again further down with another stock, so the second message
        // differs in its wParam and its code.
        typed.SetStockCode(&Stock(0x1101, "600010")->code);
        ::SendMessage(GetActiveWindow(), g_msgCompileDragData, 0x1000, reinterpret_cast<LPARAM>(&typed));
        EXPECT_EQ(ListRows(kManagerCodes), (ManagerRows{"白云机场", "东风汽车", "中国国贸", "包钢股份"}));
        // An indicator's pick carries its formula, never a stock, whatever
        // its bytes read as.
        typed.SetStockCode(&Stock(0x1101, "600009")->code);
        ::SendMessage(GetActiveWindow(), g_msgCompileDragData, kFormulaDragCode, reinterpret_cast<LPARAM>(&typed));
        EXPECT_EQ(ListRows(kManagerCodes), (ManagerRows{"白云机场", "东风汽车", "中国国贸", "包钢股份"}));

        SelectListRow(kManagerCodes, 0);
        // The third argument adds row 3 to the selection, so the removal takes the first and last
        // rows, 600004 and 600010, together.
        SelectListRow(kManagerCodes, 3, true);
        ClickItem(1010);
        EXPECT_EQ(ListRows(kManagerCodes), (ManagerRows{"东风汽车", "中国国贸"}));
        // After the removal the selection falls on the first remaining row.
        EXPECT_EQ(SelectedListRows(kManagerCodes), std::vector<int>{0});
        ClickItem(IDCANCEL);
    });
    Run(8);
    // The block began as 600004, 600999, 600006. The list never showed 600999, so rewriting the
    // block from the list alone would lose it; it is written after the known codes instead.
    EXPECT_EQ(BlockCodes("我的"), (ManagerRows{"600006", "600007", "600999"})) << "the unknown code stays";
    SetLastPageFrame(nullptr);
    app_->m_pMainWnd = nullptr;
    page->DestroyWindow();
    main->DestroyWindow();
}

TEST_F(BlockManagerTest, ABlockDroppedOnTheUserCategoryIsEnteredThereNotInASystemOne) {
    // Simulates the drag with two messages, wParam 0 and then 1. Both carry the address of a point
    // in screen coordinates, so the row's centre has to be converted from the list's client area
    // first.
    auto dropOn = [&](int row) {
        CRect rect;
        List(kManagerCategories).GetItemRect(row, &rect, LVIR_LABEL);
        CPoint point = rect.CenterPoint();
        List(kManagerCategories).ClientToScreen(&point);
        ::SendMessage(GetActiveWindow(), g_msgCompileDragData, 0, reinterpret_cast<LPARAM>(&point));
        ::SendMessage(GetActiveWindow(), g_msgCompileDragData, 1, reinterpret_cast<LPARAM>(&point));
    };
    Then([&] {
        SelectCategory(1);
        SelectBlock("机场");
        // Row 2 is 地区, a system category, and the drop must change nothing. Row 0 below is the
        // user category and accepts the same block.
        dropOn(2);
        EXPECT_EQ(ReadFolderFile("UsrDefblock.def"), "[自定义板块]\r\n我的=\r\n");
        dropOn(0);
        ClickItem(IDCANCEL);
    });
    Run(8);
    EXPECT_EQ(ReadFolderFile("UsrDefblock.def"), "[自定义板块]\r\n我的=\r\n机场=\r\n");
    // The block was dragged out of 行业 and is still defined there: the drop adds an entry and does
    // not move it.
    EXPECT_EQ(ReadFolderFile("block.def"), "[行业]\r\n银行=\r\n机场=\r\n[地区]\r\n上海=\r\n");
}

// Three runs with one owner. With a reply of 0 the manager adds the page's stocks to the chosen
// block, with 1 it leaves the block alone, and in mode 4 a double click sends no choice at all.
TEST_F(BlockManagerTest, ConfirmHandsTheBlockToTheOwnerAndMode2AddsThePagesStocksUnlessTaken) {
    ManagerSelectionFrame frame(owner_);
    frame.selection = {Stock(0x1101, "600009")};
    std::vector<std::string> chosen;
    LRESULT answer = 0;
    // answer is captured by reference, so setting it between runs changes the reply without a new
    // handler. The name is copied because lParam points at a string of the sender.
    Handle(owner_, g_msgCompileData, [&](HWND, UINT, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
        if (wParam == 2) chosen.push_back(reinterpret_cast<const CString*>(lParam)->str());
        return answer;
    });
    auto doubleClickBlock = [&](int row) {
        CRect rect;
        List(kManagerBlocks).GetItemRect(row, &rect, LVIR_LABEL);
        DoubleClick(Item(kManagerBlocks), {rect.left + 4, rect.CenterPoint().y});
    };
    Then([&] {
        SelectBlock("我的");
        doubleClickBlock(1);
    });
    EXPECT_EQ(Run(2), IDOK);
    // 600009 is appended and the unknown 600999 keeps its place, since adding does not reorder the
    // file.
    EXPECT_EQ(BlockCodes("我的"), (ManagerRows{"600004", "600999", "600006", "600009"}));

    answer = 1;
    frame.selection = {Stock(0x1101, "600010")};
    WriteBlock("自选板块", {"600000"});
    // No block is selected by the test, so OK takes the row selected on opening, the self block.
    Then([&] { ClickItem(IDOK); });
    EXPECT_EQ(Run(2), IDOK);
    EXPECT_EQ(BlockCodes("自选板块"), ManagerRows{"600000"}) << "the owner took it";
    // The shared set has followed the self block's file, which was written only just before this
    // run.
    EXPECT_TRUE(SelfBlockCodeSet().contains("600000"));

    Then([&] {
        doubleClickBlock(0);
        EXPECT_TRUE(::IsWindow(Item(kManagerBlocks))) << "no confirm by double click in mode 4";
        ClickItem(IDCANCEL);
    });
    EXPECT_EQ(Run(4), IDCANCEL);
    // Two names for three runs: the one in mode 4 has added none.
    EXPECT_EQ(chosen, (ManagerRows{"我的", "自选板块"}));
    // The set outlives the manager, so it is emptied for the tests that follow.
    SelfBlockCodeSet().clear();
}

}  // namespace
}  // namespace toolstest

namespace toolstest {
namespace {

// Opens the name entry by itself. Command 10213 switches to self-block names, which must begin
// with 自选, and 10214 back to ordinary ones, which must not.
TEST_F(BlockManagerTest, TheNameEntryWithValidationKeepsThePrefixRuleAndAsksBeforeOverwriting) {
    // The fixture's handler would answer this dialog before it opened; without it the entry runs
    // for real.
    dialogAnswer_ = nullptr;
    CDlgNewName entry(CWnd::FromHandle(owner_));
    Then([&] {
        EXPECT_EQ(Caption().str(), "新建板块");
        EXPECT_EQ(ItemText(1177).str(), "板块");
        EXPECT_FALSE(::IsWindowVisible(Item(10213)));
        ::SetWindowText(Item(1177), "自选一");
        ClickItem(IDOK);
        ::SendMessage(GetActiveWindow(), WM_COMMAND, 10213, 0);
        ::SetWindowText(Item(1177), "一");
        ClickItem(IDOK);
        // The refusal also repairs the text by putting the prefix in front, so 一 has become 自选一.
        EXPECT_EQ(ItemText(1177).str(), "自选一");
        EXPECT_EQ(boxes_, (ManagerRows{"非自选板块不能以\"自选\"两字开头,\n请重新输入!",
                                       "自选板块必须以\"自选\"两字开头,\n请重新输入!"}));
        ::SendMessage(GetActiveWindow(), WM_COMMAND, 10214, 0);
        ::SetWindowText(Item(1177), "我的");
        // 我的 has a file from SetUp, so OK asks first. No keeps the entry open, and yes closes it
        // with the name.
        yesNoAnswer_ = IDNO;
        ClickItem(IDOK);
        EXPECT_TRUE(::IsWindow(Item(1177))) << "an existing block is not overwritten unasked";
        yesNoAnswer_ = IDYES;
        ClickItem(IDOK);
    });
    EXPECT_EQ(entry.DoModal(), IDOK);
    EXPECT_EQ(entry.m_name.str(), "我的");
    EXPECT_EQ(entry.m_kind, CDlgNewName::kBlockKind);
}

}  // namespace
}  // namespace toolstest

namespace toolstest {
namespace {

// Sends commands directly to reach the move menu 10161, the new-category command 1520 and the
// delete-category command 1519. Changes go to the user's file only: at the end block.def must be
// exactly as SetUp wrote it.
TEST_F(BlockManagerTest, TheHiddenCommandsMoveBlocksAndMakeAndDeleteCategories) {
    std::string sections = "[自定义板块]\r\n我的=\r\n机场=\r\n";
    // With 自定义板块 this makes 16 user categories, enough to push the menu into a second column.
    for (int i = 1; i <= 15; ++i) sections += "[c" + std::to_string(i) + "]\r\n";
    WriteFolderFile("UsrDefblock.def", sections);
    auto command = [](int id) { ::SendMessage(GetActiveWindow(), WM_COMMAND, id, 0); };
    std::vector<std::string> items;
    // Records the menu as text in place of showing it: "~" marks a greyed item and "|" one that
    // starts a new column. The return value is the command chosen.
    menuAnswer_ = [&](HMENU handle) -> INT_PTR {
        CMenu* menu = CMenu::FromHandle(handle);
        items.clear();
        for (UINT i = 0; i < static_cast<UINT>(menu->GetMenuItemCount()); ++i) {
            CString text;
            menu->GetMenuString(i, text, MF_BYPOSITION);
            const UINT state = menu->GetMenuState(i, MF_BYPOSITION);
            items.push_back(text.str() + (state & MF_GRAYED ? "~" : "") + (state & MF_MENUBREAK ? "|" : ""));
        }
        return 102;  // 地区
    };
    Then([&] {
        SelectBlock("我的");
        command(10161);
        // The delete item and a separator, two system categories, then the 16 user ones.
        ASSERT_EQ(items.size(), 2u + 2u + 16u);
        EXPECT_EQ(ManagerRows(items.begin(), items.begin() + 6), (ManagerRows{"删除", "", "行业", "地区", "自定义板块~", "c1"}));
        // Categories start at index 2. Index 14 among them is c12, the fifteenth and last of the
        // first column, so c13 begins the next.
        EXPECT_EQ(items[2 + 14], "c12") << "15 rows to a column";
        EXPECT_EQ(items[2 + 15], "c13|");
        EXPECT_EQ(ListRows(kManagerBlocks), (ManagerRows{"自选板块", "机场"}));

        // 100 is the delete item, as 102 was the second category.
        menuAnswer_ = [](HMENU) -> INT_PTR { return 100; };
        SelectBlock("机场");
        command(10161);
        EXPECT_EQ(ListRows(kManagerBlocks), ManagerRows{"自选板块"});

        boxes_.clear();
        // Category names go through the entry's own checks, unlike block names, and the fixture's
        // handler verifies that.
        entryValidationOff_ = 0;
        newName_ = "行业";
        command(1520);
        newName_ = "新类";
        command(1520);
        EXPECT_EQ(ListRows(kManagerCategories), (ManagerRows{"自定义板块", "行业", "地区", "新类"}));
        // Row 1 is the system category 行业, refused without a question. Row 3 is the new 新类, which
        // is asked about and then deleted.
        SelectCategory(1);
        command(1519);
        SelectCategory(3);
        command(1519);
        EXPECT_EQ(ListRows(kManagerCategories), (ManagerRows{"自定义板块", "行业", "地区"}));
        EXPECT_EQ(boxes_, (ManagerRows{"新建分类\"行业\"已经存在。", "对不起，\"行业\"分类不能删除！",
                                       "请确认是否删除 \"新类\" 分类？"}));
        SelectCategory(0);
        ::SetFocus(Item(kManagerCategories));
        boxes_.clear();
        ::PostMessage(Item(kManagerCategories), WM_KEYDOWN, VK_DELETE, 0);
    });
    // The key above is posted, so it is handled only after that step has returned. Its effect
    // therefore has to be checked in a step of its own.
    Then([&] {
        EXPECT_EQ(boxes_, ManagerRows{"请确认是否删除 \"自定义板块\" 分类？"});
        ClickItem(IDCANCEL);
    });
    Run(8);
    const std::string file = ReadFolderFile("UsrDefblock.def");
    EXPECT_EQ(file.find("[自定义板块]"), std::string::npos) << "its category deleted with the Delete key";
    // Moving 我的 to a system category adds a section of that name to the user's file.
    EXPECT_NE(file.find("[地区]\r\n我的=\r\n"), std::string::npos);
    EXPECT_EQ(file.find("机场"), std::string::npos);
    EXPECT_EQ(ReadFolderFile("block.def"), "[行业]\r\n银行=\r\n机场=\r\n[地区]\r\n上海=\r\n");
}

}  // namespace
}  // namespace toolstest
