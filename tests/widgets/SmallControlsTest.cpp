/*
 * Covers three small controls: a text field with a character filter and its own colours, a static
 * that acts as a link, and a progress bar with a percentage. The fixture installs a fresh headless
 * desktop that logs its calls, so beeps and opened addresses can be counted without side effects.
 * Painting is checked in two ways, by reading pixels from the screen and by recording the drawing
 * calls. Tests that read the log clear it just before the action, so earlier calls do not count.
 */
#include <memory>
#include <string>
#include <vector>

#include "platform/afx/CClientDC.h"
#include "platform/base/CRect.h"
#include "platform/controls/StaticConstants.h"
#include "platform/gdi/IconApi.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/win/CursorApi.h"
#include "platform/win/Desktop.h"
#include "platform/win/HeadlessDesktop.h"
#include "platform/win/WindowApi.h"
#include "tests/widgets/WidgetTest.h"
#include "widgets/CLinkStatic.h"
#include "widgets/CPercentProgressCtrl.h"
#include "widgets/CText.h"

namespace widgetstest {
namespace {

class SmallControlsTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        parent_ = MakeChild(owner_, 1, {10, 10, 600, 400});
        parentWnd_.SubclassWindow(parent_);
        desktop_ = std::make_shared<plat::HeadlessDesktop>();
        plat::Desktop::Install(desktop_);
    }
    // Digits only.
    class DigitFilter : public CText::CharFilter {
    public:
        // Returns the character to accept it and 0 to refuse it.
        UINT Filter(UINT nChar) override { return nChar >= '0' && nChar <= '9' ? nChar : 0; }
    };

    HWND parent_;
    CWnd parentWnd_;
    std::shared_ptr<plat::HeadlessDesktop> desktop_;
};

TEST_F(SmallControlsTest, AFilteredTextFieldBeepsAtARefusedCharacterAndKeepsItsText) {
    CText text;
    text.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 200, 30), &parentWnd_, 900);
    text.SetFilter(std::make_unique<DigitFilter>());
    text.SetFocus();
    // Cleared after the focus is set, so that only the typing below is counted.
    desktop_->ClearCalls();
    Type("12a3");
    CString typed;
    text.GetWindowText(typed);
    EXPECT_EQ(typed, "123");
    int beeps = 0;
    // The prefix test yields 0 or 1, so the sum is the number of beeps: "12a3" has one refused
    // letter and gives 1.
    for (const std::string& call : desktop_->Calls()) beeps += call.rfind("Beep", 0) == 0;
    EXPECT_EQ(beeps, 1);
}

TEST_F(SmallControlsTest, ATextFieldPaintsInItsOwnColours) {
    CText text;
    text.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 200, 30), &parentWnd_, 900);
    // Each setter returns the colour it replaces, so the first call shows the system default.
    EXPECT_EQ(text.SetBkColor(RGB(0, 0, 80)), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(text.SetTextColor(RGB(255, 255, 0)), GetSysColor(COLOR_WINDOWTEXT));
    text.SetWindowText("600000");
    Pump();
    // This point lies to the right of the six digits, so it shows the ground and not the text.
    EXPECT_EQ(ScreenPixel(text, {150, 10}), RGB(0, 0, 80));
    const auto texts = PaintRecorded(text)->RecordsOf(plat::DrawOp::Text);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0].color, RGB(255, 255, 0));
}

TEST_F(SmallControlsTest, ALinkOpensItsUrlOrItsCaptionButOnlyAsAWebOrMailLink) {
    struct Case {
        const char* url;
        const char* caption;
        const char* opened;  // null: refused
    };
    // A URL that is set wins over the caption, and an empty one lets the caption serve as the
    // address. The last two rows are refused because a local path and a file address are neither
    // web nor mail links.
    const Case cases[] = {
        {"http://www.example.com/help", "帮助", "http://www.example.com/help"},
        {"", "mailto:service@example.com", "mailto:service@example.com"},
        {"", "C:\\JolenStar\\JolenStar.exe", nullptr},
        {"file:///etc/passwd", "帮助", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        CLinkStatic link;
        link.Create(c.caption, WS_CHILD | WS_VISIBLE, CRect(10, 10, 300, 30), &parentWnd_, 901);
        link.EnableLink(TRUE);
        // A static without SS_NOTIFY lets the mouse through to its parent, so the link needs this
        // style to be clicked at all.
        EXPECT_TRUE(link.GetStyle() & SS_NOTIFY);
        link.SetURL(c.url);
        desktop_->ClearCalls();
        Click(link, {5, 5});
        std::vector<std::string> opened;
        for (const std::string& call : desktop_->Calls()) {
            // "OpenUri " is 8 characters long, so the rest of the entry is the address itself.
            if (call.rfind("OpenUri ", 0) == 0) opened.push_back(call.substr(8));
        }
        // The null case must be split off, since a string cannot be built from a null pointer.
        EXPECT_EQ(opened, c.opened ? std::vector<std::string>{c.opened} : std::vector<std::string>{});
        link.DestroyWindow();
    }
}

TEST_F(SmallControlsTest, ALinkShowsItsCursorAndItsColourAndLetsClicksPassWhenOff) {
    CLinkStatic link;
    link.Create("行情", WS_CHILD | WS_VISIBLE, CRect(10, 10, 300, 30), &parentWnd_, 901);
    const HCURSOR hand = LoadCursor(HINSTANCE(), IDC_HAND);
    link.EnableLink(TRUE);
    link.SetLinkCursor(hand);
    link.SetTextColor(RGB(0, 0, 255));
    link.SetBkColor(RGB(240, 240, 200));
    Move(link, {5, 5});
    EXPECT_EQ(GetCursor(), hand);
    const auto texts = PaintRecorded(link)->RecordsOf(plat::DrawOp::Text);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0].color, RGB(0, 0, 255));
    link.EnableLink(FALSE);
    // Taking the style away is what lets the click below pass through the control.
    EXPECT_FALSE(link.GetStyle() & SS_NOTIFY);
    desktop_->ClearCalls();
    Click(link, {5, 5});
    EXPECT_TRUE(desktop_->Calls().empty());
}

class ProgressTest : public SmallControlsTest {
protected:
    // The control is 200 pixels wide, so with the default range one percent is 2 pixels.
    CPercentProgressCtrl& Make() {
        progress_.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 30), &parentWnd_, 902);
        Pump();
        return progress_;
    }
    CPercentProgressCtrl progress_;
};

TEST_F(ProgressTest, TheBarCoversItsShareAndTheTextInvertsOverIt) {
    CPercentProgressCtrl& progress = Make();
    const COLORREF bar = GetSysColor(COLOR_HIGHLIGHT);
    const COLORREF ground = GetSysColor(COLOR_WINDOW);
    struct Case {
        int pos;
        int barEnd;  // first pixel of the ground
    };
    // At 25 the bar takes 50 of 200 pixels: pixel 49 is still bar and pixel 50 is ground. The
    // guards in the loop skip the side that does not exist at 0 and at 100.
    for (const Case c : {Case{0, 0}, Case{25, 50}, Case{100, 200}}) {
        SCOPED_TRACE(c.pos);
        progress.SetPos(c.pos);
        Pump();
        if (c.barEnd > 0) {
            EXPECT_EQ(ScreenPixel(progress, {c.barEnd - 1, 2}), bar);
        }
        if (c.barEnd < 200) {
            EXPECT_EQ(ScreenPixel(progress, {c.barEnd, 2}), ground);
        }
    }
    // "100%" is written over the bar in the window colour.
    bool textOverBar = false;
    // The loop above ended at 100, so the bar fills the whole control and a pixel in the ground
    // colour in this middle area can only belong to the text.
    for (int x = 80; x < 120; ++x) {
        for (int y = 4; y < 16; ++y) textOverBar |= ScreenPixel(progress, {x, y}) == ground;
    }
    EXPECT_TRUE(textOverBar);
    CString caption;
    progress.SetWindowText("下载中");
    progress.GetWindowText(caption);
    EXPECT_EQ(caption, "下载中");
    // Three bytes hold one two-byte character and its terminator, so the caption is cut after the
    // first character, and the answer of 3 counts the terminator.
    char small[3] = {};
    EXPECT_EQ(progress.SendMessage(WM_GETTEXT, sizeof small, reinterpret_cast<LPARAM>(small)), 3);
    EXPECT_STREQ(small, "下");
}

TEST_F(ProgressTest, APositionThatKeepsTheBarWidthDoesNotRepaint) {
    CPercentProgressCtrl& progress = Make();
    progress.SetRange(0, 1000);
    // With a range of 1000 over 200 pixels, 500 gives a bar of 100 pixels. 502 gives 100.4, cut to
    // the same 100, so nothing is repainted; 510 gives 102, which brings pixel 101 into the bar.
    progress.SetPos(500);
    Pump();
    // Scribbled over, the control shows what it repaints.
    const auto scribble = [&] {
        CClientDC dc(&progress);
        dc.FillSolidRect(0, 0, 200, 20, RGB(1, 2, 3));
    };
    scribble();
    // SetPos returns the position it replaces, and the new one is stored even when nothing is
    // drawn.
    EXPECT_EQ(progress.SetPos(502), 500);
    EXPECT_EQ(progress.GetPos(), 502);
    Pump();
    EXPECT_EQ(ScreenPixel(progress, {50, 2}), RGB(1, 2, 3));
    progress.SetPos(510);
    EXPECT_EQ(ScreenPixel(progress, {50, 2}), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(ScreenPixel(progress, {101, 2}), GetSysColor(COLOR_HIGHLIGHT));
}

TEST_F(ProgressTest, AnEmptyRangeLeavesTheControlBlankWithNoPaintPendingAndNoWindowNoPosition) {
    CPercentProgressCtrl unmade;
    // Without a window the call answers -1 and stores nothing, so the position stays 0.
    EXPECT_EQ(unmade.SetPos(40), -1);
    EXPECT_EQ(unmade.GetPos(), 0);
    CPercentProgressCtrl& progress = Make();
    // A range of no width has no share to work out, so nothing is drawn.
    progress.SetRange(10, 10);
    progress.Invalidate();
    Pump();
    // The paint still has to validate the area, or the system would go on asking for it without
    // end.
    EXPECT_FALSE(GetUpdateRect(progress, nullptr, FALSE));
    EXPECT_TRUE(PaintRecorded(progress)->Records().empty());
}

}  // namespace
}  // namespace widgetstest
