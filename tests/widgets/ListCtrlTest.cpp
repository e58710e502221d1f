/*
 * Drives list controls with simulated mouse and keyboard input and records what they tell their
 * parent and grandparent. The fixture's handlers sort two messages into vectors: kListNotify into
 * reports_, and the registered drag message into drags_ plus a copy of the row or point it
 * carries. Tests create a list of a given type with three known rows, send input, pump the queue
 * and compare the vectors. The type number decides who gets a report, what its argument means, and
 * how rows react to clicks, keys and drags.
 */
#include <memory>
#include <string>
#include <vector>

#include "formula/NameValuePair.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CClientDC.h"
#include "platform/base/CRect.h"
#include "platform/controls/ListViewConstants.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/IconApi.h"
#include "platform/gdi/ImageListApi.h"
#include "platform/sys/Clock.h"
#include "platform/win/CursorApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowApi.h"
#include "tests/widgets/WidgetTest.h"
#include "widgets/CListCtrlEx.h"
#include "widgets/CListHeaderCtrl.h"
#include "widgets/CZelListCtrlBase.h"

namespace widgetstest {
namespace {

constexpr int kListId = 300;
constexpr int kRowHeight = 18;
// Indexed by row; row r also carries item data 101 + r, so row 1 is "乙股" with 102.
const char* const kRowTexts[] = {"甲股", "乙股", "丙股"};

// One report a window got: WM_USER+10 or "Compile Drag Data", its code and
// its argument (the text a string argument holds, else the number).
struct ListReport {
    HWND to;
    UINT message;
    WPARAM code;
    std::string arg;
    friend bool operator==(const ListReport&, const ListReport&) = default;
};

// Lets a failed comparison print the report's fields.
std::ostream& operator<<(std::ostream& out, const ListReport& report) {
    return out << "{" << report.to.value << ", " << report.message << ", " << report.code << ", " << report.arg
               << "}";
}

// Counts its drags and treats them as double clicks when asked.
class CCountingList : public CZelListCtrlBase {
public:
    // Returning 1 makes the list treat the drag as a double click. The base loop is then not
    // entered, so the test needs no moves to end it.
    int DragLoop(UINT nFlags, CPoint point) override {
        ++drags;
        return treatAsDoubleClick ? 1 : CZelListCtrlBase::DragLoop(nFlags, point);
    }
    int drags = 0;
    bool treatAsDoubleClick = false;
};

class ListCtrlTest : public WidgetTest {
protected:
    // The same handler sits on the parent and on the owner, which is the list's grandparent. Each
    // report keeps the window it reached, so a report sent to the wrong one shows up.
    void SetUp() override {
        WidgetTest::SetUp();
        parent_ = MakeChild(owner_, 1, {10, 10, 600, 400});
        parentWnd_.SubclassWindow(parent_);
        for (HWND to : {parent_, owner_}) {
            Handle(to, kListNotify, [this](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
                // The message does not say whether lParam is a number or the address of a CString,
                // so the test sets textArgs_ beforehand. A wrong setting would read a number as an
                // address. Press notices and zero arguments are taken as numbers in either case.
                const bool text = textArgs_ && wParam != kListPressNotice && lParam;
                reports_.push_back({hwnd, message, wParam,
                                    text ? std::string(reinterpret_cast<const CString*>(lParam)->GetString())
                                         : std::to_string(lParam)});
                return std::optional<LRESULT>(0);
            });
        }
        Handle(parent_, g_msgCompileDragData, [this](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
            drags_.push_back({hwnd, message, wParam, std::to_string(lParam)});
            // The code tells what lParam points to: an LVITEM for a double click or when the code
            // is the parent CWnd's own address, else a POINT. The contents are copied at once, so
            // no pointer is kept after the call.
            if (wParam == kListDoubleClick || wParam == reinterpret_cast<WPARAM>(&parentWnd_)) {
                const auto* item = reinterpret_cast<const LVITEM*>(lParam);
                checks_.push_back({item->iItem, item->iImage, static_cast<int>(item->lParam)});
            } else {
                points_.push_back(*reinterpret_cast<const POINT*>(lParam));
            }
            return std::optional<LRESULT>(0);
        });
    }

    // A report list of three rows (item data 101 to 103) with two columns.
    template <class List = CZelListCtrlBase>
    List& MakeList(BYTE type, DWORD style = 0) {
        auto list = std::make_unique<List>();
        list->Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS | style, CRect(20, 20, 320, 220),
                     &parentWnd_, kListId);
        // Has to follow Create: setting the type is what gives the list its images and extended
        // style, and creation alone does not.
        list->SetListType(type);
        list->InsertColumn(0, "名称", LVCFMT_LEFT, 80);
        list->InsertColumn(1, "代码", LVCFMT_LEFT, 80);
        for (int row = 0; row < 3; ++row) {
            // Image 0 is the unchecked state in the types with check images.
            list->InsertItem(LVIF_TEXT | LVIF_PARAM | LVIF_IMAGE, row, kRowTexts[row], 0, 0, 0, 101 + row);
            list->SetItemText(row, 1, "600000");
        }
        List& result = *list;
        // The fixture owns the list from here on. Moving the unique_ptr does not move the list, so
        // the returned reference stays valid.
        lists_.push_back(std::move(list));
        // Drops what the list reported while it was being filled, so tests start with an empty
        // record.
        reports_.clear();
        Pump();
        return result;
    }
    // In client coordinates. The default x of 60 lies in the 80 wide first column and to the right
    // of a 16 wide icon.
    POINT RowPoint(CListCtrl& list, int row, int x = 60) const {
        CRect rect;
        list.GetItemRect(row, &rect, LVIR_BOUNDS);
        return {x, rect.top + 4};
    }
    // Used mostly to leave out the press notice, which would otherwise stand between the reports
    // under test.
    std::vector<ListReport> ReportsBut(WPARAM code) const {
        std::vector<ListReport> kept;
        for (const ListReport& report : reports_) {
            if (report.code != code) kept.push_back(report);
        }
        return kept;
    }
    // Moves queued in a row make one move; a key between keeps them apart.
    void MoveApart(POINT screen) {
        // The coordinates are screen ones, unlike those of RowPoint.
        backend_->MouseMove(screen);
        backend_->KeyDown(VK_SHIFT);
        backend_->KeyUp(VK_SHIFT);
    }
    static int Image(CListCtrl& list, int row) {
        LVITEM item;
        item.mask = LVIF_IMAGE;
        item.iItem = row;
        list.GetItem(&item);
        return item.iImage;
    }

    struct Check {
        int row;
        int image;
        int data;
        friend bool operator==(const Check&, const Check&) = default;
    };

    HWND parent_;
    CWnd parentWnd_;
    // Set this before the input that causes the reports, to match the kind of argument expected.
    bool textArgs_ = false;
    std::vector<ListReport> reports_;
    std::vector<ListReport> drags_;
    std::vector<Check> checks_;
    std::vector<POINT> points_;
    std::vector<std::unique_ptr<CZelListCtrlBase>> lists_;
};

TEST_F(ListCtrlTest, EachListTypeReportsItsSelectionAndDoubleClickAsItsTableSays) {
    constexpr WPARAM kDbl = kListDoubleClick;
    // A report's argument is a text (T) or a number (N).
    enum Arg { N, T };
    struct Case {
        BYTE type;
        bool toGrandparent;
        Arg selectionArg;
        std::vector<std::pair<WPARAM, std::string>> selection;
        Arg doubleClickArg;
        std::vector<std::pair<WPARAM, std::string>> doubleClick;
    };
    // Each row gives the reports for one click and then one double click on row 1; an empty list
    // means none. Types 4 and 8 pack the item data into the code's high word: MAKELONG(4, 102) is
    // 102 * 65536 + 4 = 6684676. Type 17 alone reports to the grandparent.
    const Case cases[] = {
        {1, false, T, {{1, "乙股"}}, N, {{kDbl, "10"}}},
        {2, false, N, {}, N, {{2, "102"}}},
        {4, false, T, {{MAKELONG(4, 102), "乙股"}}, T, {{kDbl, "乙股"}}},
        {8, false, T, {{MAKELONG(8, 102), "乙股"}}, N, {{kDbl, "10"}}},
        {16, false, T, {{16, "乙股"}}, T, {{kDbl, "乙股"}}},
        {17, true, N, {{17, "102"}}, N, {{kDbl, "102"}}},
        {20, false, T, {{20, "乙股"}}, N, {}},
        {21, false, N, {{21, "102"}}, N, {{kDbl, "102"}}},
        {22, false, N, {}, N, {{22, "102"}}},
        {23, false, T, {{23, "乙股"}}, N, {{23, "0"}}},
        {5, false, T, {{5, "乙股"}}, N, {}},
        {0, false, T, {{0, "乙股"}}, N, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        CZelListCtrlBase& list = MakeList(c.type);
        const HWND to = c.toGrandparent ? owner_ : parent_;
        const auto expected = [&](const std::vector<std::pair<WPARAM, std::string>>& rows) {
            std::vector<ListReport> all;
            for (const auto& [code, arg] : rows) all.push_back({to, kListNotify, code, arg});
            return all;
        };
        textArgs_ = c.selectionArg == T;
        Click(list, RowPoint(list, 1));
        // Moves the clock on so that this click and the double click below are not taken as one
        // series.
        plat::Clock::Advance(1000);
        ASSERT_FALSE(reports_.empty());
        // The press notice comes first and goes to the direct parent, for type 17 as well.
        EXPECT_EQ(reports_.front(), (ListReport{parent_, kListNotify, kListPressNotice, "0"}));
        EXPECT_EQ(ReportsBut(kListPressNotice), expected(c.selection));
        reports_.clear();
        textArgs_ = c.doubleClickArg == T;
        DoubleClick(list, RowPoint(list, 1));
        // Row 1 is already selected, so the double click brings no second selection report.
        EXPECT_EQ(ReportsBut(kListPressNotice), expected(c.doubleClick));
        // The next list is created at the same place, and this window must not take its clicks.
        // The object itself stays in lists_.
        list.DestroyWindow();
    }
}

TEST_F(ListCtrlTest, SettingTheTypeChoosesTheImagesAndReplacesTheExtendedStyle) {
    struct Case {
        BYTE type;
        DWORD extended;
        int imageHeight;
    };
    // 28601 holds 16 x 18 images, 28604 16 x 16 ones.
    const Case cases[] = {{1, LVS_EX_HEADERDRAGDROP, 18}, {18, LVS_EX_HEADERDRAGDROP | LVS_EX_GRIDLINES, 16},
                          {20, LVS_EX_FULLROWSELECT, 18}, {21, LVS_EX_FULLROWSELECT, 16},
                          {22, LVS_EX_FULLROWSELECT, 18}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        CZelListCtrlBase list;
        // Setting the type before the window exists is allowed, but the style and images need the
        // second call below.
        list.SetListType(c.type);
        list.Create(WS_CHILD | LVS_REPORT, CRect(0, 0, 100, 100), &parentWnd_, kListId);
        // Creation alone leaves the images unset and allows header drags.
        EXPECT_EQ(list.GetImageList(LVSIL_SMALL), nullptr);
        EXPECT_EQ(list.GetExtendedStyle(), LVS_EX_HEADERDRAGDROP);
        // Adds grid lines so the test can tell replacing from merging: for type 1 they must be
        // gone afterwards.
        list.SetExtendedStyle(LVS_EX_HEADERDRAGDROP | LVS_EX_GRIDLINES);
        // Type 21 takes its images from this member, so it must be set before SetListType. With
        // 28604 the height becomes 16.
        if (c.type == 21) list.m_nTypeBitmap = 28604;
        list.SetListType(c.type);
        EXPECT_EQ(list.GetExtendedStyle(), c.extended);
        CImageList* images = list.GetImageList(LVSIL_SMALL);
        ASSERT_NE(images, nullptr);
        int width = 0;
        int height = 0;
        ImageList_GetIconSize(images->GetSafeHandle(), &width, &height);
        EXPECT_EQ(width, 16);
        EXPECT_EQ(height, c.imageHeight);
    }
}

TEST_F(ListCtrlTest, ACheckListTogglesByClickOrSpaceAndChecksOrClearsAllWithCtrlOrShiftA) {
    CZelListCtrlBase& list = MakeList(18);
    // The click selects row 1 and flips its image from 0 to 1; Space below then acts on the same
    // row and flips it back.
    Click(list, RowPoint(list, 1));
    EXPECT_EQ(Image(list, 1), 1);
    EXPECT_EQ(checks_, (std::vector<Check>{{1, 1, 102}}));
    PressKey(VK_SPACE);
    EXPECT_EQ(Image(list, 1), 0);

    checks_.clear();
    backend_->KeyDown(VK_CONTROL);
    PressKey('A');
    backend_->KeyUp(VK_CONTROL);
    Pump();
    // Ctrl+A reports row by row from the top, with each row's new image and its item data.
    EXPECT_EQ(checks_, (std::vector<Check>{{0, 1, 101}, {1, 1, 102}, {2, 1, 103}}));
    std::vector<NameValuePair> checked;
    // A pair holds the first column's text and the item data, here "丙股" and 103 for the last row.
    EXPECT_EQ(list.GetCheckedItems(checked), 3);
    EXPECT_EQ(checked[2].name, "丙股");
    EXPECT_EQ(checked[2].value, 103);

    backend_->KeyDown(VK_SHIFT);
    PressKey('A');
    backend_->KeyUp(VK_SHIFT);
    Pump();
    checked.clear();
    EXPECT_EQ(list.GetCheckedItems(checked), 0);
    // Ctrl wins over Shift; A alone changes nothing.
    for (int vk : {VK_CONTROL, VK_SHIFT}) backend_->KeyDown(vk);
    PressKey('A');
    for (int vk : {VK_CONTROL, VK_SHIFT}) backend_->KeyUp(vk);
    Pump();
    EXPECT_EQ(list.GetCheckedItems(checked), 3);
    // Emptied first, so that anything the plain A changed would show.
    checks_.clear();
    PressKey('A');
    EXPECT_TRUE(checks_.empty());

    // A double click hands the row over as it is now.
    DoubleClick(list, RowPoint(list, 0));
    ASSERT_FALSE(drags_.empty());
    // Looks at the last report alone, because toggles arrive through the same message.
    EXPECT_EQ(drags_.back().code, kListDoubleClick);
}

TEST_F(ListCtrlTest, ATypeNineteenListTogglesOnlyOnTheRowsIcon) {
    CZelListCtrlBase& list = MakeList(19);
    CRect icon;
    list.GetItemRect(0, &icon, LVIR_ICON);
    // Twenty pixels right of the icon is still on the row, so this click may select it but must
    // not check it.
    Click(list, RowPoint(list, 0, icon.right + 20));
    EXPECT_EQ(Image(list, 0), 0);
    Click(list, icon.CenterPoint());
    EXPECT_EQ(Image(list, 0), 1);
    // One report for two clicks: the one beside the icon sent none.
    EXPECT_EQ(checks_.size(), 1u);
}

TEST_F(ListCtrlTest, RowsDragOnlyForTypesThatAllowItAndADragTreatedAsADoubleClickReportsOne) {
    struct Case {
        BYTE type;
        BOOL enabled;
        int drags;
    };
    // Types 4, 16, 17 and 21 refuse to drag even with m_bDragEnabled set, while type 1 stops
    // dragging once the flag is cleared.
    const Case cases[] = {{1, TRUE, 1}, {22, TRUE, 1}, {4, TRUE, 0},  {16, TRUE, 0},
                          {17, TRUE, 0}, {21, TRUE, 0}, {1, FALSE, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        auto& list = MakeList<CCountingList>(c.type);
        list.m_bDragEnabled = c.enabled;
        list.treatAsDoubleClick = true;
        // Selects the row before the drag; its report is cleared below so that it cannot be
        // mistaken for the drag's.
        Click(list, RowPoint(list, 0));
        plat::Clock::Advance(1000);
        reports_.clear();
        Drag(list, RowPoint(list, 0), RowPoint(list, 2));
        Pump();
        EXPECT_EQ(list.drags, c.drags);
        // Type 22 reports a double click under its own number, and a click brings no such report,
        // so code 22 here comes from the drag.
        if (c.type == 22) {
            ASSERT_FALSE(ReportsBut(kListPressNotice).empty());
            EXPECT_EQ(ReportsBut(kListPressNotice).back().code, WPARAM{22});
        }
        list.DestroyWindow();
    }
}

TEST_F(ListCtrlTest, ATypeEightDragReportsWhereItGoesAndDropsOnlyOutsideTheList) {
    CZelListCtrlBase& list = MakeList(8);
    Click(list, RowPoint(list, 0));
    plat::Clock::Advance(1000);
    const POINT start = ScreenPoint(list, RowPoint(list, 0));
    const POINT inside = ScreenPoint(list, RowPoint(list, 2));
    // The list is 300 wide, so client x 400 lies outside it.
    const POINT outside = ScreenPoint(list, {400, 100});
    backend_->MouseDown(start);
    // The first move starts the drag loop and the loop sees just the moves after it, so the way
    // out needs a second, separate move.
    MoveApart({start.x, start.y + 1});
    MoveApart(outside);
    backend_->MouseUp(outside);
    Pump();
    // Code 0 is a report during the drag and code 1 the drop. The drop's point is in screen
    // coordinates.
    ASSERT_EQ(drags_.size(), 2u);
    EXPECT_EQ(drags_[0].code, 0u);
    EXPECT_EQ(drags_[1].code, 1u);
    EXPECT_EQ(points_.back().x, outside.x);
    EXPECT_EQ(points_.back().y, outside.y);
    // The mouse capture must be released, or later input would still go to this list.
    EXPECT_EQ(GetCapture(), HWND());

    // Ending inside, or outside without a move in the loop, drops nothing.
    for (POINT end : {inside, outside}) {
        drags_.clear();
        plat::Clock::Advance(1000);
        backend_->MouseDown(start);
        MoveApart(end);
        // The inside case gets a second move so that the loop really sees the pointer inside the
        // list; the outside case is left with the move that starts the loop.
        if (end.x == inside.x) MoveApart(inside);
        backend_->MouseUp(end);
        Pump();
        // The number of drag reports is left open; the point is that no drop, code 1, is among
        // them.
        for (const ListReport& drag : drags_) EXPECT_EQ(drag.code, 0u);
    }
    // Esc cancels the drop.
    drags_.clear();
    plat::Clock::Advance(1000);
    backend_->MouseDown(start);
    MoveApart({start.x, start.y + 1});
    MoveApart(outside);
    // Esc comes while the pointer is outside and before the button is released, where a drop would
    // otherwise follow.
    backend_->KeyDown(VK_ESCAPE);
    backend_->MouseUp(outside);
    Pump();
    for (const ListReport& drag : drags_) EXPECT_EQ(drag.code, 0u);
}

TEST_F(ListCtrlTest, OwnerDrawnRowsShortenTextsThatDoNotFitAndStopAtAnEmptyColumn) {
    CZelListCtrlBase& list = MakeList(1, LVS_OWNERDRAWFIXED);
    list.SetItemText(0, 0, "上海浦东发展银行");
    list.SetItemText(1, 0, "AB");
    CClientDC measure(&list);
    // A new DC has the system font selected. The width must be measured in the list's own font, or
    // the column would not hold the intended number of characters.
    measure.SelectObject(HGDIOBJ(static_cast<DWORD>(list.SendMessage(WM_GETFONT))));
    const int character = measure.GetTextExtent("上").cx;
    // Room for seven characters plus 4 pixels, while the text has eight, so it must be shortened.
    list.SetColumnWidth(0, 4 + 7 * character);
    list.InsertColumn(2, "备注", LVCFMT_LEFT, 60);
    list.SetItemText(0, 2, "x");
    // Drawing row 1 stops at this empty column, so "hidden" in the column after it must not
    // appear. Row 0 has no gap and does show its "x".
    list.SetItemText(1, 1, "");
    list.SetItemText(1, 2, "hidden");
    // The selected row should be drawn with a frame, which is looked for by its colour below.
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    auto dc = PaintRecorded(list);
    std::vector<std::string> texts;
    for (const auto& record : dc->RecordsOf(plat::DrawOp::Text)) texts.push_back(record.text);
    // Seven characters fit; four of them are dropped.
    EXPECT_EQ(texts, (std::vector<std::string>{"上海浦...", "600000", "x", "AB", "丙股", "600000"}));
    bool framed = false;
    for (const auto& record : dc->RecordsOf(plat::DrawOp::FrameRect)) {
        framed |= record.brush.lbColor == RGB(218, 218, 218);
    }
    EXPECT_TRUE(framed);

    // Even a column just one character wide keeps the first character before the dots, though the
    // result no longer fits.
    list.SetColumnWidth(0, character);
    texts.clear();
    dc = PaintRecorded(list);
    for (const auto& record : dc->RecordsOf(plat::DrawOp::Text)) texts.push_back(record.text);
    EXPECT_EQ(texts.front(), "上...");
}

TEST_F(ListCtrlTest, ATypeTwentyListHandsKeysAndRightClicksToItsGrandparent) {
    CZelListCtrlBase& list = MakeList(20);
    Click(list, RowPoint(list, 0));
    // Forgets the messages of the click, so the one key record found below belongs to VK_DOWN.
    ClearLog();
    PressKey(VK_DOWN);
    // The mark stays on row 0: the list passes the key on without moving its own selection.
    EXPECT_EQ(list.GetSelectionMark(), 0);
    std::vector<testsupport::Record> keys = Records(WM_KEYDOWN);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].hwnd, owner_);
    EXPECT_EQ(keys[0].wParam, WPARAM{VK_DOWN});
    Click(list, RowPoint(list, 1), VK_RBUTTON);
    EXPECT_EQ(Messages(owner_, {WM_RBUTTONUP}).size(), 1u);
    // A right click on row 1 does not move the selection either.
    EXPECT_EQ(list.GetSelectionMark(), 0);
}

TEST_F(ListCtrlTest, CListCtrlExSelectsWholeRowsOnTheFrameBackgroundAndTakesItsHeader) {
    // Set before the list is created, since the list takes this colour as its background on
    // creation.
    CListCtrlEx::SetFrameBackground(RGB(0, 0, 64));
    CListCtrlEx list;
    list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 200, 100), &parentWnd_, kListId);
    EXPECT_EQ(list.GetBkColor(), RGB(0, 0, 64));
    EXPECT_EQ(list.GetExtendedStyle(), LVS_EX_HEADERDRAGDROP | LVS_EX_FULLROWSELECT);
    ASSERT_TRUE(list.SubclassHeader(7));
    EXPECT_EQ(list.GetListHeader()->GetValue(), 7);
    // The header window maps to the list's own header object, so its messages go through that
    // class.
    EXPECT_EQ(CWnd::FromHandlePermanent(list.GetHeaderCtrl()->m_hWnd), list.GetListHeader());
    // The header is already taken, so a second attempt is refused.
    EXPECT_FALSE(list.SubclassHeader(8));
    list.DestroyWindow();
    // Destroying the list also drops the header object, so a pointer fetched earlier must not be
    // used after this.
    EXPECT_EQ(list.GetListHeader(), nullptr);
}

}  // namespace
}  // namespace widgetstest
