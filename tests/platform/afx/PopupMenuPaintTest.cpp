/*
 * Checks how popup menus look and where they are placed: text items, columns, items drawn by the
 * owner window or by the menu object, and the flipping at screen edges. Steps queued with Then run
 * while the Track call that follows them is in its loop, so they have to be queued first, and
 * ScriptDone afterwards proves that they ran. Within a step the open popup is painted into a
 * recording DC, whose text records and pixels are then compared with the system colours. The
 * placement cases need no menu and work on plain rectangles.
 */
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/afx/CMenu.h"
#include "platform/afx/detail/PopupPlacement.h"
#include "platform/controls/OwnerDrawStructs.h"
#include "platform/gdi/FillApi.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/gdi/TextConstants.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowPosApi.h"
#include "tests/platform/afx/MenuFixture.h"

namespace afxtest {
namespace {

// An item's rectangle in its popup's client coordinates.
RECT ClientRectOf(HMENU menu, int item) {
    RECT rect{};
    GetMenuItemRect(HWND(), menu, static_cast<UINT>(item), &rect);
    // The item's rectangle comes in screen coordinates. A RECT is laid out as two points, so both
    // corners are converted in one call. The popup must be open, as its window is the target of
    // the conversion.
    MapWindowPoints(HWND(), PopupOf(menu), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// The colour is part of the match because it tells an item's state, such as highlighted or greyed.
// The result points into the recording and is valid only as long as the DC lives; it is null when
// nothing matches.
const plat::DrawRecord* TextRecord(const plat::RecordingDC& dc, const std::string& text, COLORREF color) {
    for (const auto& record : dc.Records()) {
        if (record.op == plat::DrawOp::Text && record.text == text && record.color == color) return &record;
    }
    return nullptr;
}

// Right and bottom are exclusive, as usual for a RECT, so an empty area gives false.
bool HasPixel(const plat::RecordingDC& dc, const RECT& area, COLORREF color) {
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            if (dc.GetPixel(x, y) == color) return true;
        }
    }
    return false;
}

using PopupMenuPaintTest = MenuTest;

TEST_F(PopupMenuPaintTest, TextItemsShowTheirStatesMarksAndAcceleratorsInTheStandardLook) {
    CMenu sub;
    sub.CreatePopupMenu();
    sub.AppendMenu(MF_STRING, 9, "Inside");
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, 1, "&Open\tCtrl+O");
    menu.AppendMenu(MF_STRING | MF_CHECKED, 2, "Checked");
    menu.AppendMenu(MF_STRING, 3, "Radio");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING | MF_GRAYED, 4, "Greyed\tCtrl+G");
    // Detach hands the submenu over to the parent menu, which destroys it. If sub kept the handle,
    // it would be destroyed twice.
    menu.AppendMenu(MF_POPUP, sub.Detach().value, "More");
    // The radio group is item 3 alone, so it gets its mark while the tick on item 2 stays.
    menu.CheckMenuRadioItem(3, 3, 3, MF_BYCOMMAND);
    ::SetMenuDefaultItem(menu.m_hMenu, 1, FALSE);
    // Selects the first item, so that the next step finds it highlighted.
    Then([&] { MoveTo(menu.m_hMenu, 0); });
    Then([&] {
        const auto dc = PaintRecorded(PopupOf(menu.m_hMenu));
        const RECT open = ClientRectOf(menu.m_hMenu, 0);
        EXPECT_EQ(dc->GetPixel(open.left + 1, open.top + 1), GetSysColor(COLOR_HIGHLIGHT));
        const auto* label = TextRecord(*dc, "Open", GetSysColor(COLOR_HIGHLIGHTTEXT));
        ASSERT_TRUE(label) << "the selected item's label in highlighted text";
        EXPECT_EQ(label->font.lfWeight, FW_BOLD) << "the default item";
        // The text behind the tab is drawn as a record of its own, which allows its left edge to
        // be compared between two items with labels of different width.
        const auto* first = TextRecord(*dc, "Ctrl+O", GetSysColor(COLOR_HIGHLIGHTTEXT));
        const auto* greyed = TextRecord(*dc, "Ctrl+G", GetSysColor(COLOR_GRAYTEXT));
        ASSERT_TRUE(first && greyed);
        EXPECT_EQ(first->rect.left, greyed->rect.left) << "accelerators line up";
        EXPECT_TRUE(TextRecord(*dc, "Greyed", GetSysColor(COLOR_3DHILIGHT))) << "greyed text is embossed";
        const COLORREF ink = GetSysColor(COLOR_MENUTEXT);
        // These are positions, and the separator counts as one: 1 is "Checked", 2 is "Radio" and 5
        // is "More". The first two have their mark in the leftmost 19 pixels, the submenu arrow of
        // the last is in the rightmost 19.
        for (int item : {1, 2, 5}) {
            const RECT r = ClientRectOf(menu.m_hMenu, item);
            const RECT mark = item == 5 ? RECT{r.right - 19, r.top, r.right, r.bottom} : RECT{r.left, r.top, r.left + 19, r.bottom};
            EXPECT_TRUE(HasPixel(*dc, mark, ink)) << "the mark of item " << item;
        }
        const RECT separator = ClientRectOf(menu.m_hMenu, 3);
        EXPECT_TRUE(HasPixel(*dc, separator, GetSysColor(COLOR_3DSHADOW)));
        // Ends the menu loop without a choice, hence the 0 from Track.
        EndMenu();
    });
    EXPECT_EQ(Track(menu.m_hMenu), 0u);
    EXPECT_TRUE(ScriptDone());
}

TEST_F(PopupMenuPaintTest, AMenuBarBreakStartsAColumnBehindALine) {
    CMenu menu;
    menu.CreatePopupMenu();
    // With 20 items only i = 15 gets the break, which leaves 15 items in the first column and 5 in
    // the second. The test for i > 0 keeps the very first item from asking for a break.
    for (int i = 0; i < 20; ++i) {
        // As the indicator lists do: every 15th item starts a new column.
        const UINT flags = MF_STRING | (i > 0 && i % 15 == 0 ? MF_MENUBARBREAK : 0);
        menu.AppendMenu(flags, 100 + i, ("Item " + std::to_string(i)).c_str());
    }
    Then([&] {
        const RECT first = ItemRect(menu.m_hMenu, 0);
        const RECT fifteenth = ItemRect(menu.m_hMenu, 14);
        const RECT sixteenth = ItemRect(menu.m_hMenu, 15);
        EXPECT_EQ(sixteenth.top, first.top);
        EXPECT_GT(fifteenth.top, first.top);
        EXPECT_GT(sixteenth.left, first.right);
        const auto dc = PaintRecorded(PopupOf(menu.m_hMenu));
        const RECT left = ClientRectOf(menu.m_hMenu, 0);
        const RECT right = ClientRectOf(menu.m_hMenu, 15);
        // Searches just the strip between the two columns, at the height of the first row, so a
        // line elsewhere wouldn't count.
        EXPECT_TRUE(HasPixel(*dc, {left.right, left.top, right.left, left.bottom}, GetSysColor(COLOR_3DSHADOW)));
        // Down selects the first item, id 100. Right then moves along the row to position 15, and
        // Enter returns its id, 115.
        Key(VK_DOWN);
    });
    Then([&] { Key(VK_RIGHT); });
    Then([&] { Key(VK_RETURN); });
    EXPECT_EQ(Track(menu.m_hMenu), 115u) << "right moves to the next column";
    EXPECT_TRUE(ScriptDone());
}

// Owner-drawn items of 60 x 20, the third starting a second column; the
// owner fills each with a colour of its own.
class OwnerDrawnMenuTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        menu_.CreatePopupMenu();
        // The ids 1 to 4 sit at positions 0 to 3; the steps below use positions, while the draw
        // structures carry ids.
        for (UINT id = 1; id <= 4; ++id) menu_.AppendMenu(MF_OWNERDRAW | (id == 3 ? MF_MENUBREAK : 0), id, nullptr);
        Handle(owner_, WM_MEASUREITEM, [](HWND, UINT, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
            auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            measure->itemWidth = 60;
            measure->itemHeight = 20;
            return TRUE;
        });
        Handle(owner_, WM_DRAWITEM, [this](HWND, UINT, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
            const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            // Kept as a copy, because the structure belongs to the message and the steps look at
            // it later. The list grows with each draw request, so a step that wants only the
            // newest ones clears it beforehand.
            drawn_.push_back(*draw);
            plat::FillSolidRect(draw->hDC, &draw->rcItem, Colour(draw->itemID));
            return TRUE;
        });
    }

    // Id 1 gives (40, 200, 215) and id 4 gives (160, 200, 95). Ids up to 6 keep the parts within a
    // byte; at 7 the red part would be 280.
    static COLORREF Colour(UINT id) { return RGB(40 * id, 200, 255 - 40 * id); }

    CMenu menu_;
    std::vector<DRAWITEMSTRUCT> drawn_;
};

TEST_F(OwnerDrawnMenuTest, TheOwnerMeasuresAndDrawsItemsInTwoColumns) {
    Then([&] {
        // One request per item, made when the popup first painted and before this step ran.
        ASSERT_EQ(drawn_.size(), 4u);
        for (const auto& draw : drawn_) {
            EXPECT_EQ(draw.CtlType, ODT_MENU);
            EXPECT_EQ(draw.itemAction, ODA_DRAWENTIRE);
            EXPECT_EQ(draw.hwndItem.value, menu_.m_hMenu.value);
            EXPECT_EQ(draw.itemState, ODS_NOACCEL) << "opened by the mouse, mnemonics hidden";
        }
        EXPECT_EQ(drawn_[0].rcItem.bottom, drawn_[1].rcItem.top);
        EXPECT_EQ(drawn_[2].rcItem.left, drawn_[0].rcItem.right);
        EXPECT_EQ(drawn_[2].rcItem.top, drawn_[0].rcItem.top);
        EXPECT_GT(drawn_[0].rcItem.right - drawn_[0].rcItem.left, 60) << "two average characters wider";
        EXPECT_EQ(drawn_[0].rcItem.bottom - drawn_[0].rcItem.top, 20);
        // Emptied before the mouse moves, so that the next step sees only the redraw caused by the
        // selection.
        drawn_.clear();
        MoveTo(menu_.m_hMenu, 2);
    });
    Then([&] {
        // Nothing was selected before, so only the newly selected item is redrawn; there is no old
        // one to restore.
        ASSERT_EQ(drawn_.size(), 1u);
        EXPECT_EQ(drawn_[0].itemID, 3u);
        EXPECT_EQ(drawn_[0].itemAction, ODA_SELECT);
        EXPECT_EQ(drawn_[0].itemState, ODS_SELECTED | ODS_NOACCEL);
        const auto dc = PaintRecorded(PopupOf(menu_.m_hMenu));
        for (int item = 0; item < 4; ++item) {
            const POINT centre = Centre(ClientRectOf(menu_.m_hMenu, item));
            EXPECT_EQ(dc->GetPixel(centre.x, centre.y), Colour(static_cast<UINT>(item) + 1));
        }
        // Painting into the recording DC went through the owner's handler as well and added
        // entries, which must not be taken for those of the key press.
        drawn_.clear();
        Key(VK_DOWN);
    });
    Then([&] {
        ASSERT_FALSE(drawn_.empty());
        EXPECT_FALSE(drawn_.back().itemState & ODS_NOACCEL) << "keys show the mnemonics";
        // Down went from id 3 to id 4, the second row of the second column. Left goes to the same
        // row of the first column, id 2, which Enter then returns.
        Key(VK_LEFT);
    });
    Then([&] { Key(VK_RETURN); });
    EXPECT_EQ(Track(menu_.m_hMenu), 2u);
    EXPECT_TRUE(ScriptDone());
}

// An owner-drawn item that opens a submenu shows the arrow over what its
// owner drew.
TEST_F(OwnerDrawnMenuTest, AnOwnerDrawnItemThatOpensASubmenuShowsItsArrow) {
    CMenu sub;
    sub.CreatePopupMenu();
    sub.AppendMenu(MF_STRING, 9, "Inside");
    // With MF_POPUP the third argument is the submenu's handle, not an id. Detach leaves its
    // destruction to menu_.
    menu_.ModifyMenu(1, MF_BYCOMMAND | MF_OWNERDRAW | MF_POPUP, sub.Detach().value, nullptr);
    Then([&] {
        const auto dc = PaintRecorded(PopupOf(menu_.m_hMenu));
        const RECT opens = ClientRectOf(menu_.m_hMenu, 0);
        const RECT plain = ClientRectOf(menu_.m_hMenu, 1);
        const COLORREF ink = GetSysColor(COLOR_MENUTEXT);
        EXPECT_TRUE(HasPixel(*dc, {opens.right - 19, opens.top, opens.right, opens.bottom}, ink));
        // The item without a submenu is searched in full and has no pixel in the menu text colour,
        // so the pixels found above come from the arrow and not from the owner's fill.
        EXPECT_FALSE(HasPixel(*dc, plain, ink));
        EndMenu();
    });
    EXPECT_EQ(Track(menu_.m_hMenu), 0u);
    EXPECT_TRUE(ScriptDone());
}

// Draws its own owner-drawn items, 50 x 18.
class SelfDrawnMenu : public CMenu {
public:
    std::vector<UINT> drawn;

    void MeasureItem(LPMEASUREITEMSTRUCT measure) override {
        measure->itemWidth = 50;
        measure->itemHeight = 18;
    }
    // Draws nothing and just notes the ids, which is enough to show that the request reached this
    // object and in which order.
    void DrawItem(LPDRAWITEMSTRUCT draw) override { drawn.push_back(draw->itemID); }
};

TEST_F(MenuTest, TheCMenuTrackedForAFrameMeasuresAndDrawsItsOwnerDrawnItems) {
    auto* frame = MakeFrame<ScriptedFrame>(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    ASSERT_TRUE(frame);
    // Otherwise the frame would disable items for which no command handler exists, and the click
    // on id 6 would choose nothing.
    frame->m_bAutoMenuEnable = FALSE;
    SelfDrawnMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_OWNERDRAW, 5, nullptr);
    menu.AppendMenu(MF_OWNERDRAW, 6, nullptr);
    Then([&] {
        EXPECT_EQ(menu.drawn, (std::vector<UINT>{5, 6}));
        const RECT item = ItemRect(menu.m_hMenu, 1);
        EXPECT_EQ(item.bottom - item.top, 18);
        ClickOn(menu.m_hMenu, 1);
    });
    // The frame gets the measure and draw messages and passes them to the CMenu being tracked; the
    // menu isn't part of the frame's menu bar.
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 100, 100, frame), 6u);
    EXPECT_TRUE(ScriptDone());
}

TEST(PopupPlacementTest, PopupsFlipAtTheEdgesAndKeepOffTheExcludedRectangle) {
    using plat::detail::PopupPlacement;
    const RECT area{0, 0, 1000, 800};
    const SIZE size{100, 200};
    struct Case {
        POINT at;
        UINT flags;
        std::optional<RECT> exclude;
        RECT expected;
    };
    // The popup is 100 x 200 in an area of 1000 x 800. At (950, 700) it would reach 1050 and 900,
    // so it flips on both axes and ends at the point: 850 to 950 and 500 to 700. With TPM_VERTICAL
    // at (300, 690) it would reach 890, so it ends at the button's top edge, 670. Without that
    // flag it moves to the button's right edge, 380, and flips upwards from the point.
    const Case cases[] = {
        {{50, 60}, TPM_LEFTALIGN, {}, {50, 60, 150, 260}},
        {{500, 400}, TPM_CENTERALIGN | TPM_VCENTERALIGN, {}, {450, 300, 550, 500}},
        {{500, 400}, TPM_RIGHTALIGN | TPM_BOTTOMALIGN, {}, {400, 200, 500, 400}},
        {{950, 700}, TPM_LEFTALIGN, {}, {850, 500, 950, 700}},  // flipped at both edges
        {{20, 30}, TPM_RIGHTALIGN | TPM_BOTTOMALIGN, {}, {20, 30, 120, 230}},
        {{990, 10}, TPM_CENTERALIGN, {}, {890, 10, 990, 210}},
        // Below a button, else above it (TPM_VERTICAL); beside it otherwise.
        {{300, 690}, TPM_VERTICAL, RECT{300, 670, 380, 690}, {300, 470, 400, 670}},
        {{300, 100}, TPM_VERTICAL, RECT{300, 80, 380, 100}, {300, 100, 400, 300}},
        {{300, 690}, TPM_LEFTALIGN, RECT{300, 670, 380, 690}, {380, 490, 480, 690}},
        // Larger than the room: moved inside from the top left.
        {{10, 10}, TPM_LEFTALIGN, {}, {10, 10, 110, 210}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y << " flags " << c.flags);
        // A case without an excluded rectangle passes a null pointer.
        const RECT placed = PopupPlacement::AtPoint(size, c.at, c.flags, c.exclude ? &*c.exclude : nullptr, area);
        EXPECT_EQ(CRect(placed), CRect(c.expected));
    }
    const RECT parent{800, 100, 950, 400};
    const RECT item{803, 200, 947, 220};
    // A submenu starts at its item's right edge, 247, and 3 above the item's top, 200 - 3 = 197.
    EXPECT_EQ(CRect(PopupPlacement::BesideItem(size, {100, 100, 250, 400}, {103, 200, 247, 220}, area)),
              CRect(247, 197, 347, 397));
    // To the right it would end at 947 + 100 = 1047, so it goes to the left and ends at the item's
    // left edge, 803.
    EXPECT_EQ(CRect(PopupPlacement::BesideItem(size, parent, item, area)), CRect(703, 197, 803, 397));
    // From 697 it would end at 897, so it is moved up until its bottom meets the area's, 800.
    EXPECT_EQ(CRect(PopupPlacement::BesideItem(size, parent, {803, 700, 947, 720}, area)), CRect(703, 600, 803, 800));
    // Below the item it would end at 920, so it goes above and ends at the item's top, 700.
    EXPECT_EQ(CRect(PopupPlacement::BelowItem(size, {40, 700, 90, 720}, area)), CRect(40, 500, 140, 700));
}

}  // namespace
}  // namespace afxtest
