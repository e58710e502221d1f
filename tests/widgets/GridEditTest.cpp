/*
 * Drives the grid's in-place cell editor with real key and focus input and checks what it reports
 * to its parent. Start creates an editor over a cell with the key that opened it; when editing
 * ends, the editor sends a WM_NOTIFY to the grid, whose handler stores it in ends_. The tests then
 * compare ends_ with the expected row, column, text and last key, after Pump has let queued
 * messages run.
 */
#include <string>
#include <vector>

#include "platform/base/CRect.h"
#include "platform/controls/EditConstants.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "tests/widgets/WidgetTest.h"
#include "widgets/CGridInPlaceEdit.h"
#include "widgets/GridEditNotify.h"

namespace widgetstest {
namespace {

constexpr UINT kEditId = 700;

// The defaulted comparison lets a test check a whole list of notifications at once, so a duplicate
// fails as surely as a wrong text.
struct EndOfEdit {
    int row;
    int col;
    std::string text;
    LPARAM lastKey;
    friend bool operator==(const EndOfEdit&, const EndOfEdit&) = default;
};

class GridEditTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        grid_ = MakeChild(owner_, 1, {10, 10, 310, 210});
        gridWnd_.SubclassWindow(grid_);
        Handle(grid_, WM_NOTIFY, [this](HWND, UINT, WPARAM wParam, LPARAM lParam) {
            const auto* notify = reinterpret_cast<const GridEditNotify*>(lParam);
            EXPECT_EQ(wParam, WPARAM{kEditId});
            EXPECT_EQ(notify->hdr.code, kGridEndLabelEdit);
            EXPECT_EQ(notify->item.mask, 5u);
            // The values are copied out here, because the notification is reached through a
            // pointer that is only good while the message is handled.
            ends_.push_back({notify->item.row, notify->item.col, notify->item.strText.GetString(),
                             notify->item.lParam});
            return std::optional<LRESULT>(0);
        });
    }
    HWND Start(UINT firstKey, const char* text = "12.50", RECT cell = {100, 40, 160, 58}) {
        // Row 3 and column 4 are fixed, which is why they appear in the expected records. Only the
        // window handle is returned, so a test can ask with IsWindow whether the editor has gone
        // without touching the object.
        auto* edit = new CGridInPlaceEdit(&gridWnd_, cell, ES_LEFT, kEditId, 3, 4, text, firstKey);
        Pump();
        return edit->m_hWnd;
    }
    static std::string Text(HWND edit) {
        char text[64] = {};
        GetWindowText(edit, text, sizeof text);
        return text;
    }
    // Equal start and end mean a bare caret at that position.
    static std::pair<int, int> Selection(HWND edit) {
        DWORD start = 0;
        DWORD end = 0;
        SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return {static_cast<int>(start), static_cast<int>(end)};
    }

    HWND grid_;
    CWnd gridWnd_;
    std::vector<EndOfEdit> ends_;
};

TEST_F(GridEditTest, TheFirstKeyDecidesWhatHappensToTheCellText) {
    struct Case {
        UINT key;
        const char* text;
        std::pair<int, int> selection;
    };
    // A click or Enter puts the caret behind the text, Backspace removes the last character at
    // once, Left and Space select everything, and a printable key replaces the text with itself.
    const Case cases[] = {
        {CGridInPlaceEdit::kMouseStart, "12.50", {5, 5}}, {VK_RETURN, "12.50", {5, 5}},
        {VK_BACK, "12.5", {4, 4}},                         {VK_LEFT, "12.50", {0, 5}},
        {VK_SPACE, "12.50", {0, 5}},                       {'7', "7", {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const HWND edit = Start(c.key);
        EXPECT_EQ(GetFocus(), edit);
        EXPECT_EQ(Text(edit), c.text);
        EXPECT_EQ(Selection(edit), c.selection);
        DestroyWindow(edit);
    }
}

TEST_F(GridEditTest, EnterEndsTheEditingOnceWithTheTextAndTheEditGoes) {
    const HWND edit = Start('8');
    Type("9");
    PressKey(VK_RETURN);
    Pump();
    // The opening '8' replaced "12.50" and '9' was typed behind it, giving "89". The list holds
    // one record, so losing the focus while closing must not report a second end.
    EXPECT_EQ(ends_, (std::vector<EndOfEdit>{{3, 4, "89", VK_RETURN}}));
    EXPECT_FALSE(IsWindow(edit));
    EXPECT_EQ(GetFocus(), grid_);
}

TEST_F(GridEditTest, EscRestoresTheInitialTextAndReportsKey27) {
    Start('8');
    PressKey(VK_ESCAPE);
    Pump();
    EXPECT_EQ(ends_, (std::vector<EndOfEdit>{{3, 4, "12.50", VK_ESCAPE}}));
}

TEST_F(GridEditTest, ArrowsMoveTheCaretAfterAClickAndEndTheEditingAfterAKeyOrWithCtrl) {
    const HWND clicked = Start(CGridInPlaceEdit::kMouseStart);
    PressKey(VK_LEFT);
    EXPECT_TRUE(IsWindow(clicked));
    // After a click start, Left only moves the caret from 5 to 4 and the editor stays. With Ctrl
    // held, the next arrow ends the editing instead.
    EXPECT_EQ(Selection(clicked), (std::pair{4, 4}));
    backend_->KeyDown(VK_CONTROL);
    PressKey(VK_DOWN);
    backend_->KeyUp(VK_CONTROL);
    Pump();
    EXPECT_EQ(ends_.back().lastKey, LPARAM{VK_DOWN});
    EXPECT_FALSE(IsWindow(clicked));

    Start('5');
    PressKey(VK_NEXT);
    Pump();
    EXPECT_EQ(ends_.back(), (EndOfEdit{3, 4, "5", VK_NEXT}));
    // Leaving by a click elsewhere reports no key.
    Start(CGridInPlaceEdit::kMouseStart);
    // The focus leaves without a key, so the record carries 0. It is the third end in this test,
    // after Ctrl+Down and Page Down.
    SetFocus(owner_);
    Pump();
    EXPECT_EQ(ends_.back().lastKey, 0);
    EXPECT_EQ(ends_.size(), 3u);
}

TEST_F(GridEditTest, TheEditGrowsWithItsTextButNeverPastTheGrid) {
    // The cell starts at 200 in a grid 300 wide, which leaves 100 for the editor. The first
    // letters widen it; the full alphabet needs more than that, so its right edge has to stop on
    // the grid's.
    const HWND edit = Start('A', "", {200, 40, 230, 58});
    CRect before;
    GetWindowRect(edit, &before);
    Type("BCDEFGH");
    CRect grown;
    GetWindowRect(edit, &grown);
    EXPECT_GT(grown.Width(), before.Width());
    Type("IJKLMNOPQRSTUVWXYZ");
    CRect grid;
    GetWindowRect(grid_, &grid);
    GetWindowRect(edit, &grown);
    EXPECT_EQ(grown.right, grid.right);
}

}  // namespace
}  // namespace widgetstest
