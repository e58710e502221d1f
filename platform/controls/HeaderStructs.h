#pragma once
// The records of the header control: an item, a hit test, the layout
// request and the notification record.

#include "platform/base/Handle.h"
#include "platform/base/WinStructs.h"
#include "platform/controls/NotifyStructs.h"
#include "platform/win/WindowStructs.h"

struct HDITEM {
    UINT mask = 0;
    int cxy = 0;
    LPSTR pszText = nullptr;
    HBITMAP hbm;
    int cchTextMax = 0;
    int fmt = 0;
    LPARAM lParam = 0;
    int iImage = 0;
    int iOrder = 0;
};
using LPHDITEM = HDITEM*;

struct HDHITTESTINFO {
    POINT pt;
    UINT flags = 0;
    int iItem = -1;
};
using LPHDHITTESTINFO = HDHITTESTINFO*;

// HDM_LAYOUT: the header takes the top of *prc (which shrinks by its
// height) and tells where it goes in *pwpos.
struct HDLAYOUT {
    RECT* prc = nullptr;
    WINDOWPOS* pwpos = nullptr;
};
using LPHDLAYOUT = HDLAYOUT*;

// iButton: 0 left, 1 right, 2 middle.
struct NMHEADER {
    NMHDR hdr;
    int iItem = -1;
    int iButton = 0;
    HDITEM* pitem = nullptr;
};
using LPNMHEADER = NMHEADER*;
