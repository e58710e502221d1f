/*
 * Tests the parts of dragging in dialogs: lists whose rows are reordered, a list of titles, a
 * splitter bar between two controls, and the image that follows a dragged cell. One parent window
 * plays every owner role these parts call back to and records the calls for the tests to compare.
 * The fixtures build on each other: the base one makes the parent and the drag list, and those for
 * title lists and splitters add their own controls. Input goes through simulated mouse events,
 * except that the splitter's handlers are called directly.
 */
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "disk/info/InfoIndexRecord.h"
#include "foundation/CPublicData.h"
#include "messages/RegisteredMessages.h"
#include "platform/base/CRect.h"
#include "platform/controls/ListBoxConstants.h"
#include "platform/gdi/CDC.h"
#include "platform/sys/Clock.h"
#include "platform/win/InputApi.h"
#include "platform/win/PaintApi.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowClassApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "platform/win/WindowTreeApi.h"
#include "tests/widgets/WidgetTest.h"
#include "widgets/CDlgSplitter.h"
#include "widgets/CDragImageSource.h"
#include "widgets/CDragImageWnd.h"
#include "widgets/CDragListBoxEx.h"
#include "widgets/CDragListOwner.h"
#include "widgets/CIndexListHost.h"
#include "widgets/CKxListBoxIndex.h"

namespace widgetstest {
namespace {

// A dialog-like parent: it owns drag lists, hosts index lists and draws
// grid cells for the drag image.
class COwnerWnd : public CWnd, public CDragListOwner, public CIndexListHost, public CDragImageSource {
public:
    void CommitRow(int nIndex) override { commits.push_back(nIndex); }
    void OnDragListDoubleClick(CDragListBoxEx* pList, const CString& strText) override {
        doubleClicks.push_back(pList->GetCurSel());
        // A failure here counts against whichever test is running when the list calls back.
        EXPECT_TRUE(strText.IsEmpty());
    }
    void ShowMaximisedText() override { ++maximised; }
    void DrawDragCell(CDC* pDC, int nRow, int nColumn, const RECT& rect) override {
        cells.push_back({nRow, nColumn});
        // A plain colour of its own, so a test can find this drawing again on the screen.
        pDC->FillSolidRect(&rect, RGB(0, 128, 0));
    }

    std::vector<int> commits;
    std::vector<int> doubleClicks;
    int maximised = 0;
    std::vector<std::pair<int, int>> cells;
};

// A splitter that gets its owner and both controls when it is built, which leaves Init nothing to
// look up.
class StackedSplitter : public CDlgSplitter {
public:
    StackedSplitter(CWnd* owner, CWnd* first, CWnd* second, int orientation) : CDlgSplitter(orientation) {
        SetOwner(owner);
        SetFirst(first);
        SetSecond(second);
    }
    BOOL Init() override { return TRUE; }
};

class DragPiecesTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        parent_ = MakeChild(owner_, 1, {10, 10, 600, 500});
        parentWnd_.SubclassWindow(parent_);
    }
    // Fills the fixture's one list. Its kind is set before the window exists. A test that calls
    // this again must first destroy the list's window, since the same object is created anew and
    // the old rows are freed here.
    CDragListBoxEx& MakeDragList(BYTE kind, std::vector<const char*> labels) {
        list_.m_nKind = kind;
        list_.Create(WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY,
                     CRect(20, 20, 220, 220), &parentWnd_, 500);
        rows_.clear();
        for (const char* label : labels) {
            rows_.push_back(std::make_unique<DragListRow>(DragListRow{0, label}));
            // The list gets only a pointer, and rows_ owns the row. Holding each row by unique_ptr
            // keeps its address the same while the vector grows.
            list_.SetItemDataPtr(list_.AddString(label), rows_.back().get());
        }
        Pump();
        return list_;
    }
    std::string Order() const {
        std::string order;
        for (int i = 0; i < list_.GetCount(); ++i) {
            CString text;
            list_.GetText(i, text);
            order += text.GetString();
            // Text and data pointer must travel together: a drop that moved only the text would
            // pass the order check but fail here.
            EXPECT_EQ(static_cast<const DragListRow*>(list_.GetItemDataPtr(i))->strLabel, text);
        }
        return order;
    }
    POINT RowScreenPoint(int row) const {
        CRect rect;
        list_.GetItemRect(row, &rect);
        return ScreenPoint(list_, {rect.left + 5, rect.top + 2});
    }

    HWND parent_;
    COwnerWnd parentWnd_;
    CDragListBoxEx list_;
    std::vector<std::unique_ptr<DragListRow>> rows_;
};

TEST_F(DragPiecesTest, ADroppedRowMovesBeforeTheRowItIsDroppedOnUnlessThatLeavesItWhereItWas) {
    struct Case {
        int source;
        int target;  // -1: below the rows
        const char* order;
        int selected;
    };
    // Dropping 0 on 3 puts A before D. With A taken out, D stands at index 2, so A lands there and
    // is selected. Dropping 2 on 3 would put C before D, where it already is, so nothing happens.
    // A missing source or target changes nothing either.
    const Case cases[] = {
        {0, 3, "BCADE", 2}, {3, 1, "ADBCE", 1}, {4, 0, "EABCD", 0},
        {2, 2, "ABCDE", -1}, {2, 3, "ABCDE", -1}, {-1, 2, "ABCDE", -1}, {1, -1, "ABCDE", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.source) + " on " + std::to_string(c.target));
        MakeDragList(1, {"A", "B", "C", "D", "E"});
        // With no selection at the start, -1 afterwards shows that the drop selected nothing.
        list_.SetCurSel(-1);
        // The list is 200 high, and this point has to lie below its five rows.
        const POINT at = c.target >= 0 ? RowScreenPoint(c.target) : ScreenPoint(list_, {5, 190});
        list_.Dropped(c.source, at);
        EXPECT_EQ(Order(), c.order);
        EXPECT_EQ(list_.GetCurSel(), c.selected);
        list_.DestroyWindow();
    }
    // The user's drag reaches the same drop.
    MakeDragList(1, {"A", "B", "C", "D", "E"});
    Drag(RowScreenPoint(0), RowScreenPoint(3));
    Pump();
    EXPECT_EQ(Order(), "BCADE");
}

TEST_F(DragPiecesTest, AKindTwoListCommitsTheRowItsSelectionLeavesAndKindsOneAndThreeReportDoubleClicks) {
    CDragListBoxEx& list = MakeDragList(2, {"A", "B", "C"});
    list.SetCurSel(0);
    // This point is in row 1, two pixels below its top. The first click leaves row 0, which is
    // committed. The second stays in row 1 and commits nothing.
    Click(list, {30, 2 + list.GetItemHeight(0)});
    Click(list, {30, 2 + list.GetItemHeight(0)});
    EXPECT_EQ(parentWnd_.commits, std::vector<int>{0});
    // Keeps the double click below from joining up with the clicks before it.
    plat::Clock::Advance(1000);
    DoubleClick(list, {30, 2});
    EXPECT_TRUE(parentWnd_.doubleClicks.empty());
    list.DestroyWindow();

    for (BYTE kind : {1, 3}) {
        MakeDragList(kind, {"A", "B", "C"});
        list_.SetCurSel(0);
        parentWnd_.commits.clear();
        Click(list_, {30, 2 + list_.GetItemHeight(0)});
        EXPECT_TRUE(parentWnd_.commits.empty());
        plat::Clock::Advance(1000);
        // This lands in row 2. The parent notes the selection at the time of the call, so each of
        // the two kinds adds one 2 and the row is already selected when the report comes.
        DoubleClick(list_, {30, 2 + 2 * list_.GetItemHeight(0)});
        list_.DestroyWindow();
    }
    EXPECT_EQ(parentWnd_.doubleClicks, (std::vector<int>{2, 2}));
}

TEST_F(DragPiecesTest, DragListRowsShowTheirLabelAndFrameTheSelection) {
    CDragListBoxEx& list = MakeDragList(1, {"指标", "成交量"});
    list.SetCurSel(1);
    Pump();
    auto dc = PaintRecorded(list);
    // One text for each row, in row order. The selected row keeps its black text and is marked
    // only by the one frame.
    const auto texts = dc->RecordsOf(plat::DrawOp::Text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1].text, "成交量");
    EXPECT_EQ(texts[1].color, RGB(0, 0, 0));
    EXPECT_EQ(texts[0].rect.left, 2);
    const auto frames = dc->RecordsOf(plat::DrawOp::FrameRect);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].brush.lbColor, RGB(0x00, 0x7D, 0xFA));
}

class IndexListTest : public DragPiecesTest {
protected:
    // The static makes the default items register once in the whole run, even if the suite is set
    // up again.
    static void SetUpTestSuite() { [[maybe_unused]] static const int registered = GetPublicData()->InitDefaultItems(); }
    CKxListBoxIndex& MakeIndexList(CWnd* parent, std::vector<const char*> titles) {
        // Unlike the drag list this one has no LBS_HASSTRINGS: its items are records, not strings.
        index_.Create(WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_NOTIFY, CRect(5, 5, 205, 205), parent, 600);
        for (const char* title : titles) {
            InfoIndexRecord record;
            std::strcpy(reinterpret_cast<char*>(record.bytes + InfoIndexRecord::kTitleOffset), title);
            // A mark outside the title, to show that the list keeps more of the record than its
            // text.
            record.bytes[0] = 7;
            // The record is gone after this turn of the loop, so the list needs its own copy for
            // GetRecord to work later.
            index_.AddItem(record.bytes);
        }
        Pump();
        return index_;
    }
    CKxListBoxIndex index_;
};

TEST_F(IndexListTest, ADoubleClickedTitleTellsTheTabStripAndShowsTheTextMaximised) {
    // The list sits in a pane (parent_) of the strip (owner_).
    CKxListBoxIndex& list = MakeIndexList(&parentWnd_, {"公司公告", "行业新闻", "研究报告"});
    EXPECT_EQ(list.GetRecord(1)->Title(), "行业新闻");
    EXPECT_EQ(list.GetRecord(1)->bytes[0], 7);
    // Neither a row nor the -1 used for no tab, so an unchanged value shows that the message never
    // came.
    int tab = -2;
    CWnd* pane = nullptr;
    Handle(owner_, g_msgChangeActiveTab, [&](HWND, UINT, WPARAM wParam, LPARAM lParam) {
        tab = static_cast<int>(wParam);
        const auto* change = reinterpret_cast<const CKxListBoxIndex::TabChange*>(lParam);
        EXPECT_EQ(change->nTab, -1);
        pane = change->pParent;
        return std::optional<LRESULT>(0);
    });
    ClearLog();
    // Two pixels into row 1, and 1 is what the message carries in wParam.
    DoubleClick(list, {20, list.GetItemHeight(0) + 2});
    EXPECT_EQ(tab, 1);
    EXPECT_EQ(pane, &parentWnd_);
    EXPECT_EQ(parentWnd_.maximised, 1);
    // The list's own selection and double-click notifications stay with it.
    for (const testsupport::Notification& told : Notifications(parent_)) {
        EXPECT_NE(told.code, UINT{LBN_SELCHANGE});
        EXPECT_NE(told.code, UINT{LBN_DBLCLK});
    }
    list.ResetContent();
    EXPECT_EQ(list.GetCount(), 0);
}

TEST_F(IndexListTest, WithoutAGrandparentADoubleClickOnlySelects) {
    CWnd top;
    top.CreateEx(0, testsupport::kTestClass, "top", WS_POPUP | WS_VISIBLE, CRect(100, 100, 400, 400), nullptr, 0);
    CKxListBoxIndex& list = MakeIndexList(&top, {"公司公告", "行业新闻"});
    int told = 0;
    Handle(HWND(), g_msgChangeActiveTab, [&](HWND, UINT, WPARAM, LPARAM) {
        ++told;
        return std::optional<LRESULT>(0);
    });
    DoubleClick(list, {20, 2});
    EXPECT_EQ(list.GetCurSel(), 0);
    EXPECT_EQ(told, 0);
    // The list belongs to the fixture and outlives the local window, so it is taken down first.
    list.DestroyWindow();
}

TEST_F(IndexListTest, TheSelectedTitleIsWhiteOnTheSelectionColourAndAnEmptyListShowsThePanel) {
    // The information background, for this test.
    COLORREF& panel = GetPublicData()->ColorMember(104).colour;
    // The colour is shared by the whole program, so the old value is kept and put back as soon as
    // the pixel has been read.
    const COLORREF saved = std::exchange(panel, RGB(0, 0, 70));
    CKxListBoxIndex& list = MakeIndexList(&parentWnd_, {});
    EXPECT_EQ(ScreenPixel(list, {50, 50}), RGB(0, 0, 70));
    panel = saved;
    list.AddItem(InfoIndexRecord().bytes);
    list.SetCurSel(0);
    Pump();
    auto dc = PaintRecorded(list);
    const auto texts = dc->RecordsOf(plat::DrawOp::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].color, RGB(255, 255, 255));
    // A point in the first row, where the selection colour fills the background.
    EXPECT_EQ(dc->GetPixel(100, 3), RGB(0, 128, 0));
}

class SplitterTest : public DragPiecesTest {
protected:
    // Two controls stacked with a 10-pixel bar between them, or side by
    // side with a 10-pixel bar.
    void MakeControls(bool sideBySide) {
        // Stacked, the bar covers y from 100 to 110; side by side, x from 200 to 210. The presses
        // at 105 and 205 hit its middle.
        first_ = MakeChild(parent_, 2, sideBySide ? RECT{10, 10, 200, 300} : RECT{10, 10, 300, 100});
        second_ = MakeChild(parent_, 3, sideBySide ? RECT{210, 10, 400, 300} : RECT{10, 110, 300, 300});
        splitter_ = std::make_unique<StackedSplitter>(&parentWnd_, CWnd::FromHandle(first_),
                                                      CWnd::FromHandle(second_), sideBySide ? 1 : 2);
        Pump();
    }
    // Each move is told as an axis, 0 for up and down and 1 for sideways, and a signed distance in
    // pixels.
    std::vector<std::pair<WPARAM, LPARAM>> Moves() const {
        std::vector<std::pair<WPARAM, LPARAM>> moves;
        for (const auto& record : Records(kSplitterMoved)) moves.emplace_back(record.wParam, record.lParam);
        return moves;
    }
    // These three call the handlers directly, with points in the parent's client coordinates, so
    // no message routing is involved.
    BOOL Press(POINT p) { return splitter_->OnLButtonDown(MK_LBUTTON, &p, &parentWnd_); }
    void MoveTo(POINT p) { splitter_->OnMouseMove(MK_LBUTTON, &p, &parentWnd_); }
    void ReleaseAt(POINT p) { splitter_->OnLButtonUp(0, &p, &parentWnd_); }

    HWND first_;
    HWND second_;
    std::unique_ptr<StackedSplitter> splitter_;
};

TEST_F(SplitterTest, ADraggedBarTellsTheOwnerHowFarItMovedKeptTwiceTheGapFromTheEdges) {
    struct Case {
        bool sideBySide;
        POINT press;
        POINT release;
        WPARAM axis;
        LPARAM moved;
    };
    // The distance is release minus press, after the release is held 20 pixels from the parent's
    // edges. The parent is 590 by 490: a release at y 3 counts as 20 and gives -85, one at 485
    // counts as 470 and gives 365.
    const Case cases[] = {
        {false, {50, 105}, {50, 160}, 0, 55},
        {false, {50, 105}, {50, 3}, 0, 20 - 105},           // kept 20 from the top
        {false, {50, 105}, {50, 485}, 0, 490 - 20 - 105},   // and from the bottom
        {true, {205, 50}, {100, 50}, 1, -105},
        {true, {205, 50}, {585, 50}, 1, 590 - 20 - 205},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.release.x * 1000 + c.release.y);
        MakeControls(c.sideBySide);
        ClearLog();
        ASSERT_TRUE(Press(c.press));
        // The parent holds the capture during the drag, so moves beyond its edges still reach it.
        EXPECT_EQ(GetCapture(), parent_);
        MoveTo(c.release);
        ReleaseAt(c.release);
        EXPECT_EQ(Moves(), (std::vector<std::pair<WPARAM, LPARAM>>{{c.axis, c.moved}}));
        EXPECT_FALSE(splitter_->IsTracking());
        EXPECT_EQ(GetCapture(), HWND());
        // The next case makes new controls in the same parent, so the old ones have to go.
        DestroyWindow(first_);
        DestroyWindow(second_);
    }
}

TEST_F(SplitterTest, APressOffTheBarOrAReleaseWhereItStartedMovesNothing) {
    MakeControls(false);
    ClearLog();
    EXPECT_FALSE(Press({50, 50}));
    ASSERT_TRUE(Press({50, 105}));
    // The bar goes 45 pixels down and all the way back. Only the distance at the release counts,
    // and a distance of zero is not told.
    MoveTo({50, 150});
    MoveTo({50, 105});
    ReleaseAt({50, 105});
    EXPECT_TRUE(Moves().empty());
    // Without its second control the splitter ignores presses.
    DestroyWindow(second_);
    EXPECT_FALSE(Press({50, 105}));
}

TEST_F(SplitterTest, TheTrackerIsInvertedWhileDraggedAndGoneAfterwards) {
    MakeControls(false);
    // The dialog paints its ground when erased.
    Handle(parent_, WM_ERASEBKGND, [](HWND hwnd, UINT, WPARAM wParam, LPARAM) {
        RECT client;
        GetClientRect(hwnd, &client);
        // For this message wParam is the device context to paint on.
        CDC::FromHandle(HDC(static_cast<DWORD>(wParam)))->FillSolidRect(&client, RGB(10, 20, 30));
        return std::optional<LRESULT>(TRUE);
    });
    InvalidateRect(parent_, nullptr, TRUE);
    Pump();
    const COLORREF ground = RGB(10, 20, 30);
    // Makes sure the ground is there first. Otherwise the inverted pixel below would prove
    // nothing.
    ASSERT_EQ(ScreenPixel(parent_, {50, 130}), ground);
    ASSERT_TRUE(Press({50, 105}));
    MoveTo({50, 130});
    EXPECT_NE(ScreenPixel(parent_, {50, 130}), ground);
    // The pointer went 25 down, from 105 to 130, so the bar's 100 to 110 becomes 125 to 135. Its
    // ends stay in line with the controls.
    EXPECT_EQ(splitter_->GetTrackerRect(), CRect(10, 125, 300, 135));
    ReleaseAt({50, 130});
    Pump();
    EXPECT_EQ(ScreenPixel(parent_, {50, 130}), ground);
}

TEST_F(SplitterTest, MoveSplitControlMovesOneEdgeOrTheWholeControl) {
    MakeControls(false);
    struct Case {
        int edge;
        BOOL alongX;
        RECT expected;
    };
    // The cases build on each other, as the control is not put back. Edge 1 moves the bottom from
    // 100 to 120, edge 0 then the top from 10 to 30, and edge 2 shifts the whole control 20 to the
    // right.
    const Case cases[] = {{1, FALSE, {10, 10, 300, 120}}, {0, FALSE, {10, 30, 300, 120}},
                          {2, TRUE, {30, 30, 320, 120}}};
    for (const Case& c : cases) {
        splitter_->MoveSplitControl(CWnd::FromHandle(first_), 20, c.edge, c.alongX);
        CRect rect;
        GetWindowRect(first_, &rect);
        parentWnd_.ScreenToClient(&rect);
        EXPECT_EQ(rect, CRect(c.expected));
    }
}

TEST_F(DragPiecesTest, TheDragImageShowsTheGridsCellAndKeepsThePointerInTheBandUntilItGoes) {
    const CRect grid = [&] {
        CRect rect;
        parentWnd_.GetWindowRect(&rect);
        return rect;
    }();
    auto* image = new CDragImageWnd;
    // The first rectangle is where the image appears. The second gives the band for the pointer,
    // and 4 and 2 are the row and column that the parent is asked to draw.
    ASSERT_TRUE(image->Create(CRect(200, 200, 260, 220), CRect(0, 300, 10, 340), &parentWnd_, 4, 2, FALSE, 0));
    // From here on the test uses only the handle and no longer touches the object.
    const HWND hwnd = image->m_hWnd;
    Pump();
    char name[32] = {};
    GetClassName(hwnd, name, sizeof name);
    EXPECT_STREQ(name, "ZELDragWnd");
    EXPECT_TRUE(GetWindowLong(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST);
    // A disabled window takes no mouse input, so the image doesn't get in the way of the drag
    // beneath it.
    EXPECT_FALSE(IsWindowEnabled(hwnd));
    EXPECT_EQ(parentWnd_.cells, (std::vector<std::pair<int, int>>{{4, 2}}));
    EXPECT_EQ(ScreenPixel(hwnd, {10, 10}), RGB(0, 128, 0));
    RECT clip;
    GetClipCursor(&clip);
    // The band sets only the top and bottom, 300 and 340. Left and right come from the parent's
    // edges, not from the band's 0 and 10.
    EXPECT_EQ(CRect(clip), CRect(grid.left, 300, grid.right, 340));
    DestroyWindow(hwnd);
    GetClipCursor(&clip);
    // Destroying the image frees the pointer again: the clip is the whole 1024 by 768 screen.
    EXPECT_EQ(CRect(clip), CRect(0, 0, 1024, 768));
}

}  // namespace
}  // namespace widgetstest
