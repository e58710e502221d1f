#pragma once
// Small operating-system services many windows share: fonts by face name,
// the screen and platform tests, and trimming a menu.

#include <memory>

#include "platform/base/WinTypes.h"

class CFont;
class CMenu;

// CreateFontByName's flags.
inline constexpr int kFontBold = 2;
inline constexpr int kFontItalic = 4;
inline constexpr int kFontUnderline = 8;

// A font of the face whose character height is pixelSize, in the default
// character set; an empty or null face gives 宋体 at 16 pixels without
// flags. Null when the font cannot be made.
std::unique_ptr<CFont> CreateFontByName(LPCTSTR face, int pixelSize, int flags);
// 1 when the primary screen is at most 800 pixels wide.
int IsSmallScreen();
// 1 when the running system is of the family: 0 the NT family, 1 Win32s,
// 2 Windows 9x.
int IsWindowsPlatform(int family);
// Deletes the items from the last down to position; how many were deleted
// (0 for a null menu).
int DeleteMenuItemsFrom(CMenu* menu, int position);
