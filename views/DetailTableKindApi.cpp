/*
 * Rewrites a page record's type in place into the detail table a key asks for.
 * SelectDetailTableKind settles whether the stock is an index, then picks the kind from the key or
 * lets Normalised correct the present one. A null record or a block report is left unchanged.
 */
#include "views/DetailTableKindApi.h"

#include <cstdint>

#include "comm/MarketType.h"
#include "foundation/PageWord.h"

namespace {


bool IsBarPage(std::uint32_t type) { return type == pageword::kIndexKLine || type == pageword::kBarDetail || type == pageword::kStockKLine; }

std::uint32_t Normalised(std::uint32_t kind, bool index) {
    if (index) {
        if (kind == pageword::kPriceDetail) return pageword::kIndexFiveMinuteDetail;
        // An index keeps bar detail and its two minute lists; other types fall back to
        // kIndexMinuteDetail.
        return kind == pageword::kBarDetail || kind == pageword::kIndexMinuteDetail || kind == pageword::kIndexFiveMinuteDetail ? kind : pageword::kIndexMinuteDetail;
    }
    switch (kind) {
    case 100:
    case pageword::kIndexMinuteDetail: return pageword::kTickDetail;
    case pageword::kIndexFiveMinuteDetail: return pageword::kPriceDetail;
    case pageword::kTickDetail:
    case pageword::kPriceDetail:
    case pageword::kMinuteTickDetail:
    case pageword::kBarDetail:
    case pageword::kOrderDetail: return kind;
    default: return pageword::kTickDetail;
    }
}

}  // namespace

int SelectDetailTableKind(PageInfo* record, int key) {
    if (record == nullptr || record->pageWord == pageword::kBlockReport) return 0;
    const bool index = IsIndexCodeType(record->stockCode.marketType);
    const std::uint32_t type = record->pageWord;
    if (key == kDetailKeyTicks) {
        // Bar detail itself counts as a bar page, so pressing F1 again on it stays there, for an
        // index and a stock alike.
        record->pageWord = IsBarPage(type) ? pageword::kBarDetail : index ? pageword::kIndexMinuteDetail : pageword::kTickDetail;
    } else if (key == kDetailKeyPrices) {
        record->pageWord = index ? pageword::kIndexFiveMinuteDetail : pageword::kPriceDetail;
    } else {
        record->pageWord = Normalised(type, index);
    }
    return 1;
}
