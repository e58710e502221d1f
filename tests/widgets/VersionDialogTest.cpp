/*
 * Drives CVerInfoDlg through a real modal loop in its two forms, once as a list of modules and
 * once as a splash picture. The files a form reads are written first, then a step is queued with
 * Then, and DoModal blocks until that step has checked the active dialog and closed it. The checks
 * therefore sit in the step, while the return value is checked after DoModal ends.
 */
#include <cstdlib>
#include <string>

#include "platform/afx/CListCtrl.h"
#include "platform/base/CRect.h"
#include "platform/controls/DialogItemApi.h"
#include "platform/core/ModuleVersion.h"
#include "platform/gdi/BitmapApi.h"
#include "platform/gdi/BmpFileApi.h"
#include "platform/gdi/FontApi.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/gdi/TextConstants.h"
#include "platform/sys/CFile.h"
#include "platform/win/MessageApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "tests/widgets/WidgetTest.h"
#include "widgets/CVerInfoDlg.h"

namespace widgetstest {
namespace {

constexpr int kModuleList = 26107;

void WriteFile(const CString& path, const std::string& bytes) {
    CFile file(path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
}

// A picture of the size as a 24-bit bitmap file.
std::string PictureBytes(int width, int height) {
    // The section is 32 bits deep so that a row needs no padding. SaveBmp turns it into 24 bits,
    // and a failed save gives an empty string.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    const HBITMAP bitmap = CreateDIBSection(HDC(), &info, DIB_RGB_COLORS, nullptr, HANDLE(), 0);
    const std::string bytes = plat::SaveBmp(bitmap, 24).value_or("");
    DeleteObject(bitmap);
    return bytes;
}

CString ItemText(HWND dialog, int id) {
    // Text beyond 127 bytes is cut off, because the buffer also holds the terminating zero.
    char text[128] = {};
    GetDlgItemText(dialog, id, text, sizeof text);
    return text;
}

using VersionDialogTest = WidgetTest;

TEST_F(VersionDialogTest, TheAboutFormListsTheModulesWithVersionsAndShowsItsTextsAndLinks) {
    WriteFile("C:\\JolenStar\\JolenStar.exe", "MZ" + plat::ModuleVersion::Encode({"主程序", "Ver7.05.10.50"}));
    WriteFile("C:\\JolenStar\\Quote.dll", "MZ" + plat::ModuleVersion::Encode({"行情库", "Ver1.2.0.3"}));
    // A module without a version record is left out of the list, so three files give two rows.
    WriteFile("C:\\JolenStar\\Plain.dll", "MZ no record");
    CVerInfoDlg about(CVerInfoDlg::kAboutTemplate, Owner());
    // Queued before DoModal, which does not return until the dialog closes.
    Then([&] {
        const HWND dialog = GetActiveWindow();
        EXPECT_EQ(ItemText(dialog, 26108), "岚穗行情软件");
        EXPECT_EQ(ItemText(dialog, 26112), "版本信息:");
        auto* list = static_cast<CListCtrl*>(CWnd::FromHandle(GetDlgItem(dialog, kModuleList)));
        ASSERT_EQ(list->GetItemCount(), 2);
        EXPECT_EQ(list->GetItemText(0, 0), "1、主程序(JolenStar.exe)");
        EXPECT_EQ(list->GetItemText(0, 1), "7.05.10.50");
        EXPECT_EQ(list->GetItemText(1, 0), "2、行情库(Quote.dll)");
        EXPECT_EQ(list->GetItemText(1, 1), "1.2.0.3");
        // The addresses in bold underlined 宋体 of a size that can be read, drawn in blue.
        for (int id : {26110, 26111}) {
            LOGFONT font{};
            GetObject(HGDIOBJ(static_cast<DWORD>(SendMessage(GetDlgItem(dialog, id), WM_GETFONT, 0, 0))),
                      sizeof font, &font);
            EXPECT_STREQ(font.lfFaceName, "宋体") << id;
            EXPECT_EQ(font.lfWeight, FW_BOLD) << id;
            EXPECT_TRUE(font.lfUnderline) << id;
            // The height of a LOGFONT may be negative, which asks for a character height instead
            // of a cell height, so its size is compared without the sign.
            EXPECT_GE(std::abs(font.lfHeight), 12) << id;
            bool blue = false;
            for (const auto& text : PaintRecorded(GetDlgItem(dialog, id))->RecordsOf(plat::DrawOp::Text)) {
                // One blue text among those drawn is enough.
                blue = blue || text.color == RGB(0, 0, 255);
            }
            EXPECT_TRUE(blue) << id;
        }
        EXPECT_FALSE(ItemText(dialog, 26110).IsEmpty());
        backend_->PressKey(VK_ESCAPE);
    });
    EXPECT_EQ(about.DoModal(), IDCANCEL);
}

TEST_F(VersionDialogTest, TheSplashFormTakesItsPictureSizeAndClosesOnAClick) {
    // The pass without a picture comes first, since the file written for the second pass stays in
    // the settings folder.
    for (bool picture : {false, true}) {
        if (picture) WriteFile(SettingsFile("Splash.bmp"), PictureBytes(120, 80));
        CVerInfoDlg splash(CVerInfoDlg::kSplashTemplate, Owner());
        Then([&] {
            const HWND dialog = GetActiveWindow();
            CRect window;
            GetWindowRect(dialog, &window);
            if (picture) {
                EXPECT_EQ(window.Size(), CSize(120, 80));
            } else {
                // Both directions scale by 1.5 here: 260 * 1.5 = 390 and 196 * 1.5 = 294.
                EXPECT_EQ(window.Size(), CSize(390, 294));  // 260 x 196 dialog units
            }
            // The passes use different buttons, so a right click is shown to close the form as
            // well as a left one. The point 30, 30 lies inside even the 120 x 80 picture.
            backend_->Click({window.left + 30, window.top + 30}, picture ? VK_LBUTTON : VK_RBUTTON);
        });
        EXPECT_EQ(splash.DoModal(), IDCANCEL) << picture;
        Pump();  // the release of the click that closed it
    }
}

}  // namespace
}  // namespace widgetstest
