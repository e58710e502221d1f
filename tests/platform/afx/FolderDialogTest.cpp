/*
 * Runs the shell's folder picker and checks the path and display name it answers. Pick makes the
 * blocking call and turns its item list into strings, or into nothing when the user cancels. As
 * with the other dialogs, steps queued with Then before Pick operate the open window, while a
 * ModalHook can answer in its place or answer its message boxes. The StartOnData callback moves
 * the tree's selection as the dialog starts.
 */
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/afx/FolderDialogApi.h"
#include "platform/controls/TreeViewConstants.h"
#include "platform/controls/TreeViewStructs.h"
#include "platform/sys/FileApi.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/InputApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowApi.h"
#include "tests/platform/afx/CommonDialogTest.h"

namespace afxtest {
namespace {

// The dialog's items.
constexpr int kTree = 0x3741;
constexpr int kPathEdit = 0x3744;
constexpr int kNewFolder = 0x3746;

// What the picker answered: the path of its item list, its display name.
struct Picked {
    // The full path, converted from the returned item list.
    std::string path;
    // The last part of the path, as the picker wrote it to pszDisplayName.
    std::string name;
};

class FolderDialogTest : public CommonDialogTest {
protected:
    void SetUp() override {
        CommonDialogTest::SetUp();
        ASSERT_TRUE(plat::CreateFolders("C:\\JolenStar\\数据\\历史\\"));
    }

    // The caller sets title, flags and callback; owner and name buffer are set anew on every call,
    // so one BROWSEINFO can serve several picks.
    std::optional<Picked> Pick(BROWSEINFO& info) {
        char name[MAX_PATH] = {};
        info.hwndOwner = owner_;
        info.pszDisplayName = name;
        const PIDLIST_ABSOLUTE list = SHBrowseForFolder(&info);
        // A null list means the dialog was cancelled; there is nothing to convert or free.
        if (!list) return std::nullopt;
        char path[MAX_PATH] = {};
        // EXPECT rather than ASSERT: gtest's ASSERT macros need a function returning void, and the
        // list must be freed even when this fails.
        EXPECT_TRUE(SHGetPathFromIDList(list, path));
        // The caller owns the returned list and frees it once the path has been copied out.
        CoTaskMemFree(list);
        return Picked{path, name};
    }
    // Asks the tree for its caret item first, then for the text of that handle.
    static std::string SelectedText() {
        char text[64] = {};
        TVITEM item;
        item.mask = TVIF_TEXT;
        item.hItem = HTREEITEM(static_cast<DWORD>(SendMessage(Item(kTree), TVM_GETNEXTITEM, TVGN_CARET, 0)));
        item.pszText = text;
        item.cchTextMax = sizeof text;
        SendMessage(Item(kTree), TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item));
        return text;
    }
};

// Starts the picker on the data folder.
int StartOnData(HWND dialog, UINT message, LPARAM, LPARAM) {
    if (message == BFFM_INITIALIZED) {
        // TRUE says that the last argument is a path string; FALSE would mean an item list.
        SendMessage(dialog, BFFM_SETSELECTION, TRUE, reinterpret_cast<LPARAM>("C:\\JolenStar\\数据"));
    }
    return 0;
}

TEST_F(FolderDialogTest, TheHookAnswersWithAPath) {
    std::optional<plat::ModalRequest> seen;
    plat::ModalHook::Scope hook([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        seen = request;
        // The hook hands over a full path in the display name buffer; the picker then splits it,
        // so Pick gets Z:\tmp\导出 as path and 导出 as name.
        std::strcpy(static_cast<BROWSEINFO*>(request.record)->pszDisplayName, "Z:\\tmp\\导出");
        return IDOK;
    });
    BROWSEINFO info;
    info.lpszTitle = "请选择目录。";
    info.ulFlags = BIF_EDITBOX | BIF_NEWDIALOGSTYLE;
    const auto picked = Pick(info);
    ASSERT_TRUE(seen && picked);
    EXPECT_EQ(seen->kind, plat::ModalKind::FolderDialog);
    EXPECT_EQ(std::string(seen->caption), "请选择目录。");
    EXPECT_EQ(picked->path, "Z:\\tmp\\导出");
    EXPECT_EQ(picked->name, "导出");

    plat::ModalHook::Scope cancel([](const plat::ModalRequest&) -> std::optional<INT_PTR> { return IDCANCEL; });
    EXPECT_FALSE(Pick(info));
}

// The callback opens the tree at the data folder; arrow keys go down into
// its subfolder, the button makes a new folder there, which the user
// names, and Enter takes it.
TEST_F(FolderDialogTest, KeysWalkTheTreeAndANewFolderIsMadeAndChosen) {
    BROWSEINFO info;
    info.lpszTitle = "请选择目录。";
    info.ulFlags = BIF_EDITBOX | BIF_NEWDIALOGSTYLE;
    info.lpfn = &StartOnData;
    std::vector<std::string> shown;
    Then([&] {
        char path[MAX_PATH] = {};
        GetWindowText(Item(kPathEdit), path, sizeof path);
        shown = {SelectedText(), path};
        SetFocus(Item(kTree));
        // Right opens the selected 数据, and Down moves to its child 历史.
        backend_->PressKey(VK_RIGHT);
        backend_->PressKey(VK_DOWN);
    });
    Then([&] {
        shown.push_back(SelectedText());
        Click(Item(kNewFolder), {3, 3});
        // The new folder is already selected under its default name and that name is being edited,
        // so the typing below replaces it.
        shown.push_back(SelectedText());
        Type("报告");
        // This Enter ends the naming and leaves the dialog open; the Enter in the next step
        // accepts the folder.
        backend_->PressKey(VK_RETURN);
    });
    Then([&] {
        shown.push_back(SelectedText());
        SetFocus(Item(kTree));
        backend_->PressKey(VK_RETURN);
    });
    const auto picked = Pick(info);
    ASSERT_TRUE(picked);
    // Two entries from the first step, two from the second and one from the third.
    EXPECT_EQ(shown, (std::vector<std::string>{"数据", "C:\\JolenStar\\数据", "历史", "新建文件夹", "报告"}));
    EXPECT_EQ(picked->path, "C:\\JolenStar\\数据\\历史\\报告");
    EXPECT_EQ(picked->name, "报告");
    EXPECT_NE(GetFileAttributes("C:\\JolenStar\\数据\\历史\\报告") & FILE_ATTRIBUTE_DIRECTORY, 0U);
    // The default name is gone from the disk: the folder was renamed, not made a second time.
    EXPECT_EQ(GetFileAttributes("C:\\JolenStar\\数据\\历史\\新建文件夹"), INVALID_FILE_ATTRIBUTES);
}

// A path typed in the edit is taken when the folder exists; a missing one
// is refused and Cancel answers nothing.
TEST_F(FolderDialogTest, ATypedPathMustNameAFolder) {
    plat::ModalHook::Scope hook(BoxAnswer(IDOK));
    BROWSEINFO info;
    info.ulFlags = BIF_EDITBOX;
    Then([&] {
        TypeInto(kPathEdit, "Z:\\没有这个文件夹");
        backend_->PressKey(VK_RETURN);
    });
    // The refusal leaves the dialog open, so it takes a further step to close it.
    Then([&] { backend_->PressKey(VK_ESCAPE); });
    EXPECT_FALSE(Pick(info));
    EXPECT_EQ(boxes_, std::vector<std::string>{"Z:\\没有这个文件夹\n该文件夹不存在。"});

    // The first script is used up, so the second Pick needs its own; the hook is still in scope.
    Then([&] {
        TypeInto(kPathEdit, "C:\\JolenStar\\数据\\历史\\");
        backend_->PressKey(VK_RETURN);
    });
    const auto picked = Pick(info);
    ASSERT_TRUE(picked);
    // The trailing backslash that was typed is not part of the answer.
    EXPECT_EQ(picked->path, "C:\\JolenStar\\数据\\历史");
}

}  // namespace
}  // namespace afxtest
