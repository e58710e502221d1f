#pragma once
// The records of the "ComboBoxEx32" class: an item, and its notification
// records.

#include "platform/base/WinStructs.h"
#include "platform/controls/ComboBoxExConstants.h"
#include "platform/controls/NotifyStructs.h"

// An item: the fields mask names. iIndent counts steps of 10 pixels.
struct COMBOBOXEXITEM {
    UINT mask = 0;
    INT_PTR iItem = 0;
    LPSTR pszText = nullptr;
    int cchTextMax = 0;
    int iImage = 0;
    int iSelectedImage = 0;
    int iOverlay = 0;
    int iIndent = 0;
    LPARAM lParam = 0;
};
using PCOMBOBOXEXITEM = COMBOBOXEXITEM*;
using PCCOMBOBOXEXITEM = const COMBOBOXEXITEM*;

// CBEN_INSERTITEM and CBEN_DELETEITEM.
struct NMCOMBOBOXEX {
    NMHDR hdr;
    COMBOBOXEXITEM ceItem;
};

// CBEN_ENDEDIT: whether the text changed, the item of that text (CB_ERR
// for none) and the text. A nonzero answer keeps the selection as it is.
struct NMCBEENDEDIT {
    NMHDR hdr;
    BOOL fChanged = FALSE;
    int iNewSelection = 0;
    char szText[CBEMAXSTRLEN] = {};
    int iWhy = 0;
};
