/*
 * Tests the favourites tree, the window around it, the organiser and the browser settings dialog
 * against a small folder of shortcuts. WriteFavorites lays the folder down, and Rows and FindRow
 * turn a tree into strings and items, so that a whole tree can be compared at once. The fixtures
 * build on HtmlPageTest, whose SetUp has to run first because the windows made here hang from its
 * main window and page frame. In the window and organiser fixtures a modal hook answers boxes,
 * menus and dialogs and notes what was asked, while addresses the window passes on are read back
 * from the page frame's handed list.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "foundation/AppPath.h"
#include "foundation/ApplicationProfile.h"
#include "info/BrowserSettings.h"
#include "info/CDlgBrowserSettings.h"
#include "info/CDlgOrganizeFavorites.h"
#include "info/CKxDialogFavHis.h"
#include "info/CKxDirTreeCtrl.h"
#include "info/CKxHtmlManView.h"
#include "info/CKxIEView.h"
#include "info/UrlHistoryApi.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/CWnd.h"
#include "platform/afx/MenuStructs.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/base/CRect.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/ComboBoxConstants.h"
#include "platform/html/HtmlControl.h"
#include "platform/net/SystemProxyApi.h"
#include "platform/sys/AppProfile.h"
#include "platform/sys/Clock.h"
#include "platform/sys/FileApi.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/LastErrorApi.h"
#include "platform/sys/PathApi.h"
#include "platform/sys/RegistryApi.h"
#include "platform/win/ModalHook.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "shell/PageFrameApi.h"
#include "tests/info/HtmlPageFixture.h"
#include "tests/support/TestEnvironment.h"
#include "widgets/CDlgPublicInput.h"

namespace infotest {
namespace {

// The comma operator turns the registration into an initialiser, so it runs while static objects
// are set up, before the first test. Without the reset, visits recorded by one test would show up
// in the history of the next.
const bool g_urlHistoryReset = (testsupport::AddPerTestReset(ClearUrlHistory), true);
// Settings are read once and then kept, as the last test below shows, so without this reset a text
// size or proxy chosen in one test would carry over into the next.
const bool g_browserSettingsReset = (testsupport::AddPerTestReset(ForgetBrowserSettings), true);

// Ends in a backslash because relative names are appended to it directly: with beta\news.url it
// gives C:\JolenStar\Fav\beta\news.url.
constexpr char kFavorites[] = "C:\\JolenStar\\Fav\\";

// Makes the folder first, taking the path up to and including its last backslash:
// C:\JolenStar\Fav\beta\news.url gives C:\JolenStar\Fav\beta\. WriteFavorites gets its subfolders
// this way without creating them one by one.
void WriteFile(const CString& path, const char* text) {
    CreateFolderPath(path.Left(path.ReverseFind('\\') + 1), TRUE);
    plat::ReplaceFileContents(static_cast<LPCTSTR>(path), text);
}

// The favourites folder: folders listed out of order and in mixed case,
// shortcuts the same, a text file, a folder holding only a text file and
// an empty one.
void WriteFavorites() {
    const CString root = kFavorites;
    // The upper-case extension must still count as a shortcut. The tree shows the row as zed and
    // gives its path with a lower-case .url.
    WriteFile(root + "zed.URL", "[InternetShortcut]\nURL=http://zed.example.com/\n");
    // Carries two addresses. For this entry the window test expects the BASEURL one to be handed
    // over, not the URL of the second section.
    WriteFile(root + "Apple.url",
              "[DEFAULT]\nBASEURL=http://base.example.com/\n[InternetShortcut]\nURL=http://apple.example.com/\n");
    // Has the section but no address, so it is listed like any shortcut and fails only when it is
    // chosen.
    WriteFile(root + "Empty.url", "[InternetShortcut]\n");
    WriteFile(root + "readme.txt", "x");
    WriteFile(root + "beta\\news.url", "[InternetShortcut]\nURL=http://news.example.com/\n");
    WriteFile(root + "Alpha\\note.txt", "x");
    CreateFolderPath(root + "gamma\\", TRUE);
}

// Row texts with their item data (1 folder, 0 shortcut) and whether they
// show an expand button, children indented below their parent.
std::vector<std::string> Rows(const CKxDirTreeCtrl& tree, HTREEITEM parent = TVI_ROOT, const std::string& indent = "") {
    std::vector<std::string> rows;
    for (HTREEITEM item = tree.GetChildItem(parent); item; item = tree.GetNextSiblingItem(item)) {
        // The number is meaningful for folder trees only. In a history tree the item data is a
        // pointer, so the history test collects the texts itself.
        rows.push_back(indent + tree.GetItemText(item).GetString() + " " + std::to_string(tree.GetItemData(item)) +
                       (tree.ItemHasChildren(item) ? " +" : ""));
        // Only expanded items are descended into, so a row marked + with nothing indented below it
        // is either closed or was opened to nothing. With beta open the result holds "beta 1 +"
        // followed by "  news 0".
        if (tree.GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) {
            for (std::string& row : Rows(tree, item, indent + "  ")) rows.push_back(std::move(row));
        }
    }
    return rows;
}

// Looks at the direct children of parent only and compares the text exactly, so an entry inside a
// folder needs that folder's item as parent, and the folder must have been opened to have
// children. Returns a null item if nothing matches.
HTREEITEM FindRow(const CKxDirTreeCtrl& tree, const char* text, HTREEITEM parent = TVI_ROOT) {
    for (HTREEITEM item = tree.GetChildItem(parent); item; item = tree.GetNextSiblingItem(item)) {
        if (tree.GetItemText(item) == text) return item;
    }
    return HTREEITEM();
}

// Hosts a bare tree control in a frame of its own, so that filling, opening and selecting are
// checked without the favourites window around it.
class DirTreeTest : public HtmlPageTest {
protected:
    void SetUp() override {
        HtmlPageTest::SetUp();
        // The tree's notifications come back to it through a framework parent.
        host_ = MakeFrame(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 300, 400});
        // A fatal failure here leaves SetUp; gtest then skips the test body but still runs
        // TearDown, which is why host_ is checked for null there.
        ASSERT_TRUE(host_);
        // Label editing is switched on here so that the first test can see Fill take the style
        // away again.
        ASSERT_TRUE(tree_.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_EDITLABELS, CRect(0, 0, 280, 380),
                                 host_, 1015));
    }
    void TearDown() override {
        // The tree's window goes before its parent, and both go before the base fixture is torn
        // down.
        tree_.DestroyWindow();
        if (host_) host_->DestroyWindow();
        HtmlPageTest::TearDown();
    }

    CKxDirTreeCtrl tree_;
    CFrameWnd* host_ = nullptr;
};

TEST_F(DirTreeTest, FoldersComeFirstAndEachListIsSortedWithoutRegardToCase) {
    WriteFavorites();
    ASSERT_TRUE(tree_.Fill(kFavorites, TRUE));
    EXPECT_FALSE(tree_.GetStyle() & TVS_EDITLABELS);
    // readme.txt has no row, yet Alpha has a button although it holds nothing but a text file: the
    // button tells that a folder has some content, while rows are made for folders and shortcuts
    // only. The empty gamma has no button.
    EXPECT_EQ(Rows(tree_), (std::vector<std::string>{"Alpha 1 +", "beta 1 +", "gamma 1", "Apple 0", "Empty 0", "zed 0"}));
    EXPECT_EQ(tree_.GetItemPath(FindRow(tree_, "zed")), "C:\\JolenStar\\Fav\\zed.url");

    // A folder holding only a text file has a button, and opening it shows
    // nothing; a folder is read again each time it opens.
    const HTREEITEM alpha = FindRow(tree_, "Alpha");
    tree_.Expand(alpha, TVE_EXPAND);
    EXPECT_EQ(tree_.GetChildItem(alpha), HTREEITEM());
    const HTREEITEM beta = FindRow(tree_, "beta");
    tree_.Expand(beta, TVE_EXPAND);
    EXPECT_EQ(Rows(tree_, beta), std::vector<std::string>{"news 0"});
    EXPECT_EQ(tree_.GetItemPath(FindRow(tree_, "news", beta)), "C:\\JolenStar\\Fav\\beta\\news.url");
    // Adds the folder Later to beta after beta has been read. Its row can appear only once beta is
    // closed and opened again.
    WriteFile(CString(kFavorites) + "beta\\Later\\x.url", "");
    tree_.Expand(beta, TVE_COLLAPSE);
    // The label rectangle, rather than that of the whole row, gives a point on beta's text. The
    // double click there opens the closed folder through the mouse messages, where the steps above
    // called Expand.
    CRect label;
    tree_.GetItemRect(beta, &label, TRUE);
    DoubleClick(tree_.m_hWnd, label.CenterPoint());
    EXPECT_EQ(Rows(tree_, beta), (std::vector<std::string>{"Later 1 +", "news 0"}));

    // Without the files only the folders are listed, and a folder with
    // only files has no button.
    ASSERT_TRUE(tree_.Fill(kFavorites, FALSE));
    // beta keeps its button only because the folder Later was added to it above.
    EXPECT_EQ(Rows(tree_), (std::vector<std::string>{"Alpha 1", "beta 1 +", "gamma 1"}));
}

TEST_F(DirTreeTest, TheDriveTreeOpensDownToAPathThatExists) {
    // With the program folder standing for drive C:, this is the folder that the tree knows as
    // C:\Data, with Sub inside it.
    CreateFolderPath("C:\\JolenStar\\Data\\Sub\\", TRUE);
    // A null folder makes Fill list the drives instead of one folder's contents. A drive's path
    // then comes back without a trailing backslash.
    ASSERT_TRUE(tree_.Fill(nullptr, FALSE));
    const HTREEITEM drive = FindRow(tree_, "C:");
    ASSERT_TRUE(drive);
    EXPECT_EQ(tree_.GetItemPath(drive), "C:");

    // "C:\" is the program folder.
    EXPECT_FALSE(tree_.SetSelectedPath("C:\\Missing"));
    EXPECT_FALSE(tree_.SetSelectedPath("Q:\\Data"));
    // Neither failed path leaves a selection behind, not even C:\Missing, whose drive is in the
    // tree.
    EXPECT_EQ(tree_.GetSelectedItem(), HTREEITEM());
    // The path is matched without regard to case, but the item gives back the name as the disk has
    // it.
    ASSERT_TRUE(tree_.SetSelectedPath("c:\\data"));
    EXPECT_EQ(tree_.GetItemPath(tree_.GetSelectedItem()), "C:\\Data");
    // Opened before, the folder is read again on the way down.
    CreateFolderPath("C:\\JolenStar\\Data\\New\\", TRUE);
    ASSERT_TRUE(tree_.SetSelectedPath("C:\\Data"));
    EXPECT_EQ(Rows(tree_, tree_.GetSelectedItem()), (std::vector<std::string>{"New 1", "Sub 1"}));
}

TEST_F(DirTreeTest, HistoryListsNewestFirstKeepingTheServicesOrderForEqualTimes) {
    // The visits fall at minutes 0, 1, 1 and 2, so b and c tie. Newest first gives d, then b and c
    // in the order they were recorded, then a. A sort that does not keep equal elements in order
    // could swap the tied pair.
    RecordUrlVisit("http://a.example.com/", "甲");
    plat::Clock::Advance(60000);
    RecordUrlVisit("http://b.example.com/", "");
    RecordUrlVisit("http://c.example.com/", "丙");
    plat::Clock::Advance(60000);
    RecordUrlVisit("http://d.example.com/", "丁");
    ASSERT_TRUE(tree_.LoadHistory());
    std::vector<std::string> texts;
    for (HTREEITEM item = tree_.GetRootItem(); item; item = tree_.GetNextSiblingItem(item)) {
        texts.emplace_back(tree_.GetItemText(item).GetString());
    }
    // The visit to b was recorded with an empty title, so its address serves as the row's text.
    EXPECT_EQ(texts, (std::vector<std::string>{"丁", "http://b.example.com/", "丙", "甲"}));
    // In a history tree the item data is the address of a UrlHistoryItem. Its m_dLastUpdated packs
    // date and time into the decimal digits of a double: 10:00 in Shanghai is 02:00 UTC, and two
    // steps of 60000 milliseconds make it 02:02:00, hence 20240315020200.
    const auto* first = reinterpret_cast<const UrlHistoryItem*>(tree_.GetItemData(tree_.GetRootItem()));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->m_strUrl, "http://d.example.com/");
    // 2024-03-15 10:00 in Shanghai, plus two minutes, in UTC.
    EXPECT_EQ(first->m_dLastUpdated, 20240315020200.0);
    EXPECT_EQ(first->m_dExpires, 0.0);
}

// The window under the page frame of the fixture, which notes the
// addresses it is handed.
class FavoritesWindowTest : public HtmlPageTest {
protected:
    void SetUp() override {
        HtmlPageTest::SetUp();
        profile_.emplace(GetAppPath(kPathSetting) + "JolenStar.ini");
        // The application gets a pointer to the fixture's own object, so TearDown has to withdraw
        // it before profile_ is destroyed.
        SetApplicationProfile(&*profile_);
        // Notes the text of each message box and answers OK; for other kinds of request the empty
        // optional means that the hook gives no answer. The lambda captures this, so the hook must
        // not outlive the fixture, and TearDown resets it.
        hook_.emplace([this](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
            if (request.kind != plat::ModalKind::MessageBox) return std::nullopt;
            boxes_.emplace_back(request.text.GetString());
            return IDOK;
        });
        WriteFavorites();
    }
    void TearDown() override {
        // The window clears this pointer when it goes, so a test that has closed it already is not
        // destroyed twice. It goes while the profile is still installed, because closing writes
        // its place there.
        if (window_) window_->DestroyWindow();
        hook_.reset();
        SetApplicationProfile(nullptr);
        HtmlPageTest::TearDown();
    }
    void Open() {
        // The address of window_ is passed along so that the window can clear it, which makes
        // window_ the sign of whether a window is open. The fixture never deletes the object
        // itself.
        window_ = new CKxDialogFavHis(main_, &window_);
        // Set before Create, so that the folder is known by the time the tree is first filled.
        window_->m_strFolder = kFavorites;
        ASSERT_TRUE(window_->Create(CKxDialogFavHis::IDD, main_));
        window_->ShowWindow(SW_SHOW);
        Pump();
    }
    // The cast is unchecked: it relies on the control with this id being a CKxDirTreeCtrl, and on
    // window_ being open.
    CKxDirTreeCtrl& Tree() const { return *static_cast<CKxDirTreeCtrl*>(window_->GetDlgItem(CKxDialogFavHis::IDC_TREE)); }
    // Selects the row from code; the window acts on the change of selection, so this is enough to
    // open an address or a folder.
    void Choose(const char* text, HTREEITEM parent = TVI_ROOT) { Tree().SelectItem(FindRow(Tree(), text, parent)); }
    // Sends what a clicked button sends. SendMessage returns only after the handler has run, so a
    // test can look at the outcome in the next line.
    void Press(int button) { window_->SendMessage(WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0); }
    CRect Window() const {
        CRect rect;
        window_->GetWindowRect(&rect);
        return rect;
    }
    // Gives -1 for a key that was not stored, which none of the expected edges equals.
    int Stored(const char* key) const {
        return static_cast<int>(profile_->GetProfileInt(CKxDialogFavHis::kPlaceSection, key, -1));
    }

    CKxDialogFavHis* window_ = nullptr;
    std::optional<plat::AppProfile> profile_;
    std::optional<plat::ModalHook::Scope> hook_;
    std::vector<std::string> boxes_;
};

TEST_F(FavoritesWindowTest, ChosenShortcutsAndHistoryEntriesGoToTheInformationPage) {
    RecordUrlVisit("http://seen.example.com/", "看过");
    Open();
    EXPECT_EQ(Rows(Tree()), (std::vector<std::string>{"Alpha 1 +", "beta 1 +", "gamma 1", "Apple 0", "Empty 0", "zed 0"}));
    Choose("Apple");
    Choose("zed");
    Choose("Empty");
    // Only Empty.url brings up a box, as it has no address to hand over.
    EXPECT_EQ(boxes_, std::vector<std::string>{"不能打开！"});
    // Choosing a folder opens it and so reads its contents; before that FindRow could not find
    // news below it.
    Choose("beta");
    EXPECT_TRUE(Tree().GetItemState(FindRow(Tree(), "beta"), TVIS_EXPANDED) & TVIS_EXPANDED);
    Choose("news", FindRow(Tree(), "beta"));

    Press(CKxDialogFavHis::IDC_HISTORY);
    Choose("看过");
    // Refilling the tree opens nothing.
    Press(CKxDialogFavHis::IDC_FAVORITES);
    Press(CKxDialogFavHis::IDC_HISTORY);
    // One entry for each of the four choices that have an address. Empty, the folder beta and the
    // switching between the two lists add none, and Apple goes out under its BASEURL.
    EXPECT_EQ(frame_->handed, (std::vector<std::string>{"drag 4105 -1 http://base.example.com/",
                                                        "drag 4105 -1 http://zed.example.com/",
                                                        "drag 4105 -1 http://news.example.com/",
                                                        "drag 4105 -1 http://seen.example.com/"}));
}

TEST_F(FavoritesWindowTest, WithoutAPageFrameAChosenAddressIsDropped) {
    // The function is static and finds its target through the last page frame, so no window has to
    // be open. With that pointer null it must neither fail nor reach the fixture's frame by
    // another way.
    SetLastPageFrame(nullptr);
    CKxDialogFavHis::OpenUrlInInfoPage("http://x.example.com/");
    EXPECT_TRUE(frame_->handed.empty());
}

TEST_F(FavoritesWindowTest, ItOpensWhereItWasClosedUnlessMinimisedAndTheTreeFillsItsClientArea) {
    Open();
    // With no place stored yet the window takes its default one, 250 wide and 300 high at (400,
    // 200).
    EXPECT_EQ(Window(), CRect(400, 200, 650, 500));
    window_->MoveWindow(CRect(100, 120, 500, 620));
    Pump();
    CRect client;
    window_->GetClientRect(&client);
    // The tree's rectangle comes in screen coordinates and has to be brought into the window's
    // client area before the two can be compared.
    CRect tree;
    Tree().GetWindowRect(&tree);
    window_->ScreenToClient(&tree);
    EXPECT_EQ(tree.Width(), client.Width() - 1);
    EXPECT_EQ(tree.bottom, client.bottom);

    window_->SendMessage(WM_CLOSE);
    Pump();
    EXPECT_EQ(window_, nullptr) << "the window is gone and its creator's pointer cleared";
    EXPECT_EQ(Stored("NormalLeft"), 100);
    // The edges are stored, not the size: 620 is the bottom of a window 500 high whose top is at
    // 120.
    EXPECT_EQ(Stored("NormalBottom"), 620);

    Open();
    EXPECT_EQ(Window(), CRect(100, 120, 500, 620));
    window_->ShowWindow(SW_MINIMIZE);
    window_->SendMessage(WM_CLOSE);
    Pump();
    EXPECT_EQ(window_, nullptr);
    // After closing while minimised, the stored place must still be that of the normal rectangle,
    // with top 120 and right 500.
    EXPECT_EQ(Stored("NormalTop"), 120);
    EXPECT_EQ(Stored("NormalRight"), 500);
}

// The organiser over the favourites fixture, the input dialog, the
// folder menu and the questions answered as the test says.
class OrganizeFavoritesTest : public HtmlPageTest {
protected:
    void SetUp() override {
        HtmlPageTest::SetUp();
        WriteFavorites();
        hook_.emplace([this](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
            // The input dialog is recognised by its C++ type, and a request of another type falls
            // through to the checks below. The text it opened with is noted before name_ replaces
            // it, so that a test can check what the user would have been offered.
            if (auto* input = dynamic_cast<CDlgPublicInput*>(request.object)) {
                asked_.emplace_back(input->m_strText.GetString());
                input->m_strText = name_;
                return IDOK;
            }
            if (request.kind == plat::ModalKind::MessageBox) {
                boxes_.emplace_back(request.text.GetString());
                return IDYES;
            }
            if (request.kind != plat::ModalKind::PopupMenu) return std::nullopt;
            // Looks for the entry whose text equals folder_ and answers with its command id, as if
            // it had been picked. If there is none the answer is 0, the same as a menu closed
            // without a choice.
            CMenu* menu = CMenu::FromHandle(request.menu);
            for (UINT i = 0; i < menu->GetMenuItemCount(); ++i) {
                CString text;
                menu->GetMenuString(i, text, MF_BYPOSITION);
                if (text == folder_) return static_cast<INT_PTR>(menu->GetMenuItemID(static_cast<int>(i)));
            }
            return 0;
        });
        dialog_ = new CDlgOrganizeFavorites(kFavorites, main_);
        ASSERT_TRUE(dialog_->Create(CDlgOrganizeFavorites::IDD, main_));
    }
    void TearDown() override {
        // dialog_ is set before the one assertion that can end SetUp early, so it needs no null
        // check here. The window is destroyed first and the object deleted by hand afterwards.
        dialog_->DestroyWindow();
        delete dialog_;
        hook_.reset();
        HtmlPageTest::TearDown();
    }
    void Choose(const char* text, const char* folder = nullptr) {
        CKxDirTreeCtrl& tree = dialog_->GetTree();
        HTREEITEM parent = TVI_ROOT;
        // A folder's rows exist only after it has been opened, so a named folder is expanded
        // before its entry is looked up.
        if (folder) {
            parent = FindRow(tree, folder);
            tree.Expand(parent, TVE_EXPAND);
        }
        tree.SelectItem(FindRow(tree, text, parent));
    }
    void Press(int button) { dialog_->SendMessage(WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0); }
    // File attributes can be read for files and folders alike, so this one check serves both.
    static bool Exists(const char* name) {
        return GetFileAttributes(CString(kFavorites) + name) != INVALID_FILE_ATTRIBUTES;
    }

    CDlgOrganizeFavorites* dialog_ = nullptr;
    std::optional<plat::ModalHook::Scope> hook_;
    // What the input dialog is given back, and the folder menu's choice.
    CString name_;
    CString folder_;
    std::vector<std::string> asked_;
    std::vector<std::string> boxes_;
};

TEST_F(OrganizeFavoritesTest, FoldersAreMadeAndEntriesRenamedMovedAndDeleted) {
    // The new folder is made inside the chosen one, and the button that gamma gains shows that the
    // tree was brought up to date.
    Choose("gamma");
    name_ = "新闻";
    Press(CDlgOrganizeFavorites::IDC_NEW_FOLDER);
    EXPECT_TRUE(Exists("gamma\\新闻"));
    EXPECT_EQ(Rows(dialog_->GetTree()).at(2), "gamma 1 +");

    // A shortcut keeps its extension; the input starts from its name.
    Choose("zed");
    name_ = "Zed站";
    Press(CDlgOrganizeFavorites::IDC_RENAME);
    EXPECT_TRUE(Exists("Zed站.url"));
    EXPECT_FALSE(Exists("zed.URL"));

    Choose("Apple");
    // The menu names each place by its path from the favourites folder, which it calls 收藏夹, so
    // this picks the folder beta.
    folder_ = "收藏夹\\beta";
    Press(CDlgOrganizeFavorites::IDC_MOVE);
    EXPECT_TRUE(Exists("beta\\Apple.url"));
    EXPECT_FALSE(Exists("Apple.url"));
    // A folder is offered no place inside itself.
    Choose("beta");
    // As no entry has this text, the hook answers 0 and the move ends there.
    folder_ = "收藏夹\\beta";
    Press(CDlgOrganizeFavorites::IDC_MOVE);
    EXPECT_TRUE(Exists("beta"));

    Choose("Alpha");
    Press(CDlgOrganizeFavorites::IDC_DELETE);
    EXPECT_FALSE(Exists("Alpha"));
    // Moving and deleting ask for no name, so there are two entries: the name suggested for a new
    // folder, and the shortcut's name without its extension.
    EXPECT_EQ(asked_, (std::vector<std::string>{"新建文件夹", "zed"}));
    EXPECT_EQ(boxes_, std::vector<std::string>{"确定要删除“Alpha”吗？"});
    EXPECT_EQ(Rows(dialog_->GetTree()),
              (std::vector<std::string>{"beta 1 +", "gamma 1 +", "Empty 0", "Zed站 0"}));
}

TEST_F(OrganizeFavoritesTest, ANameThatIsNoBareNameOrIsTakenChangesNothing) {
    struct Case {
        const char* chosen;
        int button;
        const char* name;
        const char* box;
    };
    // In the third case the clash is found because .url is added to the typed name before the disk
    // is asked. In the fourth a shortcut is chosen, so the new folder would go beside it, where
    // beta already exists.
    const Case cases[] = {
        {"gamma", CDlgOrganizeFavorites::IDC_NEW_FOLDER, "..\\外面", "名称不能为空，也不能含有下列字符：\\ / : * ? \" < > |"},
        {"Apple", CDlgOrganizeFavorites::IDC_RENAME, "a/b", "名称不能为空，也不能含有下列字符：\\ / : * ? \" < > |"},
        {"Apple", CDlgOrganizeFavorites::IDC_RENAME, "Empty", "“Empty.url”已存在！"},
        {"Apple", CDlgOrganizeFavorites::IDC_NEW_FOLDER, "beta", "“beta”已存在！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so that the box compared below belongs to that case alone.
        boxes_.clear();
        Choose(c.chosen);
        name_ = c.name;
        Press(c.button);
        EXPECT_EQ(boxes_, std::vector<std::string>{c.box});
    }
    EXPECT_TRUE(Exists("Apple.url"));
    EXPECT_EQ(GetFileAttributes("C:\\JolenStar\\外面"), INVALID_FILE_ATTRIBUTES);
    // Cancelled, nothing is asked of the disk.
    boxes_.clear();
    // The hook still answers OK but hands back an empty name, and the organiser takes that without
    // showing a box.
    name_.Empty();
    Press(CDlgOrganizeFavorites::IDC_RENAME);
    EXPECT_TRUE(boxes_.empty());
    EXPECT_TRUE(Exists("Apple.url"));
}

TEST_F(FavoritesWindowTest, OrganiseAndSettingsRunTheOwnerManagersDialogs) {
    std::vector<UINT> dialogs;
    // Replaces the fixture's hook for this test, so message boxes are no longer noted. Each dialog
    // is noted by its template id and answered with Cancel at once.
    hook_.emplace([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.kind != plat::ModalKind::Dialog) return std::nullopt;
        dialogs.push_back(request.templateId);
        // The organiser empties the folder meanwhile.
        if (request.templateId == CDlgOrganizeFavorites::IDD) DeleteFolderTree(CString(kFavorites) + "beta");
        return IDCANCEL;
    });
    HKEY key{};
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders",
                             0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const char folder[] = "C:\\JolenStar\\Fav";
    // sizeof counts the terminating null, which the data of a string value has to include.
    RegSetValueEx(key, "Favorites", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(folder), sizeof folder);
    RegCloseKey(key);
    // Owned by the main window, the buttons do nothing.
    Open();
    Press(CKxDialogFavHis::IDC_ORGANIZE);
    Press(CKxDialogFavHis::IDC_SETTINGS);
    EXPECT_TRUE(dialogs.empty());
    window_->DestroyWindow();
    Pump();

    auto* manager = new CKxHtmlManView;
    ASSERT_TRUE(manager->Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 200, 100), frame_, 1));
    // The same two buttons do their work now that a CKxHtmlManView owns the window.
    window_ = new CKxDialogFavHis(manager, &window_);
    window_->m_strFolder = kFavorites;
    ASSERT_TRUE(window_->Create(CKxDialogFavHis::IDD, manager));
    Press(CKxDialogFavHis::IDC_ORGANIZE);
    Press(CKxDialogFavHis::IDC_SETTINGS);
    EXPECT_EQ(dialogs, (std::vector<UINT>{CDlgOrganizeFavorites::IDD, CDlgBrowserSettings::IDD}));
    // gamma was third; with beta deleted it moves up to index 1, which it can do only if the tree
    // was filled again after the organiser closed.
    EXPECT_EQ(Rows(Tree()).at(1), "gamma 1") << "the tree is read again";
}

TEST_F(FavoritesWindowTest, TheBrowserSettingsAreStoredWhereTheViewsAndDownloadsReadThem) {
    auto* dialog = new CDlgBrowserSettings(main_);
    ASSERT_TRUE(dialog->Create(CDlgBrowserSettings::IDD, main_));
    EXPECT_EQ(dialog->SendDlgItemMessage(CDlgBrowserSettings::IDC_TEXT_SIZE, CB_GETCURSEL), BrowserSettings::kMiddleText);
    const CString home = WritePage("home.htm", "<html><body>主页</body></html>");
    // The spaces around the address are there to be removed: the stored home page is compared
    // without them further down.
    dialog->SetDlgItemText(CDlgBrowserSettings::IDC_HOME_PAGE, " " + home + " ");
    dialog->SendDlgItemMessage(CDlgBrowserSettings::IDC_TEXT_SIZE, CB_SETCURSEL, BrowserSettings::kLargestText);
    dialog->CheckDlgButton(CDlgBrowserSettings::IDC_PROXY_ON, BST_CHECKED);
    // A proxy without an address is refused.
    dialog->SendMessage(WM_COMMAND, IDOK);
    EXPECT_EQ(boxes_, std::vector<std::string>{"请输入代理服务器的地址！"});
    EXPECT_FALSE(GetBrowserSettings().proxyOn);
    // The same dialog is confirmed a second time, so a refusal must leave it usable with the other
    // fields as they were set.
    dialog->SetDlgItemText(CDlgBrowserSettings::IDC_PROXY_SERVER, "127.0.0.1:8080");
    dialog->SendMessage(WM_COMMAND, IDOK);
    dialog->DestroyWindow();
    delete dialog;

    const BrowserSettings stored = GetBrowserSettings();
    EXPECT_EQ(stored.homePage, home);
    EXPECT_EQ(stored.textSize, BrowserSettings::kLargestText);
    const plat::ProxyRoute proxy = plat::SystemProxyFor("http://quotes.example/list");
    EXPECT_EQ(proxy.kind, plat::ProxyRoute::Kind::HttpConnect);
    EXPECT_EQ(proxy.host, "127.0.0.1");
    EXPECT_EQ(proxy.port, 8080);

    // A new tab takes the text size; one without an address goes home.
    auto* manager = new CKxHtmlManView;
    ASSERT_TRUE(manager->Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 200, 100), frame_, 1));
    // A null address stands for the home page, which the check on the location below relies on.
    manager->OpenUrl(nullptr);
    ASSERT_NE(manager->GetActivePane(), nullptr);
    EXPECT_EQ(manager->GetActivePane()->GetBrowser()->Zoom(), BrowserSettings::kLargestText);
    EXPECT_EQ(manager->GetActivePane()->GetLocationURL(), home);
}

TEST_F(FavoritesWindowTest, NewTabsTakeTheSettingsReadOnceAndAgainAfterTheDialogStoresThem) {
    auto* manager = new CKxHtmlManView;
    ASSERT_TRUE(manager->Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 200, 100), frame_, 1));
    // Makes a new tab for each call and returns its zoom. The sizes are combo box indices and so
    // not negative, which leaves -1 free to mark a pane or browser that could not be made.
    const auto newTabZoom = [manager] {
        CKxIEView* pane = manager->CreateNewPane(TRUE);
        return pane && pane->GetBrowser() ? pane->GetBrowser()->Zoom() : -1;
    };
    // This first tab is what makes the settings be read. Without it the value written next would
    // be the first one read, and the check after it would fail.
    EXPECT_EQ(newTabZoom(), BrowserSettings::kMiddleText);
    // Written past the settings dialog: the tabs keep what was read.
    ASSERT_TRUE(GetApplicationProfile()->WriteProfileInt("浏览器设置", "文字大小", BrowserSettings::kSmallestText));
    EXPECT_EQ(newTabZoom(), BrowserSettings::kMiddleText);

    auto* dialog = new CDlgBrowserSettings(main_);
    ASSERT_TRUE(dialog->Create(CDlgBrowserSettings::IDD, main_));
    dialog->SendDlgItemMessage(CDlgBrowserSettings::IDC_TEXT_SIZE, CB_SETCURSEL, BrowserSettings::kLargestText);
    dialog->SendMessage(WM_COMMAND, IDOK);
    dialog->DestroyWindow();
    delete dialog;
    EXPECT_EQ(newTabZoom(), BrowserSettings::kLargestText);
}

}  // namespace
}  // namespace infotest
