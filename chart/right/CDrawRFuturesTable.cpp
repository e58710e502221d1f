#include "chart/right/CDrawRFuturesTable.h"

#include <algorithm>

#include "chart/right/RTableText.h"
#include "chart/right/RightPanelData.h"
#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "disk/files/NowDataEnd.h"
#include "platform/net/CommEvent.h"

IMPLEMENT_DYNAMIC(CDrawRFuturesTable, CDrawRTable)

namespace {

// Where the answers carry the trade part and the body.
constexpr std::size_t kFuturesQuotesAt = 20;
constexpr std::size_t kFuturesTrendTradeAt = 20;
constexpr std::size_t kFuturesTrendBodyAt = 44;
constexpr std::size_t kFuturesTickTradeAt = 16;
constexpr std::size_t kFuturesTickBodyAt = 40;
// The past day's answers carry the minute of their last quote here.
constexpr std::size_t kFuturesDayMinuteAt = 136;

}  // namespace

bool CDrawRFuturesTable::ReadQuote(const PacketReader& packet, FuturesQuoteModel* quote) {
    const bool history = HasStyle(kStyleHistory) != FALSE;
    if (packet.Type() == kPacketCodeList) {
        PacketReader record(nullptr, 0);
        if (history || FindStockRecordVar(packet, &record) < 0) return false;
        *quote = FuturesQuoteModel::ReadRecord(record);
        return true;
    }
    if (!IsAnswerForStock(packet, GetStockInfo())) return false;
    switch (packet.Type()) {
        case kPacketQuotes: {
            if (history || packet.Count() <= 0) return false;
            const StockCode code = packet.CodeAt(kFuturesQuotesAt);
            constexpr std::size_t size = FuturesQuoteModel::kRecordBodyAt + FuturesQuoteModel::kBodySize;
            if (GetNowDataEnd(&code) != static_cast<int>(FuturesQuoteModel::kBodySize)) return false;
            if (!packet.Holds(kFuturesQuotesAt, size)) {
                packet.LogMalformed();
                return false;
            }
            *quote = FuturesQuoteModel::ReadRecord(packet.Slice(kFuturesQuotesAt, size));
            return true;
        }
        case kPacketTrendMinutes:
            *quote = FuturesQuoteModel::Read(packet, kFuturesTrendTradeAt, kFuturesTrendBodyAt);
            return true;
        case kPacketQuoteTicks:
            *quote = FuturesQuoteModel::Read(packet, kFuturesTickTradeAt, kFuturesTickBodyAt);
            return true;
        case kPacketTrendDay:
        case kPacketAverageTrendDay: {
            if (!history || RightPanelData::ShowsOtherDate(m_pView, packet.Get<std::int32_t>(kDayDateAt))) return false;
            RightPanelData::ShownDayPreviousClose() = packet.Get<std::int32_t>(kDayCloseAt);
            *quote = FuturesQuoteModel::Read(packet, FuturesQuoteModel::kNoTradePart, kDayBodyAt);
            quote->SetTrade(FuturesQuoteModel::kMinute, packet.Get<WORD>(kFuturesDayMinuteAt));
            return true;
        }
        default: return false;
    }
}

void CDrawRFuturesTable::OnCommData(const CommEvent* answer, CKxView* view) {
    const PacketReader packet = PacketReader::Of(answer);
    if (!packet.IsComplete() || !packet.IsCurrent() || GetStockInfo() == nullptr) return;
    if (view == nullptr) view = GetView();
    ClearUpdateRect();
    if (!TakeOtherAnswer(packet)) {
        FuturesQuoteModel quote;
        if (!ReadQuote(packet, &quote) || GetMainData(view) == nullptr) return;
        FillQuote(quote);
    }
    if (IsVisible()) RepaintChangedCells(view);
}

CString CDrawRFuturesTable::LotsText(std::uint32_t volume, int lot) const {
    return FormatUnsigned(volume / static_cast<std::uint32_t>(std::max(lot, 1)), 0, 1, 0, rtable::kBlankSign);
}
