/*
 * Checks the window that lists the blocks holding a stock, and the picker that lists block
 * categories. The first is modeless: tests call SetStock, then Refresh, and read its caption and
 * rows directly, with no modal loop. The picker is modal, so its steps are queued with Then before
 * DoModal. A page frame that records open requests shows which block a double click asks for.
 */
#include <string>
#include <vector>

#include "comm/CStockInfo.h"
#include "formula/DragDataRecord.h"
#include "frame/NamedDialogApi.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CListCtrl.h"
#include "platform/afx/CMDIFrameWnd.h"
#include "platform/controls/DialogConstants.h"
#include "platform/controls/ListViewConstants.h"
#include "platform/win/WindowApi.h"
#include "shell/PageFrameApi.h"
#include "tests/shell/StubPageFrame.h"
#include "tests/tools/BlockDialogTest.h"
#include "tools/blocks/CBlockIncludeDlg.h"
#include "tools/blocks/CBlockSubTypeSelect.h"

namespace toolstest {
namespace {

constexpr int kIncludeList = 7062;
constexpr int kCategoryList = 10158;

// A page frame that notes the block pages it is asked to open.
class BlockPageFrame : public shelltest::StubPageFrame {
public:
    // The record in lParam belongs to the sender, so its name is copied while the message is being
    // handled. The message then still goes on to the frame's normal processing.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == g_msgCompileDragData && wParam == 0x1005) {
            opened.push_back(reinterpret_cast<const DragDataRecord*>(lParam)->name);
        }
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<std::string> opened;
};

class BlockIncludeTest : public BlockDialogTest {
protected:
    void SetUp() override {
        BlockDialogTest::SetUp();
        // 600000 is in this block and in 银行, 600004 only in 机场, and 600010 in none, which gives
        // the tests stocks with two, one and no rows.
        WriteBlock("自选板块", {"600000"});
        // A code twice and one no market knows: two known stocks.
        WriteBlock("银行", {"600000", "600999", "600000"});
        WriteBlock("机场", {"600004", "600009"});
    }
    // Each row as "name count".
    static std::vector<std::string> Rows(CBlockIncludeDlg& dialog) {
        auto* list = static_cast<CListCtrl*>(dialog.GetDlgItem(kIncludeList));
        std::vector<std::string> rows;
        for (int row = 0; row < list->GetItemCount(); ++row) {
            rows.push_back(list->GetItemText(row, 0).str() + " " + list->GetItemText(row, 1).str());
        }
        return rows;
    }
    static std::string Caption(CWnd& dialog) {
        CString caption;
        dialog.GetWindowText(caption);
        return caption.str();
    }
};

TEST_F(BlockIncludeTest, ListsTheBlocksOfTheStockWithTheirKnownStocksUnderItsName) {
    CBlockIncludeDlg dialog(Stock(0x1101, "600000"), CWnd::FromHandle(owner_));
    // The window exists and is visible straight after construction; there is no DoModal.
    ASSERT_TRUE(::IsWindow(dialog.m_hWnd));
    EXPECT_TRUE(dialog.IsWindowVisible());
    EXPECT_EQ(Caption(dialog), "浦发银行(600000)所属板块");
    EXPECT_EQ(Rows(dialog), (std::vector<std::string>{"自选板块 1", "银行 2"}));

    // A null stock is refused with 0 and the one already set is kept, so the refresh still
    // succeeds.
    EXPECT_EQ(dialog.SetStock(nullptr), 0);
    EXPECT_EQ(dialog.Refresh(), 1) << "the stock shown stays";
    EXPECT_EQ(Caption(dialog), "浦发银行(600000)所属板块");

    // A stock in no block is accepted all the same: the caption changes and the list becomes
    // empty.
    ASSERT_EQ(dialog.SetStock(Stock(0x1101, "600010")), 1);
    EXPECT_EQ(dialog.Refresh(), 1);
    EXPECT_EQ(Caption(dialog), "包钢股份(600010)所属板块") << "a stock in no block";
    EXPECT_TRUE(Rows(dialog).empty());

    // The name is cut to 8 bytes, never inside a character.
    Stock(0x1101, "600007")->SetName("A中国国贸");
    // The letter takes one byte and each Chinese character two, so "A中国国" fills 7 bytes. The last
    // character would end at byte 9, past the limit of 8, and is dropped whole.
    dialog.SetStock(Stock(0x1101, "600007"));
    dialog.Refresh();
    EXPECT_EQ(Caption(dialog), "A中国国(600007)所属板块");
    dialog.DestroyWindow();
}

TEST_F(BlockIncludeTest, CloseOnlyHidesTheOneWindowAndADoubleClickOpensTheBlocksPage) {
    CWnd* shown = ShowNamedSingleton("CBlockIncludeDlg", CWnd::FromHandle(owner_));
    ASSERT_NE(shown, nullptr);
    auto& dialog = dynamic_cast<CBlockIncludeDlg&>(*shown);
    // Refresh returns 0 here because no stock has been set yet and there is no page to take one
    // from.
    EXPECT_EQ(dialog.Refresh(), 0) << "no page, no stock";
    dialog.SetStock(Stock(0x1101, "600004"));
    dialog.Refresh();
    EXPECT_EQ(Rows(dialog), std::vector<std::string>{"机场 2"});

    auto* main = MakeFrame<CMDIFrameWnd>();
    auto* frame = MakeFrame<BlockPageFrame>();
    ASSERT_TRUE(main != nullptr && frame != nullptr);
    // The main window and the page frame are both registered before the double click, so that the
    // request has a page to go to.
    app_->m_pMainWnd = main;
    SetLastPageFrame(frame);
    auto* list = static_cast<CListCtrl*>(dialog.GetDlgItem(kIncludeList));
    CRect row;
    list->GetItemRect(0, &row, LVIR_LABEL);
    // Four pixels inside the label's left edge, so the click hits the text of the row however wide
    // the label is.
    DoubleClick(list->m_hWnd, {row.left + 4, row.CenterPoint().y});
    EXPECT_EQ(frame->opened, std::vector<std::string>{"机场"});
    // Unregistered before the window is shown again: with no page to take a stock from, it has to
    // keep the one it has.
    SetLastPageFrame(nullptr);
    app_->m_pMainWnd = nullptr;

    dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
    Pump();
    EXPECT_TRUE(::IsWindow(dialog.m_hWnd));
    EXPECT_FALSE(dialog.IsWindowVisible());
    // The same pointer comes back, so the hidden window is reused and not built anew.
    EXPECT_EQ(ShowNamedSingleton("CBlockIncludeDlg", CWnd::FromHandle(owner_)), shown);
    EXPECT_TRUE(dialog.IsWindowVisible());
    EXPECT_EQ(Rows(dialog), std::vector<std::string>{"机场 2"}) << "without a page the stock shown stays";
    frame->DestroyWindow();
    main->DestroyWindow();
    // Closing only hides this window, so the test has to destroy it.
    dialog.DestroyWindow();
}

TEST_F(BlockIncludeTest, TheCategoryPickerListsBothDefinitionFilesAndNeedsASelectedRow) {
    // 行业 stands in both files, and the picker lists it once for each: row 1 from block.def, row 4
    // from UsrDefblock.def.
    WriteFolderFile("block.def", "[行业]\r\n银行=\r\n[地区]\r\n上海=\r\n");
    WriteFolderFile("UsrDefblock.def", "[自定义板块]\r\n机场=\r\n[行业]\r\n");
    CBlockSubTypeSelect picker(CWnd::FromHandle(owner_));
    Then([&] {
        EXPECT_EQ(ListRows(kCategoryList),
                  (std::vector<std::string>{"全部板块股", "行业", "地区", "自定义板块", "行业"}));
        // The first row starts out selected, so it must be deselected before OK can be tried
        // without a row.
        EXPECT_EQ(SelectedListRows(kCategoryList), std::vector<int>{0});
        auto* list = static_cast<CListCtrl*>(CWnd::FromHandle(Item(kCategoryList)));
        // A state of 0 under the LVIS_SELECTED mask clears the selection.
        list->SetItemState(0, 0, LVIS_SELECTED);
        ClickItem(IDOK);
    });
    // Runs as a second step in the same DoModal, which proves that the OK above did not close the
    // picker.
    Then([&] {
        ASSERT_TRUE(::IsWindow(Item(kCategoryList))) << "OK without a row keeps the picker";
        auto* list = static_cast<CListCtrl*>(CWnd::FromHandle(Item(kCategoryList)));
        CRect row;
        // Row 4 is the second 行业; a double click on it both chooses and confirms.
        list->GetItemRect(4, &row, LVIR_LABEL);
        DoubleClick(list->m_hWnd, {row.left + 4, row.CenterPoint().y});
    });
    EXPECT_EQ(picker.DoModal(), IDOK);
    EXPECT_EQ(picker.ChosenCategory().str(), "行业");
}

}  // namespace
}  // namespace toolstest
