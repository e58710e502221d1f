/*
 * Drives static controls inside a recording window and checks what they paint, what size they take
 * and what they tell their parent. MakeStatic pumps the messages of creation and then clears the
 * log, so later checks on the log see what the test itself caused. Painting is judged from the
 * draw records of a recorded device context or from pixels on the screen. Handlers on the parent
 * go in before the control is made, because its first paint already calls them.
 */
#include "platform/controls/OwnerDrawStructs.h"
#include "platform/controls/StaticConstants.h"
#include "platform/gdi/DeviceContextApi.h"
#include "platform/gdi/FillApi.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/IconApi.h"
#include "platform/gdi/ImageDrawingApi.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/PaintApi.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "tests/support/ui/UiTest.h"

namespace controlstest {
namespace {

constexpr int kStaticId = 9;
constexpr COLORREF kInk = RGB(0, 0, 128);
constexpr COLORREF kPaper = RGB(255, 255, 192);

// A static 100 x 20 at (10, 10) of a recording window.
class StaticTest : public testsupport::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        parent_ = MakeTopLevel();
        Pump();
    }

    HWND MakeStatic(DWORD style, LPCSTR text = "名称") {
        const HWND label = MakeControl(WC_STATIC, text, style, {10, 10, 110, 30}, parent_, kStaticId);
        Pump();
        ClearLog();
        return label;
    }

    HWND parent_;
};

TEST_F(StaticTest, LabelsAlignTheirTextInTheParentsColours) {
    // The handler gives this brush out whenever a label asks for its colours, so it has to live
    // until the last label is gone.
    const HBRUSH paper = CreateSolidBrush(kPaper);
    Handle(parent_, WM_CTLCOLORSTATIC, [&](HWND, UINT, WPARAM dc, LPARAM) -> std::optional<LRESULT> {
        SetTextColor(HDC(static_cast<DWORD>(dc)), kInk);
        return static_cast<LRESULT>(paper.value);
    });
    // Each case reuses the same place and id, so a label is destroyed before the next one is made.
    struct Case {
        DWORD style;
        int halves;  // of the room beside the text, left of it
    };
    const Case cases[] = {{SS_LEFT, 0}, {SS_CENTER, 1}, {SS_RIGHT, 2}, {SS_SIMPLE, 0}};
    for (const Case& c : cases) {
        const HWND label = MakeStatic(c.style);
        const auto dc = PaintRecorded(label);
        const auto texts = dc->RecordsOf(plat::DrawOp::Text);
        ASSERT_EQ(texts.size(), 1u) << c.style;
        EXPECT_EQ(texts[0].text, "名称");
        // The text's width depends on the font, so the expected place comes from the record: a
        // text 24 wide leaves 76, which puts its left edge at 0, 38 or 76 for 0, 1 or 2 halves.
        const int room = 100 - (texts[0].rect.right - texts[0].rect.left);
        EXPECT_EQ(texts[0].rect.left, room * c.halves / 2) << c.style;
        EXPECT_EQ(texts[0].color, kInk);
        // The last pixel of the 100 x 20 client shows that the brush fills the whole control.
        EXPECT_EQ(dc->GetPixel(99, 19), kPaper);
        DestroyWindow(label);
    }
    DeleteObject(paper);
}

TEST_F(StaticTest, ShapesTakeTheirShadesAndEtchedLinesTheirEdge) {
    struct Case {
        DWORD style;
        POINT probe;
        COLORREF shown;
    };
    const COLORREF face = GetSysColor(COLOR_3DFACE);
    const Case cases[] = {
        {SS_BLACKRECT, {50, 10}, GetSysColor(COLOR_3DDKSHADOW)},
        {SS_GRAYRECT, {50, 10}, GetSysColor(COLOR_3DSHADOW)},
        {SS_WHITEFRAME, {0, 10}, GetSysColor(COLOR_3DHILIGHT)},
        {SS_WHITEFRAME, {50, 10}, face},  // a frame leaves the parent's background inside
        {SS_ETCHEDHORZ, {50, 0}, GetSysColor(COLOR_3DSHADOW)},
        {SS_ETCHEDHORZ, {50, 1}, GetSysColor(COLOR_3DHILIGHT)},
        {SS_ETCHEDFRAME, {99, 10}, GetSysColor(COLOR_3DHILIGHT)},
    };
    // The parent's background shows where a static draws nothing.
    Handle(parent_, WM_ERASEBKGND, [&](HWND hwnd, UINT, WPARAM dc, LPARAM) -> std::optional<LRESULT> {
        RECT client;
        GetClientRect(hwnd, &client);
        FillRect(HDC(static_cast<DWORD>(dc)), &client, GetSysColorBrush(COLOR_3DFACE));
        return TRUE;
    });
    for (const Case& c : cases) {
        const HWND shape = MakeStatic(c.style);
        // Erasing the parent removes what the previous shape left, and RDW_UPDATENOW paints before
        // the pixel is read.
        RedrawWindow(parent_, nullptr, HRGN(), RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        EXPECT_EQ(ScreenPixel(shape, c.probe), c.shown) << c.style << " at " << c.probe.x << "," << c.probe.y;
        DestroyWindow(shape);
    }
}

// A plain static lets clicks through to its parent (the window manager's
// tests show how); with SS_NOTIFY it takes them and tells the parent.
TEST_F(StaticTest, ANotifyingStaticTellsItsParentOfClicksAndEnabling) {
    const HWND notifying = MakeStatic(SS_LEFT | SS_NOTIFY);
    DoubleClick(notifying, {5, 5});
    EnableWindow(notifying, FALSE);
    EXPECT_TRUE(Messages(parent_, {WM_LBUTTONDOWN}).empty());
    std::vector<UINT> codes;
    for (const auto& notification : Notifications(parent_)) codes.push_back(notification.code);
    // The first press of the double click gives STN_CLICKED, the second STN_DBLCLK, and disabling
    // comes last.
    EXPECT_EQ(codes, (std::vector<UINT>{STN_CLICKED, STN_DBLCLK, STN_DISABLE}));
}

TEST_F(StaticTest, AnIconStaticTakesTheIconsSizeUnlessItCentresIt) {
    const HICON icon = LoadIcon(HINSTANCE(), IDI_APPLICATION);
    ICONINFO info;
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP bits;
    // GetIconInfo hands out bitmaps that the caller owns: the size is read first, then both are
    // deleted.
    GetObject(info.hbmColor, sizeof bits, &bits);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);

    const HWND sized = MakeStatic(SS_ICON, "");
    // Setting an icon answers the previous one, here none. STM_SETIMAGE below answers this icon,
    // so both messages work on the same one.
    EXPECT_EQ(SendMessage(sized, STM_SETICON, icon.value, 0), 0);
    RECT rect;
    GetClientRect(sized, &rect);
    EXPECT_EQ(rect.right, bits.bmWidth);
    EXPECT_EQ(rect.bottom, bits.bmHeight);
    EXPECT_EQ(SendMessage(sized, STM_GETICON, 0, 0), static_cast<LRESULT>(icon.value));
    EXPECT_EQ(SendMessage(sized, STM_SETIMAGE, IMAGE_ICON, 0), static_cast<LRESULT>(icon.value));

    const HWND centred = MakeStatic(SS_ICON | SS_CENTERIMAGE, "");
    SendMessage(centred, STM_SETICON, icon.value, 0);
    GetClientRect(centred, &rect);
    EXPECT_EQ(rect.right, 100);
    const auto icons = PaintRecorded(centred)->RecordsOf(plat::DrawOp::Icon);
    ASSERT_EQ(icons.size(), 1u);
    // A 32-pixel icon would start at (100 - 32) / 2 = 34.
    EXPECT_EQ(icons[0].rect.left, (100 - bits.bmWidth) / 2);
}

TEST_F(StaticTest, ASunkenStaticGetsTheStaticEdgeAndNewTextIsPainted) {
    const HWND label = MakeStatic(SS_LEFT | SS_SUNKEN);
    EXPECT_TRUE(GetWindowLong(label, GWL_EXSTYLE) & WS_EX_STATICEDGE);
    RECT client;
    GetClientRect(label, &client);
    // The edge takes one pixel on each side: 100 - 2 = 98 and 20 - 2 = 18.
    EXPECT_EQ(client.right, 98);
    EXPECT_EQ(client.bottom, 18);
    SetWindowText(label, "代码");
    // New text only invalidates the label; the parent is asked for colours once the pump delivers
    // the paint.
    EXPECT_EQ(Messages(parent_, {WM_CTLCOLORSTATIC}).size(), 0u);
    Pump();
    EXPECT_EQ(Messages(parent_, {WM_CTLCOLORSTATIC}).size(), 1u);
    const auto texts = PaintRecorded(label)->RecordsOf(plat::DrawOp::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "代码");
}

TEST_F(StaticTest, AnOwnerDrawnStaticAsksItsParent) {
    std::vector<DRAWITEMSTRUCT> drawn;
    Handle(parent_, WM_DRAWITEM, [&](HWND, UINT, WPARAM, LPARAM item) -> std::optional<LRESULT> {
        drawn.push_back(*reinterpret_cast<const DRAWITEMSTRUCT*>(item));
        return TRUE;
    });
    const HWND owned = MakeStatic(SS_OWNERDRAW);
    EnableWindow(owned, FALSE);
    Pump();
    // The first record comes from the paint inside MakeStatic, whose ClearLog does not touch this
    // vector, and the second from the repaint after disabling.
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].CtlType, ODT_STATIC);
    EXPECT_EQ(drawn[0].CtlID, static_cast<UINT>(kStaticId));
    EXPECT_EQ(drawn[0].itemState, 0u);
    EXPECT_EQ(drawn[1].itemState, static_cast<UINT>(ODS_DISABLED));
}

}  // namespace
}  // namespace controlstest
