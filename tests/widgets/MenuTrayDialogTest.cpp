/*
 * These tests cover popup menus and the records kept for their commands, the tray icon, the file
 * dialog, skin pictures, and the delivery of menu commands. Each test builds its own windows or
 * bitmaps and checks what the widget code returns, draws or sends. Some state is shared beyond a
 * single test: item records are reached through static calls, the tray is one instance, and the
 * announcer is installed globally. A test that points such state at something of its own therefore
 * has to undo that before it ends.
 */
#include <string>
#include <vector>

#include "foundation/AppPath.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/MenuApi.h"
#include "platform/afx/MenuCommandDeliveryApi.h"
#include "platform/gdi/BitmapApi.h"
#include "platform/gdi/BmpFileApi.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "tests/widgets/WidgetTest.h"
#include "widgets/CZelFileDialogBase.h"
#include "widgets/CZelMenu.h"
#include "widgets/CZelSystemTray.h"
#include "widgets/SkinImageApi.h"
#include "widgets/ToolkitChangesApi.h"

namespace widgetstest {
namespace {

class MenuTrayDialogTest : public WidgetTest {};

TEST_F(MenuTrayDialogTest, TheProgramsMenuTakesMinusOneForNoIdAndChangesTextsByCommand) {
    CZelMenu menu;
    menu.CreatePopupMenu();
    ASSERT_TRUE(menu.AppendMenu(MF_STRING, static_cast<UINT_PTR>(-1), "X"));
    ASSERT_TRUE(menu.AppendMenu(MF_STRING, 28514, "Y"));
    ASSERT_TRUE(menu.InsertMenu(0, MF_BYPOSITION | MF_STRING, static_cast<UINT>(-1), "W"));
    // Inserting at position 0 makes the order W, X, Y. W and X were both given -1 and both read
    // back as 0, so an id of 0 here means an item without a command.
    EXPECT_EQ(menu.GetMenuItemID(0), 0u);
    EXPECT_EQ(menu.GetMenuItemID(1), 0u);
    ASSERT_TRUE(menu.SetItemText(28514, "资讯"));
    CString text;
    // Y is read by position, since the two items before it have no id to find them by.
    menu.GetMenuString(2, text, MF_BYPOSITION);
    EXPECT_EQ(text, "资讯");
    // No item carries 30000, so the call reports failure instead of adding one.
    EXPECT_FALSE(menu.SetItemText(30000, "none"));
}

TEST_F(MenuTrayDialogTest, AnItemsRecordIsKeptForItsCommandUntilReplaced) {
    // The records outlive the test: a command no test gives a record has none.
    EXPECT_EQ(CZelMenu::FindItemRecord(28598), nullptr);
    CZelMenu::SetItemRecord(28599, {"A-B", "公告", "news.htm"});
    ASSERT_NE(CZelMenu::FindItemRecord(28599), nullptr);
    EXPECT_EQ(CZelMenu::FindItemRecord(28599)->value, "news.htm");
    // Setting a record for a command that already has one replaces it whole: the key checked below
    // comes from the second record.
    CZelMenu::SetItemRecord(28599, {"C", "研究", "r.htm"});
    EXPECT_EQ(CZelMenu::FindItemRecord(28599)->key, "研究");
}

TEST_F(MenuTrayDialogTest, TheTrayIconBringsTheHiddenMainWindowBackAndNeverShowsItself) {
    const HWND main = MakeTopLevel(WS_OVERLAPPEDWINDOW, {10, 10, 300, 200});
    CWnd mainWnd;
    // The wrapper only borrows the handle. It is detached at the end so that it goes out of scope
    // without a window.
    mainWnd.Attach(main);
    CWinApp app;
    app.m_pMainWnd = &mainWnd;
    CZelSystemTray& tray = CZelSystemTray::Instance();
    EXPECT_FALSE(tray.SetIcon(HICON()));
    // The tray answers 0 for an icon id that is not its own and 1 for a notification about icon 0.
    EXPECT_EQ(tray.OnTrayNotification(7, WM_LBUTTONDOWN), 0) << "another icon";
    EXPECT_EQ(tray.OnTrayNotification(0, WM_MOUSEMOVE), 1);
    // The window was created without WS_VISIBLE, and moving the mouse over the icon must leave it
    // hidden. Only the button release below brings it up.
    EXPECT_FALSE(IsWindowVisible(main));
    EXPECT_EQ(tray.OnTrayNotification(0, WM_RBUTTONUP), 1);
    EXPECT_TRUE(IsWindowVisible(main));
    ShowWindow(main, SW_MINIMIZE);
    tray.OnTrayNotification(0, WM_LBUTTONDBLCLK);
    EXPECT_FALSE(IsIconic(main));
    app.m_pMainWnd = nullptr;
    mainWnd.Detach();
}

TEST_F(MenuTrayDialogTest, TheFileDialogTakesTheRecordSizeOfTheNtFamily) {
    CZelFileDialogBase dialog(TRUE, "txt", nullptr, OFN_HIDEREADONLY, "文本文件(*.txt)|*.txt||", Owner());
    // The size is set by construction alone; no dialog is opened here.
    EXPECT_EQ(dialog.m_ofn.lStructSize, CZelFileDialogBase::kRecordSize);
}

TEST_F(MenuTrayDialogTest, ButtonPicturesAreNamedByTheCaptionBeforeItsBracket) {
    struct Case {
        const char* caption;
        bool noFill;
        const char* name;
    };
    const Case cases[] = {
        {"确定(&O)", true, "确定.bmp"}, {"确定(&O)", false, "确定2.bmp"}, {"(&X)", true, ".bmp"},
        {"(&X)", false, "2.bmp"},      {"取消", false, "取消2.bmp"},
    };
    // The name is the caption up to its bracket, then "2" unless noFill is set, then ".bmp". So
    // "确定(&O)" gives "确定.bmp" or "确定2.bmp", a caption that starts with the bracket leaves nothing
    // before the suffix, and one without a bracket is used whole.
    for (const Case& c : cases) EXPECT_EQ(SkinButtonImageName(c.caption, c.noFill), c.name) << c.caption;
    EXPECT_EQ(GetSkinImagePath("确定.bmp", 2), "C:\\JolenStar\\Face\\2\\images\\确定.bmp");
}

TEST_F(MenuTrayDialogTest, ASkinPictureIsStretchedOverTheRectangleAndAMissingOneDrawsNothing) {
    CDC* screen = CDC::FromHandle(::GetDC(HWND()));
    CBitmap picture;
    picture.CreateCompatibleBitmap(screen, 2, 1);
    CDC dc;
    dc.CreateCompatibleDC(screen);
    CBitmap* old = dc.SelectObject(&picture);
    dc.SetPixel(0, 0, RGB(200, 0, 0));
    dc.SetPixel(1, 0, RGB(0, 0, 200));
    // The picture is taken out of the DC before it is saved, because GDI requires a bitmap to be
    // selected into no DC while its bits are read.
    dc.SelectObject(old);
    ASSERT_TRUE(CreateFolderPath(GetFaceFolder(2) + "images\\", TRUE));
    ASSERT_TRUE(plat::SaveBmpFile(GetSkinImagePath("menu_back.bmp", 2).str(), HBITMAP(picture.m_hObject), 24));
    CBitmap target;
    target.CreateCompatibleBitmap(screen, 40, 10);
    ::ReleaseDC(HWND(), screen->m_hDC);
    dc.SelectObject(&target);
    // The green fill makes it visible whether a draw touched the target: it must survive the
    // missing picture and vanish under the real one.
    dc.FillSolidRect(0, 0, 40, 10, RGB(0, 255, 0));
    EXPECT_FALSE(DrawSkinBitmap(&dc, 0, 0, 40, 10, "missing.bmp", 2));
    EXPECT_EQ(dc.GetPixel(5, 5), RGB(0, 255, 0));
    EXPECT_TRUE(DrawSkinBitmap(&dc, 0, 0, 40, 10, "menu_back.bmp", 2));
    // Two pixels stretched over 40 columns give 20 columns each, so x = 5 falls in the red half
    // and x = 35 in the blue one. The single row covers all ten, down to y = 9.
    EXPECT_EQ(dc.GetPixel(5, 5), RGB(200, 0, 0));
    EXPECT_EQ(dc.GetPixel(35, 9), RGB(0, 0, 200));
}

TEST_F(MenuTrayDialogTest, APostedMenuCommandIsAnnouncedWithItsRecordBeforeItArrives) {
    InstallToolkitChanges();
    const HWND target = MakeTopLevel();
    std::vector<std::string> got;
    // The announcement carries the command in wParam and a pointer to its record in lParam. The
    // text is copied into the log at once.
    Handle(target, g_msgAllMenu, [&](HWND, UINT, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
        const auto* record = reinterpret_cast<const MenuCommandRecord*>(lParam);
        got.push_back("announce " + std::to_string(wParam) + " " + std::to_string(record->id) + " " +
                      record->text.str());
        return 0;
    });
    for (const UINT message : {UINT{WM_COMMAND}, UINT{WM_SYSCOMMAND}}) {
        Handle(target, message, [&](HWND, UINT msg, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
            got.push_back((msg == WM_COMMAND ? "command " : "system ") + std::to_string(wParam));
            return 0;
        });
    }
    EXPECT_TRUE(DeliverMenuCommand(target, 30000, "系统设置", TRUE));
    Pump();
    // 0xF020 is 61472, a system command, so it arrives as WM_SYSCOMMAND where 30000 arrives as
    // WM_COMMAND.
    EXPECT_TRUE(DeliverMenuCommand(target, 0xF020, "最小化", TRUE));
    Pump();
    // With FALSE as the last argument the command reaches the window during the call, without a
    // Pump. It is not announced, and the result is FALSE.
    EXPECT_TRUE(DeliverMenuCommand(target, 30001, "发送", FALSE) == FALSE);
    // The announcer is global, so it is removed to keep later tests free of announcements.
    SetMenuCommandAnnouncer(nullptr);
    EXPECT_EQ(got, (std::vector<std::string>{"announce 30000 30000 系统设置", "command 30000",
                                             "announce 61472 61472 最小化", "system 61472", "command 30001"}));
}

}  // namespace
}  // namespace widgetstest
