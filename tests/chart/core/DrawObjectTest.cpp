/*
 * Checks the objects placed on a chart view: the handles, hit tests and mouse drags of CKxDrawObj,
 * the export of CKxBase, the cell layout and keyboard handling of CDrawList, and the repainting of
 * CDrawTitle. Tests of geometry need no window; they pass a RecordingView and read back the
 * rectangles each object asked to repaint. Drags run on a real message loop: input is queued
 * first, and the press handler then keeps pumping messages until the drag ends. A message posted
 * just before the drag looks at capture and cursor clip from inside that loop.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chart/core/CDrawList.h"
#include "chart/core/CDrawTitle.h"
#include "chart/core/CKxDrawObj.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/IconApi.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/gdi/SystemMetricsApi.h"
#include "platform/gdi/TextConstants.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/ModalHook.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "tests/chart/core/ChartObjectFixture.h"
#include "tests/support/ui/UiTest.h"

namespace charttest {
namespace {

TEST(DrawObjectTest, HandlesSitOnTheCornersAndEdgeMiddlesWithTheirSizingCursors) {
    // Odd sizes show the rounding: the middles of 101 and 51 come out as 50 and 25. Handles 1 to 8
    // run clockwise from the top left corner, with the right and bottom ones on the rectangle's
    // exclusive edges. Handle 9 does not exist; it answers the top left corner and no cursor.
    const CKxDrawObj object(CRect(0, 0, 101, 51));
    struct Case {
        int handle;
        CPoint point;
        LPCSTR cursor;
    };
    for (const Case& c : {Case{1, {0, 0}, IDC_SIZENWSE}, Case{2, {50, 0}, IDC_SIZENS}, Case{3, {101, 0}, IDC_SIZENESW},
                          Case{4, {101, 25}, IDC_SIZEWE}, Case{5, {101, 51}, IDC_SIZENWSE},
                          Case{6, {50, 51}, IDC_SIZENS}, Case{7, {0, 51}, IDC_SIZENESW}, Case{8, {0, 25}, IDC_SIZEWE},
                          Case{9, {0, 0}, nullptr}}) {
        SCOPED_TRACE(c.handle);
        EXPECT_EQ(object.GetHandlePoint(c.handle), c.point);
        EXPECT_EQ(object.GetHandleCursor(c.handle), c.cursor ? LoadCursor(HINSTANCE(), c.cursor) : HCURSOR());
    }
}

TEST(DrawObjectTest, MovingAHandleMovesItsCornerOrEdgeAndAnUnknownHandleTheTopLeftCorner) {
    const CRect start(10, 20, 110, 70);
    const CPoint to(5, 90);
    // The target lies left of and below the start, so several results are reversed: handle 3 moves
    // top to 90 and right to 5, giving left 10 beyond right 5. MoveHandle stores this as it is and
    // does not swap the edges. Middle handles use one coordinate only: handle 2 takes the y,
    // handle 4 the x.
    const CRect expected[] = {
        {5, 90, 110, 70}, {10, 90, 110, 70}, {10, 90, 5, 70}, {10, 20, 5, 70},  {10, 20, 5, 90},
        {10, 20, 110, 90}, {5, 20, 110, 90}, {5, 20, 110, 70}, {5, 90, 110, 70},
    };
    for (int handle = 1; handle <= 9; ++handle) {
        SCOPED_TRACE(handle);
        RecordingView view;
        CKxDrawObj object(start);
        object.MoveHandle(handle, to.x, to.y, &view);
        EXPECT_EQ(object.GetPosRect(), expected[handle - 1]);
        // Both rectangles are repainted, the old one to remove the object from where it was and
        // the new one to show it.
        EXPECT_EQ(view.UpdatesOf(&object), (std::vector<CRect>{start, expected[handle - 1]}));
    }
}

TEST(DrawObjectTest, AHandleIsHitWithinThreeWindowPixelsOfItsPoint) {
    CKxDrawObj object(CRect(0, 0, 100, 50));
    RecordingView pixels;
    // Handle 5 sits at (100, 50). Its square runs from 3 below to 3 above in each direction with
    // the upper end left out, so 102 is hit and 103 is not, while -3 still hits handle 2 at (50,
    // 0).
    EXPECT_EQ(object.HitTestHandle(102, 52, &pixels), 5);
    EXPECT_EQ(object.HitTestHandle(103, 52, &pixels), 0);
    // Without a view one logical unit counts as one pixel.
    EXPECT_EQ(object.HitTestHandle(48, -3, nullptr), 2);
    EXPECT_EQ(object.HitTestHandle(50, 25, nullptr), 0);
    // Two pixels for each logical unit: the square is 1.5 units wide.
    RecordingView doubled(HWND(), 2);
    // Around (100, 50) the square runs from 98.5 to 101.5 across; both ends are cut to whole
    // units, which gives 98 to 101. So 102, a hit at the normal scale, now misses.
    EXPECT_EQ(object.HitTestHandle(102, 52, &doubled), 0);
    EXPECT_EQ(object.HitTestHandle(99, 49, &doubled), 5);
    EXPECT_EQ(object.GetHandleRect(5, &doubled), CRect(98, 48, 101, 51));
}

TEST(DrawObjectTest, IntersectionTakesBothRectanglesInNormalFormAndSkipsHiddenAndUnhittableObjects) {
    struct Case {
        const char* name;
        CRect own;
        CRect other;
        DWORD style;
        bool visible;
        bool expected;
    };
    // Touching is not intersecting: "apart" begins at x 50, where the object ends. An object of
    // zero width intersects nothing, even when the other rectangle surrounds it. The last two
    // cases overlap and fail only for their style or visibility.
    for (const Case& c : {Case{"reversed", {50, 40, 10, 0}, {20, 20, 30, 30}, 0, true, true},
                          Case{"other reversed", {10, 0, 50, 40}, {30, 30, 20, 20}, 0, true, true},
                          Case{"apart", {10, 0, 50, 40}, {50, 0, 60, 40}, 0, true, false},
                          Case{"empty object", {10, 10, 10, 40}, {0, 0, 60, 60}, 0, true, false},
                          Case{"never hit", {10, 0, 50, 40}, {20, 20, 30, 30}, CKxDrawObj::kStyleNeverHit, true,
                               false},
                          Case{"invisible", {10, 0, 50, 40}, {20, 20, 30, 30}, 0, false, false}}) {
        SCOPED_TRACE(c.name);
        CKxDrawObj object(c.own);
        object.AddStyle(c.style);
        object.Show(c.visible, nullptr);
        EXPECT_EQ(object.IntersectsRect(c.other), c.expected);
    }
}

TEST(DrawObjectTest, ASelectedObjectInvertsAFivePixelSquareOnEachHandleInTheFirstTwoPasses) {
    CKxDrawObj object(CRect(10, 10, 30, 20));
    const CRect clip(0, 0, 100, 100);
    // Uses a new device context for each call, so the count covers that one pass alone.
    const auto squaresDrawn = [&](int pass, const CRect& within) {
        plat::RecordingDC dc(100, 100);
        object.DrawHandles(&dc, pass, within);
        return dc.RecordsOf(plat::DrawOp::PatBlt);
    };
    EXPECT_TRUE(squaresDrawn(1, clip).empty());

    object.AddStyle(CKxDrawObj::kStyleSelected);
    const std::vector<plat::DrawRecord> squares = squaresDrawn(2, clip);
    ASSERT_EQ(squares.size(), 8u);
    for (int handle = 1; handle <= 8; ++handle) {
        const CPoint at = object.GetHandlePoint(handle);
        // Records come in handle order. The square reaches from 2 before the point to 3 after it
        // with the end left out, five pixels centred on the handle. Inverting lets a second
        // drawing take the squares away again.
        EXPECT_EQ(CRect(squares[handle - 1].rect), CRect(at.x - 2, at.y - 2, at.x + 3, at.y + 3)) << handle;
        EXPECT_EQ(squares[handle - 1].rop, DSTINVERT);
    }
    EXPECT_TRUE(squaresDrawn(3, clip).empty());
    // Clipping applies too: the rectangle given lies beyond all eight squares, so even a selected
    // object draws nothing.
    EXPECT_TRUE(squaresDrawn(1, CRect(40, 40, 50, 50)).empty());
}

// Notes each child that reports a move, so a test can tell one report from none or several.
class TestParent : public CKxBase {
public:
    TestParent() : CKxBase(CRect()) {}
    void OnChildMoved(CKxBase* child) override { moved.push_back(child); }
    std::vector<CKxBase*> moved;
};

enum class DragEnd { Release, Escape, RightPress };

// Gives an object a real window to be dragged in, with simulated mouse and keyboard input.
class ObjectDragTest : public testsupport::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The cases press the same point one after another. On a class with CS_DBLCLKS the second
        // press could arrive as WM_LBUTTONDBLCLK and never reach the press handler.
        window_ =
            MakeTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 800, 600}, HWND(), testsupport::kNoDoubleClickClass);
        SetFocus(window_);
        Pump();
        view_ = std::make_unique<RecordingView>(window_);
        // What holds the capture and the cursor while the drag runs.
        Handle(window_, WM_APP, [this](HWND, UINT, WPARAM, LPARAM) -> std::optional<LRESULT> {
            captureDuring_ = GetCapture();
            GetClipCursor(&clipDuring_);
            return 0;
        });
    }

    // Presses at from, moves to to and ends there; what the object's
    // press handler answered.
    int DragObject(CKxBase& object, POINT from, POINT to, DragEnd end) {
        // Stays -1 if the press never reaches the handler, which sets it apart from the object's
        // own answers 0 and 1.
        int result = -1;
        Handle(window_, WM_LBUTTONDOWN, [&](HWND, UINT, WPARAM flags, LPARAM at) -> std::optional<LRESULT> {
            // Posted before the object gets the press, so the drag's own loop dispatches it. If
            // the object refuses the drag, the message waits until the handler has returned and
            // finds no capture.
            PostMessage(window_, WM_APP, 0, 0);
            result = object.OnLButtonDown(static_cast<UINT>(flags), GET_X_LPARAM(at), GET_Y_LPARAM(at));
            return 0;
        });
        // All input is queued before Pump runs, because the press handler does not return until
        // the drag has read its end. The release is sent after Escape and after a right press as
        // well, so that no button is still down when the next case begins.
        backend_->MouseDown(from);
        backend_->MouseMove(to);
        if (end == DragEnd::Escape) backend_->PressKey(VK_ESCAPE);
        if (end == DragEnd::RightPress) backend_->MouseDown(to, VK_RBUTTON);
        backend_->MouseUp(to);
        if (end == DragEnd::RightPress) backend_->MouseUp(to, VK_RBUTTON);
        Pump();
        return result;
    }

    HWND window_;
    std::unique_ptr<RecordingView> view_;
    // Tests set this to no window before each drag, so a value left from an earlier drag cannot
    // pass for a new one.
    HWND captureDuring_;
    CRect clipDuring_;
};

TEST_F(ObjectDragTest, TheClipRectangleIsTheViewWindowLessTenPixelsAtTheSidesAndFifteenAtTopAndBottom) {
    CKxBase object{CRect()};
    CRect clip;
    // Without a view there is no window to measure, and the call fails.
    EXPECT_FALSE(object.GetDragClipRect(&clip));
    object.SetView(view_.get());
    EXPECT_TRUE(object.GetDragClipRect(&clip));
    EXPECT_EQ(clip, CRect(10, 15, 790, 585));
}

TEST_F(ObjectDragTest, AnObjectFollowsThePointerAsItsDragModeAllowsAndKeepsWhereEscapeLeftIt) {
    struct Case {
        const char* name;
        BYTE mode;
        CSize move;
        DragEnd end;
        CPoint expected;  // (0, 0): not moved
    };
    // Each mode drops the part of the movement it does not allow: horizontal turns (30, 20) into
    // (30, 0). If nothing remains, as with a sideways pull in vertical mode, the press answers 0
    // and the parent is not told. Escape and a right press end the drag but do not take the
    // movement back.
    for (const Case& c : {Case{"both", CKxBase::kDragBoth, {30, 20}, DragEnd::Release, {30, 20}},
                          Case{"horizontal", CKxBase::kDragHorizontal, {30, 20}, DragEnd::Release, {30, 0}},
                          Case{"vertical", CKxBase::kDragVertical, {0, 20}, DragEnd::Release, {0, 20}},
                          Case{"vertical moved sideways", CKxBase::kDragVertical, {30, 0}, DragEnd::Release, {0, 0}},
                          Case{"escape", CKxBase::kDragBoth, {-40, 25}, DragEnd::Escape, {-40, 25}},
                          Case{"right press", CKxBase::kDragVertical, {5, -30}, DragEnd::RightPress, {0, -30}}}) {
        SCOPED_TRACE(c.name);
        const CRect start(100, 100, 200, 160);
        TestParent parent;
        CKxDrawObj object(start);
        object.SetView(view_.get());
        object.SetParent(&parent);
        object.SetDragMode(c.mode);
        captureDuring_ = HWND();

        const CPoint from(150, 130);
        const bool moved = c.expected != CPoint(0, 0);
        EXPECT_EQ(DragObject(object, from, from + c.move, c.end), moved ? 1 : 0);
        EXPECT_EQ(object.GetPosRect(), start + c.expected);
        EXPECT_EQ(parent.moved, moved ? std::vector<CKxBase*>{&object} : std::vector<CKxBase*>{});

        // Capture and clip are taken even when the object ends up unmoved, and both must be given
        // back: the clip returns to the whole 1024 by 768 screen.
        EXPECT_EQ(captureDuring_, window_);
        EXPECT_EQ(clipDuring_, CRect(10, 15, 790, 585));
        EXPECT_EQ(GetCapture(), HWND());
        CRect clipAfter;
        GetClipCursor(&clipAfter);
        EXPECT_EQ(clipAfter, CRect(0, 0, 1024, 768));
        // The inverted frame is gone: the window shows its background.
        const COLORREF background = ScreenPixel(window_, {500, 500});
        EXPECT_EQ(ScreenPixel(window_, {150, 130}), background);
        EXPECT_EQ(ScreenPixel(window_, {151, 130}), background);
    }
}

TEST_F(ObjectDragTest, AnInvisibleObjectOrOneWithoutAViewWindowIsNotDragged) {
    CKxDrawObj hidden(CRect(100, 100, 200, 160));
    hidden.SetView(view_.get());
    hidden.AddStyle(CKxBase::kStyleHidden);
    CKxDrawObj unplaced(CRect(100, 100, 200, 160));
    RecordingView windowless;
    unplaced.SetView(&windowless);
    for (CKxDrawObj* object : {&hidden, &unplaced}) {
        captureDuring_ = HWND();
        // The answer is 0 and not -1, so the press did arrive and the object turned it down before
        // taking the capture.
        EXPECT_EQ(DragObject(*object, {150, 130}, {180, 150}, DragEnd::Release), 0);
        EXPECT_EQ(object->GetPosRect(), CRect(100, 100, 200, 160));
        EXPECT_EQ(captureDuring_, HWND());
    }
}

TEST_F(ObjectDragTest, ExportSavesOnlyPicturesAndSaysWhyOtherwise) {
    std::vector<std::string> messages;
    // Answers message boxes with OK and keeps their texts, so no box waits for a user. Other modal
    // requests are passed on with nullopt.
    plat::ModalHook::Scope answers([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.kind != plat::ModalKind::MessageBox) return std::nullopt;
        messages.emplace_back(request.text.GetString());
        return IDOK;
    });
    CKxBase object{CRect()};
    // Format 1 is refused with a message and still answers 0, as the saved picture does; only a
    // failed save answers -1. The return value alone does not tell a refusal from success.
    EXPECT_EQ(object.ExportData("C:\\JolenStar\\page.txt", 1, view_.get()), 0);
    EXPECT_EQ(object.ExportData("C:\\JolenStar\\page.bmp", 2, view_.get()), 0);
    EXPECT_TRUE(plat::ReadFileContents("C:\\JolenStar\\page.bmp").has_value());
    RecordingView windowless;
    EXPECT_EQ(object.ExportData("C:\\JolenStar\\other.bmp", 2, &windowless), -1);
    EXPECT_EQ(messages, (std::vector<std::string>{"对不起，此页面仅支持图形方式的导出！", "保存失败"}));
}

}  // namespace
}  // namespace charttest

namespace charttest {
namespace listtest {

// A view whose content area is the rectangle given, noting the extents
// objects tell it.
class ContentView : public RecordingView {
public:
    explicit ContentView(const CRect& content) : content_(content) {}
    void GetViewRect(RECT* rect) override { *rect = content_; }
    void OnViewSize(int cx, int cy) override { extents.emplace_back(cx, cy); }
    std::vector<CSize> extents;

private:
    CRect content_;
};

std::vector<CString> Items(int count) {
    std::vector<CString> texts;
    for (int item = 0; item < count; ++item) texts.push_back(CString("item") + CString(std::to_string(item).c_str()));
    return texts;
}

}  // namespace listtest

TEST(DrawListTest, ItemsArePlacedByRowsOrByColumnsWithTheCellAfterTheLast) {
    // With the column count given, the rows follow from the items: seven in three columns need
    // three rows. Index 7 maps to column 7 % 3 = 1 and row 7 / 3 = 2, the free cell after the last
    // item. It has a position but cannot be selected.
    CDrawList byRows(CRect(0, 0, 300, 90), 3, 0, nullptr, nullptr, 0);
    byRows.SetItems(listtest::Items(7), nullptr);
    EXPECT_EQ(byRows.ColumnCount(), 3);
    EXPECT_EQ(byRows.RowCount(), 3);
    EXPECT_EQ(byRows.IndexToCell(7), CPoint(1, 2));
    EXPECT_EQ(byRows.IndexToCell(8), CPoint(-1, -1));
    EXPECT_EQ(byRows.IndexToCell(-1), CPoint(-1, -1));
    EXPECT_EQ(byRows.CellToIndex(2, 1), 5);
    EXPECT_EQ(byRows.CellToIndex(-1, 0), -1);
    EXPECT_EQ(byRows.SelectItem(7, nullptr), -1);

    // Here the row count is given and the columns are filled first: index 4 is column 4 / 3 = 1,
    // row 4 % 3 = 1, and cell (2, 0) is index 2 · 3 = 6.
    CDrawList byColumns(CRect(0, 0, 300, 90), 0, 3, nullptr, nullptr, CDrawList::kStyleByColumn);
    byColumns.SetItems(listtest::Items(7), nullptr);
    EXPECT_EQ(byColumns.ColumnCount(), 3);
    EXPECT_EQ(byColumns.IndexToCell(4), CPoint(1, 1));
    EXPECT_EQ(byColumns.CellToIndex(2, 0), 6);
    // Neither given: one column.
    CDrawList single(CRect(0, 0, 100, 100), 0, 0, nullptr, nullptr, 0);
    single.SetItems(listtest::Items(4), nullptr);
    EXPECT_EQ(single.ColumnCount(), 1);
    EXPECT_EQ(single.RowCount(), 4);
}

TEST(DrawListTest, TheArrowsWrapAndStayOnOccupiedCells) {
    struct Case {
        int from;
        UINT key;
        CPoint to;
    };
    // Seven items in three columns: the last row holds only (0, 2).
    const Case cases[] = {
        {6, VK_RIGHT, {0, 2}}, {2, VK_RIGHT, {0, 0}}, {1, VK_RIGHT, {2, 0}}, {6, VK_DOWN, {0, 0}},
        {4, VK_DOWN, {1, 0}},  {3, VK_DOWN, {0, 2}},  {3, VK_LEFT, {2, 1}},  {6, VK_LEFT, {0, 2}},
        {2, VK_UP, {2, 1}},    {0, VK_UP, {0, 2}},    {1, VK_UP, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " key " << c.key);
        RecordingView view;
        CDrawList list(CRect(0, 0, 300, 90), 3, 0, nullptr, nullptr, 0);
        list.SetItems(listtest::Items(7), nullptr);
        // Selected without a view, so the two updates counted below come from the key alone, even
        // where the cell stays the same.
        list.SelectItem(c.from, nullptr);
        EXPECT_EQ(list.OnCursorKey(c.key, 1, 0, &view), 1);
        EXPECT_EQ(list.GetCurrentCell(), c.to);
        // The old and the new current cell are repainted.
        EXPECT_EQ(view.UpdatesOf(&list).size(), 2u);
    }
    CDrawList empty(CRect(0, 0, 300, 90), 3, 0, nullptr, nullptr, 0);
    EXPECT_EQ(empty.OnCursorKey(VK_DOWN, 1, 0, nullptr), 0);
}

TEST(DrawListTest, MultipleSelectionTogglesOnEnterAndAltCEmptiesIt) {
    CDrawList list(CRect(0, 0, 300, 90), 3, 0, nullptr, nullptr, CDrawList::kStyleMultiSelect);
    list.SetItems(listtest::Items(7), nullptr);
    list.SelectItem(4, nullptr);
    list.SelectItem(1, nullptr);
    // With multiple selection there is no single current index. The current cell still exists: it
    // is that of item 1, selected last, and Enter acts on it.
    EXPECT_EQ(list.GetCurrentIndex(), -1);
    EXPECT_EQ(list.FindSelected(1), 1);
    // The first Enter takes item 1 out, the second appends it again, so the selection keeps the
    // order in which items were added.
    EXPECT_EQ(list.OnCursorKey(VK_RETURN, 1, 0, nullptr), 1);
    EXPECT_EQ(list.GetSelection(), std::vector<UINT>{4});
    EXPECT_EQ(list.OnCursorKey(VK_RETURN, 1, 0, nullptr), 1);
    EXPECT_EQ(list.GetSelection(), (std::vector<UINT>{4, 1}));

    std::array<BYTE, 256> keys{};
    SetKeyboardState(keys.data());
    EXPECT_EQ(list.OnCursorKey('C', 1, 0, nullptr), 0);
    // The high bit marks a key as held. C counts only together with Alt; alone it is left to
    // others with 0.
    keys[VK_MENU] = 0x80;
    SetKeyboardState(keys.data());
    listtest::ContentView view(CRect(0, 0, 400, 300));
    EXPECT_EQ(list.OnCursorKey('C', 1, 0, &view), 1);
    keys[VK_MENU] = 0;
    SetKeyboardState(keys.data());
    EXPECT_TRUE(list.GetSelection().empty());
    // Any cell may have been selected, so the view's whole content area is repainted.
    EXPECT_EQ(view.UpdatesOf(&list).back(), CRect(0, 0, 400, 300));
    // Without multiple selection Enter is not the list's.
    CDrawList plain(CRect(0, 0, 300, 90), 3, 0, nullptr, nullptr, 0);
    plain.SetItems(listtest::Items(7), nullptr);
    EXPECT_EQ(plain.OnCursorKey(VK_RETURN, 1, 0, nullptr), 0);
}

TEST(DrawListTest, AListTallerThanTheContentIsLaidOutAgainWithoutTheScrollBarWidth) {
    const int scrollBar = GetSystemMetrics(SM_CXVSCROLL);
    listtest::ContentView lower(CRect(0, 0, 400, 100));
    CDrawList list(CRect(0, 0, 300, 200), 2, 4, nullptr, nullptr, 0);
    list.SetItems(listtest::Items(8), &lower);
    // Four rows of 50 make 200, more than the 100 visible, so the width is divided again after
    // taking off the scroll bar. The extent told to the view is a multiple of the cell width: with
    // a bar of 17 pixels, (300 - 17) / 2 is 141 and the extent 282.
    EXPECT_EQ(list.GetCellSize().cx, (300 - scrollBar) / 2);
    EXPECT_EQ(list.GetCellSize().cy, 50);
    EXPECT_EQ(lower.extents, (std::vector<CSize>{CSize(2 * ((300 - scrollBar) / 2), 200)}));
    EXPECT_EQ(list.GetCurrentCell(), CPoint(0, 0));

    listtest::ContentView roomy(CRect(0, 0, 400, 400));
    CDrawList fits(CRect(0, 0, 300, 200), 2, 4, nullptr, nullptr, 0);
    fits.SetItems(listtest::Items(8), &roomy);
    EXPECT_EQ(fits.GetCellSize().cx, 150);
    // When everything fits, the view is told no extent at all.
    EXPECT_TRUE(roomy.extents.empty());
}

TEST(DrawListTest, ATitleWithoutTextDrawsNothingAndRepaintsItsRectangle) {
    COLORREF colour = RGB(255, 255, 0);
    CDrawTitle title(CRect(5, 5, 105, 25), "名称", &colour, DT_CENTER | DT_SINGLELINE);
    plat::RecordingDC shown(120, 40);
    title.Draw(&shown, CRect(0, 0, 120, 40));
    ASSERT_EQ(shown.RecordsOf(plat::DrawOp::Text).size(), 1u);
    EXPECT_EQ(shown.RecordsOf(plat::DrawOp::Text)[0].color, colour);

    RecordingView view;
    // Afterwards Draw emits no record, not even a background, so the old text disappears only
    // because the view is asked to repaint the rectangle.
    title.SetText("", &view);
    EXPECT_EQ(view.UpdatesOf(&title), std::vector<CRect>{CRect(5, 5, 105, 25)});
    plat::RecordingDC empty(120, 40);
    title.Draw(&empty, CRect(0, 0, 120, 40));
    EXPECT_TRUE(empty.Records().empty());
}

}  // namespace charttest
