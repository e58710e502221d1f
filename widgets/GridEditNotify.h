#pragma once
// The record with which a grid's in-place edit tells the grid, in
// WM_NOTIFY, that the editing of a cell ended.

#include "platform/base/CString.h"
#include "platform/controls/NotifyStructs.h"

inline constexpr UINT kGridEndLabelEdit = 0u - 106u;

// The grid's item record.
struct GridCellItem {
    int row = 0;
    int col = 0;
    // 5: the text and lParam hold.
    UINT mask = 0;
    UINT state = 0;
    UINT nFormat = 0;
    CString strText;
    int iImage = 0;
    COLORREF crBkClr = 0;
    COLORREF crFgClr = 0;
    // The key that ended the editing.
    LPARAM lParam = 0;
};

struct GridEditNotify {
    NMHDR hdr;
    GridCellItem item;
};
