#pragma once
// The "SysTabControl32" class: a strip of tabs (or push buttons with
// TCS_BUTTONS) over a pane, in one row that scrolls sideways or, with
// TCS_MULTILINE, in as many rows as the tabs need. Tabs carry a text, an
// image, a state (the selected tab is pressed; TCM_HIGHLIGHTITEM marks
// others) and item data. A click or an arrow key selects a tab, asking the
// parent first (TCN_SELCHANGING, which may refuse) and telling it after
// (TCN_SELCHANGE). With TCS_OWNERDRAWFIXED the parent draws each tab
// (WM_DRAWITEM). A row too wide for the control gets a horizontal up-down
// scroller child ("msctls_updown32") at its right end, whose WM_HSCROLL
// sets the first tab shown; a parent may move it elsewhere.

#include <string>
#include <vector>

#include "platform/controls/ControlWindow.h"
#include "platform/controls/TabConstants.h"
#include "platform/controls/TabStructs.h"

namespace plat::detail {

class TabControl : public ControlWindow {
public:
    explicit TabControl(HWND hwnd) : ControlWindow(hwnd) {}

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

private:
    struct Tab {
        std::string text;
        int image = -1;
        DWORD state = 0;
        LPARAM data = 0;
        // Where the tab lies before scrolling.
        CRect rect;
    };

    bool HasStyle(DWORD style) const { return (Style() & style) != 0; }
    bool Valid(int index) const { return index >= 0 && index < Count(); }
    int Count() const { return static_cast<int>(tabs_.size()); }

    // Layout.
    int RowHeight() const;
    int TabWidth(const Tab& tab) const;
    void Layout();
    void UpdateScroller(int stripWidth);
    int StripHeight() const;
    CRect TabRect(int index) const;
    TCHITTESTINFO HitTest(POINT point) const;
    int HitIndex(POINT point, UINT* flags) const;
    LRESULT AdjustRect(BOOL larger, RECT* rect) const;
    void ScrollToTab(int first);
    void EnsureShown(int index);

    // Items.
    LRESULT InsertItem(int index, const TCITEM* item);
    LRESULT DeleteItem(int index);
    LRESULT GetItem(int index, TCITEM* item) const;
    LRESULT SetItem(int index, const TCITEM* item);
    LRESULT SetCurSel(int index);
    bool SelectByUser(int index);

    // Input.
    LRESULT OnButtonDown(POINT point);
    LRESULT OnKeyDown(WPARAM key, LPARAM lParam);

    // Painting.
    void Paint(HDC hdc);
    void PaintTab(HDC hdc, int index);

    std::vector<Tab> tabs_;
    int selected_ = -1;
    int focus_ = -1;
    int firstShown_ = 0;
    int rows_ = 1;
    HIMAGELIST images_;
    SIZE itemSize_{0, 0};
    int minWidth_ = -1;
    HWND scroller_;
};

}  // namespace plat::detail
