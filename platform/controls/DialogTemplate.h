#pragma once
// A dialog template: the dialog's styles, place and size in dialog units,
// caption and font, and its items (class name, id, text, place, size and
// styles). Templates of the program's resources are compiled from
// resources/dialogs (plat::DialogResources); a caller may build one at run
// time and hand it to CreateDialogIndirectParam or DialogBoxIndirectParam.
// Texts are GBK.

#include <string>
#include <vector>

#include "platform/base/WinTypes.h"

namespace plat {

struct DialogItemTemplate {
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0;
    short y = 0;
    short cx = 0;
    short cy = 0;
    int id = 0;
    std::string className;
    std::string text;
    // The items a list box or combo box starts with, added in order as
    // LB_ADDSTRING or CB_ADDSTRING would (a sorted one sorts them).
    std::vector<std::string> initialItems;
};

struct DialogTemplate {
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0;
    short y = 0;
    short cx = 0;
    short cy = 0;
    std::string caption;
    // The dialog's font, used when style has DS_SETFONT; without it the
    // system font.
    int pointSize = 0;
    std::string faceName;
    // A window class of the caller's instead of the dialog class.
    std::string className;
    std::vector<DialogItemTemplate> items;
};

}  // namespace plat

using DLGTEMPLATE = plat::DialogTemplate;
using LPCDLGTEMPLATE = const plat::DialogTemplate*;
