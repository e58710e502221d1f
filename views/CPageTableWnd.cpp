/*
 * Fills, checks and clears the market list of a page record, going by the record's own market
 * type, and makes the default table a plain visible child window.
 */
#include "views/CPageTableWnd.h"

#include <algorithm>
#include <iterator>

#include "platform/base/WinStructs.h"

IMPLEMENT_DYNAMIC(CPageTableWnd, CWnd)

namespace {

// The blocks that list twelve markets, stepping by 0x10.
constexpr WORD kMultiMarketBlocks[] = {0x5110, 0x5210};

bool IsMultiMarketBlock(WORD type) {
    return std::find(std::begin(kMultiMarketBlocks), std::end(kMultiMarketBlocks), type) != std::end(kMultiMarketBlocks);
}

}  // namespace

void CPageTableWnd::ConvertSpecialMarketRecord(ViewParamBlock& params) {
    // Cleared before the type is tested, so a record of another market leaves here with zeros and
    // no list of an earlier page.
    std::fill(std::begin(params.words), std::end(params.words), 0);
    const WORD type = params.stockCode.marketType;
    if (!IsMultiMarketBlock(type)) return;
    // For type 0x5210 the list begins 0x5210, 0x5220, 0x5230.
    for (int i = 0; i < ViewParamBlock::kWordCount; ++i) params.words[i] = static_cast<WORD>(type + 0x10 * i);
}

WORD CPageTableWnd::CheckSpecialMarketRecord(ViewParamBlock& params) {
    const WORD type = params.stockCode.marketType;
    if (IsMultiMarketBlock(type)) return type;
    std::fill(std::begin(params.words), std::end(params.words), 0);
    return 0;
}

BOOL CPageTableWnd::CreateTable(const PageInfo& page, const RECT& rect, CWnd* parent, UINT id) {
    (void)page;
    return Create(nullptr, "", WS_CHILD | WS_VISIBLE, rect, parent, id);
}
