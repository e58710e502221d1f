/*
 * Loads a title button's pictures, draws the one its pointer flag calls for and carries out its
 * click. Drawing also records the rectangle that hit testing and repainting use, so a button with
 * a positive command becomes live only once it has been drawn with a non-empty size.
 */
#include "shell/TitleButton.h"

#include "foundation/AppPath.h"
#include "platform/afx/CWnd.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/WinMessages.h"
#include "shell/InfoTreeBar.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "widgets/BitmapLoading.h"

namespace {

constexpr int kTitleFace = 3;

void DrawPicture(CDC* pDC, CBitmap& picture, int x, int y, CSize size) {
    CDC source;
    if (!source.CreateCompatibleDC(pDC)) return;
    const HGDIOBJ old = source.SelectObject(picture.m_hObject);
    pDC->BitBlt(x, y, size.cx, size.cy, &source, 0, 0, SRCCOPY);
    // The old object goes back in because a bitmap can be selected into only one device context at
    // a time, and the next draw needs this one again.
    source.SelectObject(old);
}

CSize BitmapSize(const CBitmap& bitmap) {
    BITMAP info{};
    if (bitmap.m_hObject == nullptr || bitmap.GetBitmap(&info) == 0) return CSize();
    return CSize(info.bmWidth, info.bmHeight);
}

}  // namespace

CString GetTitlePictureFolder() {
    CString folder;
    folder.Format("%sFace\\%d\\images\\", GetAppFolder().GetString(), kTitleFace);
    return folder;
}

bool TitleButton::LoadPictures(const CString& name) {
    // A name, not a path: no picture from outside the folder.
    if (!plat::IsBareFileName(name)) return false;
    const CString path = GetTitlePictureFolder() + name;
    if (!LoadBmpFile(&picture, path, nullptr)) return false;
    // A missing hover picture is no failure: for "up.bmp" the file tried is "up.bmp.bmp", and
    // without it DrawButton frames the normal picture.
    LoadBmpFile(&hoverPicture, path + ".bmp", nullptr);
    return true;
}

CSize TitleButton::PictureSize() const {
    return BitmapSize(picture);
}

void TitleButton::DrawButton(CDC* pDC, int x, int y) {
    const bool over = (flags & kPointerOver) != 0;
    CBitmap& shown = over && hoverPicture.m_hObject != nullptr ? hoverPicture : picture;
    const CSize size = BitmapSize(shown);
    DrawPicture(pDC, shown, x, y, size);
    rect = CRect(CPoint(x, y), size);
    if (over && hoverPicture.m_hObject == nullptr) {
        CBrush red;
        red.CreateSolidBrush(RGB(255, 0, 0));
        pDC->FrameRect(&rect, &red);
    }
}

// The first matching case wins, so a popup flag outranks the command. Without a frame a popup
// button falls through to the later checks; the information bar still opens then, while a plain
// command yields 0.
int TitleButton::RunButtonAction(CWnd* pFrame, int x, int y) {
    if ((flags & kPopupMenu) != 0 && pFrame != nullptr) {
        PageFrame* frame = AsPageFrame(pFrame);
        return frame != nullptr ? frame->ShowMarketMenu(command, CPoint(x, y)) : 0;
    }
    if ((flags & kInfoTreeItem) != 0) {
        if (PageFrame* active = GetActiveChildFrame()) active->ExecuteInfoTreeItem(text1, "", "");
        return 0;
    }
    // Page-tab groups have no bar in this program.
    if ((flags & kPageGroup) != 0) return 0;
    if (command == kInfoBarCommand) return OpenInfoTreeBar();
    if (pFrame == nullptr || command == 0) return 0;
    return static_cast<int>(pFrame->SendMessage(WM_COMMAND, static_cast<WPARAM>(command), 0));
}
