/*
 * Tests how the vertical and horizontal splitter bars of a chart region keep neighbour ids, set a
 * cursor and resize the figures beside them. The first two tests use bars without a view or
 * region. The drag tests build a window, a view and a region, queue mouse and key input, and let
 * the region's press handler run the whole drag before it returns. Mouse capture and cursor clip
 * hold only during the drag, so a message posted just before that handler is called records them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "chart/figure/CDrawHorzSplitter.h"
#include "chart/figure/CDrawVertSplitter.h"
#include "platform/afx/CWinApp.h"
#include "platform/gdi/FillApi.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/IconApi.h"
#include "platform/win/CursorApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/PaintApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "tests/chart/core/RegionFixture.h"
#include "tests/support/ui/UiTest.h"

namespace charttest {
namespace {

TEST(SplitterBarTest, EachBarKeepsTheNeighbourPairOfItsDirection) {
    CDrawVertSplitter vert(CRect(), nullptr, nullptr);
    CDrawHorzSplitter horz(CRect(), nullptr, nullptr);
    // The four neighbour calls a region hands to every bar.
    for (CKxBase* bar : std::initializer_list<CKxBase*>{&vert, &horz}) {
        // Both bars get the same four calls, so the answer tells which pair a bar takes: 1 for an
        // id it keeps, 0 for one it ignores.
        const bool isVert = bar == &vert;
        EXPECT_EQ(bar->AddItem(CDrawSplitterBar::IdItem(11)), isVert ? 1 : 0);
        EXPECT_EQ(bar->AddSubItem(CDrawSplitterBar::IdItem(12)), isVert ? 1 : 0);
        EXPECT_EQ(bar->AddAboveItem(CDrawSplitterBar::IdItem(21)), isVert ? 0 : 1);
        EXPECT_EQ(bar->AddBelowItem(CDrawSplitterBar::IdItem(22)), isVert ? 0 : 1);
    }
    // TRUE asks for the neighbour on the left or above, FALSE for the one on the right or below.
    EXPECT_EQ(vert.GetNeighbourId(TRUE), 11);
    EXPECT_EQ(vert.GetNeighbourId(FALSE), 12);
    EXPECT_EQ(horz.GetNeighbourId(TRUE), 21);
    EXPECT_EQ(horz.GetNeighbourId(FALSE), 22);
    EXPECT_TRUE(vert.ContainsId(11, TRUE));
    EXPECT_FALSE(vert.ContainsId(11, FALSE)) << "held only in the other array";
    EXPECT_FALSE(horz.ContainsId(21, FALSE));
    EXPECT_EQ(vert.GetDragMode(), CKxBase::kDragHorizontal);
    EXPECT_EQ(horz.GetDragMode(), CKxBase::kDragVertical);

    // The horizontal bar is of every type while it has neighbours.
    EXPECT_TRUE(horz.IsType(CKxBase::kTypeSetCursor));
    EXPECT_FALSE(vert.IsType(CKxBase::kTypeSetCursor));
    // A rectangle that is not empty is set first, so the empty one seen after ClearItems shows
    // that the call resets it along with the ids.
    horz.SetRect(CRect(1, 2, 3, 4), nullptr);
    horz.ClearItems();
    EXPECT_FALSE(horz.HasNeighbours());
    EXPECT_FALSE(horz.IsType(CKxBase::kTypeClickable));
    EXPECT_TRUE(horz.GetRect().IsRectEmpty());
    EXPECT_EQ(horz.GetNeighbourId(TRUE), -1);
    vert.RemoveAll();
    EXPECT_EQ(vert.GetNeighbourId(FALSE), -1);
}

TEST(SplitterBarTest, TheCursorIsTheProgramsSplitterCursorOnlyForCodeZeroOnAVisibleBar) {
    CDrawVertSplitter vert(CRect(), nullptr, nullptr);
    CDrawHorzSplitter horz(CRect(), nullptr, nullptr);
    const HINSTANCE program = AfxGetResourceHandle();
    EXPECT_EQ(vert.OnSetCursor(0, 0, 0), 1);
    EXPECT_EQ(GetCursor(), LoadCursor(program, MAKEINTRESOURCE(CDrawVertSplitter::kCursorId)));
    EXPECT_EQ(horz.OnSetCursor(0, 0, 0), 1);
    EXPECT_EQ(GetCursor(), LoadCursor(program, MAKEINTRESOURCE(CDrawHorzSplitter::kCursorId)));
    EXPECT_EQ(vert.OnSetCursor(1, 0, 0), 0);
    vert.Show(FALSE, nullptr);
    EXPECT_EQ(vert.OnSetCursor(0, 0, 0), 0);
    // The horizontal cursor was the last one set, so finding it here shows that neither refused
    // call touched the cursor.
    EXPECT_EQ(GetCursor(), LoadCursor(program, MAKEINTRESOURCE(CDrawHorzSplitter::kCursorId)));
}

enum class DragEnd { Release, Escape, EscapeFirst, RightPress };

// A region of two figures with a bar between them, on a window at the
// screen's origin (client pixels are screen pixels).
class SplitterDragTest : public testsupport::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        PlaceRegion();
    }

    // A fresh window, view and region.
    void PlaceRegion() {
        if (window_) DestroyWindow(window_);
        window_ =
            MakeTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 800, 600}, HWND(), testsupport::kNoDoubleClickClass);
        // Key input goes to the focused window, and Escape has to reach this one during a drag.
        SetFocus(window_);
        Pump();
        // A white surface to see the inverted lines on.
        const HDC dc = GetDC(window_);
        PatBlt(dc, 0, 0, 800, 600, WHITENESS);
        ReleaseDC(window_, dc);
        // The region was given a raw pointer to the view, so it goes before the view is replaced.
        region_.reset();
        view_ = std::make_unique<ListView>(window_);
        region_ = std::make_unique<TestRegion>(CRect(0, 0, 400, 300), view_.get());
        captureDuring_ = HWND();
        clipDuring_.SetRectEmpty();
        // During a drag this runs while the press handler is still active, so the fields hold the
        // capture and clip of that moment, not those left afterwards.
        Handle(window_, WM_APP, [this](HWND, UINT, WPARAM, LPARAM) -> std::optional<LRESULT> {
            captureDuring_ = GetCapture();
            GetClipCursor(&clipDuring_);
            return 0;
        });
    }

    // Figures first | second split by a bar at barRect; across x when
    // vertical.
    CDrawSplitterBar* Split(bool vertical, const RECT& first, const RECT& barRect, const RECT& second) {
        // The neighbours are given to the bar by id, so the figures must exist first. Adding the
        // bar last makes it child 2 of the region.
        first_ = region_->AddProbeFigure("first", first, nullptr);
        second_ = region_->AddProbeFigure("second", second, nullptr);
        CDrawSplitterBar* bar;
        if (vertical) {
            bar = region_->AddObjectChild(std::make_unique<CDrawVertSplitter>(barRect, view_.get(), region_.get()));
            bar->AddItem(CDrawSplitterBar::IdItem(first_->GetId()));
            bar->AddSubItem(CDrawSplitterBar::IdItem(second_->GetId()));
            // The horizontal bar is of every type once it has neighbours, so only the vertical one
            // is given the clickable type here.
            bar->AddType(CKxBase::kTypeClickable);
        } else {
            bar = region_->AddObjectChild(std::make_unique<CDrawHorzSplitter>(barRect, view_.get(), region_.get()));
            bar->AddAboveItem(CDrawSplitterBar::IdItem(first_->GetId()));
            bar->AddBelowItem(CDrawSplitterBar::IdItem(second_->GetId()));
        }
        return bar;
    }

    // Presses at from, moves through the points and ends; what the
    // region's press handler answered.
    int DragThroughRegion(POINT from, std::vector<POINT> moves, DragEnd end) {
        int result = -1;
        Handle(window_, WM_LBUTTONDOWN, [&](HWND, UINT, WPARAM flags, LPARAM at) -> std::optional<LRESULT> {
            // Posted before the handler is called, because OnLButtonDown does not return until the
            // drag has ended.
            PostMessage(window_, WM_APP, 0, 0);
            result = region_->OnLButtonDown(static_cast<UINT>(flags), GET_X_LPARAM(at), GET_Y_LPARAM(at));
            return 0;
        });
        // The input is queued up front and handled in Pump; the press handler then takes the moves
        // and the ending from the queue itself.
        backend_->MouseDown(from);
        if (end == DragEnd::EscapeFirst) backend_->PressKey(VK_ESCAPE);
        for (POINT to : moves) backend_->MouseMove(to);
        const POINT last = moves.empty() ? from : moves.back();
        if (end == DragEnd::Escape) backend_->PressKey(VK_ESCAPE);
        if (end == DragEnd::RightPress) backend_->MouseDown(last, VK_RBUTTON);
        backend_->MouseUp(last);
        if (end == DragEnd::RightPress) backend_->MouseUp(last, VK_RBUTTON);
        Pump();
        return result;
    }

    HWND window_ = HWND();
    // Declared before region_, so it is destroyed after the region that points to it.
    std::unique_ptr<ListView> view_;
    std::unique_ptr<TestRegion> region_;
    // Set by Split for the current region; after PlaceRegion these two are out of date until Split
    // runs again.
    ProbeFigure* first_ = nullptr;
    ProbeFigure* second_ = nullptr;
    HWND captureDuring_ = HWND();
    CRect clipDuring_;
};

TEST_F(SplitterDragTest, DraggingAVerticalBarResizesTheFiguresBesideItWithinTenPixelsOfTheirFarEdges) {
    struct Case {
        const char* name;
        std::vector<POINT> moves;
        DragEnd end;
        int offset;  // 0: not moved
    };
    // Each offset is the last x minus the press at 201: 251 gives 50, 171 gives -30, 221 gives 20.
    for (const Case& c : {Case{"release", {{230, 150}, {251, 150}}, DragEnd::Release, 50},
                          Case{"right press keeps the offset", {{171, 90}}, DragEnd::RightPress, -30},
                          Case{"escape keeps the offset reached", {{221, 150}}, DragEnd::Escape, 20},
                          Case{"escape before a move", {{251, 150}}, DragEnd::EscapeFirst, 0},
                          Case{"back where it started", {{300, 150}, {201, 150}}, DragEnd::Release, 0}}) {
        SCOPED_TRACE(c.name);
        PlaceRegion();
        Split(true, CRect(0, 0, 199, 300), CRect(200, 0, 203, 300), CRect(204, 0, 400, 300));
        CKxBase* bar = region_->GetChild(2);
        EXPECT_EQ(DragThroughRegion({201, 150}, c.moves, c.end), c.offset != 0 ? 1 : 0);
        constexpr COLORREF background = 0xFFFFFF;
        // The bar keeps its width and the one-pixel gaps. With offset 50 it spans 250 to 253, the
        // first figure ends at 249 and the second starts at 254.
        EXPECT_EQ(bar->GetRect(), CRect(200 + c.offset, 0, 203 + c.offset, 300));
        EXPECT_EQ(first_->GetRect(), CRect(0, 0, c.offset != 0 ? 199 + c.offset : 199, 300));
        EXPECT_EQ(second_->GetRect(), CRect(c.offset != 0 ? 204 + c.offset : 204, 0, 400, 300));
        if (c.end != DragEnd::EscapeFirst) {
            EXPECT_EQ(captureDuring_, window_);
            EXPECT_EQ(clipDuring_, CRect(10, 0, 390, 300));
        }
        EXPECT_EQ(GetCapture(), HWND());
        CRect clipAfter;
        GetClipCursor(&clipAfter);
        // The clip is the whole test screen again, however the drag ended.
        EXPECT_EQ(clipAfter, CRect(0, 0, 1024, 768));
        // The last line stays for the repaint after a move; without one it
        // is gone, and so is every earlier line.
        const POINT lastMove = c.moves.back();
        if (c.offset != 0) {
            EXPECT_NE(ScreenPixel(window_, {lastMove.x, 100}), background);
        } else {
            // Inverting a pixel twice restores it, so each x where a line was drawn must be white
            // again. The values are the press and the moves of the two cases that end with offset
            // 0.
            for (int x : {201, 251, 300}) EXPECT_EQ(ScreenPixel(window_, {x, 100}), background) << x;
        }
    }
}

TEST_F(SplitterDragTest, DraggingAHorizontalBarResizesTheFiguresAboveAndBelowIt) {
    CDrawSplitterBar* bar = Split(false, CRect(0, 0, 400, 99), CRect(0, 100, 400, 103), CRect(0, 104, 400, 300));
    // Only y counts: 121 - 101 = 20 takes the bar from 100 to 120, while the 10 pixels in x are
    // ignored.
    EXPECT_EQ(DragThroughRegion({50, 101}, {{60, 121}}, DragEnd::Release), 1);
    EXPECT_EQ(bar->GetRect(), CRect(0, 120, 400, 123));
    EXPECT_EQ(first_->GetRect(), CRect(0, 0, 400, 119));
    EXPECT_EQ(second_->GetRect(), CRect(0, 124, 400, 300));
    EXPECT_EQ(clipDuring_, CRect(0, 10, 400, 290));
}

TEST_F(SplitterDragTest, ABarWithoutNeighboursOrFoundNeighboursStaysAndALayoutSkipsMissingIds) {
    CDrawSplitterBar* bar = Split(true, CRect(0, 0, 199, 300), CRect(200, 0, 203, 300), CRect(204, 0, 400, 300));
    bar->RemoveAll();
    EXPECT_EQ(DragThroughRegion({201, 150}, {{251, 150}}, DragEnd::Release), 0);
    // The recording message found no capture, so the press did not start a drag.
    EXPECT_EQ(captureDuring_, HWND());
    EXPECT_EQ(bar->GetRect(), CRect(200, 0, 203, 300));

    // A bar's edges are taken in order; unknown ids are skipped.
    bar->AddItem(CDrawSplitterBar::IdItem(0xFFFFFF));
    bar->AddSubItem(CDrawSplitterBar::IdItem(second_->GetId()));
    // The left edge, 303, lies beyond the right edge, 300. Put in order, the bar ends at 303 and
    // the second figure starts one pixel further, at 304. The first figure stays because RemoveAll
    // dropped its id.
    bar->MoveTo(CRect(303, 0, 300, 300));
    bar->RecalcLayout();
    EXPECT_EQ(second_->GetRect(), CRect(304, 0, 400, 300));
    EXPECT_EQ(first_->GetRect(), CRect(0, 0, 199, 300));
}

}  // namespace
}  // namespace charttest
