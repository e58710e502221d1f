/*
 * Drives the page commands by sending WM_COMMAND to the main window and checks what they leave
 * behind: page files, the page list, the tab group and style files, the history and the open
 * frames. A modal hook stands in for the user: it fills in the page dialog and answers message
 * boxes from settings a test changes between commands, and it records what was shown. Tests open
 * pages through a helper that registers them first, run a command, then read the files and the
 * active frame. Menus are checked on popups made in the tests, whose placeholder item the program
 * replaces when it updates the menu.
 */
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/AppPath.h"
#include "foundation/CPublicData.h"
#include "foundation/IniFile.h"
#include "foundation/PageStyleInfo.h"
#include "frame/CKxChildFrame.h"
#include "frame/OpenPages.h"
#include "frame/PageCommands.h"
#include "frame/PageHistory.h"
#include "frame/PageListMenu.h"
#include "frame/WindowListMenu.h"
#include "platform/afx/CCmdUI.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/CommandIds.h"
#include "platform/afx/FileDialogApi.h"
#include "platform/afx/FrameworkMessages.h"
#include "platform/sys/FileApi.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/ProfileText.h"
#include "platform/win/ModalHook.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowApi.h"
#include "shell/CKxDoc.h"
#include "shell/CKxDocManager.h"
#include "shell/CKxMultiDocTemplate.h"
#include "shell/CPageRegistry.h"
#include "shell/CZelDlgNewPage.h"
#include "shell/MainFrameApi.h"
#include "shell/PageEntry.h"
#include "shell/PageFrameApi.h"
#include "shell/PageTabGroups.h"
#include "shell/PageTypeApi.h"
#include "tests/shell/ShellFiles.h"
#include "tests/views/PageFrameFixture.h"

namespace pagemenutest {
namespace {

using Names = std::vector<CString>;

// The page commands as the user gives them: through the main window, with
// the page dialog and the questions answered by the test.
class PageMenuTest : public viewtest::PageAppTest {
protected:
    // The base set-up comes first because it starts the application that the history and the
    // public data belong to. The emplace then replaces the hook that cancels dialogs, and the
    // style is copied before a test can switch it.
    void SetUp() override {
        PageAppTest::SetUp();
        ClearPageHistory();
        savedStyle_ = GetPublicData()->GetPageStyle();
        hook_.emplace([this](const plat::ModalRequest& request) -> std::optional<INT_PTR> { return Answer(request); });
    }
    // The hook is dropped first: it belongs to the base fixture and its lambda writes to this
    // class's vectors, which are destroyed before base members are. Pages that close in the base
    // tear-down therefore no longer reach Answer.
    void TearDown() override {
        hook_.reset();
        // The style a test switched to stays with the process's public data.
        GetPublicData()->GetPageStyle() = savedStyle_;
        GetPublicData()->ForgetPageStyleNames();
        ClearPageHistory();
        PageAppTest::TearDown();
    }
    // Plays the user for one modal request. A message box is noted and gets answer_; the page
    // dialog is noted, then cancelled or given a name; other requests are cancelled.
    std::optional<INT_PTR> Answer(const plat::ModalRequest& request) {
        switch (request.kind) {
        case plat::ModalKind::MessageBox:
            boxes_.push_back(request.text);
            return answer_;
        case plat::ModalKind::Dialog:
            // The cast picks out the page dialog; another dialog gives null and is cancelled
            // without being recorded.
            if (auto* dialog = dynamic_cast<CZelDlgNewPage*>(request.object)) {
                dialogs_.push_back(dialog->m_mode);
                titles_.push_back(dialog->m_title);
                // Sampled while the dialog is up, the moment at which the bar should be busy.
                // Without a bar the value is false.
                busyBars_.push_back(GetPageTabGroupBar() != nullptr && GetPageTabGroupBar()->IsBusy());
                // The dialog has been recorded by now, so a cancelled one still counts in
                // dialogs_, titles_ and busyBars_.
                if (chosen_.IsEmpty()) return IDCANCEL;
                dialog->m_entry.name = chosen_;
                // The type is set for a new page alone; in the other modes the entry keeps the
                // type the dialog already holds.
                if (dialog->m_mode == CZelDlgNewPage::kNewPage) dialog->m_entry.pageType = newPageType_;
                return IDOK;
            }
            return IDCANCEL;
        default:
            return IDCANCEL;
        }
    }
    // A detail page of the name, filed and registered.
    static CKxChildFrame* Open(const char* name) {
        // The entry is registered before the template opens the document. The new frame is then
        // found as the active one, so the result is null when that frame is not a CKxChildFrame.
        // No page file is written here: a test that needs one must save.
        PageEntry entry;
        entry.name = name;
        entry.pageType = kPageTypeDetail;
        EXPECT_EQ(GetPageRegistry()->WriteEntry(&entry, TRUE), 1);
        GetTemplateByPageType(kPageTypeDetail)->OpenDocumentFile(nullptr, TRUE, &entry);
        auto* frame = dynamic_cast<CKxChildFrame*>(GetActiveChildFrame());
        if (frame != nullptr) frame->ApplyPageEntry(entry, TRUE);
        return frame;
    }
    // Counts the frame windows that AsPageFrame accepts; other frames in the list are passed over.
    static std::size_t PageFrameCount() {
        std::size_t count = 0;
        for (const HWND frame : ListFrameWindows()) count += AsPageFrame(CWnd::FromHandle(frame)) != nullptr ? 1 : 0;
        return count;
    }
    // SendMessage returns after the handler has finished, dialogs and boxes included, so a test
    // can check the outcome on its next line.
    static void Run(UINT id) { AfxGetMainWnd()->SendMessage(WM_COMMAND, id, 0); }
    // The path follows from an entry with just its name set. The file counts as present when it
    // can be read, whatever it holds.
    static bool HasFile(const char* name) {
        PageEntry entry;
        entry.name = name;
        return plat::ReadFileContents(GetPageRegistry()->GetPageFilePath(entry).str()).has_value();
    }
    // Passes on the result of ReadEntry: the tests expect 1 for a listed page and 0 for one not
    // yet written.
    static int Registered(const char* name) {
        PageEntry entry;
        return GetPageRegistry()->ReadEntry(name, &entry);
    }
    // Gives an empty name when no frame is active, so that a comparison fails instead of the test
    // crashing.
    static CString ActiveName() {
        PageFrame* frame = GetActiveChildFrame();
        return frame != nullptr ? frame->GetPageEntry().name : CString();
    }
    // The items of a popup holding the style placeholder once its update ran.
    static Names StyleMenu(UINT* checked = nullptr) {
        CMenu menu;
        menu.CreatePopupMenu();
        menu.AppendMenu(MF_STRING, 40611, "前");
        menu.AppendMenu(MF_STRING, PageCommands::kStylePlaceholder, "无");
        // Sets up the update as the framework does for an item of a dropping menu: item 1 of 2,
        // the placeholder after a plain item. The handler can then replace that item through
        // m_pMenu.
        CCmdUI update;
        update.m_pMenu = &menu;
        update.m_nID = PageCommands::kStylePlaceholder;
        update.m_nIndex = 1;
        update.m_nIndexMax = menu.GetMenuItemCount();
        update.DoUpdate(GetActiveChildFrame()->GetFrameWnd(), FALSE);
        // A handler that adds or removes items must also correct m_nIndexMax, or a loop over the
        // menu would stop at the old count. With two styles both values go from 2 to 3.
        EXPECT_EQ(update.m_nIndexMax, menu.GetMenuItemCount());
        return Items(menu, checked);
    }
    // The items of the menu; the last checked one's id into checked.
    static Names Items(CMenu& menu, UINT* checked) {
        // Reads texts by position, so separators appear as empty strings. checked is left as it
        // was when no item is ticked, which is why callers start it at 0.
        Names items;
        for (UINT i = 0; i < menu.GetMenuItemCount(); ++i) {
            CString text;
            menu.GetMenuString(i, text, MF_BYPOSITION);
            items.push_back(text);
            const UINT id = menu.GetMenuItemID(static_cast<int>(i));
            if (checked != nullptr && (menu.GetMenuState(id, MF_BYCOMMAND) & MF_CHECKED) != 0) *checked = id;
        }
        return items;
    }
    // Replaces the whole style file, then drops the names held in memory so that the next menu is
    // built from the new text.
    static void WriteStyles(const std::string& text) {
        shelltest::WriteTextFile(GetWindowStyleIniPath(), text);
        GetPublicData()->ForgetPageStyleNames();
    }

    // The name given to the page dialog; while it is empty the dialog is cancelled.
    CString chosen_;
    int newPageType_ = kPageTypeDetail;
    // The reply to each message box, including those that merely report something.
    INT_PTR answer_ = IDYES;
    PageStyleInfo savedStyle_;
    Names boxes_;
    // dialogs_, titles_ and busyBars_ grow together, one element for each page dialog shown.
    std::vector<int> dialogs_;
    Names titles_;
    std::vector<bool> busyBars_;
};

TEST_F(PageMenuTest, SaveWritesTheEntryAndTheFileUnlessThePageMayNotBeOverwrittenOrIsASystemPage) {
    CKxChildFrame* page = Open("甲");
    ASSERT_NE(page, nullptr);
    PageEntry entry = page->GetPageEntry();
    entry.description = "说明";
    page->ApplyPageEntry(entry, TRUE);
    Run(PageCommands::kSave);
    EXPECT_TRUE(HasFile("甲"));
    PageEntry read;
    ASSERT_EQ(GetPageRegistry()->ReadEntry("甲", &read), 1);
    EXPECT_EQ(read.description, "说明");

    CKxChildFrame* marked = Open("乙");
    ASSERT_NE(marked, nullptr);
    entry = marked->GetPageEntry();
    // The mark makes the save leave both file and entry alone. The description read back is the
    // empty one that Open registered, not the changed one.
    entry.notOverwritable = 1;
    entry.description = "不写";
    marked->ApplyPageEntry(entry, TRUE);
    Run(PageCommands::kSave);
    EXPECT_FALSE(HasFile("乙"));
    ASSERT_EQ(GetPageRegistry()->ReadEntry("乙", &read), 1);
    EXPECT_EQ(read.description, "");

    // The name alone turns the marked page into a system page for the check that follows.
    entry.name = "动态显示牌";
    marked->SetPageEntry(entry);
    struct Probe : CCmdUI {
        void Enable(BOOL on) override { enabled = on; }
        // Starts at neither TRUE nor FALSE, so a result of FALSE proves that the handler was
        // reached and disabled the command.
        BOOL enabled = -1;
    } probe;
    probe.m_nID = PageCommands::kSave;
    marked->OnCmdMsg(probe.m_nID, CN_UPDATE_COMMAND_UI, &probe, nullptr);
    EXPECT_EQ(probe.enabled, FALSE) << "system pages are not saved";
    entry.name = "乙";
    marked->SetPageEntry(entry);
}

TEST_F(PageMenuTest, SaveAsWritesTheNewPageAndReopensItUnderItsName) {
    // 乙 is opened first so that 甲 is active and is the page the command saves.
    CKxChildFrame* other = Open("乙");
    CKxChildFrame* page = Open("甲");
    ASSERT_TRUE(other && page);
    // Handles are kept because the frames are destroyed during the test: IsWindow can be asked
    // about a handle, while the frame pointers would no longer be usable.
    const HWND otherWindow = other->m_hWnd;
    const HWND pageWindow = page->m_hWnd;

    chosen_ = "甲";
    Run(PageCommands::kSaveAs);
    EXPECT_EQ(boxes_, Names{"不能保存和当前相同的页面!"});
    EXPECT_EQ(titles_, Names{"页面另保存为..."});

    // A page of that name exists: No keeps everything.
    boxes_.clear();
    chosen_ = "乙";
    answer_ = IDNO;
    Run(PageCommands::kSaveAs);
    EXPECT_EQ(boxes_, Names{"页面\" 乙 \"已经存在，是否覆盖？"});
    EXPECT_TRUE(::IsWindow(otherWindow));
    EXPECT_TRUE(::IsWindow(pageWindow));

    // Yes: the open page of that name is saved and closed, this page is
    // saved under it, closed and opened again under the new name.
    answer_ = IDYES;
    Run(PageCommands::kSaveAs);
    EXPECT_FALSE(::IsWindow(otherWindow));
    EXPECT_FALSE(::IsWindow(pageWindow));
    EXPECT_TRUE(HasFile("乙"));
    EXPECT_EQ(Registered("乙"), 1);
    EXPECT_EQ(ActiveName(), "乙");
    EXPECT_NE(FindFiledPage("乙"), nullptr);
    // One dialog for each run of the command: the refused name, the No and the Yes. Neither
    // refusal brings the dialog up again by itself.
    EXPECT_EQ(dialogs_, (std::vector<int>{CZelDlgNewPage::kSaveAs, CZelDlgNewPage::kSaveAs, CZelDlgNewPage::kSaveAs}));
}

// A new split page has no file until it is saved, and a split page without
// its file is dropped from the list: each way of saving keeps it listed
// when the program reads the file again.
TEST_F(PageMenuTest, ANewSplitPageIsListedAfterItsFirstSave) {
    ASSERT_NE(Open("甲"), nullptr);
    newPageType_ = kPageTypeSplit;
    // Wraps a command id in the same function type as closeDocument, so the table can mix commands
    // with a direct close.
    const auto command = [](UINT id) { return std::function<void()>([id] { Run(id); }); };
    // As the program's end closes a page: no command saved it before.
    const auto closeDocument = [] { GetActiveChildFrame()->GetFrameWnd()->GetActiveDocument()->OnCloseDocument(); };
    const struct {
        std::function<void()> save;
        const char* created;
        const char* saved;
    } cases[] = {
        {command(PageCommands::kSave), "拆分一", "拆分一"},
        {command(PageCommands::kSaveAs), "拆分二", "拆分三"},
        {command(PageCommands::kClose), "拆分四", "拆分四"},
        {closeDocument, "拆分五", "拆分五"},
    };
    for (const auto& [save, created, saved] : cases) {
        chosen_ = created;
        Run(PageCommands::kNewPage);
        ASSERT_EQ(ActiveName(), created);
        // Matters to save-as, the one case here that asks for a name after the page is made: 拆分二
        // is created and 拆分三 is saved.
        chosen_ = saved;
        save();
        // Looks at the list file's own text, since that is what the program reads at its next
        // start; the registry is asked separately below.
        const plat::ProfileText file(shelltest::ReadTextFile(GetPageRegistry()->GetIniPath()));
        EXPECT_EQ(static_cast<int>(file.Int(saved, "页面ID", 0)), kPageTypeSplit) << saved;
        EXPECT_TRUE(HasFile(saved)) << saved;
        EXPECT_EQ(Registered(saved), 1) << saved;
    }
    EXPECT_NE(FindFiledPage("拆分三"), nullptr) << "reopened under its new name";
}

TEST_F(PageMenuTest, OpenDeleteAndCloseGoThroughThePageDialogAndTheOpenPages) {
    CKxChildFrame* first = Open("甲");
    ASSERT_NE(first, nullptr);
    Run(PageCommands::kSave);
    CKxChildFrame* second = Open("乙");
    ASSERT_NE(second, nullptr);
    const HWND secondWindow = second->m_hWnd;

    chosen_ = "甲";
    Run(PageCommands::kOpenOrDelete);
    EXPECT_EQ(titles_, Names{"打开页面"});
    EXPECT_EQ(ActiveName(), "甲");

    // A page whose file does not open keeps its entry.
    PageEntry broken;
    broken.name = "坏";
    broken.pageType = kPageTypeDetail;
    GetPageRegistry()->WriteEntry(&broken, TRUE);
    // A single letter is no page file, so opening it fails although the entry is valid.
    plat::ReplaceFileContents(GetPageRegistry()->GetPageFilePath(broken).str(), "x");
    chosen_ = "坏";
    Run(PageCommands::kOpenOrDelete);
    EXPECT_EQ(Registered("坏"), 1);

    // Close acts on the active page, so 乙 is brought to the front first. It was never saved by
    // command; the file found afterwards comes from the close.
    second->MDIActivate();
    Run(PageCommands::kClose);
    EXPECT_FALSE(::IsWindow(secondWindow));
    EXPECT_TRUE(HasFile("乙"));
    // The number of closes is fixed at the start, for example two for three frames. If a close did
    // nothing, the loop would still end and the assertion below would report it.
    for (std::size_t frames = PageFrameCount(); frames > 1; --frames) Run(PageCommands::kClose);
    ASSERT_EQ(PageFrameCount(), 1u);
    Run(PageCommands::kClose);
    EXPECT_EQ(PageFrameCount(), 1u) << "the last page stays open";
}

TEST_F(PageMenuTest, ANewPageAsksBeforeReplacingAndJoinsTheCurrentTabGroup) {
    ASSERT_NE(Open("甲"), nullptr);
    chosen_ = "新页";
    Run(PageCommands::kNewPage);
    EXPECT_EQ(ActiveName(), "新页");
    EXPECT_FALSE(plat::ReadFileContents(GetWindowTabIniPath().str()).has_value()) << "no group, nothing written";
    EXPECT_EQ(Registered("新页"), 0) << "written when it is saved or closed";

    // Makes 组 the current tab group; pages made from here on are entered in it.
    AfxGetApp()->WriteProfileString(kCurrentPageTabGroup, kCurrentPageTabGroup, "组");
    chosen_ = "另页";
    Run(PageCommands::kNewPage);
    // Making the same page again must not list it twice: the group still has one line for it.
    Run(PageCommands::kNewPage);
    EXPECT_EQ(shelltest::ReadTextFile(GetWindowTabIniPath()), "[组]\r\n另页=另页\r\n");
    PageEntry gone;
    gone.name = "另页";
    GetPageRegistry()->DeletePage(&gone);
    EXPECT_EQ(shelltest::ReadTextFile(GetWindowTabIniPath()).find("另页"), std::string::npos) << "a deleted page leaves";

    answer_ = IDNO;
    const int open = OpenPageCount();
    chosen_ = "甲";
    Run(PageCommands::kNewPage);
    // Earlier commands may have asked questions too, so just the latest box is compared.
    EXPECT_EQ(boxes_.back(), "页面\" 甲 \"已经存在，是否覆盖？");
    EXPECT_EQ(OpenPageCount(), open);
    EXPECT_EQ(dialogs_.front(), CZelDlgNewPage::kNewPage);
}

// A group bar, where there is one, is busy while a page is made or opened.
TEST_F(PageMenuTest, TheGroupBarIsBusyWhilePagesOpen) {
    ASSERT_NE(Open("甲"), nullptr);
    Run(PageCommands::kSave);
    chosen_ = "甲";
    Run(PageCommands::kOpenOrDelete);
    // The first open above ran without a bar, which gives the leading false in busyBars_; the two
    // commands after this point give the trues.
    CPageTabGroupBar bar;
    SetPageTabGroupBar(&bar);
    Run(PageCommands::kOpenOrDelete);
    chosen_ = "新页";
    Run(PageCommands::kNewPage);
    // The bar is a local, and Answer reads the global pointer, so the pointer is cleared before
    // the bar goes out of scope.
    SetPageTabGroupBar(nullptr);
    EXPECT_EQ(busyBars_, (std::vector<bool>{false, true, true}));
    EXPECT_FALSE(bar.IsBusy());
}

TEST_F(PageMenuTest, TheStyleMenuListsTheStylesAndAChosenStyleOpensItsDefaultPageAlone) {
    ASSERT_NE(Open("甲"), nullptr);
    // With no styles the placeholder item stays as it is and the program notes the lack in its
    // log.
    WriteStyles("");
    EXPECT_EQ(StyleMenu(), (Names{"前", "无"}));
    EXPECT_NE(shelltest::ReadTextFile(shelltest::SettingFile("runlog.dat")).find("无界面风格设置"), std::string::npos);

    WriteStyles("[页面风格]\r\n当前风格=乙式\r\n[甲式]\r\n风格ID=1\r\n默认页面=甲\r\n[乙式]\r\n风格ID=2\r\n");
    GetPublicData()->LoadCurrentStyle();
    UINT checked = 0;
    EXPECT_EQ(StyleMenu(&checked), (Names{"前", "1.甲式", "2.乙式"}));
    // Style commands count from zero in list order: 乙式, the current style, is second and so is
    // kFirstStyle + 1.
    EXPECT_EQ(checked, PageCommands::kFirstStyle + 1);

    // A second page is opened so that the count of 1 below shows the switch closed the others,
    // leaving just 甲, the default page of 甲式.
    ASSERT_NE(Open("乙"), nullptr);
    Run(PageCommands::kFirstStyle);
    EXPECT_EQ(IniGetString(kPageStyleSection, "当前风格", "", GetWindowStyleIniPath()), "甲式");
    EXPECT_EQ(GetPublicData()->GetStyleName(), "甲式");
    EXPECT_EQ(ActiveName(), "甲");
    EXPECT_EQ(PageFrameCount(), 1u);

    // Twenty-two styles: the last one's item has no command behind it.
    std::string many = "[页面风格]\r\n当前风格=式0\r\n";
    // All sections share the ID 1, yet the last item reads 22.式21: the number shown is the place
    // in the list, not the ID.
    for (int i = 0; i < 22; ++i) many += "[式" + std::to_string(i) + "]\r\n风格ID=1\r\n";
    WriteStyles(many);
    const Names items = StyleMenu();
    // The 22 styles take the place of the placeholder, and the plain item before them makes 23.
    ASSERT_EQ(items.size(), 23u);
    EXPECT_EQ(items.back(), "22.式21");
    Run(PageCommands::kLastStyle + 1);
    EXPECT_EQ(IniGetString(kPageStyleSection, "当前风格", "", GetWindowStyleIniPath()), "式0");
}

// The window menu names the open pages, a title of two parts by both,
// ticks the active one and brings a chosen one to the front; as pages
// close, the list shrinks when the menu drops again.
TEST_F(PageMenuTest, TheWindowMenuListsTheOpenPagesByNameAndBringsTheChosenOneToTheFront) {
    CKxChildFrame* first = Open("甲");
    CKxChildFrame* second = Open("乙");
    CKxChildFrame* third = Open("丙");
    ASSERT_TRUE(first && second && third);
    // Page frames refuse a caption of their own; one set beneath them.
    auto title = [](CWnd* frame, const char* text) {
        ::DefWindowProc(frame->m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    };
    title(second, "报价-上证A股");
    // An empty second part is no second part: the menu shows 丙 without brackets.
    title(third, "丙-");
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, ID_WINDOW_CASCADE, "层叠");
    menu.AppendMenu(MF_STRING, WindowListMenu::kFirstPage, "无");
    menu.AppendMenu(MF_STRING, ID_WINDOW_TILE_HORZ, "平铺");
    auto dropped = [&menu](UINT* checked) {
        // The message a window gets before a popup shows; the main window fills in the list in its
        // handler. The menu itself is never displayed.
        AfxGetMainWnd()->SendMessage(WM_INITMENUPOPUP, static_cast<WPARAM>(menu.m_hMenu.value), 1);
        return Items(menu, checked);
    };
    UINT checked = 0;
    // The start page stays open beside them, named by what it shows; names
    // in the open pages' order.
    Names items = dropped(&checked);
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items[2].Find("2、[报价]"), 0) << items[2].GetString();
    // The start page's text depends on what it shows, so after its beginning is checked the item
    // is reduced to a fixed text for the comparison of the whole list.
    items[2] = "2";
    EXPECT_EQ(items, (Names{"层叠", "1、丙", "2", "3、甲", "4、[报价]上证A股", "平铺"}));
    EXPECT_EQ(checked, WindowListMenu::kFirstPage);

    // The offset is the item's number less one: 乙 is item 4, so kFirstPage + 3.
    Run(WindowListMenu::kFirstPage + 3);
    EXPECT_EQ(ActiveName(), "乙");
    EXPECT_EQ(GetPageHistory().back(), "乙");
    second->SendMessage(WM_CLOSE);
    items = dropped(nullptr);
    // Three pages are left, between the two fixed items.
    ASSERT_EQ(items.size(), 5u);
    // The page the close brings to the front names what it shows again.
    EXPECT_EQ(items[1].Find("1、[丙]"), 0) << items[1].GetString();
    items[1] = "1";
    items[2] = "2";
    EXPECT_EQ(items, (Names{"层叠", "1", "2", "3、甲", "平铺"}));
    Run(WindowListMenu::kFirstPage + 2);
    EXPECT_EQ(ActiveName(), "甲");
}

// The main menu lists the registered pages marked for it, in file order,
// with their keys; a chosen one opens, counted as the menu counts them.
TEST_F(PageMenuTest, ThePageListNamesTheRegisteredPagesForTheMainMenuAndOpensTheChosenOne) {
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, PageCommands::kClose, "关闭");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, PageListMenu::kFirstPage, "无");
    auto dropped = [&menu](UINT* grey) {
        AfxGetMainWnd()->SendMessage(WM_INITMENUPOPUP, static_cast<WPARAM>(menu.m_hMenu.value), 1);
        if (grey != nullptr) *grey = menu.GetMenuState(PageListMenu::kFirstPage, MF_BYCOMMAND) & MF_GRAYED;
        return Items(menu, nullptr);
    };
    const CString file = GetPageRegistry()->GetIniPath();
    // Removing the list file empties the page list, so the first drop finds nothing to show.
    DeleteFile(file);
    UINT grey = 0;
    EXPECT_EQ(dropped(&grey), (Names{"关闭", "", "无"})) << "no page: the list keeps its place";
    EXPECT_NE(grey, 0u);
    // A command sent directly is not held back by the grey item, so the handler has to cope with
    // an empty list.
    Run(PageListMenu::kFirstPage);

    for (const char* name : {"甲", "乙", "丙"}) ASSERT_NE(Open(name), nullptr);
    IniWriteString("甲", "快键", "81", file);
    // 乙 stays registered but is left out of the menu, as is 坏 with its page ID of 0. The numbers
    // close up: 丙 becomes 2, not 3.
    IniWriteString("乙", "在主菜单里显示", "0", file);
    IniWriteString("坏", "页面ID", "0", file);
    EXPECT_EQ(dropped(&grey), (Names{"关闭", "", "1、甲\t81", "2、丙\t"}));
    EXPECT_EQ(grey, 0u);
    // Dropped again, the list replaces itself.
    EXPECT_EQ(dropped(nullptr), (Names{"关闭", "", "1、甲\t81", "2、丙\t"}));

    Run(PageListMenu::kFirstPage);
    EXPECT_EQ(ActiveName(), "甲");
    // Three good pages are registered but two are listed, so the third command has no page, and 丙
    // is reached by the second.
    Run(PageListMenu::kFirstPage + 2);
    EXPECT_EQ(ActiveName(), "甲") << "past the list nothing opens";
    Run(PageListMenu::kFirstPage + 1);
    EXPECT_EQ(ActiveName(), "丙");
}

TEST_F(PageMenuTest, ThePageHistoryKeepsTwentyOneNamesAndEntersTheAnalysisPageTwice) {
    CKxChildFrame* page = Open("页0");
    ASSERT_NE(page, nullptr);
    // 22 names go in and 21 are kept, so 页1 has gone and 页2 is the oldest.
    for (int i = 1; i <= 22; ++i) RecordPageHistory(page, ("页" + std::to_string(i)).c_str());
    ASSERT_EQ(GetPageHistory().size(), 21u);
    EXPECT_EQ(GetPageHistory().front(), "页2");
    RecordPageHistory(page, "页22");
    EXPECT_EQ(GetPageHistory().size(), 21u) << "no name twice in a row";

    PageEntry analysis = page->GetPageEntry();
    // The type is changed on the open frame's entry before the analysis name is recorded; the
    // names recorded above were entered once each.
    analysis.pageType = -1;
    page->SetPageEntry(analysis);
    ClearPageHistory();
    RecordPageHistory(page, "技术分析");
    EXPECT_EQ(GetPageHistory(), (Names{"技术分析", "技术分析"}));
    SkipNextPageHistory();
    RecordPageHistory(page, "别页");
    RecordPageHistory(page, "技术分析");
    EXPECT_EQ(GetPageHistory(), (Names{"技术分析", "技术分析", "别页", "技术分析", "技术分析"}));
    ClearPageHistory();
    SkipNextPageHistory();
    // No name is passed here: it comes from the page's own entry, still 页0.
    RecordPageHistoryOfObject(page);
    EXPECT_EQ(GetPageHistory(), Names{"页0"});
    // Without a page nothing is recorded, and the history keeps its one name.
    RecordPageHistory(nullptr, "无");
    EXPECT_EQ(GetPageHistory().size(), 1u);
}

TEST_F(PageMenuTest, FileOpenOffersPageFilesAndOpensTheChosenOne) {
    ASSERT_NE(Open("甲"), nullptr);
    PageEntry split;
    split.name = "分割";
    auto* document = dynamic_cast<CKxDoc*>(GetTemplateByPageType(kPageTypeSplit)->OpenDocumentFile(nullptr, TRUE, &split));
    ASSERT_NE(document, nullptr);
    // The file has to exist before it can be chosen, so the split page is saved unconditionally.
    ASSERT_EQ(document->SavePage(&split, CKxDoc::kSaveAlways), 1);
    const CString path = GetPageRegistry()->GetPageFilePath(split);
    std::string filter;
    std::string extension;
    std::string folder;
    DWORD flags = 0;
    CString title;
    // Replaces the fixture's hook for this test. The lambda refers to locals that end with the
    // test body, which holds because TearDown drops the hook before doing anything else.
    hook_.emplace([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.kind != plat::ModalKind::FileDialog) return IDCANCEL;
        auto* record = static_cast<OPENFILENAME*>(request.record);
        folder = record->lpstrInitialDir ? record->lpstrInitialDir : "";
        // The filter is a run of strings, each ended by a zero, with an empty string closing the
        // run. The loop steps over each one and joins them with bars to give a comparable text.
        for (const char* part = record->lpstrFilter; *part != '\0'; part += std::strlen(part) + 1) {
            filter += std::string(part) + "|";
        }
        extension = record->lpstrDefExt;
        flags = record->Flags;
        title = request.caption;
        std::strcpy(record->lpstrFile, path.GetString());
        return IDOK;
    });
    // Counted with the split page already open, so the one extra frame comes from the file chosen
    // in the dialog.
    const std::size_t frames = ListFrameWindows().size();
    AfxGetMainWnd()->SendMessage(WM_COMMAND, 0xE101, 0);
    EXPECT_EQ(filter, "页面文件 (*.qte)|*.qte|所有文件 (*.*)|*.*|");
    EXPECT_EQ(extension, "qte");
    // Masked to the two flags that matter, so others may be set as well.
    EXPECT_EQ(flags & (OFN_HIDEREADONLY | OFN_FILEMUSTEXIST), OFN_HIDEREADONLY | OFN_FILEMUSTEXIST);
    EXPECT_EQ(title, "打开");
    EXPECT_EQ(CString(folder.c_str()), GetAppPath(kPathSelfDir)) << "the dialog starts in the page folder";
    EXPECT_EQ(AfxGetApp()->GetProfileString("System", "LastOpenDoc"), path);
    EXPECT_EQ(ListFrameWindows().size(), frames + 1);
}

}  // namespace
}  // namespace pagemenutest
