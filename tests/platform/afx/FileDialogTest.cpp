/*
 * Drives the common file dialog in open and save mode and checks the answer left in the
 * OPENFILENAME record and read back through CFileDialog. Some tests install a ModalHook that
 * answers in the dialog's place; the others queue steps with Then before DoModal, because that
 * call returns only once the dialog has closed. The steps act on the live dialog by mouse and keys
 * and copy what it shows into locals, which are compared after the return. The expected lists all
 * rest on the one folder tree built during SetUp.
 */
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/afx/CFileDialog.h"
#include "platform/afx/FileDialogApi.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/controls/ComboBoxConstants.h"
#include "platform/controls/ComboBoxExConstants.h"
#include "platform/controls/ComboBoxExStructs.h"
#include "platform/controls/DialogItemApi.h"
#include "platform/controls/ListViewConstants.h"
#include "platform/controls/ListViewStructs.h"
#include "platform/sys/FileApi.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/PathApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/ModalHook.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowTreeApi.h"
#include "tests/platform/afx/CommonDialogTest.h"

namespace afxtest {
namespace {

// The dialog's items.
constexpr int kFolderCombo = 0x471;
constexpr int kFileList = 0x460;
constexpr int kNameEdit = 0x480;

constexpr char kFilter[] = "文本文件(*.txt)|*.txt|所有文件(*.*)|*.*||";
// Ends in a backslash so that MakeFolder can append bare names to it.
constexpr char kFolder[] = "C:\\JolenStar\\数据\\";

// A folder with Chinese names: a subfolder and files of two kinds and
// sizes.
void MakeFolder() {
    // Making the subfolder makes its parents too, so this has to come before the files are
    // written.
    ASSERT_TRUE(plat::CreateFolders(std::string(kFolder) + "历史\\"));
    ASSERT_TRUE(plat::ReplaceFileContents(std::string(kFolder) + "历史\\日线.txt", "1"));
    // The three files here hold 3000, 2 and 1 bytes. Sorting by size depends on these being
    // different, so keep them apart when changing the contents.
    ASSERT_TRUE(plat::ReplaceFileContents(std::string(kFolder) + "行情.txt", std::string(3000, 'x')));
    ASSERT_TRUE(plat::ReplaceFileContents(std::string(kFolder) + "板块.txt", "22"));
    ASSERT_TRUE(plat::ReplaceFileContents(std::string(kFolder) + "报表.csv", "3"));
    // The leading dot makes this a folder the host hides; no expected list contains it.
    ASSERT_TRUE(plat::CreateFolders(std::string(kFolder) + ".隐藏\\"));
}

class FileDialogTest : public CommonDialogTest {
protected:
    void SetUp() override {
        CommonDialogTest::SetUp();
        // A failed ASSERT in MakeFolder returns from that function alone, but gtest then skips the
        // test body because the fatal failure came up during SetUp.
        MakeFolder();
    }

    static HWND List() { return Item(kFileList); }
    // The names the list shows, in order.
    static std::vector<std::string> Names() {
        std::vector<std::string> names;
        const auto count = static_cast<int>(SendMessage(List(), LVM_GETITEMCOUNT, 0, 0));
        for (int row = 0; row < count; ++row) {
            char text[64] = {};
            LVITEM item;
            // Subitem 0 is the name column; the text is copied into the local buffer, so a name in
            // the fixture must fit in 64 bytes with its terminator.
            item.iSubItem = 0;
            item.pszText = text;
            item.cchTextMax = sizeof text;
            SendMessage(List(), LVM_GETITEMTEXT, row, reinterpret_cast<LPARAM>(&item));
            names.emplace_back(text);
        }
        return names;
    }
    static POINT RowPoint(int row) {
        // LVM_GETITEMRECT reads the wanted part from rect.left before it overwrites the rectangle,
        // hence LVIR_BOUNDS in the first field.
        RECT rect{LVIR_BOUNDS, 0, 0, 0};
        SendMessage(List(), LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&rect));
        // Ten pixels in from the left and halfway down: a row from 20 to 36 gives y = 28.
        return {rect.left + 10, (rect.top + rect.bottom) / 2};
    }
    // Enter submits the name, so this may close the dialog; a step should read the list before
    // calling it.
    void TypeName(std::string_view name) {
        TypeInto(kNameEdit, name);
        backend_->PressKey(VK_RETURN);
    }
};

TEST_F(FileDialogTest, TheHookAnswersWithTheRecordAndTheWrapperReadsIt) {
    std::optional<plat::ModalRequest> seen;
    // A returned value stands for the dialog's result, so no dialog opens and no steps are needed.
    plat::ModalHook::Scope hook([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        seen = request;
        auto* ofn = static_cast<OPENFILENAME*>(request.record);
        // Writing to the record's own buffer is how the hook passes a path back; the getters below
        // take the path, name, extension and title from it.
        std::strcpy(ofn->lpstrFile, "C:\\JolenStar\\数据\\导出.txt");
        return IDOK;
    });
    CFileDialog save(FALSE, "txt", "导出", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kFilter, CWnd::FromHandle(owner_));
    save.m_ofn.lpstrTitle = "保存数据";
    ASSERT_EQ(save.DoModal(), IDOK);
    // Must hold before seen is dereferenced below.
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->kind, plat::ModalKind::FileDialog);
    EXPECT_EQ(seen->owner, owner_);
    EXPECT_EQ(std::string(seen->caption), "保存数据");
    EXPECT_TRUE(seen->style & OFN_OVERWRITEPROMPT);
    EXPECT_EQ(std::string(save.GetPathName()), "C:\\JolenStar\\数据\\导出.txt");
    EXPECT_EQ(std::string(save.GetFileName()), "导出.txt");
    EXPECT_EQ(std::string(save.GetFileExt()), "txt");
    EXPECT_EQ(std::string(save.GetFileTitle()), "导出");

    // Installed while the first hook is still in scope; the newer one answers.
    plat::ModalHook::Scope cancel([](const plat::ModalRequest&) -> std::optional<INT_PTR> { return IDCANCEL; });
    EXPECT_EQ(CFileDialog(TRUE).DoModal(), IDCANCEL);
}

// The list shows folders first (not those the host hides), then the files
// of the chosen filter; a double click opens a folder, a click names a file
// and Enter takes it.
TEST_F(FileDialogTest, ChoosesAChineseNamedFileInAChineseNamedFolderByMouseAndKeys) {
    CFileDialog open(TRUE, "txt", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, kFilter, CWnd::FromHandle(owner_));
    open.m_ofn.lpstrInitialDir = kFolder;
    std::vector<std::vector<std::string>> shown;
    Then([&] {
        shown.push_back(Names());
        // Row 0 is the subfolder, since folders come first. Its contents are read in the next
        // step, after the dialog has moved there.
        DoubleClick(List(), RowPoint(0));
    });
    Then([&] {
        shown.push_back(Names());
        Click(List(), RowPoint(0));
        backend_->PressKey(VK_RETURN);
    });
    ASSERT_EQ(open.DoModal(), IDOK);
    EXPECT_EQ(shown, (std::vector<std::vector<std::string>>{{"历史", "板块.txt", "行情.txt"}, {"日线.txt"}}));
    EXPECT_EQ(std::string(open.GetPathName()), "C:\\JolenStar\\数据\\历史\\日线.txt");
    // The offset counts bytes, not characters, up to and including the last backslash. It is
    // computed from the same literal, so it holds whatever encoding the Chinese names have.
    EXPECT_EQ(open.m_ofn.nFileOffset, std::string("C:\\JolenStar\\数据\\历史\\").size());
    // Filter indexes start at 1, so this is the *.txt pair.
    EXPECT_EQ(open.m_ofn.nFilterIndex, 1U);
    char current[MAX_PATH] = {};
    GetCurrentDirectory(sizeof current, current);
    // Without OFN_NOCHANGEDIR the dialog leaves the process in the folder of the chosen file.
    EXPECT_EQ(std::string(current), "C:\\JolenStar\\数据\\历史");
}

// The drop-down shows the starting folders, the folders down to the one
// shown indented under its own; choosing one by keys goes there.
TEST_F(FileDialogTest, TheFolderDropDownShowsThePathUnderItsRootAndGoesUp) {
    CFileDialog open(TRUE, nullptr, nullptr, 0, kFilter, CWnd::FromHandle(owner_));
    open.m_ofn.lpstrInitialDir = "C:\\JolenStar\\数据\\历史";
    std::vector<std::pair<std::string, int>> folders;
    std::vector<std::string> shown;
    Then([&] {
        const HWND combo = Item(kFolderCombo);
        // Reads the root and the two folders below it, which are entries 0 to 2; entries after
        // them are not checked.
        for (int i = 0; i < 3; ++i) {
            char text[64] = {};
            COMBOBOXEXITEM item;
            // Both bits are needed: the text and the indent are filled in on request.
            item.mask = CBEIF_TEXT | CBEIF_INDENT;
            item.iItem = i;
            item.pszText = text;
            item.cchTextMax = sizeof text;
            SendMessage(combo, CBEM_GETITEM, 0, reinterpret_cast<LPARAM>(&item));
            folders.emplace_back(text, item.iIndent);
        }
        // The folder shown, 历史, is the selected entry, so one Up goes from index 2 to index 1, its
        // parent 数据.
        EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 2);
        SetFocus(combo);
        backend_->PressKey(VK_UP);
    });
    Then([&] {
        shown = Names();
        // Escape ends the dialog without a file; the list has to be read first.
        backend_->PressKey(VK_ESCAPE);
    });
    EXPECT_EQ(open.DoModal(), IDCANCEL);
    EXPECT_EQ(folders, (std::vector<std::pair<std::string, int>>{{"C:\\JolenStar\\", 0}, {"数据", 1}, {"历史", 2}}));
    EXPECT_EQ(shown, (std::vector<std::string>{"历史", "板块.txt", "行情.txt"}));
}

// Saving over a file that exists asks first; No keeps the dialog open, Yes
// takes the file.
TEST_F(FileDialogTest, SavingRefusesToOverwriteWithoutConsent) {
    // With IDNO the name 行情 becomes 行情.txt, which exists, so the box appears, the dialog stays and
    // the second step saves 新建.txt without another question. With IDYES the first step already
    // closes the dialog and the second does not run.
    for (const int answer : {IDNO, IDYES}) {
        // Emptied for each answer, because exactly one question is expected per pass.
        boxes_.clear();
        // Answers the message box; the file dialog itself still runs, and the steps work on it.
        plat::ModalHook::Scope hook(BoxAnswer(answer));
        CFileDialog save(FALSE, "txt", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kFilter, CWnd::FromHandle(owner_));
        save.m_ofn.lpstrInitialDir = kFolder;
        bool stillOpen = false;
        Then([&] { TypeName("行情"); });
        Then([&] {
            stillOpen = true;
            TypeName("新建");
        });
        ASSERT_EQ(save.DoModal(), IDOK);
        EXPECT_EQ(boxes_, std::vector<std::string>{"C:\\JolenStar\\数据\\行情.txt 已存在。\n要替换它吗?"});
        EXPECT_EQ(stillOpen, answer == IDNO);
        EXPECT_EQ(std::string(save.GetFileName()), answer == IDNO ? "新建.txt" : "行情.txt");
        // After IDYES the second step was not reached, so the script is reset before the next use.
        ResetScript();
    }
}

// What a typed name does: a folder opens, a pattern filters, a missing
// file is refused, a path is taken whole.
TEST_F(FileDialogTest, TypedNamesOpenFoldersFilterAndAreChecked) {
    plat::ModalHook::Scope hook(BoxAnswer(IDOK));
    CFileDialog open(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST, kFilter, CWnd::FromHandle(owner_));
    open.m_ofn.lpstrInitialDir = kFolder;
    std::vector<std::vector<std::string>> shown;
    Then([&] { TypeName("*.csv"); });
    Then([&] {
        shown.push_back(Names());
        // The typed pattern outlives the change of folder: 历史 holds just a .txt file, so with
        // *.csv in force the second list is empty.
        TypeName("历史");
    });
    Then([&] {
        shown.push_back(Names());
        TypeName("无此文件.txt");
    });
    // Resolved against the folder now shown, 历史, so it names 报表.csv one level up.
    Then([&] { TypeName("..\\报表.csv"); });
    ASSERT_EQ(open.DoModal(), IDOK);
    EXPECT_EQ(shown, (std::vector<std::vector<std::string>>{{"历史", "报表.csv"}, {}}));
    // One box for the missing file; the pattern, the folder and the relative path raise none.
    EXPECT_EQ(boxes_, std::vector<std::string>{"C:\\JolenStar\\数据\\历史\\无此文件.txt\n找不到文件。\n请检查文件名是否正确。"});
    EXPECT_EQ(std::string(open.GetPathName()), "C:\\JolenStar\\数据\\报表.csv");
}

// Several names in quotes come back as the folder and the names; a buffer
// too small for the answer fails with its own error.
TEST_F(FileDialogTest, SeveralFilesComeBackAfterTheirFolderAndAShortBufferFails) {
    CFileDialog open(TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST, kFilter, CWnd::FromHandle(owner_));
    open.m_ofn.lpstrInitialDir = kFolder;
    Then([&] { TypeName("\"行情.txt\" \"板块.txt\""); });
    ASSERT_EQ(open.DoModal(), IDOK);
    std::vector<std::string> paths;
    // GetNextPathName moves pos on and sets it to null after the last name, which ends the loop.
    for (POSITION pos = open.GetStartPosition(); pos;) paths.emplace_back(open.GetNextPathName(pos));
    // The paths keep the order typed, not the order of the list, where 板块.txt stands first.
    EXPECT_EQ(paths, (std::vector<std::string>{"C:\\JolenStar\\数据\\行情.txt", "C:\\JolenStar\\数据\\板块.txt"}));

    // Zeroed because lpstrFile also supplies the starting name. Eight bytes cannot hold even
    // C:\JolenStar\, which takes 13.
    char small[8] = {};
    OPENFILENAME ofn;
    ofn.hwndOwner = owner_;
    ofn.lpstrFile = small;
    ofn.nMaxFile = sizeof small;
    ofn.lpstrInitialDir = kFolder;
    Then([&] { TypeName("行情.txt"); });
    EXPECT_FALSE(GetOpenFileName(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
    // On this error the first two bytes of the buffer give the size needed, counting the
    // terminating zero.
    EXPECT_EQ(*reinterpret_cast<const WORD*>(small), std::string("C:\\JolenStar\\数据\\行情.txt").size() + 1);
}

// A click on the size column sorts by size, a second click turns it round;
// folders stay first.
TEST_F(FileDialogTest, ColumnClicksSortTheList) {
    // A filter that takes every file, so that the .csv file is sorted as well.
    CFileDialog open(TRUE, nullptr, nullptr, 0, "所有文件(*.*)|*.*||", CWnd::FromHandle(owner_));
    open.m_ofn.lpstrInitialDir = kFolder;
    std::vector<std::vector<std::string>> shown;
    // Apart, so that the two clicks make no double click.
    const auto clickSize = [this](int x) { Click(GetWindow(List(), GW_CHILD), {x, 5}); };
    Then([&] {
        clickSize(200);
        shown.push_back(Names());
        clickSize(240);
        shown.push_back(Names());
        backend_->PressKey(VK_ESCAPE);
    });
    EXPECT_EQ(open.DoModal(), IDCANCEL);
    // By size the files run 1, 2, 3000 bytes, then 3000, 2, 1, with the folder on top both times.
    EXPECT_EQ(shown, (std::vector<std::vector<std::string>>{{"历史", "报表.csv", "板块.txt", "行情.txt"},
                                                            {"历史", "行情.txt", "板块.txt", "报表.csv"}}));
}

}  // namespace
}  // namespace afxtest
