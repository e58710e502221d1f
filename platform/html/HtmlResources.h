#pragma once
// HTML pages built into the program, by resource number, shown at
// "res://JolenStar.exe/<number>" (LoadFromResource). The resources library
// registers them at start-up; any thread may look them up.

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/CString.h"

namespace plat {

class HtmlResources {
public:
    // The page's bytes, GBK unless the page declares its charset.
    static void Register(UINT id, std::string_view html);
    static std::optional<std::string> Find(UINT id);
    // The address of the page of that number.
    static CString Url(UINT id);
};

}  // namespace plat
