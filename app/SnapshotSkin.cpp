/*
 * Writes three small shaded bitmaps and a client title, then starts the terminal so that its start
 * can find them. The order matters: SnapshotTerminal runs the whole start in its constructor, so
 * anything written after it would come too late for that start.
 */
#include "app/SnapshotSkin.h"

#include "foundation/AppPath.h"
#include "foundation/IniFile.h"
#include "platform/gdi/BmpFileApi.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"
#include "widgets/SkinImageApi.h"

namespace {

// A picture shaded from one colour at the top to another at the bottom.
void WriteShadedPicture(const CString& path, int width, int height, COLORREF top, COLORREF bottom) {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateBitmap(width, height, 1, 24, nullptr);
    CBitmap* old = dc.SelectObject(&bitmap);
    for (int y = 0; y < height; ++y) {
        // Interpolates one colour channel in whole numbers, and the last row lands exactly on the
        // bottom colour. Red from 236 to 200 over 24 rows gives 236 at y 0, 218 at y 12 and 200 at
        // y 23. A height of 1 divides by 1 and keeps the top colour.
        const auto mix = [&](int shift) {
            const int from = (top >> shift) & 0xFF;
            const int to = (bottom >> shift) & 0xFF;
            return from + (to - from) * y / (height > 1 ? height - 1 : 1);
        };
        dc.FillSolidRect(0, y, width, 1, RGB(mix(0), mix(8), mix(16)));
    }
    dc.SelectObject(old);
    plat::SaveBmpFile(path.str(), bitmap);
}

}  // namespace

SnapshotSkin::SnapshotSkin() {
    const CString settings = GetAppPath(kPathSetting);
    CreateFolderPath(GetFaceFolder(kBarSkinFace) + "images\\", TRUE);
    WriteShadedPicture(GetSkinImagePath("menu_back.bmp", kBarSkinFace), 16, 24, RGB(236, 240, 248), RGB(200, 210, 228));
    WriteShadedPicture(settings + "title_Mid.bmp", 16, 24, RGB(58, 110, 190), RGB(20, 52, 120));
    WriteShadedPicture(settings + "title_LeftRight.bmp", 6, 24, RGB(10, 30, 80), RGB(10, 30, 80));
    IniWriteString("CLIENT_TITLE", "POSTFIX_TITLE", "岚穗行情 · 沪深实时", GetApplicationIniName());
    terminal_ = std::make_unique<SnapshotTerminal>();
}
