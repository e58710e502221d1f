#pragma once
// The "SysHeader32" class: a row of column headers. Items keep their
// index while their order on screen may change (dragged with
// HDS_DRAGDROP, or set with HDM_SETORDERARRAY). A press on the divider at
// an item's right edge tracks its width (HDN_BEGINTRACK, HDN_TRACK,
// HDN_ENDTRACK, then HDN_ITEMCHANGING / HDN_ITEMCHANGED); a press on an
// item of a button header pushes it and its release reports
// HDN_ITEMCLICK. Owner-drawn items (HDF_OWNERDRAW) are drawn by the
// parent in WM_DRAWITEM.

#include <string>
#include <vector>

#include "platform/controls/HeaderConstants.h"
#include "platform/controls/HeaderStructs.h"
#include "platform/controls/ControlWindow.h"

namespace plat::detail {

class HeaderControl : public ControlWindow {
public:
    explicit HeaderControl(HWND hwnd) : ControlWindow(hwnd) {}

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

private:
    struct Item {
        std::string text;
        int width = 0;
        int format = HDF_LEFT | HDF_STRING;
        LPARAM data = 0;
        int image = -1;
        HBITMAP bitmap;
    };
    enum class Mode { None, Press, Track, Drag };

    int Count() const { return static_cast<int>(items_.size()); }
    bool Valid(int index) const { return index >= 0 && index < Count(); }
    int Height() const;
    CRect ItemRect(int index) const;
    // The item under a client point and what part of it.
    HDHITTESTINFO HitTest(POINT point) const;
    // The order position a dragged item would take when dropped at x.
    int DropPosition(int x) const;
    LRESULT Notify(UINT code, int index, HDITEM* item = nullptr) const;
    // Sets an item's fields after HDN_ITEMCHANGING; FALSE when refused.
    bool Change(int index, const HDITEM& change);
    void Apply(Item& item, const HDITEM& change);

    LRESULT InsertItem(int index, const HDITEM* item);
    LRESULT DeleteItem(int index);
    LRESULT GetItem(int index, HDITEM* item) const;
    LRESULT Layout(HDLAYOUT* layout) const;
    LRESULT GetItemRect(int index, RECT* rect) const;
    LRESULT OrderToIndex(int order) const;
    LRESULT GetOrderArray(int count, int* order) const;
    LRESULT SetOrderArray(int count, const int* order);

    LRESULT OnButtonDown(POINT point);
    LRESULT OnDoubleClick(POINT point);
    LRESULT OnMouseMove(POINT point);
    LRESULT OnButtonUp(POINT point);
    LRESULT OnCancel();
    LRESULT OnSetCursor(WPARAM wParam, LPARAM lParam) const;
    // The new width of the tracked item for the pointer at x.
    int TrackedWidth(int x) const;
    void EndMode();

    void Paint(HDC hdc) const;
    void PaintItem(HDC hdc, int index, const CRect& rect) const;

    std::vector<Item> items_;
    // Item indexes in the order they show.
    std::vector<int> order_;
    HIMAGELIST images_;
    Mode mode_ = Mode::None;
    int active_ = -1;
    POINT pressAt_;
    bool pushed_ = false;
    int dropPosition_ = -1;
};

}  // namespace plat::detail
