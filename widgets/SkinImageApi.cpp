/*
 * Builds the paths of skin pictures from a face number and a file name, and draws a picture by
 * loading its file afresh on each call.
 */
#include "widgets/SkinImageApi.h"

#include "foundation/AppPath.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/GdiConstants.h"
#include "widgets/BitmapLoading.h"

CString GetFaceFolder(int n) {
    CString folder;
    folder.Format("%sFace\\%i\\", GetAppFolder().GetString(), n);
    return folder;
}

CString GetSkinImagePath(LPCTSTR name, int n) {
    CString path;
    path.Format("%simages\\%s", GetFaceFolder(n).GetString(), name);
    return path;
}

bool DrawSkinBitmap(CDC* pDC, int x, int y, int width, int height, LPCTSTR name, int n) {
    CBitmap picture;
    if (!LoadBmpFile(&picture, GetSkinImagePath(name, n), nullptr)) return false;
    BITMAP info{};
    picture.GetBitmap(&info);
    CDC memory;
    memory.CreateCompatibleDC(pDC);
    CBitmap* old = memory.SelectObject(&picture);
    pDC->StretchBlt(x, y, width, height, &memory, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
    // Puts the DC's own bitmap back, since GDI does not delete a bitmap that is still selected
    // into a DC.
    memory.SelectObject(old);
    return true;
}

// "OK(&O)" gives "OK.bmp" with noFaceFill, else "OK2.bmp"; a caption without a bracket is used
// whole.
CString SkinButtonImageName(const CString& caption, bool noFaceFill) {
    const int bracket = caption.Find('(');
    const CString word = bracket < 0 ? caption : caption.Left(bracket);
    return word + (noFaceFill ? ".bmp" : "2.bmp");
}
