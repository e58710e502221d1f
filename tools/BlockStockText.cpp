/*
 * Shortens a stock's name by stepping over whole GBK characters.
 */
#include "tools/BlockStockText.h"

#include <string_view>

#include "comm/CStockInfo.h"
#include "platform/base/GbkText.h"

namespace {

constexpr std::size_t kShortNameBytes = 8;

}  // namespace

CString ShortStockName(const CStockInfo& stock) {
    const std::string_view name = stock.NameView();
    std::size_t end = 0;
    while (end < name.size()) {
        const std::size_t next = end + plat::GbkCharLength(name, end);
        // After 7 single bytes a two-byte character would reach 9, so the text ends at 7.
        if (next > kShortNameBytes) break;
        end = next;
    }
    return CString(name.substr(0, end));
}
