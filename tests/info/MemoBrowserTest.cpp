/*
 * Drives the memo browser dialog with the messages a user's actions would cause, then checks both
 * the dialog's list and the memo files on disk. Open brings up the dialog for a stock, Type and
 * Press send it edits and commands, and Close cancels it. StoredSubjects reads the index back from
 * disk, so it shows what was written and not what the dialog holds. dialog_ is null before Open
 * and after Close, so Type, Press and Subjects need an open dialog.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "comm/StockCode.h"
#include "formula/DragDataRecord.h"
#include "info/CMemoInfoDataBrowseDlg.h"
#include "info/CRichEditViewExt.h"
#include "info/MemoFileApi.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CWnd.h"
#include "platform/base/CRect.h"
#include "platform/controls/ListViewConstants.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/ModalHook.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowPosApi.h"
#include "platform/win/WindowTreeApi.h"
#include "tests/support/ui/UiTest.h"
#include "widgets/CMemoBrowseDialogBase.h"

namespace {

class MemoBrowserTest : public testsupport::UiTest {
protected:
    // The base fixture is set up before the owner window is made. TearDown goes the other way
    // round and closes the dialog before the base is torn down.
    void SetUp() override {
        UiTest::SetUp();
        owner_ = CWnd::FromHandle(MakeTopLevel());
        stock_.marketType = 0x1101;
        stock_.SetCode("600000");
    }
    void TearDown() override {
        Close();
        UiTest::TearDown();
    }

    CMemoInfoDataBrowseDlg* Open(const StockCode* stock = nullptr) {
        // A null stock stands for the fixture's 600000. The cast gives null for a dialog of
        // another type, which the callers' assertions catch. Calling this while the dialog is open
        // is allowed: the same pointer comes back, switched to the other stock.
        dialog_ = dynamic_cast<CMemoInfoDataBrowseDlg*>(OpenMemoBrowseDialog(owner_, stock ? stock : &stock_, 0, FALSE));
        return dialog_;
    }
    void Close() {
        // TearDown calls this after tests that have closed the dialog themselves, so a null
        // dialog_ or a window already gone must pass.
        if (dialog_ && ::IsWindow(dialog_->m_hWnd)) dialog_->SendMessage(WM_COMMAND, IDCANCEL);
        Pump();
        dialog_ = nullptr;
    }
    void Type(CRichEditViewExt* editor, const char* text) {
        editor->SetWindowText(text);
        // The change notice is sent by hand in the form a child control uses: its id in the low
        // word, the code in the high word and its handle in lParam. The dialog thus hears of the
        // edit whether or not SetWindowText raises a notice.
        dialog_->SendMessage(WM_COMMAND, MAKEWPARAM(editor->GetDlgCtrlID(), EN_CHANGE),
                             static_cast<LPARAM>(editor->m_hWnd.value));
    }
    // The high word stays 0, which is the code of a button click, so the id alone makes the
    // command.
    void Press(int id) { dialog_->SendMessage(WM_COMMAND, id); }
    std::vector<std::string> Subjects() const {
        std::vector<std::string> subjects;
        for (int row = 0; row < dialog_->m_list.GetItemCount(); ++row) {
            subjects.push_back(dialog_->m_list.GetItemText(row, 0).str());
        }
        return subjects;
    }
    std::vector<std::string> StoredSubjects(const char* name = "600000") const {
        std::vector<std::string> subjects;
        for (const auto& record : LoadMemoIndex(name)) subjects.push_back(record->GetSubject().str());
        return subjects;
    }

    CWnd* owner_ = nullptr;
    StockCode stock_;
    CMemoInfoDataBrowseDlg* dialog_ = nullptr;
};

TEST_F(MemoBrowserTest, ASavedMemoKeepsItsTextAndTakesItsSubjectFromTheFirstLine) {
    ASSERT_TRUE(Open());
    EXPECT_TRUE(Subjects().empty());
    // A stock without memos is not offered until its first memo is saved.
    EXPECT_EQ(dialog_->m_stocks.GetCount(), 0);
    // The text has two lines split by CR LF. The subject is the part before the break, so the list
    // shows 第一行 alone.
    Type(dialog_->m_pContent, "第一行\r\n第二行");
    Press(CMemoInfoDataBrowseDlg::IDC_SAVE);
    EXPECT_EQ(Subjects(), std::vector<std::string>{"第一行"});
    EXPECT_EQ(dialog_->m_stocks.GetCount(), 1);

    // An empty memo stores the prompt text.
    Press(CMemoInfoDataBrowseDlg::IDC_NEW);
    // Typing into the subject box alone leaves the content empty, which is the case wanted here.
    Type(dialog_->m_pSubject, "空白");
    Press(CMemoInfoDataBrowseDlg::IDC_SAVE);
    Close();
    EXPECT_EQ(StoredSubjects(), (std::vector<std::string>{"第一行", "空白"}));
    const MemoRecordList stored = LoadMemoIndex("600000");
    // The index keeps the order in which the memos were made: record 0 is the one with text and
    // record 1 the empty one.
    EXPECT_EQ(ReadMemoContent("600000", *stored[0]), "第一行\r\n第二行");
    EXPECT_EQ(ReadMemoContent("600000", *stored[1]), CMemoInfoDataBrowseDlg::kEmptyText);

    // Opened again the memos are listed and the first is selected.
    ASSERT_TRUE(Open());
    EXPECT_EQ(Subjects(), (std::vector<std::string>{"第一行", "空白"}));
    EXPECT_EQ(dialog_->m_list.GetSelectionMark(), 0);
}

TEST_F(MemoBrowserTest, ANewMemoLeftUnsavedStaysOutOfTheIndex) {
    ASSERT_TRUE(Open());
    Type(dialog_->m_pContent, "保存的");
    Press(CMemoInfoDataBrowseDlg::IDC_SAVE);
    Press(CMemoInfoDataBrowseDlg::IDC_NEW);
    // The list counts the unsaved memo as a row, 2 in all, while the index ends up with 1.
    EXPECT_EQ(Subjects().size(), 2u);
    // Nothing was typed into the new memo, so leaving it saves nothing. A new memo with text is
    // saved when another is chosen, as the last test shows.
    Press(CMemoInfoDataBrowseDlg::IDC_PREVIOUS);
    Close();
    EXPECT_EQ(StoredSubjects(), std::vector<std::string>{"保存的"});
}

TEST_F(MemoBrowserTest, DeletingTheOnlyMemoAndClosingDeletesTheStocksFolder) {
    ASSERT_TRUE(Open());
    Type(dialog_->m_pContent, "唯一");
    Press(CMemoInfoDataBrowseDlg::IDC_SAVE);
    Close();
    // The folder has to exist at this point, or its absence at the end would prove nothing.
    ASSERT_TRUE(HasMemoFolder("600000"));
    ASSERT_TRUE(Open());
    std::vector<CString> asked;
    // The hook stays until the test ends, so it also covers boxes shown while closing. It answers
    // message boxes with yes and declines other modal requests by returning nullopt.
    plat::ModalHook::Scope answer([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.kind != plat::ModalKind::MessageBox) return std::nullopt;
        asked.push_back(request.text);
        return IDYES;
    });
    Press(CMemoInfoDataBrowseDlg::IDC_DELETE);
    EXPECT_EQ(asked, std::vector<CString>{"你确定要删除此项？"});
    EXPECT_TRUE(Subjects().empty());
    // The folder is checked after closing, not straight after the delete command.
    Close();
    EXPECT_FALSE(HasMemoFolder("600000"));
}

TEST_F(MemoBrowserTest, TextChosenElsewhereBecomesANewMemo) {
    ASSERT_TRUE(Open());
    // With an empty first argument the subject comes from the first line of the text. Save is not
    // pressed in this test, so it is closing that has to keep the memo.
    dialog_->AddMemoFromText("", "公告摘要\r\n详细内容");
    EXPECT_EQ(Subjects(), std::vector<std::string>{"公告摘要"});
    CString shown;
    dialog_->m_pContent->GetWindowText(shown);
    EXPECT_EQ(shown, "公告摘要\r\n详细内容");
    // Closing keeps it.
    Close();
    EXPECT_EQ(StoredSubjects(), std::vector<std::string>{"公告摘要"});
}

// The index of the stock left is written before another stock shows.
TEST_F(MemoBrowserTest, AnotherStocksMemosShowAfterTheStockChanges) {
    ASSERT_TRUE(Open());
    Type(dialog_->m_pContent, "浦发");
    Press(CMemoInfoDataBrowseDlg::IDC_SAVE);
    StockCode other;
    other.marketType = 0x1201;
    other.SetCode("000002");
    // The open dialog is used again for the other stock. The index of 600000 is then read while
    // the dialog is still up, so closing cannot be what wrote it.
    ASSERT_EQ(Open(&other), dialog_);
    EXPECT_TRUE(Subjects().empty());
    EXPECT_EQ(StoredSubjects(), std::vector<std::string>{"浦发"});
    CString caption;
    dialog_->GetWindowText(caption);
    // The length counts bytes: three Chinese characters make 6, the space, bracket and space make
    // 3 and the code makes 6, which is 15 together.
    EXPECT_EQ(caption.Left(15), "备忘录 [ 000002");
}

// A code typed in the stock box starts the keyboard spirit with it; the
// stock chosen there comes back as "Compile Drag Data" and is shown.
TEST_F(MemoBrowserTest, ACodeTypedInTheStockBoxStartsTheKeyboardSpirit) {
    ASSERT_TRUE(Open());
    dialog_->m_stocks.SetFocus();
    // As the program's message loop hands a key to the window tree.
    MSG key{};
    key.hwnd = dialog_->m_stocks.m_hWnd;
    key.message = WM_KEYDOWN;
    key.wParam = '6';
    // The call is made directly because a WM_KEYDOWN that is sent goes straight to the window
    // procedure and skips this step.
    EXPECT_TRUE(dialog_->PreTranslateMessage(&key));
    CWnd* edit = CWnd::FromHandle(::GetFocus());
    ASSERT_NE(edit, nullptr);
    // The focus has moved to an edit under another top-level window, and the key that opened it
    // must be the edit's first character and not be lost.
    EXPECT_NE(::GetAncestor(edit->m_hWnd, GA_ROOT), dialog_->m_hWnd);
    CString typed;
    edit->GetWindowText(typed);
    EXPECT_EQ(typed, "6");
    ::ShowWindow(::GetAncestor(edit->m_hWnd, GA_ROOT), SW_HIDE);

    StockCode chosen;
    chosen.marketType = 0x1201;
    chosen.SetCode("000002");
    DragDataRecord record;
    record.SetStockCode(&chosen);
    // The record is a local passed by address. That is enough because SendMessage returns after
    // the dialog has handled it.
    dialog_->SendMessage(g_msgCompileDragData, 0x1000, reinterpret_cast<LPARAM>(&record));
    CString caption;
    dialog_->GetWindowText(caption);
    EXPECT_EQ(caption.Left(15), "备忘录 [ 000002");
}

}  // namespace

namespace {

// Choosing another memo saves the one being left; a double click shows
// the memo chosen.
TEST_F(MemoBrowserTest, ChoosingAMemoSavesTheOneLeftAndShowsTheOneChosen) {
    ASSERT_TRUE(Open());
    Type(dialog_->m_pContent, "甲");
    Press(CMemoInfoDataBrowseDlg::IDC_SAVE);
    Press(CMemoInfoDataBrowseDlg::IDC_NEW);
    Type(dialog_->m_pContent, "乙的正文");
    CRect first;
    // The bounds cover the whole row in the list's client coordinates, and the click is given the
    // list's own handle to match.
    dialog_->m_list.GetItemRect(0, &first, LVIR_BOUNDS);
    Click(dialog_->m_list.m_hWnd, first.CenterPoint());
    // Save was not pressed for the second memo. Its subject shows that the click on row 0 stored
    // it first.
    EXPECT_EQ(Subjects(), (std::vector<std::string>{"甲", "乙的正文"}));
    DoubleClick(dialog_->m_list.m_hWnd, first.CenterPoint());
    CString shown;
    dialog_->m_pContent->GetWindowText(shown);
    EXPECT_EQ(shown, "甲");
    Close();
    EXPECT_EQ(StoredSubjects(), (std::vector<std::string>{"甲", "乙的正文"}));
}

}  // namespace
