#include <string>
#include <vector>

#include "platform/afx/CDragListBox.h"
#include "platform/sys/Clock.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinStyles.h"
#include "tests/platform/afx/AfxTest.h"

namespace afxtest {
namespace {

// A drag list of "a" to "e" (item data 0 to 4) in a framework window,
// which hands the list's notifications back to it.
class DragListBoxTest : public AfxTest {
protected:
    void SetUp() override {
        AfxTest::SetUp();
        ASSERT_TRUE(window_.CreateEx(0, nullptr, "window", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, HWND(), HMENU()));
        ASSERT_TRUE(list_.Create(WS_CHILD | WS_VISIBLE | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, CRect(20, 20, 180, 180), &window_, 9));
        for (const char* text : {"a", "b", "c", "d", "e"}) {
            const int index = list_.AddString(text);
            list_.SetItemData(index, static_cast<DWORD_PTR>(index));
        }
        Pump();
    }

    POINT RowPoint(int index) const {
        CRect rect;
        list_.GetItemRect(index, &rect);
        return {40, rect.CenterPoint().y};
    }

    std::string Order() const {
        std::string order;
        for (int index = 0; index < list_.GetCount(); ++index) {
            CString text;
            list_.GetText(index, text);
            order += text.GetString();
            order += static_cast<char>('0' + list_.GetItemData(index));
        }
        return order;
    }

    // The pixel a column of the list shows at a row's top edge.
    COLORREF EdgePixel(int index) const {
        CRect rect;
        list_.GetItemRect(index, &rect);
        return ScreenPixel(list_.m_hWnd, {40, rect.top});
    }

    CWnd window_;
    CDragListBox list_;
};

TEST_F(DragListBoxTest, ADropMovesTheDraggedRowBeforeTheRowUnderThePointer) {
    struct Case {
        int from;
        int to;
        const char* order;
    };
    // On itself or just below itself nothing moves; row 0 dropped on row 3
    // lands at index 2; below the last row nothing moves.
    const Case cases[] = {{0, 0, "a0b1c2d3e4"}, {0, 1, "a0b1c2d3e4"}, {0, 3, "b1c2a0d3e4"},
                          {3, 0, "d3a0b1c2e4"}, {4, 2, "a0b1e4c2d3"}, {1, -1, "a0b1c2d3e4"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        const POINT to = c.to >= 0 ? RowPoint(c.to) : POINT{40, 150};
        Press(list_.m_hWnd, RowPoint(c.from));
        Move(list_.m_hWnd, to);
        Release(list_.m_hWnd, to);
        EXPECT_EQ(Order(), c.order);
        const int moved = std::string(c.order).find(static_cast<char>('a' + c.from)) / 2;
        EXPECT_EQ(list_.GetCurSel(), moved);
        // Back to the start for the next case.
        while (list_.GetCount() > 0) list_.DeleteString(0);
        for (const char* text : {"a", "b", "c", "d", "e"}) {
            const int index = list_.AddString(text);
            list_.SetItemData(index, static_cast<DWORD_PTR>(index));
        }
        plat::Clock::Advance(1000);  // no double click
    }
}

TEST_F(DragListBoxTest, AnInvertedMarkFollowsThePointerAndLeavesNoTrace) {
    Press(list_.m_hWnd, RowPoint(0));
    const COLORREF plain2 = EdgePixel(2), plain3 = EdgePixel(3);
    Move(list_.m_hWnd, RowPoint(2));
    EXPECT_EQ(EdgePixel(2), plain2 ^ 0xFFFFFF);
    Move(list_.m_hWnd, RowPoint(3));
    EXPECT_EQ(EdgePixel(2), plain2);
    EXPECT_EQ(EdgePixel(3), plain3 ^ 0xFFFFFF);
    PressKey(VK_ESCAPE);
    EXPECT_EQ(EdgePixel(3), plain3);
    Release(list_.m_hWnd, RowPoint(3));
    EXPECT_EQ(Order(), "a0b1c2d3e4");
}

}  // namespace
}  // namespace afxtest
