#pragma once
// The text the clipboard holds (CF_TEXT, GBK); empty when it cannot be
// opened or holds no text.

#include <string>

#include "platform/base/Handle.h"
#include "platform/core/GlobalMemoryApi.h"
#include "platform/win/ClipboardApi.h"

namespace testsupport {

inline std::string ClipboardText() {
    if (!::OpenClipboard(HWND())) return {};
    std::string text;
    if (const HANDLE held = ::GetClipboardData(CF_TEXT)) {
        const HGLOBAL block(held.value);
        if (const auto* bytes = static_cast<const char*>(::GlobalLock(block))) text = bytes;
        ::GlobalUnlock(block);
    }
    ::CloseClipboard();
    return text;
}

}  // namespace testsupport
