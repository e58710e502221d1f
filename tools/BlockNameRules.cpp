#include "tools/BlockNameRules.h"

#include <string_view>

#include "foundation/BlockLists.h"
#include "foundation/CPublicData.h"
#include "platform/base/GbkText.h"

bool IsUnsafeBlockName(const CString& name) {
    const std::string_view text = name.str();
    // Byte by character: the second byte of a double-byte character may be
    // a backslash's.
    for (std::size_t pos = 0; pos < text.size(); pos += plat::GbkCharLength(text, pos)) {
        const char c = text[pos];
        if (plat::GbkCharLength(text, pos) != 1) continue;
        if (c == '\\' || c == '/' || c == ':' || text.substr(pos, 2) == "..") return true;
    }
    return false;
}

bool BlockFileExists(const CString& name) {
    return GetPublicData()->FillBlockList(BlockFiles, nullptr, name) == 1;
}
