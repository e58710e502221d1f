#pragma once
// The name a sub-market is shown by in report menus and tabs: its name
// field trimmed, two of them under the names users know them by.

#include <string_view>

#include "comm/FixedText.h"
#include "comm/MarketImage.h"
#include "platform/base/CString.h"

inline CString SubMarketFieldName(const char* field) {
    return CString(FixedTextView(field, kSubMarketNameLength)).Trim();
}

inline CString SubMarketDisplayName(const CString& name) {
    if (name == "贵金属") return "上海黄金";
    if (name == "LIBOR") return "现货黄金";
    return name;
}
