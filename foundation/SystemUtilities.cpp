/*
 * Wraps system calls for fonts, screen width, platform family and menus; the functions are
 * independent of each other and keep no state.
 */
#include "foundation/SystemUtilities.h"

#include <algorithm>
#include <cstring>

#include "platform/afx/CMenu.h"
#include "platform/afx/MenuStructs.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/SystemMetricsApi.h"
#include "platform/gdi/TextConstants.h"
#include "platform/sys/VersionApi.h"

namespace {

constexpr int kDefaultFontPixels = 16;
constexpr DWORD kNinetyFiveFamilyBit = 0x80000000u;

int PlatformFamily() {
    // The high bit of the version is clear on the NT family. When it is set, the low byte, the
    // major version, decides: 3 gives 1 and 4 gives 2.
    const DWORD version = GetVersion();
    if ((version & kNinetyFiveFamilyBit) == 0) return 0;
    return LOBYTE(version) > 3 ? 2 : 1;
}

}  // namespace

std::unique_ptr<CFont> CreateFontByName(LPCTSTR face, int pixelSize, int flags) {
    LOGFONT description;
    if (face == nullptr || *face == '\0') {
        face = "宋体";
        pixelSize = kDefaultFontPixels;
        flags = 0;
    }
    // A negative height asks for the character height; a positive one would mean the cell height,
    // with the internal leading.
    description.lfHeight = -pixelSize;
    description.lfWeight = (flags & kFontBold) ? FW_BOLD : FW_NORMAL;
    description.lfItalic = (flags & kFontItalic) ? 1 : 0;
    description.lfUnderline = (flags & kFontUnderline) ? 1 : 0;
    description.lfCharSet = DEFAULT_CHARSET;
    std::strncpy(description.lfFaceName, face, LF_FACESIZE - 1);
    auto font = std::make_unique<CFont>();
    if (!font->CreateFontIndirect(&description)) return nullptr;
    return font;
}

int IsSmallScreen() { return GetSystemMetrics(SM_CXSCREEN) <= 800 ? 1 : 0; }

int IsWindowsPlatform(int family) { return PlatformFamily() == family ? 1 : 0; }

int DeleteMenuItemsFrom(CMenu* menu, int position) {
    if (menu == nullptr) return 0;
    int deleted = 0;
    // Runs backwards because deleting an item moves the later ones down a position. A negative
    // position counts as 0 and clears the whole menu.
    for (int item = static_cast<int>(menu->GetMenuItemCount()) - 1; item >= std::max(position, 0); --item) {
        if (menu->DeleteMenu(static_cast<UINT>(item), MF_BYPOSITION)) ++deleted;
    }
    return deleted;
}
