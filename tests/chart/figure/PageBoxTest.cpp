/*
 * Checks the small data box that a page frame makes for itself, and the link that picks the rows
 * it shows. The fixture builds an application, a main window and a child frame with the box's
 * factory installed, so the box comes from the frame's own creation path. Tests then feed it rows
 * or a kind and look at the result from outside: window placement, flags, sibling order and the
 * colours of screen pixels. Drawn strings are read from a recording DC where pixels would not tell
 * them apart.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "chart/figure/CCutPageBox.h"
#include "chart/figure/PageDataBoxLink.h"
#include "foundation/CPublicData.h"
#include "foundation/ColorItem.h"
#include "frame/CKxChildFrame.h"
#include "frame/FrameServices.h"
#include "platform/afx/CMDIFrameWnd.h"
#include "platform/afx/CWinApp.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/win/InputApi.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowPosApi.h"
#include "platform/win/WindowTreeApi.h"
#include "shell/PageFrameApi.h"
#include "tests/support/ui/UiTest.h"

namespace charttest {
namespace {

COLORREF ItemColour(int id) { return GetPublicData()->GetColorItem(id)->GetColor(); }

class PageBoxTest : public testsupport::UiTest {
protected:
    // The colours looked up by ItemColour exist once this has run; the static keeps a repeated
    // suite from registering them again.
    static void SetUpTestSuite() { [[maybe_unused]] static const int registered = GetPublicData()->InitDefaultItems(); }
    void SetUp() override {
        UiTest::SetUp();
        app_ = std::make_unique<CWinApp>();
        main_ = new CMDIFrameWnd;
        ASSERT_TRUE(main_->Create(nullptr, "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 700, 500)));
        app_->m_pMainWnd = main_;
        // Installed before the frame is created, so the frame finds it whenever it comes to make
        // its box.
        GetFrameServices().makeDataBox = &CCutPageBox::MakeFrameBox;
        frame_ = new CKxChildFrame;
        ASSERT_TRUE(frame_->Create(nullptr, "page", WS_CHILD | WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 400, 400),
                                   main_));
        SetLastPageFrame(frame_);
    }
    void TearDown() override {
        // The shared pointer to the frame is cleared first, so that nothing can reach the frame
        // through it while its window is being destroyed. The child frame goes before the main
        // window that holds it.
        SetLastPageFrame(nullptr);
        // Set-up may have stopped at its first assertion, before the frame was made.
        if (frame_) frame_->DestroyWindow();
        // A fresh FrameServices supplies the default factory, so the next test does not inherit
        // this one.
        GetFrameServices().makeDataBox = FrameServices().makeDataBox;
        app_->m_pMainWnd = nullptr;
        main_->DestroyWindow();
        app_.reset();
        UiTest::TearDown();
    }

    // Null when the frame has no box or one of another class, which is why the tests assert on it
    // before using it.
    CCutPageBox* Box() { return dynamic_cast<CCutPageBox*>(frame_->GetDataBox()); }
    // Converts the window's screen rectangle to the client coordinates of its parent, so results
    // do not depend on where the frame stands on the screen.
    static CRect Place(CWnd* window) {
        CRect r;
        window->GetWindowRect(&r);
        window->GetParent()->ScreenToClient(&r);
        return r;
    }
    // Measures with the box's own font, so expected widths follow the font and not fixed numbers.
    // The previous font goes back into the DC before the DC is destroyed.
    static int TextWidth(const char* text) {
        plat::RecordingDC dc(10, 10);
        CFont* previous = dc.SelectObject(CCutPageBox::BoxFont());
        const int width = dc.GetTextExtent(CString(text)).cx;
        dc.SelectObject(previous);
        return width;
    }
    // The leftmost x where a pixel of the colour shows on the line of the
    // box's client area, the rows inside its 3-pixel margin; -1 for none.
    int LeftmostOnLine(CCutPageBox* box, int line, int lines, COLORREF colour) {
        CRect client;
        box->GetClientRect(&client);
        const float height = static_cast<float>(client.Height() - 7) / static_cast<float>(lines);
        const int top = 5 + static_cast<int>(static_cast<float>(line) * height);
        const int bottom = 5 + static_cast<int>(static_cast<float>(line + 1) * height);
        // Going column by column makes the first hit the leftmost one. The outermost columns are
        // left out.
        for (int x = 1; x < client.right - 1; ++x) {
            for (int y = top; y < bottom; ++y) {
                if (ScreenPixel(box->m_hWnd, {x, y}) == colour) return x;
            }
        }
        return -1;
    }
    bool LineHolds(CCutPageBox* box, int line, int lines, COLORREF colour) {
        return LeftmostOnLine(box, line, lines, colour) >= 0;
    }

    std::unique_ptr<CWinApp> app_;
    CMDIFrameWnd* main_ = nullptr;
    CKxChildFrame* frame_ = nullptr;
};

TEST_F(PageBoxTest, TheFrameMakesOneChildBoxBelowItsTopSizedToTheNarrowestTimeAndToItsKind) {
    CCutPageBox* box = Box();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(frame_->GetDataBox(), box);
    EXPECT_TRUE(box->IsChildMode());
    EXPECT_EQ(box->GetParent(), frame_);
    EXPECT_EQ(box->GetFlags(), CCutPageBox::kPinned);
    const CRect place = Place(box);
    EXPECT_EQ(place.TopLeft(), CPoint(0, CCutPageBox::kAnchorOffset));
    EXPECT_EQ(place.Width(), TextWidth("19990909") + CCutPageBox::kTextPadding);
    const int row = box->GetRowHeight();
    ASSERT_GT(row, 5);
    // Before a kind is set the box is one row high. The 2 extra pixels stay the same for every
    // kind below, whatever the number of lines.
    EXPECT_EQ(place.Height(), row + 2);

    struct Case {
        int kind;
        int lines;
    };
    for (const Case& c : {Case{CCutPageBox::kBarKind, 18}, Case{CCutPageBox::kStockKind, 10},
                          Case{CCutPageBox::kNetValueBarKind, 20}, Case{CCutPageBox::kTickKind, 8},
                          Case{CCutPageBox::kIndexKind, 8}}) {
        SCOPED_TRACE(c.kind);
        box->SetKind(c.kind, frame_);
        EXPECT_EQ(box->GetKind(), c.kind);
        EXPECT_EQ(Place(box).Height(), row * c.lines + 2);
        EXPECT_EQ(Place(box).Width(), TextWidth("19990909") + CCutPageBox::kTextPadding);
    }
    // An unknown kind changes nothing; the pinned bit stays.
    box->SetKind(0x80, frame_);
    // The index kind is left over from the last case of the loop, so a rejected kind keeps the one
    // before it.
    EXPECT_EQ(box->GetKind(), CCutPageBox::kIndexKind);
    EXPECT_EQ(box->GetFlags() & CCutPageBox::kPinned, CCutPageBox::kPinned);
    // The pin button's command takes the pinned bit away again, which SetKind had kept through all
    // the changes.
    box->SendMessage(WM_COMMAND, CCutPageBox::kPinButtonId, 0);
    EXPECT_EQ(box->GetFlags() & CCutPageBox::kPinned, 0u);
}

TEST_F(PageBoxTest, RowsShowTheirLabelsAndValuesAndNoTextsHideTheBox) {
    CCutPageBox* box = Box();
    ASSERT_NE(box, nullptr);
    const std::vector<CString> texts = {"+10:31", "10.52", "+0.12", "10.40", "1200"};
    box->SetRows(&texts, nullptr, CCutPageBox::kStockKind, frame_);
    Pump();
    EXPECT_TRUE(box->IsWindowVisible());
    EXPECT_EQ(box->GetTexts(), texts);
    // Labels on even lines, the time on line 1, the volume on line 9.
    EXPECT_TRUE(LineHolds(box, 0, 10, ItemColour(7)));
    EXPECT_TRUE(LineHolds(box, 1, 10, ItemColour(15)));
    EXPECT_FALSE(LineHolds(box, 1, 10, ItemColour(7)));
    EXPECT_FALSE(LineHolds(box, 2, 10, ItemColour(15)));
    EXPECT_TRUE(LineHolds(box, 9, 10, ItemColour(13)));
    EXPECT_FALSE(LineHolds(box, 8, 10, ItemColour(13)));
    // A value's first character is its sign, which only colours it: only
    // the digits show, right-aligned 5 pixels inside the client area.
    const auto volumeLeft = [&](const char* volume) {
        const std::vector<CString> rows = {"+10:31", "+10.52", "+0.12", "+10.40", volume};
        box->SetRows(&rows, nullptr, CCutPageBox::kStockKind, frame_);
        Pump();
        return LeftmostOnLine(box, 9, 10, ItemColour(13));
    };
    CRect client;
    box->GetClientRect(&client);
    // If the plus were drawn, the text would begin further left than the width of the four digits
    // allows.
    EXPECT_GE(volumeLeft("+1200"), client.right - 5 - TextWidth("1200"));
    // Puts the first texts back, because the checks below compare with them.
    box->SetRows(&texts, nullptr, CCutPageBox::kStockKind, frame_);

    // No texts: hidden, the texts kept; a minimised main window takes none.
    box->SetRows(nullptr, nullptr, CCutPageBox::kStockKind, frame_);
    EXPECT_FALSE(box->IsWindowVisible());
    EXPECT_EQ(box->GetTexts(), texts);
    main_->ShowWindow(SW_MINIMIZE);
    const std::vector<CString> later = {"+10:32"};
    box->SetRows(&later, nullptr, CCutPageBox::kStockKind, frame_);
    EXPECT_FALSE(box->IsWindowVisible());
    // The rows offered while the main window is minimised are dropped and not stored for later.
    EXPECT_EQ(box->GetTexts(), texts);
}

// A bar's change keeps its sign (only the other values lose theirs), and
// the date, the box's widest text, stays clear of the box's frame.
TEST_F(PageBoxTest, ABarsChangeShowsItsMinusAndTheDateStaysInsideTheFrame) {
    CCutPageBox* box = Box();
    ASSERT_NE(box, nullptr);
    const std::vector<CString> texts = {" 20261215", "+3.20", "+3.30", "-3.10", "-3.15", "+1200", "+38.70",
                                        "-1.26%",    "-0.73%"};
    box->SetRows(&texts, nullptr, CCutPageBox::kBarKind, frame_);
    Pump();
    CRect client;
    box->GetClientRect(&client);
    const int change = LeftmostOnLine(box, 15, 18, ItemColour(10));
    ASSERT_GE(change, 0);
    EXPECT_LT(change, client.right - 5 - TextWidth("1.26%")) << "the minus shows left of the digits";
    EXPECT_GE(LeftmostOnLine(box, 1, 18, ItemColour(15)), 3) << "the date's first digit clear of the frame";
}

TEST_F(PageBoxTest, NewRowsBringACoveredBoxAboveItsSiblings) {
    CCutPageBox* box = Box();
    ASSERT_NE(box, nullptr);
    const std::vector<CString> texts = {"+10:31", "10.52"};
    box->SetRows(&texts, nullptr, CCutPageBox::kStockKind, frame_);
    // No previous sibling means that the box is at the top of the frame's children.
    EXPECT_EQ(::GetWindow(box->m_hWnd, GW_HWNDPREV), HWND());
    CWnd cover;
    ASSERT_TRUE(cover.Create(nullptr, "cover", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 300), frame_, 77));
    ::SetWindowPos(cover.m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // Makes sure that the cover really lies above the box; otherwise the last check would pass
    // without SetRows doing anything.
    ASSERT_NE(::GetWindow(box->m_hWnd, GW_HWNDPREV), HWND());
    box->SetRows(&texts, nullptr, CCutPageBox::kStockKind, frame_);
    EXPECT_EQ(::GetWindow(box->m_hWnd, GW_HWNDPREV), HWND());
    cover.DestroyWindow();
}

TEST_F(PageBoxTest, ACharacterTypedInTheBoxStartsTheKeyboardSpiritWithIt) {
    CCutPageBox* box = Box();
    ASSERT_NE(box, nullptr);
    // The character goes to the box itself, and the focus afterwards shows which window took over
    // the typing.
    box->SendMessage(WM_CHAR, '6', 0);
    CWnd* edit = CWnd::FromHandle(::GetFocus());
    ASSERT_NE(edit, nullptr);
    // The focus must have left the box, or the text read below would be the box's own.
    ASSERT_NE(edit, static_cast<CWnd*>(box));
    CString typed;
    edit->GetWindowText(typed);
    EXPECT_EQ(typed, "6");
    ::ShowWindow(::GetAncestor(edit->m_hWnd, GA_ROOT), SW_HIDE);
}

TEST_F(PageBoxTest, TheCornerCollapsesTheBoxWhereItIsAndItsBodyDragsIt) {
    CCutPageBox* box = Box();
    ASSERT_NE(box, nullptr);
    box->SetKind(CCutPageBox::kStockKind, frame_);
    const CRect open = Place(box);
    // The corner is hit 8 pixels from the right edge and 6 from the top. The same offsets work on
    // the collapsed box, whose width is 30.
    Click(box->m_hWnd, {open.Width() - 8, 6});
    EXPECT_EQ(Place(box), CRect(open.TopLeft(), CSize(30, 20)));
    EXPECT_NE(box->GetFlags() & CCutPageBox::kCollapsed, 0u);

    Drag(box->m_hWnd, {10, 10}, {60, 90});
    Pump();
    const CRect moved = Place(box);
    // The box moves by the distance dragged, 60 - 10 and 90 - 10, not to the point of release.
    EXPECT_EQ(moved.TopLeft(), open.TopLeft() + CSize(50, 80));

    Click(box->m_hWnd, {30 - 8, 6});
    // The open size returns at the place the collapsed box was dragged to, so the position before
    // collapsing is not restored.
    EXPECT_EQ(Place(box), CRect(moved.TopLeft(), open.Size()));
    EXPECT_EQ(box->GetFlags() & CCutPageBox::kCollapsed, 0u);
}

TEST_F(PageBoxTest, ABarTimeUpToTheLastMonthMinuteIsDrawnInTwoParts) {
    CCutPageBox* box = Box();
    ASSERT_NE(box, nullptr);
    box->SetKind(CCutPageBox::kBarKind, frame_);
    struct Case {
        const char* time;
        std::vector<std::string> drawn;
    };
    // Up to 12319999 the number is read as month, day, hour and minute and drawn as two halves
    // with its first digit kept. 20240315 is larger, so it is drawn as one value and loses its
    // first character like other signed texts.
    for (const Case& c : {Case{"12319999", {"1231", "9999"}}, Case{"03151030", {"0315", "1030"}},
                          Case{"20240315", {"0240315"}}}) {
        SCOPED_TRACE(c.time);
        const std::vector<CString> texts = {c.time};
        box->SetRows(&texts, nullptr, CCutPageBox::kBarKind, frame_);
        plat::RecordingDC dc(200, 400);
        box->DrawRows(&dc, 0, 0, 100, 300, 1, 18, 0);
        std::vector<std::string> values;
        for (const plat::DrawRecord& record : dc.RecordsOf(plat::DrawOp::Text)) {
            // Keeps the values of the first two lines: 300 / 18 is 16 in integers, so records
            // starting above y = 32 count, apart from the label.
            if (record.text != "时间" && record.rect.top < 300 / 18 * 2) values.push_back(record.text);
        }
        EXPECT_EQ(values, c.drawn);
    }
}

TEST_F(PageBoxTest, ALinkStartsHiddenSoALayoutThatKeepsItsVisibilityShowsNoEmptyBox) {
    // Nothing but the constructor runs here, so the hidden state is the link's own starting value.
    const PageDataBoxLink link(PageDataBoxLink::kIndexLayout);
    EXPECT_FALSE(link.IsVisible());
}

TEST_F(PageBoxTest, TheLinkGivesTheBoxTheRowsOfARegionsTexts) {
    struct Case {
        int layout;
        std::vector<CString> texts;
        std::vector<CString> rows;
    };
    // Layout 1 passes its texts on unchanged. Layouts 2, 64 and 258 drop the date in front, so six
    // texts become five, five become four and seven become six.
    for (const Case& c : {Case{1, {"+10:31", "3000.12", "+1.5", "99"}, {"+10:31", "3000.12", "+1.5", "99"}},
                          Case{2, {"03/15", "+10:31", "10.52", "+0.12", "10.40", "1200"},
                               {"+10:31", "10.52", "+0.12", "10.40", "1200"}},
                          Case{64, {"03/15", "+10:31", "7.1", "+0.1", "5"}, {"+10:31", "7.1", "+0.1", "5"}},
                          Case{258, {"03/15", "+10:31", "3520", "-4", "3518", "80", "700"},
                               {"+10:31", "3520", "-4", "3518", "80", "700"}}}) {
        SCOPED_TRACE(c.layout);
        EXPECT_EQ(PageDataBoxLink::RowsOf(c.layout, c.texts), c.rows);
    }
}

}  // namespace
}  // namespace charttest
