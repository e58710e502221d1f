/*
 * Tests what surrounds a window's client area: which part lies under a point, how the frame is
 * painted, and what clicks, drags and keys do there. Positions are mostly worked out from one
 * framed window of known size, in its own coordinates, and moved to the screen for hit tests and
 * the mouse. Input enters through the backend and the queue is pumped before the outcome is read
 * from the window's state, its rectangle or the recorded messages. Painting is checked pixel by
 * pixel against the system colours.
 */
#include "platform/base/CRect.h"
#include "platform/gdi/BitmapApi.h"
#include "platform/gdi/DeviceContextApi.h"
#include "platform/gdi/FillApi.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/IconApi.h"
#include "platform/gdi/ImageFileApi.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/win/CursorApi.h"
#include "platform/win/HitTestCodes.h"
#include "platform/win/InputApi.h"
#include "platform/win/MenuHooks.h"
#include "platform/win/MessageApi.h"
#include "platform/win/ScrollBarApi.h"
#include "platform/win/SysCommands.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowPosApi.h"
#include "tests/platform/win/PaintTest.h"

namespace wintest {
namespace {

using NonClientTest = PaintTest;

// An overlapped window at (100, 100), 400 x 300, with both scroll bars:
// sizing frame 4, caption 4..22 and a line, buttons 16 x 14 from y 6 (minimise at
// x 344, maximise 360, close 378), client 4..380 x 23..280.
constexpr RECT kFramed{100, 100, 500, 400};
// Carries all the parts under test at once: sizing frame, system menu, three caption buttons and
// both scroll bars.
constexpr DWORD kFramedStyle = WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL | WS_VISIBLE;

POINT OnScreen(POINT inWindow) { return {kFramed.left + inWindow.x, kFramed.top + inWindow.y}; }

int HitTest(HWND hwnd, POINT screen) {
    // Packs the point as two 16-bit words. The casts keep the low bits, so a negative coordinate
    // can be read back as a signed word.
    return static_cast<int>(SendMessage(hwnd, WM_NCHITTEST, 0,
                                        MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y))));
}

RECT WindowRect(HWND hwnd) {
    RECT rect;
    GetWindowRect(hwnd, &rect);
    return rect;
}

TEST_F(NonClientTest, EveryPartOfTheFrameHasItsHitTestCode) {
    const HWND framed = MakeTopLevel(kFramedStyle, kFramed);
    struct Case {
        POINT at;
        int code;
    };
    // Points follow from the layout above: 350, 365 and 385 fall in the three buttons. x 388 lies
    // in the vertical bar between client edge 380 and frame edge 396, and y 288 in the horizontal
    // one between 280 and 296. Where the two bars meet is the size box, and -5 is outside the
    // window.
    const Case framedCases[] = {
        {{200, 150}, HTCLIENT},     {{200, 10}, HTCAPTION},     {{10, 10}, HTSYSMENU},
        {{350, 10}, HTMINBUTTON},   {{365, 10}, HTMAXBUTTON},   {{385, 10}, HTCLOSE},
        {{1, 150}, HTLEFT},         {{398, 150}, HTRIGHT},      {{200, 1}, HTTOP},
        {{200, 298}, HTBOTTOM},     {{1, 1}, HTTOPLEFT},        {{398, 1}, HTTOPRIGHT},
        {{1, 298}, HTBOTTOMLEFT},   {{398, 298}, HTBOTTOMRIGHT}, {{388, 150}, HTVSCROLL},
        {{200, 288}, HTHSCROLL},    {{388, 288}, HTSIZE},       {{-5, 10}, HTNOWHERE},
    };
    for (const Case& c : framedCases) EXPECT_EQ(HitTest(framed, OnScreen(c.at)), c.code) << c.at.x << "," << c.at.y;

    // A dialog frame with a help button and no sizing; a menu bar under a caption.
    const HWND dialog = CreateWindowEx(WS_EX_CONTEXTHELP | WS_EX_DLGMODALFRAME, kTestClass, "",
                                       WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 0, 0, 200, 100, HWND(),
                                       HMENU(), HINSTANCE(), nullptr);
    // This window stands at 0, 0, so window and screen coordinates agree and OnScreen is not
    // needed.
    EXPECT_EQ(HitTest(dialog, {170, 10}), HTHELP);
    EXPECT_EQ(HitTest(dialog, {187, 10}), HTCLOSE);
    // The point that hits the system menu on the framed window is plain caption on a dialog frame.
    EXPECT_EQ(HitTest(dialog, {10, 10}), HTCAPTION);
    EXPECT_EQ(HitTest(dialog, {1, 50}), HTBORDER);
    const HWND withMenu = CreateWindowEx(0, kTestClass, "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, HWND(),
                                         HMENU(0x12345u), HINSTANCE(), nullptr);
    // No menu was created for the handle; a nonzero value is enough for the frame to reserve a
    // bar.
    EXPECT_EQ(HitTest(withMenu, {50, 30}), HTMENU);
}

TEST_F(NonClientTest, FrameRendersToAPictureWithCaptionButtonsAndScrollBars) {
    const HWND framed = MakeTopLevel(kFramedStyle, kFramed);
    PaintWith(framed, kWhite);
    Pump();
    const auto png = backend_->Png(framed);
    ASSERT_TRUE(png);
    // Decoded into a bitmap so that GetPixel can read the picture the backend produced.
    const HBITMAP picture = plat::DecodeImage(*png);
    ASSERT_TRUE(picture);
    const HDC dc = CreateCompatibleDC(HDC());
    const HGDIOBJ old = SelectObject(dc, picture);
    struct Probe {
        POINT at;
        int color;
    };
    const Probe probes[] = {
        {{200, 10}, COLOR_ACTIVECAPTION},  // caption
        {{200, 22}, COLOR_3DFACE},         // line under the caption
        {{380, 8}, COLOR_3DFACE},          // close button face
        {{382, 25}, COLOR_3DFACE},         // up arrow face
        {{300, 288}, COLOR_SCROLLBAR},     // horizontal shaft
        {{388, 288}, COLOR_3DFACE},        // size box
        {{2, 150}, COLOR_3DFACE},          // sizing frame
    };
    // Each point is checked twice: the decoded picture against the system colour, then what the
    // window shows against that picture.
    for (const Probe& p : probes) {
        EXPECT_EQ(GetPixel(dc, p.at.x, p.at.y), GetSysColor(p.color)) << p.at.x << "," << p.at.y;
        EXPECT_EQ(Shown(framed, p.at), GetPixel(dc, p.at.x, p.at.y));
    }
    EXPECT_EQ(GetPixel(dc, 200, 150), kWhite);

    // An inactive caption changes colour at once.
    SendMessage(framed, WM_NCACTIVATE, FALSE, 0);
    EXPECT_EQ(Shown(framed, {200, 10}), GetSysColor(COLOR_INACTIVECAPTION));
    // A bitmap has to be selected out of its device context before it can be deleted.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(picture);
}

TEST_F(NonClientTest, CaptionButtonsActOnReleaseOverThem) {
    const HWND framed = MakeTopLevel(kFramedStyle, kFramed);
    // Pressed on the close button and released elsewhere, which must leave the window open.
    Drag(OnScreen({385, 10}), {300, 300});
    Pump();
    ASSERT_TRUE(IsWindow(framed));

    backend_->Click(OnScreen({365, 10}));
    Pump();
    EXPECT_TRUE(IsZoomed(framed));
    // A double click on the caption restores.
    backend_->Click({300, 8});
    // Two clicks at one place make the double click. The window is maximised and no longer at 100,
    // 100, so the point is given directly in screen coordinates.
    backend_->Click({300, 8});
    Pump();
    EXPECT_FALSE(IsZoomed(framed));
    EXPECT_EQ(CRect(WindowRect(framed)), CRect(kFramed));

    ClearLog();
    backend_->Click(OnScreen({385, 10}));
    Pump();
    EXPECT_FALSE(IsWindow(framed));
    const auto commands = Records(WM_SYSCOMMAND);
    ASSERT_FALSE(commands.empty());
    // The low four bits of a WM_SYSCOMMAND wParam can hold extra information, so they are masked
    // off before comparing.
    EXPECT_EQ(commands.back().wParam & SC_COMMAND_MASK, SC_CLOSE);
}

TEST_F(NonClientTest, AnIconsButtonsHaveTheirHitTestCodes) {
    const HWND framed = MakeTopLevel(kFramedStyle, kFramed);
    ShowWindow(framed, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(framed));
    // The icon's place is chosen by the platform, so points are measured from its edges. The
    // offsets match the frame: on the window 400 wide, 400 - 48 = 352, 400 - 30 = 370 and 400 - 14
    // = 386 fall in the three buttons.
    const RECT icon = WindowRect(framed);
    // The icon's buttons sit where a frame's sit: restore, maximise, close.
    EXPECT_EQ(HitTest(framed, {icon.right - 48, icon.top + 10}), HTMINBUTTON);
    EXPECT_EQ(HitTest(framed, {icon.right - 30, icon.top + 10}), HTMAXBUTTON);
    EXPECT_EQ(HitTest(framed, {icon.right - 14, icon.top + 10}), HTCLOSE);
    EXPECT_EQ(HitTest(framed, {icon.left + 60, icon.top + 10}), HTCAPTION);
}

TEST_F(NonClientTest, AClickOnAChildIconGoesToTheIconNotToWhatItHolds) {
    const HWND parent = MakeTopLevel(WS_POPUP | WS_VISIBLE, kFramed);
    const HWND page = CreateWindowEx(0, kTestClass, "", WS_CHILD | WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200,
                                     parent, HMENU(), HINSTANCE(), nullptr);
    // Fills the page from its corner, so it is a candidate for a click on the icon if hidden
    // content is not passed over.
    CreateWindowEx(0, kTestClass, "", WS_CHILD | WS_VISIBLE, 0, 0, 300, 200, page, HMENU(), HINSTANCE(), nullptr);
    ShowWindow(page, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(page));
    const RECT icon = WindowRect(page);
    // Aims at the restore button. A click that went to the child inside would leave the page
    // iconic.
    backend_->Click({icon.right - 48, icon.top + 10});
    Pump();
    EXPECT_FALSE(IsIconic(page));
}

TEST_F(NonClientTest, BodyDragMovesTheWindowAndMovingClampsIt) {
    const HWND box = MakeTopLevel(WS_POPUP | WS_BORDER | WS_VISIBLE, {200, 200, 271, 300});
    // Dragged by its body: the click posts a caption press.
    Handle(box, WM_LBUTTONDOWN, [](HWND hwnd, UINT, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // The button message gives client coordinates, but the caption press below takes screen
        // ones.
        ClientToScreen(hwnd, &pt);
        PostMessage(hwnd, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y)));
        return 0;
    });
    // Never left of x = 150.
    Handle(box, WM_MOVING, [](HWND, UINT, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        auto* rect = reinterpret_cast<RECT*>(lParam);
        if (rect->left < 150) {
            // The right edge has to move first. With left already at 150 the difference would be
            // zero, and the box would shrink instead of shifting.
            rect->right += 150 - rect->left;
            rect->left = 150;
        }
        return TRUE;
    });
    ClearLog();
    Drag({220, 220}, {20, 240});
    Pump();
    // The drag is 200 left and 20 down, which would put the box at x 0 to 71. The handler shifts
    // it by 150, to 150 and 221, and the vertical move from 200 to 220 stands.
    EXPECT_EQ(CRect(WindowRect(box)), CRect(150, 220, 221, 320));
    EXPECT_EQ(Messages(box, {WM_ENTERSIZEMOVE, WM_MOVING, WM_EXITSIZEMOVE}),
              (std::vector<UINT>{WM_ENTERSIZEMOVE, WM_MOVING, WM_EXITSIZEMOVE}));
}

TEST_F(NonClientTest, SizingKeepsTheMinimumTrackSizeAndEscapeCancels) {
    const HWND bar = MakeTopLevel(WS_POPUP | WS_THICKFRAME | WS_VISIBLE, {300, 300, 500, 500});
    Handle(bar, WM_GETMINMAXINFO, [](HWND, UINT, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = {120, 120};
        return 0;
    });
    ClearLog();
    Drag({498, 400}, {200, 400});
    Pump();
    // The right edge is pulled far past the left one, so the minimum width of 120 decides: 300 +
    // 120 = 420. The left edge stays put.
    EXPECT_EQ(CRect(WindowRect(bar)), CRect(300, 300, 420, 500));
    const auto sizing = Records(WM_SIZING);
    ASSERT_FALSE(sizing.empty());
    EXPECT_EQ(sizing.front().wParam, WMSZ_RIGHT);

    // Takes the left edge and pulls it 51 outwards. Escape comes before the release, so the
    // rectangle returns to what it was before the press.
    backend_->MouseDown({301, 400});
    backend_->MouseMove({250, 400});
    backend_->KeyDown(VK_ESCAPE);
    backend_->MouseUp({250, 400});
    Pump();
    EXPECT_EQ(CRect(WindowRect(bar)), CRect(300, 300, 420, 500));
}

TEST_F(NonClientTest, CursorShowsTheSizingArrowsOverTheFrame) {
    MakeTopLevel(kFramedStyle, kFramed);
    struct Case {
        POINT at;
        LPCSTR cursor;
    };
    const Case cases[] = {{{398, 150}, IDC_SIZEWE},   {{200, 298}, IDC_SIZENS}, {{398, 298}, IDC_SIZENWSE},
                          {{398, 1}, IDC_SIZENESW}, {{200, 10}, IDC_ARROW}};
    for (const Case& c : cases) {
        backend_->MouseMove(OnScreen(c.at));
        Pump();
        EXPECT_EQ(backend_->Cursor(), LoadCursor(HINSTANCE(), c.cursor)) << c.at.x << "," << c.at.y;
    }
    // The show count drops from 0 to -1, and the cursor is hidden while it is below zero.
    EXPECT_EQ(ShowCursor(FALSE), -1);
    EXPECT_FALSE(backend_->Cursor());
    EXPECT_EQ(ShowCursor(TRUE), 0);
    // The mouse has not moved since the last case, over the caption, so the arrow comes back.
    EXPECT_EQ(backend_->Cursor(), LoadCursor(HINSTANCE(), IDC_ARROW));
}

// What the menu hooks were asked.
struct MenuCalls {
    RECT paintedBar{};
    UINT tracked = 0;
};
// At file level because the hooks below are lambdas that capture nothing.
MenuCalls g_menuCalls;

TEST_F(NonClientTest, MenusAndAltF4GoThroughTheSystemCommands) {
    plat::MenuHooks::Install([](HWND, HDC, const RECT& bar) { g_menuCalls.paintedBar = bar; },
                             [](HWND, UINT command, LPARAM) { g_menuCalls.tracked = command; });
    const HWND withMenu = CreateWindowEx(0, kTestClass, "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, HWND(),
                                         HMENU(0x12345u), HINSTANCE(), nullptr);
    Pump();
    // The bar spans the width between the 4-pixel frames of a window 300 wide and starts right
    // below the caption at y 23.
    EXPECT_EQ(CRect(g_menuCalls.paintedBar), CRect(4, 23, 296, 42));
    backend_->Click({10, 10});
    Pump();
    // A click on the system menu icon adds its hit-test code in the low bits; one on the menu bar
    // gives the bare command.
    EXPECT_EQ(g_menuCalls.tracked, SC_MOUSEMENU | HTSYSMENU);
    backend_->Click({50, 30});
    Pump();
    EXPECT_EQ(g_menuCalls.tracked, SC_MOUSEMENU);
    // Removes the hooks so that later tests do not report into g_menuCalls.
    plat::MenuHooks::Install(nullptr, nullptr);

    // Alt stays down while F4 is pressed, since F4 counts as the closing key only together with
    // it.
    backend_->KeyDown(VK_MENU);
    backend_->PressKey(VK_F4);
    backend_->KeyUp(VK_MENU);
    Pump();
    EXPECT_FALSE(IsWindow(withMenu));
}

}  // namespace
}  // namespace wintest
