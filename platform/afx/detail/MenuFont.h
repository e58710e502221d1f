#pragma once
// The fonts menus are drawn in: the desktop's menu font and its bold
// form for default items, made once for the process.

#include "platform/base/Handle.h"

namespace plat::detail {

class MenuFont {
public:
    static HFONT Normal();
    static HFONT Bold();
};

}  // namespace plat::detail
