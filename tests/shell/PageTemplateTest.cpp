/*
 * Starts the shell application with test frames and views and checks how page templates, the
 * document manager and the start page logic open, reuse and refuse pages. A test writes its page
 * sections and options, starts the program, acts on it, and compares the text log in PageCalls()
 * and the open frames with what it expects. Whatever startup is to read must be written before the
 * start, and the log is cleared between steps so that a comparison covers just the latest one.
 */
#include <string>
#include <vector>

#include "formula/DragDataRecord.h"
#include "foundation/AppPath.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CDocument.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/CommandIds.h"
#include "platform/sys/ProfileApi.h"
#include "shell/CKxDocManager.h"
#include "shell/CKxMultiDocTemplate.h"
#include "shell/CPageRegistry.h"
#include "shell/PageFrameApi.h"
#include "shell/PageTypeApi.h"
#include "tests/shell/ShellAppTest.h"
#include "tests/shell/ShellFiles.h"

namespace shelltest {
namespace {

class PageTemplateTest : public ShellAppTest {
protected:
    // Started embedded (no tip) with the test views for these classes.
    void StartWith(std::set<int> pages) {
        // The set has to be filled before Start, which registers the test view for exactly these
        // page types.
        app_.pages = std::move(pages);
        ASSERT_TRUE(Start("/Embedding"));
        PageCalls().clear();
    }
    // A page needs both parts: the section that makes it known to the registry and the .qte file
    // the template opens. An empty file is enough.
    static void WritePage(const char* name, int pageType) {
        const CString file = SelfDirFile(kPageSettingsFile);
        WritePrivateProfileString(name, "页面ID", std::to_string(pageType).c_str(), file);
        WriteTextFile(SelfDirFile(CString(name) + ".qte"), "");
    }
    CKxDocManager& Manager() { return *dynamic_cast<CKxDocManager*>(app_.m_pDocManager); }
};

TEST_F(PageTemplateTest, ARegisteredPageOpensOnceWithItsEntryBeforeItsWindow) {
    StartWith({kPageTypeReport, kPageTypeSplit});
    WritePage("自选股", kPageTypeSplit);
    PageEntry entry;
    ASSERT_EQ(GetPageRegistry()->ReadEntry("自选股", &entry), 1);
    CKxMultiDocTemplate* pages = GetTemplateByPageType(kPageTypeSplit);
    PageFrame* opened = pages->OpenPageFile(&entry);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->GetPageEntry().name, "自选股");
    // The entry arrives before the window exists, so the frame already knows its page when the
    // first-frame call comes.
    EXPECT_EQ(PageCalls(), (std::vector<std::string>{"entry 自选股 before window", "first frame"}));
    PageCalls().clear();
    // Opened again while another page is in front: brought forward.
    FindOpenPageView(kPageTypeReport, TRUE);
    PageCalls().clear();
    // The same frame comes back, and the log shows no new entry or first frame. The flags are 2
    // while the page is brought forward and return to 0 afterwards.
    EXPECT_EQ(pages->OpenPageFile(&entry), opened);
    EXPECT_EQ(GetActiveChildFrame(), opened);
    EXPECT_EQ(PageCalls(), (std::vector<std::string>{"flags 2", "flags 0"}));
    // The two documents belong to the split page and the report page.
    EXPECT_EQ(app_.GetOpenDocumentCount(), 2);
    EXPECT_TRUE(IsPageIdle());
}

TEST_F(PageTemplateTest, AnUnreadablePageFileLeavesNothingBehind) {
    StartWith({kPageTypeSplit});
    PageEntry entry;
    // No file of this name was written, so opening fails after the template was found; neither a
    // frame, a document nor a message may remain.
    entry.name = "丢失";
    EXPECT_EQ(GetTemplateByPageType(kPageTypeSplit)->OpenPageFile(&entry), nullptr);
    EXPECT_TRUE(OpenPages().empty());
    EXPECT_EQ(app_.GetOpenDocumentCount(), 0);
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(GetTemplateByPageType(kPageTypeSplit)->OpenPageFile(nullptr), nullptr);
}

TEST_F(PageTemplateTest, UntitledPagesWithoutADocumentNameAreAllUntitled) {
    StartWith({kPageTypeQuote});
    // Each sending of this command opens one more page.
    for (int i = 0; i < 3; ++i) app_.m_pMainWnd->SendMessage(WM_COMMAND, 57613);
    ASSERT_EQ(OpenPages().size(), 3u);
    // The titles are the plain text, without a running number to tell the three pages apart.
    for (TestPageFrame* page : OpenPages()) EXPECT_EQ(page->GetActiveDocument()->GetTitle(), "无标题");
}

TEST_F(PageTemplateTest, AStartPageFromTheRegistryIsOpenedAndApplied) {
    // Page, default page and last document are written before StartWith, because startup reads
    // them.
    WritePage("自选股", kPageTypeSplit);
    const CString profile = SettingFile("JolenStar.ini");
    WritePrivateProfileString("页面", "缺省页面", "自选股", profile);
    WritePrivateProfileString("System", "LastOpenDoc", "旧页.qte", profile);
    StartWith({kPageTypeSplit, kPageTypeReport});
    // The default page is opened, and the page recorded as the last document is not.
    ASSERT_EQ(OpenPages().size(), 1u);
    EXPECT_EQ(OpenPages()[0]->GetPageEntry().name, "自选股");
    char last[64] = {};
    // The default "none" would show a missing key; the empty result proves that startup cleared
    // the value but left the key.
    GetPrivateProfileString("System", "LastOpenDoc", "none", last, sizeof last, profile);
    EXPECT_STREQ(last, "");
    PageCalls().clear();
    PageFrame* frame = nullptr;
    // For a page that is already open the entry is still applied, communication started and the
    // index requests sent, after the page was brought forward.
    EXPECT_EQ(OpenStartPage("自选股", &frame), 1);
    EXPECT_EQ(frame, OpenPages()[0]);
    // The page was open already: it is only brought forward.
    EXPECT_EQ(PageCalls(),
              (std::vector<std::string>{"flags 2", "flags 0", "apply 1", "communication", "index requests"}));
}

TEST_F(PageTemplateTest, AStartPageThatCannotOpenGivesWayToTheQuoteReport) {
    WritePage("自选股", kPageTypeSplit);
    WritePrivateProfileString("页面", "缺省页面", "自选股", SettingFile("JolenStar.ini"));
    const CString options = GetOptionsFilePath();
    // The category is read as hexadecimal: 1100 becomes 4352 in the log below.
    WritePrivateProfileString("启动首页", "报价类别", "1100", options);
    WritePrivateProfileString("用户注册", "启动弹出", "1", options);
    WritePrivateProfileString("用户注册", "介绍地址", "http://example.com/intro.htm", options);
    // The split page's view is missing, so the registered page cannot open
    // and leaves the registry.
    app_.pages = {kPageTypeReport};
    ASSERT_TRUE(Start("/Embedding"));
    // The report opens first and is then set up step by step. The address from the options comes
    // last, as a drag record of type 4115.
    EXPECT_EQ(PageCalls(), (std::vector<std::string>{"first frame", "command 26203", "category 4352", "communication",
                                                     "index requests",
                                                     "drag 4115 4115 http://example.com/intro.htm"}));
    PageEntry entry;
    // The comma expression sets the name and then yields the entry, since the assignment alone
    // would yield the name.
    EXPECT_EQ(GetPageRegistry()->PageExists(&(entry.name = "自选股", entry)), 0);
    // The default 9 tells a written 0 from a missing key: the popup flag was reset after its one
    // use.
    EXPECT_EQ(GetPrivateProfileInt("用户注册", "启动弹出", 9, options), 0u);
}

TEST_F(PageTemplateTest, FindPageViewOpensASystemPageBesideTheUsersPages) {
    StartWith({kPageTypeSplit, kPageTypeReport});
    // With no split page open and FALSE given, nothing is opened.
    EXPECT_EQ(Manager().FindPageView(kPageTypeSplit, FALSE, nullptr, nullptr), nullptr);
    WritePage("自选股", kPageTypeSplit);
    PageEntry entry;
    GetPageRegistry()->ReadEntry("自选股", &entry);
    PageFrame* user = GetTemplateByPageType(kPageTypeSplit)->OpenPageFile(&entry);
    ASSERT_NE(user, nullptr);
    // Only a user page is open: a system page is opened, even when not asked.
    PageFrame* system = Manager().FindPageView(kPageTypeSplit, FALSE, nullptr, nullptr);
    ASSERT_NE(system, nullptr);
    EXPECT_NE(system, user);
    // The third page is the report that startup opens when a view for it is registered.
    EXPECT_EQ(OpenPages().size(), 3u);
    auto* systemFrame = static_cast<TestPageFrame*>(system);
    // User page and system page share one template, so the entry's name is what tells them apart
    // in the search below.
    systemFrame->m_entry.name = "拆分页面";
    EXPECT_EQ(Manager().FindPageView(kPageTypeSplit, TRUE, nullptr, nullptr), system);
    EXPECT_EQ(GetActiveChildFrame(), system);
}

TEST_F(PageTemplateTest, ATechnicalAnalysisPageOpenedForARecordRunsItsCommand) {
    StartWith({kPageTypeQuote, kPageTypeReport});
    DragDataRecord record;
    record.SetName("600000");
    // The record travels on to the new frame: command 30013 follows the first-frame call and
    // carries the record's name.
    ASSERT_NE(FindOpenPageView(kPageTypeQuote, TRUE, &record), nullptr);
    EXPECT_EQ(PageCalls(), (std::vector<std::string>{"first frame", "frame command 30013 600000"}));
}

TEST_F(PageTemplateTest, APageFileFromTheCommandLineOpensWithTheSplitPageTemplate) {
    WriteTextFile(SelfDirFile("命令行.qte"), "");
    // Set directly instead of through StartWith, because the command line has to carry the file as
    // well.
    app_.pages = {kPageTypeSplit};
    ASSERT_TRUE(Start("/Embedding \"C:\\JolenStar\\SelfDir\\命令行.qte\""));
    ASSERT_EQ(OpenPages().size(), 1u);
    // Reading a profile value drops the quotes around it, so the path comes back bare although the
    // file holds it quoted.
    EXPECT_EQ(app_.GetProfileString("System", "LastOpenDoc"), "C:\\JolenStar\\SelfDir\\命令行.qte");
    EXPECT_EQ(Manager().OpenDocumentFile("\"C:\\JolenStar\\SelfDir\\命令行.qte\"")->GetPathName(),
              "C:\\JolenStar\\SelfDir\\命令行.qte");
    // Stored as given: the quotes are in the file.
    EXPECT_NE(ReadTextFile(SettingFile("JolenStar.ini")).find("LastOpenDoc=\"C:\\JolenStar\\SelfDir\\命令行.qte\""),
              std::string::npos);
}

TEST_F(PageTemplateTest, APageOutsideTheRegistrySavesOnlyWhenItsViewAllows) {
    StartWith({kPageTypeQuote});
    app_.m_pMainWnd->SendMessage(WM_COMMAND, 57613);
    CDocument* document = OpenPages()[0]->GetActiveDocument();
    const CString path = SelfDirFile("新页.qte");
    // The view refuses both checks, 4 and then 5, so nothing is saved and no file appears.
    EXPECT_FALSE(document->DoSave(path));
    EXPECT_FALSE(FileExists(path));
    // Check 4 is still refused, but one consent is enough: the save goes ahead after check 5.
    TestPageView::s_allowedSaveChecks = {5};
    EXPECT_TRUE(document->DoSave(path));
    EXPECT_TRUE(FileExists(path));
    EXPECT_EQ(PageCalls(), (std::vector<std::string>{"save check 4", "save check 5", "save check 4", "save check 5"}));
    OpenPages()[0]->m_pageId = 3;
    EXPECT_TRUE(document->DoSave(path));
}

TEST_F(PageTemplateTest, TheMainMenuPageTakesLinksAndTypedKeys) {
    StartWith({kPageTypeMainMenu});
    LPCTSTR noDot = "page";
    LPCTSTR link = "a.htm?x=1?30046";
    LPCTSTR noQuestion = "a.htm";
    // No page open yet: commands go nowhere.
    EXPECT_FALSE(app_.OnMainMenuPageCommand(30046, nullptr));
    ASSERT_NE(FindOpenPageView(kPageTypeMainMenu, TRUE), nullptr);
    PageCalls().clear();
    // The result is FALSE although the command did reach the frame, as the first line of the log
    // shows.
    EXPECT_FALSE(app_.OnMainMenuPageCommand(30046, nullptr));
    // The parameter is a pointer to the text pointer. A text without a dot counts as handled but
    // leaves no call behind.
    EXPECT_TRUE(app_.OnMainMenuPageCommand(g_msgGetZelMain, &noDot));
    // What follows the last question mark is passed to the view: a.htm?x=1?30046 gives 30046. A
    // text with a dot but no question mark is refused.
    EXPECT_TRUE(app_.OnMainMenuPageCommand(g_msgGetZelMain, &link));
    EXPECT_FALSE(app_.OnMainMenuPageCommand(g_msgGetZelMain, &noQuestion));
    MSG typed{};
    typed.message = WM_CHAR;
    typed.wParam = 'a';
    EXPECT_TRUE(app_.OnMainMenuPageCommand(WM_CHAR, &typed));
    // Character 13 is not passed on to the view, unlike the letter before it.
    typed.wParam = 13;
    EXPECT_FALSE(app_.OnMainMenuPageCommand(WM_CHAR, &typed));
    typed.message = WM_MOUSEMOVE;
    EXPECT_FALSE(app_.OnMainMenuPageCommand(WM_MOUSEMOVE, &typed));
    EXPECT_EQ(PageCalls(), (std::vector<std::string>{"command 30046", "link 30046", "char 97"}));
}

}  // namespace
}  // namespace shelltest
