#pragma once
// A picture button of the top title bar and of the menu bar's title
// buttons, configured by one line of "TopTitleButton.cfg": its pictures,
// what it does (a command, a market menu, an information-tree item, a
// link) and its tip.

#include "platform/base/CRect.h"
#include "platform/base/CString.h"
#include "platform/gdi/CBitmap.h"
#include "shell/HtmlLinkRecord.h"

class CDC;
class CWnd;

class TitleButton {
public:
    static constexpr WORD kPointerOver = 0x01;
    static constexpr WORD kPopupMenu = 0x02;
    static constexpr WORD kPageGroup = 0x04;
    static constexpr WORD kInfoTreeItem = 0x08;
    static constexpr WORD kInfoBarItem = 0x10;
    static constexpr WORD kLinkAction = 0x80;
    // The command that opens the information bar.
    static constexpr int kInfoBarCommand = 28508;

    // The picture of that name in the title pictures' folder and its hover
    // picture (the same path with ".bmp" appended); false when the picture
    // cannot be loaded or the name is no bare file name.
    bool LoadPictures(const CString& name);
    CSize PictureSize() const;
    // The hover picture under the pointer (a red frame when there is none),
    // else the picture; the rectangle becomes where it was drawn.
    void DrawButton(CDC* pDC, int x, int y);
    // Runs what the button does; the frame is the active page frame's
    // window (null when there is none) or the main window.
    int RunButtonAction(CWnd* pFrame, int x, int y);
    HtmlLinkRecord LinkRecord() const { return {text1, text2}; }
    bool IsLive() const { return command > 0 && !rect.IsRectEmpty(); }

    WORD flags = 0;
    CRect rect;
    int command = 0;
    CBitmap picture;
    CBitmap hoverPicture;
    CString text1;
    CString text2;
    CString tip;
    CString text4;
};

// "<program folder>Face\3\images\": the title bar's pictures.
CString GetTitlePictureFolder();
