/*
 * Runs the shell folder tree inside a small parent window that passes the tree's notifications
 * back to it, as a folder picker would. Filling the tree, expanding an item or selecting one makes
 * the control notify its parent; the handlers in CPickerWnd call the tree's own methods, which
 * read folders on demand and report the chosen path. Without that round trip the tree would stay
 * unread, so the parent has to be subclassed before the tree is created. SetUp lays down a few
 * nested folders for the test to find.
 */
#include <string>
#include <vector>

#include "platform/afx/MessageMap.h"
#include "platform/afx/ShellFolderApi.h"
#include "platform/base/CRect.h"
#include "platform/controls/TreeViewConstants.h"
#include "platform/sys/FileApi.h"
#include "tests/widgets/WidgetTest.h"
#include "widgets/CShellFolderTree.h"

namespace widgetstest {
namespace {

// Must be the same in the message map and in Create, or the notifications miss their handlers.
constexpr int kTreeId = 26115;

// The folder picker's part that talks to the tree.
class CPickerWnd : public CWnd {
public:
    CShellFolderTree tree;
    CString path;
    BOOL isFolder = FALSE;

protected:
    void OnExpanding(NMHDR* pNMHDR, LRESULT* pResult) { tree.OnItemExpanding(pNMHDR, pResult); }
    void OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult) {
        // One call gives both results: the path is written through the pointer, and the return
        // value says whether the item is a folder.
        isFolder = tree.OnSelChanged(pNMHDR, &path);
        *pResult = 0;
    }
    void OnDeleteItem(NMHDR* pNMHDR, LRESULT* pResult) {
        tree.OnDeleteItem(pNMHDR);
        *pResult = 0;
    }
    void OnRightClick(NMHDR* pNMHDR, LRESULT* pResult) { tree.OnRightClick(pNMHDR, pResult); }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPickerWnd, CWnd)
    ON_NOTIFY(TVN_ITEMEXPANDING, kTreeId, &CPickerWnd::OnExpanding)
    ON_NOTIFY(TVN_SELCHANGED, kTreeId, &CPickerWnd::OnSelChanged)
    ON_NOTIFY(TVN_DELETEITEM, kTreeId, &CPickerWnd::OnDeleteItem)
    ON_NOTIFY(NM_RCLICK, kTreeId, &CPickerWnd::OnRightClick)
END_MESSAGE_MAP()

class ShellFolderTreeTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // Parents come before their children, because CreateDirectory makes only the last part of
        // a path.
        for (const char* folder : {"C:\\JolenStar\\测试", "C:\\JolenStar\\测试\\子目录", "C:\\JolenStar\\测试\\空"}) {
            CreateDirectory(folder, nullptr);
        }
        CreateDirectory("C:\\JolenStar\\测试\\子目录\\更深", nullptr);
        // Subclassed before the tree exists, so the handlers are in place from its first
        // notification.
        picker_.SubclassWindow(MakeChild(owner_, 1, {10, 10, 500, 500}));
        picker_.tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT, CRect(5, 5, 400, 400), &picker_,
                            kTreeId);
    }
    // Searches one level only and compares the shown text; a name that is not there gives a null
    // item.
    HTREEITEM Child(HTREEITEM parent, const char* name) const {
        for (HTREEITEM item = picker_.tree.GetChildItem(parent); item; item = picker_.tree.GetNextSiblingItem(item)) {
            if (picker_.tree.GetItemText(item) == name) return item;
        }
        return HTREEITEM();
    }
    std::vector<std::string> Children(HTREEITEM parent) const {
        std::vector<std::string> names;
        for (HTREEITEM item = picker_.tree.GetChildItem(parent); item; item = picker_.tree.GetNextSiblingItem(item)) {
            names.emplace_back(picker_.tree.GetItemText(item).GetString());
        }
        return names;
    }

    CPickerWnd picker_;
};

TEST_F(ShellFolderTreeTest, TheTreeStartsAtTheProgramFolderOpenedAndReadsFoldersWhenOpened) {
    CShellFolderTree& tree = picker_.tree;
    tree.SetSystemImageList();
    tree.FillFromDesktop();
    const HTREEITEM program = tree.GetRootItem();
    EXPECT_EQ(tree.GetItemText(program), "C:\\JolenStar");
    EXPECT_EQ(tree.GetSelectedItem(), program);
    // The test has selected nothing itself: filling selects the program folder, and that
    // notification sets isFolder and path.
    EXPECT_TRUE(picker_.isFolder);
    EXPECT_EQ(picker_.path, "C:\\JolenStar");
    EXPECT_TRUE(tree.GetItemState(program, TVIS_EXPANDED) & TVIS_EXPANDED);

    const HTREEITEM test = Child(program, "测试");
    ASSERT_TRUE(test);
    // The item already claims children before they are read, so that the control offers the button
    // to open it.
    EXPECT_TRUE(tree.ItemHasChildren(test));
    tree.Expand(test, TVE_EXPAND);
    EXPECT_EQ(Children(test), (std::vector<std::string>{"空", "子目录"}));
    // An empty folder offers no button once its parent has been read.
    EXPECT_FALSE(tree.ItemHasChildren(Child(test, "空")));
    tree.Expand(test, TVE_COLLAPSE);
    tree.Expand(test, TVE_EXPAND);
    // Opening a second time must not add the folders again; a repeated read would give 4 items
    // here.
    EXPECT_EQ(Children(test).size(), 2u);

    // Selecting a folder never opened reads its folders and gives its path.
    const HTREEITEM deeper = Child(test, "子目录");
    tree.SelectItem(deeper);
    EXPECT_EQ(picker_.path, "C:\\JolenStar\\测试\\子目录");
    EXPECT_EQ(Children(deeper), std::vector<std::string>{"更深"});
    // GetItemPath ends the path with a backslash, whereas the path reported on selection has none.
    EXPECT_EQ(tree.GetItemPath(deeper), "C:\\JolenStar\\测试\\子目录\\");
    // Folders show the shell's folder closed, and open while selected.
    EXPECT_EQ(HIMAGELIST(static_cast<DWORD>(tree.SendMessage(TVM_GETIMAGELIST, TVSIL_NORMAL))), plat::ShellSmallIcons());
    int image = -1;
    int selectedImage = -1;
    ASSERT_TRUE(tree.GetItemImage(deeper, image, selectedImage));
    EXPECT_EQ(image, plat::kShellFolderIcon);
    EXPECT_EQ(selectedImage, plat::kShellOpenFolderIcon);

    // Filling again starts afresh: the starting folders, none read below the first.
    tree.FillFromDesktop();
    EXPECT_EQ(Children(TVI_ROOT).size(), plat::ShellRootFolders().size());
    // This folder was read before the refill, so finding it empty shows that the old items were
    // dropped and not reused.
    EXPECT_TRUE(Children(Child(tree.GetRootItem(), "测试")).empty());
}

}  // namespace
}  // namespace widgetstest
