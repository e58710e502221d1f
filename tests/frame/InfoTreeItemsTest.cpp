/*
 * Runs the information tree of a page frame from end to end: each test writes ini entries or small
 * program files, triggers an item by direct call, menu command or named item, and looks at what
 * came out. A link item ends as a drag record sent to the open page, a program item as a recorded
 * process start, and a refused item as a message box text. The fixture collects the starts and
 * boxes, the recording frame collects the records, and all of them pile up during a test. A check
 * on one step therefore either clears its list first or counts what earlier steps left there.
 */
#include <sys/stat.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "formula/DragDataRecord.h"
#include "foundation/AppPath.h"
#include "foundation/IniFile.h"
#include "frame/CKxChildFrame.h"
#include "frame/ExternalProgramApi.h"
#include "frame/InfoMenuCommands.h"
#include "frame/InfoTreeItems.h"
#include "frame/TreeIniApi.h"
#include "frame/VersionFileApi.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CCmdUI.h"
#include "platform/afx/CMenu.h"
#include "platform/core/ModuleVersion.h"
#include "platform/sys/CFile.h"
#include "platform/sys/CFileStatus.h"
#include "platform/sys/FileApi.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/ProgramPath.h"
#include "platform/win/Desktop.h"
#include "platform/win/HeadlessDesktop.h"
#include "platform/win/WinMessages.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/frame/PageFrameFixture.h"

// A page frame that records the drag records it is handed.
class CDragRecordingFrame : public CChildFrame {
    // The fixture opens this frame through its runtime class, so the class has to be creatable by
    // name of type, not just by constructor.
    DECLARE_DYNCREATE(CDragRecordingFrame)
public:
    // The message's wParam with a copy of the record, so the entries stay readable after the
    // sender's record is gone.
    std::vector<std::pair<WPARAM, DragDataRecord>> drags;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // The record is answered here and not passed on, so the base frame never acts on a link
        // and the test sees just what was sent.
        if (message == g_msgCompileDragData) {
            drags.emplace_back(wParam, *reinterpret_cast<const DragDataRecord*>(lParam));
            return 1;
        }
        return CChildFrame::WindowProc(message, wParam, lParam);
    }
};
IMPLEMENT_DYNCREATE(CDragRecordingFrame, CChildFrame)

namespace frametest {
namespace {

// Plain concatenation: the setting path has to end in a separator for the name to land inside the
// folder.
CString Setting(const char* name) { return GetAppPath(kPathSetting) + name; }

// Creates the folders up to and including the last backslash, then writes the bytes. A failed
// ASSERT in here returns from this helper alone; the test is marked failed but its body goes on.
void WriteFile(const CString& path, const std::string& bytes, bool executable = false) {
    const std::string programPath = path.str();
    ASSERT_TRUE(plat::CreateFolders(programPath.substr(0, programPath.rfind('\\') + 1)));
    ASSERT_TRUE(plat::ReplaceFileContents(programPath, bytes));
    // chmod is a call of the host system, so the program's path has to be translated first. Mode
    // 0755 gives the file the execute bits that a startable script needs.
    if (executable) chmod(plat::HostPath(programPath).c_str(), 0755);
}

// Gives each test a main window with one open page whose frame keeps the drag records.
class InfoTreeItemsTest : public PageFrameTest {
protected:
    void SetUp() override {
        // The base set-up comes first, since Open works on the windows it prepares.
        PageFrameTest::SetUp();
        // The cast holds because the frame is created from the very runtime class passed in the
        // call.
        frame_ = static_cast<CDragRecordingFrame*>(
            Open(RUNTIME_CLASS(CViewCutPage), kPageTypeReport, RUNTIME_CLASS(CDragRecordingFrame)));
        ASSERT_NE(frame_, nullptr);
    }
    // Goes to the main window with lParam 0, as a menu choice does, so the routing from there to
    // the handler is tested too.
    void Send(UINT id) { Main()->SendMessage(WM_COMMAND, id, 0); }
    // The program's path of the started program, or empty.
    std::vector<std::string> Started() const {
        std::vector<std::string> programs;
        for (const plat::ProgramStart& start : processes_.starts) programs.push_back(start.program);
        return programs;
    }

    CDragRecordingFrame* frame_ = nullptr;
};

// The numbering runs on across sections: a is 0, the empty b is skipped, c is 1, and d in the next
// section is 2. Index 3 is past the end, and -1 without a name finds nothing. With -1 and a name
// the key decides, so "C" finds c, while b counts as absent because its value is empty.
TEST_F(InfoTreeItemsTest, TreeItemsAreNumberedOverNonEmptyKeysAndFoundByNameWithoutCase) {
    const CString tree = Setting("InfoTree.ini");
    IniWriteString("甲", "a", "x", tree);
    IniWriteString("甲", "b", "", tree);
    IniWriteString("甲", "c", "y", tree);
    IniWriteString("乙", "d", "z", tree);
    struct Case {
        int index;
        const char* name;
        const char* value;
        const char* key;
        const char* section;
    };
    const Case cases[] = {
        {0, nullptr, "x", "a", "甲"}, {1, nullptr, "y", "c", "甲"}, {2, nullptr, "z", "d", "乙"},
        {3, nullptr, "", "", ""},     {-1, nullptr, "", "", ""},    {-1, "C", "y", "c", "甲"},
        {-1, "b", "", "", ""},
    };
    for (const Case& c : cases) {
        const TreeIniItem item = FindTreeIniItem("InfoTree.ini", c.index, c.name);
        EXPECT_EQ(item.value, c.value) << c.index;
        EXPECT_EQ(item.key, c.key) << c.index;
        EXPECT_EQ(item.section, c.section) << c.index;
    }
    // Within one section the count starts again at 0, so item 2 of the whole tree is item 0 here.
    EXPECT_EQ(ReadIniSectionItem("InfoTree.ini", "乙", 0, nullptr).value, "z");
    EXPECT_TRUE(ReadIniSectionItem("InfoTree.ini", "乙", 1, nullptr).IsEmpty());
}

// The word after the semicolon picks both the drag code and the record type, and is cut from the
// target. For example "notes.txt;TXT" arrives as code 4115, type 1, name "notes.txt".
TEST_F(InfoTreeItemsTest, LinksGoToTheActivePageWithTheirDragCodesAndPreparedTargets) {
    struct Case {
        const char* item;
        WPARAM code;
        int type;
        const char* name;
    };
    // Without a login the user and password are empty; the tokens are
    // found in any case, except in "url" links, which keep them.
    const Case cases[] = {
        {"http://a.example/?u=%%USER&p=%%password;urlie", 4115, 2, "http://a.example/?u=&p="},
        {"http://b.example/%%user;url", 4105, 3, "http://b.example/%%user"},
        {"http://c.example/;urlnotBar", 4105, 5, "http://c.example/"},
        {"notes.txt;TXT", 4115, 1, "notes.txt"},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so that a size of 1 proves this item sent exactly one record.
        frame_->drags.clear();
        InfoTreeItems::ExecuteInfoTreeItem(c.item, "资讯", "item");
        ASSERT_EQ(frame_->drags.size(), 1u) << c.item;
        EXPECT_EQ(frame_->drags[0].first, c.code) << c.item;
        EXPECT_EQ(frame_->drags[0].second.type, c.type) << c.item;
        EXPECT_EQ(frame_->drags[0].second.Name(), c.name) << c.item;
    }
}

TEST_F(InfoTreeItemsTest, ProgramItemsStartBelowTheProgramFolderUnlessTheSameExecutableRuns) {
    WriteFile(GetAppFolder() + "Quote.sh", "#!/bin/sh\n", true);
    WriteFile(GetAppFolder() + "Tools\\shop", "#!/bin/sh\n", true);
    WriteFile(GetAppFolder() + "Trade\\trade", "#!/bin/sh\n", true);
    // A short process name inside the target's path is no running copy.
    processes_.processes.push_back({300, "Z:\\bin\\sh"});
    // Three ways to name a program: a path relative to the program folder, a path whose drive is
    // replaced by that folder, and an order item with the program third and its arguments fourth.
    InfoTreeItems::ExecuteInfoTreeItem("Quote.sh;EXE", "", "");
    InfoTreeItems::ExecuteInfoTreeItem("D:\\Tools\\shop;Extern", "", "");
    InfoTreeItems::ExecuteInfoTreeItem("下单;xiadan;Trade\\trade;-fast", "", "");
    EXPECT_EQ(Started(), (std::vector<std::string>{(GetAppFolder() + "Quote.sh").str(),
                                                   (GetAppFolder() + "Tools\\shop").str(),
                                                   (GetAppFolder() + "Trade\\trade").str()}));
    EXPECT_EQ(processes_.starts.back().arguments, (std::vector<std::string>{"-fast"}));
    // The program starts in its own folder, not in the program folder.
    EXPECT_EQ(processes_.starts.back().folder, (GetAppFolder() + "Trade\\").str());

    // A running copy is brought to the front instead; one without a window
    // to show does not keep the program from starting.
    const std::shared_ptr<plat::Desktop> kept = plat::Desktop::Current();
    // A fresh headless desktop has no process windows and records its calls. Up to the line that
    // puts the kept one back, only EXPECT checks are used, since a failing ASSERT would leave the
    // test with the wrong desktop installed.
    const auto desktop = std::make_shared<plat::HeadlessDesktop>();
    plat::Desktop::Install(desktop);
    processes_.starts.clear();
    // Another folder and other letter case, yet it counts as a running copy of trade: the file
    // name is what is compared.
    processes_.processes.push_back({301, "C:\\Other\\TRADE"});
    EXPECT_NE(LaunchExternalProgram(GetAppFolder() + "Trade\\trade", "", "", ""), 33);
    EXPECT_EQ(Started(), (std::vector<std::string>{(GetAppFolder() + "Trade\\trade").str()}));
    processes_.starts.clear();
    // With a window to show, the same launch answers 33 and starts nothing.
    desktop->AddProcessWindow(301);
    EXPECT_EQ(LaunchExternalProgram(GetAppFolder() + "Trade\\trade", "", "", ""), 33);
    EXPECT_TRUE(processes_.starts.empty());
    EXPECT_EQ(desktop->Calls().back(), "ActivateProcess 301");
    plat::Desktop::Install(kept);
    // An order item without a program is not valid.
    InfoTreeItems::ExecuteInfoTreeItem("下单;xiadan", "", "");
    EXPECT_TRUE(processes_.starts.empty());
}

TEST_F(InfoTreeItemsTest, ServiceCommandsRunTheirItemOrSayThereIsNone) {
    // Command 41122 + n runs item n; 41122 itself does nothing.
    IniWriteString("服务", "说明", "http://none.example/;url", Setting("ServiceTree.ini"));
    // The second key of the file, hence item 1; the key written before it takes number 0, which no
    // command reaches.
    IniWriteString("服务", "首页", "http://s.example/;url", Setting("ServiceTree.ini"));
    Send(InfoTreeItems::kFirstServiceCommand);
    EXPECT_TRUE(frame_->drags.empty());
    Send(InfoTreeItems::kFirstServiceCommand + 1);
    ASSERT_EQ(frame_->drags.size(), 1u);
    EXPECT_EQ(frame_->drags[0].first, InfoTreeItems::kOpenLinkCode);
    EXPECT_EQ(frame_->drags[0].second.Name(), "http://s.example/");
    // Item 2 is past the last entry, which is reported in a box, unlike a missing numbered item of
    // the information menu.
    Send(InfoTreeItems::kFirstServiceCommand + 2);
    EXPECT_EQ(boxes_, (std::vector<CString>{"无此信息!"}));
}

// 28514 + n runs item n of the tree, so 28514 is the first entry. Named items are looked up by
// their key instead, wherever it stands in the file.
TEST_F(InfoTreeItemsTest, MenuItemsAndNamedItemsRunFromTheTree) {
    const CString tree = Setting("InfoTree.ini");
    IniWriteString("资讯", "公告", "http://first.example/;urlie", tree);
    IniWriteString("资讯", "上证信息", "http://sh.example/;urlnotBar", tree);
    Send(28513);
    EXPECT_TRUE(frame_->drags.empty()) << "the placeholder names item -1";
    Send(28514);
    frame_->RunNamedInfoItem(InfoMenuCommands::kLastNamedItem);
    ASSERT_EQ(frame_->drags.size(), 2u);
    EXPECT_EQ(frame_->drags[0].second.Name(), "http://first.example/");
    EXPECT_EQ(frame_->drags[1].second.Name(), "http://sh.example/");
    Send(28514 + 5);
    EXPECT_TRUE(boxes_.empty()) << "a missing numbered item says nothing";
    frame_->RunNamedInfoItem(InfoMenuCommands::kFirstNamedItem);
    EXPECT_EQ(boxes_, (std::vector<CString>{"无此信息!"}));
    Send(28510);
    EXPECT_EQ(boxes_.back(), "资讯收藏夹是空的,不能打开。");
}

TEST_F(InfoTreeItemsTest, TheLinkListsReplaceTheirPlaceholderAndTheProviderItemNeedsTwoProviders) {
    IniWriteString("外部超连接设置", "行情站", "http://q.example/;url", Setting("JolenStar.ini"));
    IniWriteString("外部超连接设置", "论坛", "http://f.example/;url", Setting("JolenStar.ini"));
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, 28574, "外部超连接");
    // Filled by hand as the frame does for an opening popup: the menu, the item's command and the
    // number of items.
    CCmdUI update;
    update.m_nID = 28574;
    update.m_pMenu = &menu;
    update.m_nIndexMax = 1;
    update.DoUpdate(Main(), FALSE);
    ASSERT_EQ(menu.GetMenuItemCount(), 2u);
    EXPECT_EQ(menu.GetMenuItemID(0), 28575u);
    EXPECT_EQ(menu.GetMenuItemID(1), 28576u);
    // The count must grow with the inserted items, because the update loop over a popup runs up to
    // it.
    EXPECT_EQ(update.m_nIndexMax, 2u);
    Send(28576);
    ASSERT_EQ(frame_->drags.size(), 1u);
    EXPECT_EQ(frame_->drags[0].second.Name(), "http://f.example/");

    // 28502 is on only with more than one provider.
    const CString providers = Setting("infopath.ini");
    // The sections add up in the same file: the first pass leaves one provider, the second finds
    // two.
    for (const auto& [count, enabled] : {std::pair{1, false}, std::pair{2, true}}) {
        IniWriteString(("提供商" + std::to_string(count)).c_str(), "路径", "x", providers);
        CMenu items;
        items.CreatePopupMenu();
        items.AppendMenu(MF_STRING, 28502, "更换当前资讯商(&M)");
        // The chat item behind it goes (no chat library here) without
        // touching it.
        items.AppendMenu(MF_STRING, 28503, "聊天精灵");
        // The main window updates a popup's items when it is about to open, so this message stands
        // for the user opening the menu.
        Main()->SendMessage(WM_INITMENUPOPUP, static_cast<WPARAM>(items.m_hMenu.value), 0);
        EXPECT_EQ(items.GetMenuItemCount(), 1u);
        EXPECT_EQ((items.GetMenuState(28502, MF_BYCOMMAND) & MF_GRAYED) == 0, enabled) << count;
    }
}

// The files are written out of order to show the sorting within each group. "Ver7.1.0" is listed
// as "7.1.0", and plain.dll, which carries no version data, is left out.
TEST_F(InfoTreeItemsTest, TheVersionListNamesExecutablesThenLibrariesAndStaysWhileSetupIsUnchanged) {
    const auto module = [](const char* version) {
        return "MZ" + plat::ModuleVersion::Encode({"模块", version});
    };
    for (const char* name : {"b.dll", "a.exe", "c.dll", "b.exe", "a.dll"}) WriteFile(GetAppFolder() + name, module("Ver7.1.0"));
    WriteFile(GetAppFolder() + "plain.dll", "MZ");
    const std::vector<ModuleVersionItem> list = BuildVersionFile(TRUE);
    EXPECT_EQ(boxes_, (std::vector<CString>{"文件产生成功: " + Setting("HqVersion.dat")}));
    std::vector<CString> names;
    for (const ModuleVersionItem& entry : list) {
        names.push_back(entry.fileName);
        EXPECT_STREQ(entry.version, "7.1.0");
    }
    EXPECT_EQ(names, (std::vector<CString>{"a.exe", "b.exe", "a.dll", "b.dll", "c.dll"}));
    const std::string text = plat::ReadFileContents(Setting("HqVersion.dat").str()).value_or("");
    EXPECT_EQ(text.rfind(";", 0), 0u);
    EXPECT_NE(text.find("HTTP=http://update.jolenstar.example/hq/a.exe"), std::string::npos);

    // Written for the installed setup, the list stays until the setup changes.
    // The setup's time is set apart from the list's own birth second, which
    // could otherwise match it and leave the list unmarked.
    WriteFile(GetAppFolder() + "Setup.exe", "MZ");
    CFileStatus setup;
    ASSERT_TRUE(CFile::GetStatus(GetAppFolder() + "Setup.exe", setup));
    setup.m_mtime -= 3600;
    CFile::SetStatus(GetAppFolder() + "Setup.exe", setup);
    // Built without the box, and marked with the time of the setup file.
    BuildVersionFile(FALSE);
    // An entry that no rebuild would produce: 5 modules and this one make 6 if the list is read
    // back, and 5 again once a changed setup time forces a new build.
    IniWriteString("extra.dll", "version", "1.0", Setting("HqVersion.dat"));
    EXPECT_EQ(BuildVersionFile(FALSE).size(), 6u);
    setup.m_mtime += 60;
    CFile::SetStatus(GetAppFolder() + "Setup.exe", setup);
    EXPECT_EQ(BuildVersionFile(FALSE).size(), 5u);
    EXPECT_EQ(boxes_.size(), 1u);
}

// A list that cannot be written whole leaves the one before and says so.
TEST_F(InfoTreeItemsTest, AVersionListThatCannotBeWrittenLeavesTheOneBefore) {
    WriteFile(GetAppFolder() + "a.exe", "MZ" + plat::ModuleVersion::Encode({"模块", "Ver7.1.0"}));
    // 38 bytes, so the limit below is 48: enough for the old list but too little for the new one.
    const std::string before = "; older list\r\n[old.exe]\r\nversion=1.0\r\n";
    WriteFile(Setting("HqVersion.dat"), before);
    {
        // Held in its own block, so the limit is lifted before the results are read.
        const testsupport::FileSizeLimit full(before.size() + 10);
        BuildVersionFile(TRUE);
    }
    EXPECT_EQ(boxes_, (std::vector<CString>{"文件产生失败: " + Setting("HqVersion.dat")}));
    EXPECT_EQ(plat::ReadFileContents(Setting("HqVersion.dat").str()).value_or(""), before);
}

}  // namespace
}  // namespace frametest
