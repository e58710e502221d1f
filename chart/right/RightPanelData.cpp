/*
 * Keeps the market data of one stock for the right-hand panel and tells the registered clients
 * which part changed. SetStock chooses the code and empties what was kept; OnAnswer then passes
 * each packet to the readers, which check its type and code themselves. A reader fills a new model
 * and hands it to a Set method, which stores it before telling, so a client can read the new value
 * inside its callback. In a history window the pushed quote records are refused, lest live prices
 * replace those of the day shown.
 */
#include "chart/right/RightPanelData.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

#include "chart/core/CKxBase.h"
#include "chart/core/CKxView.h"
#include "chart/right/CDrawRTable.h"
#include "chart/trend/CCutStockTrend.h"
#include "comm/CStockInfo.h"
#include "comm/MarketTables.h"
#include "comm/MarketType.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "disk/files/NowDataEnd.h"
#include "formula/CZelMainLink.h"

namespace {

// The quote answer's record follows the header.
constexpr std::size_t kQuotesRecordAt = kRequestHeaderSize;
// The status word of the head values.
constexpr std::size_t kStatusInHead = offsetof(QuoteHeadValues, status);

// The day answer counts its minute points; the last point's minute index
// is one less, as in the quote records (a count taken as the index halves
// the volume ratio in the first minute).
WORD LastPointMinute(const PacketReader& day) {
    const auto points = day.Get<WORD>(trendlayout::kDayMinuteCountAt);
    // 60 points give index 59; 0 points give 0, where a plain subtraction would wrap to 65535.
    return points > 0 ? static_cast<WORD>(points - 1) : WORD{0};
}

// Whether a day answer's date is the trading date of the stock's market.
bool IsTradeDate(const StockCode& code, std::int32_t date) {
    // A market without a table has no known trading date, so its answers never count as today's.
    const CMarketTable* table = GetMarketTable(code.marketType);
    return table != nullptr && table->marketImage.header.tradeDate == date;
}

}  // namespace

bool RightPanelData::ShowsOtherDate(CKxView* view, std::int32_t date) {
    // Without a view, or with another kind of region current, there is no shown day to disagree
    // with and the answer is false. Callers can therefore pass a null view.
    const auto* trend = dynamic_cast<const CCutStockTrend*>(view != nullptr ? view->GetCurrentRegion() : nullptr);
    return trend != nullptr && trend->GetToday().day.date != date;
}

// One value for the whole program, not one per object. Day answers write it in ReadFuturesQuote
// and ReadAnswerQuote; SetStock leaves it as it was.
std::int32_t& RightPanelData::ShownDayPreviousClose() {
    static std::int32_t close = 0;
    return close;
}

RightPanelData::~RightPanelData() {
    // The clients are not owned, only told to drop their pointer. PanelDataGone must not call
    // RemoveClient, which would erase from the list this loop is walking.
    for (Client* client : m_clients) client->PanelDataGone();
}

void RightPanelData::AddClient(Client* client) {
    // A client added twice is still told once, and a single RemoveClient takes it out.
    if (std::ranges::find(m_clients, client) == m_clients.end()) m_clients.push_back(client);
}

void RightPanelData::RemoveClient(Client* client) { std::erase(m_clients, client); }

void RightPanelData::SetStock(const CStockInfo* stock) {
    // With a null stock the code is empty and OnAnswer ignores every packet until a stock is set
    // again.
    m_hasStock = stock != nullptr;
    m_code = stock != nullptr ? stock->code : StockCode();
    // The kind of market is settled here once and decides later which model ReadQuote fills, so
    // the flags must change together with the code.
    m_index = IsIndexCodeType(m_code.marketType) != FALSE;
    const WORD marketClass = MarketClassOf(m_code.marketType);
    m_futures = marketClass == kMarketClassFutures || marketClass == kMarketClassForeign;
    // Everything of the previous stock goes, or its prices would stay on show under the new code
    // until the first answer. No client is told of this, and the history and price-level settings
    // are left alone.
    m_quote = StockQuoteModel();
    m_previousClose = 0;
    m_indexQuote = IndexQuoteModel();
    m_futuresQuote = FuturesQuoteModel();
    m_futuresDepth = FuturesQuoteModel::Depth();
    m_hkQuote = HkQuote();
    m_hkStatistics = HkStatistics();
    m_highLow = HighLowStatistics();
    m_status = 0;
    m_ticks = PanelTicks();
    m_levels.Clear();
    m_brokerQueue.clear();
}

void RightPanelData::Tell(void (Client::*changed)(CKxView*), CKxView* view) {
    // Calls the given member function on each client in the order they were added. A callback must
    // not add or remove clients, as that would disturb the loop.
    for (Client* client : m_clients) (client->*changed)(view);
}

void RightPanelData::SetStockQuote(const StockQuoteModel& quote, std::int32_t previousClose, CKxView* view) {
    m_quote = quote;
    // Stored as passed, 0 included; the quote and its previous close are replaced together so that
    // clients never see one without the other.
    m_previousClose = previousClose;
    Tell(&Client::StockQuoteChanged, view);
}

void RightPanelData::SetIndexQuote(const IndexQuoteModel& quote, std::int32_t previousClose, CKxView* view) {
    m_indexQuote = quote;
    m_previousClose = previousClose;
    Tell(&Client::IndexQuoteChanged, view);
}

void RightPanelData::SetFuturesQuote(const FuturesQuoteModel& quote, CKxView* view) {
    m_futuresQuote = quote;
    Tell(&Client::FuturesQuoteChanged, view);
}

void RightPanelData::SetFuturesDepth(const FuturesQuoteModel::Depth& depth, CKxView* view) {
    m_futuresDepth = depth;
    Tell(&Client::FuturesDepthChanged, view);
}

void RightPanelData::SetHkQuote(const HkQuote& quote, CKxView* view) {
    m_hkQuote = quote;
    Tell(&Client::HkQuoteChanged, view);
}

void RightPanelData::SetHkStatistics(const HkStatistics& statistics, CKxView* view) {
    m_hkStatistics = statistics;
    Tell(&Client::HkStatisticsChanged, view);
}

void RightPanelData::SetHighLow(const HighLowStatistics& statistics, CKxView* view) {
    m_highLow = statistics;
    Tell(&Client::HighLowChanged, view);
}

void RightPanelData::TakePriceTicks(const std::vector<TickRecord>& ticks, bool fresh, CKxView* view) {
    // The flag tells the levels whether a volume is the trade's own or a running total. It is
    // worked out from the current code, so the ticks must belong to that stock.
    m_levels.Take(ticks, fresh, MarketClassOf(m_code.marketType) == kMarketClassHongKong);
    Tell(&Client::PriceLevelsChanged, view);
}

void RightPanelData::OnAnswer(const PacketReader& packet, CKxView* view) {
    // Keeps the empty code of a panel without a stock from being matched against packets.
    if (!m_hasStock) return;
    // The readers are not alternatives: one kPacketCodeList push can bring a new quote, a new
    // status and a new price level, each with its own notice. The quote comes first, so clients
    // told of the later parts already find it updated.
    ReadQuote(packet, view);
    if (ReadStatus(packet, view)) Tell(&Client::StatusChanged, view);
    if (PanelTicks::FromAnswer(packet, m_code, m_history, &m_ticks)) Tell(&Client::TicksChanged, view);
    if (m_keepLevels) ReadPriceLevels(packet, view);
    if (HkQuote::IsHongKongBody(m_code)) ReadBrokerQueue(packet, view);
}

bool RightPanelData::UpdateStatus(std::uint32_t status) {
    const bool changed = status != m_status;
    // The new status is stored in any case; the result only says whether it differs from the one
    // before.
    m_status = status;
    return changed;
}

// Returns whether the status line has to be drawn again, which is not the same as whether a status
// was read: some packets ask for a redraw and leave m_status alone.
bool RightPanelData::ReadStatus(const PacketReader& packet, CKxView* view) {
    if (packet.Type() == kPacketCodeList) {
        // A push draws the line again only when the status changed.
        PacketReader record(nullptr, 0);
        // The order of the conditions matters: the record is filled only when the search succeeds,
        // and UpdateStatus, which changes m_status, must not run on an empty one.
        return !m_history && CKxBase::FindStockRecordAt(packet, &record, m_code) >= 0 &&
               UpdateStatus(record.Get<std::uint32_t>(quotelayout::kHeadValuesAt + kStatusInHead));
    }
    if (!CKxBase::IsAnswerForCode(packet, m_code)) return false;
    switch (packet.Type()) {
        case kPacketQuotes:
            // An answer without records has no status word; reading one would put 0 in place of
            // the status kept.
            return !m_history && packet.Count() > 0 &&
                   UpdateStatus(packet.Get<std::uint32_t>(kQuotesRecordAt + quotelayout::kHeadValuesAt + kStatusInHead));
        case kPacketTrendMinutes:
            return UpdateStatus(packet.Get<std::uint32_t>(trendlayout::kMinuteQuoteAt + kStatusInHead));
        case kPacketQuoteTicks: return UpdateStatus(packet.Get<std::uint32_t>(trendlayout::kQuoteAt + kStatusInHead));
        // No status is taken from this packet, but its arrival redraws the line.
        case kPacketTrend0307: return true;
        case kPacketTrendDay:
        case kPacketAverageTrendDay:
            // In a history window the answer for the day on show redraws the line, again without
            // touching m_status. Outside one, a day answer does nothing here.
            return m_history && !ShowsOtherDate(view, packet.Get<std::int32_t>(trendlayout::kDayDateAt));
        default: return false;
    }
}

void RightPanelData::ReadPriceLevels(const PacketReader& packet, CKxView* view) {
    const bool hongKong = MarketClassOf(m_code.marketType) == kMarketClassHongKong;
    switch (packet.Type()) {
        case kPacketCodeList: {
            PacketReader record(nullptr, 0);
            // Hong Kong is left out because its volumes count as single trades: the day's total in
            // a pushed record would be added as one huge trade.
            if (m_history || hongKong || CKxBase::FindStockRecordAt(packet, &record, m_code) < 0) return;
            // The pushed record is turned into a single tick whose volume is the day's total. Not
            // being fresh, it adds only the growth: after a total of 5000, a push with 5200 adds
            // 200 at the last price.
            TickRecord tick;
            tick.price = record.Get<std::int32_t>(quotelayout::kLastAt);
            tick.volume = record.Get<std::uint32_t>(quotelayout::kVolumeAt);
            tick.bid = record.Get<std::int32_t>(quotelayout::kBidsAt);
            tick.ask = record.Get<std::int32_t>(quotelayout::kAsksAt);
            TakePriceTicks({tick}, false, view);
            return;
        }
        case kPacketMinutePush: {
            std::vector<TickRecord> ticks;
            // A push without a run for this stock leaves the levels as they are and tells nobody.
            if (!m_history && PanelTicks::PushedRun(packet, m_code, &ticks)) TakePriceTicks(ticks, false, view);
            return;
        }
        case kPacketTicks:
        case kPacketTickRange:
            if (!CKxBase::IsAnswerForCode(packet, m_code) ||
                GetZelMain(view != nullptr ? view->GetMainData() : nullptr) == nullptr) {
                return;
            }
            // A history window takes its trades from the range answer alone; the plain list is
            // refused there.
            if (m_history && packet.Type() != kPacketTickRange) return;
            // The list replaces what was gathered so far. Without clearing, trades already taken
            // from pushes would be counted twice, as a fresh list starts its volumes from 0.
            m_levels.Clear();
            TakePriceTicks(PanelTicks::ListRun(packet), true, view);
            return;
        default: return;
    }
}

void RightPanelData::ReadBrokerQueue(const PacketReader& packet, CKxView* view) {
    if (packet.Type() != kPacketBrokerQueue || !CKxBase::IsAnswerForCode(packet, m_code)) return;
    const int found = CKxBase::FindCountedRecordAt(packet, m_code);
    // Without a record for the stock the old queue stays. Once one is found the queue is emptied,
    // so a count of 0 or one out of range shows an empty queue, and the clients are told all the
    // same.
    if (found < 0) return;
    m_brokerQueue.clear();
    const std::size_t at = kRequestHeaderSize + static_cast<std::size_t>(found);
    // The record lies whole inside the answer (FindCountedRecordAt).
    const auto count = packet.Get<std::int32_t>(at + brokerqueuelayout::kCountAt);
    // The count comes from the packet and is bounded before it is used to reach the entries.
    if (count >= 1 && count <= kMostQueueItems) {
        const auto seats = packet.Records<BrokerQueueEntry>(at + brokerqueuelayout::kEntriesAt, count);
        for (const BrokerQueueEntry& seat : seats) {
            BrokerEntry entry;
            // Copies the whole seat array, so entry.code must have at least as many elements as
            // seat.seat.
            std::copy(std::begin(seat.seat), std::end(seat.seat), entry.code.begin());
            entry.side = seat.side;
            entry.step = seat.step;
            m_brokerQueue.push_back(entry);
        }
    }
    Tell(&Client::BrokerQueueChanged, view);
}

void RightPanelData::ReadQuote(const PacketReader& packet, CKxView* view) {
    // Tried before the split by market, since these statistics have a packet form of their own; a
    // packet taken here goes to no other quote reader.
    if (HighLowStatistics highLow; HighLowStatistics::FromAnswer(packet, m_code, m_history, &highLow)) {
        SetHighLow(highLow, view);
        return;
    }
    // Hong Kong and futures bodies have their own layouts and must be turned off before the share
    // and index models below would read them.
    if (HkQuote::IsHongKongBody(m_code)) {
        ReadHongKongAnswer(packet, view);
        return;
    }
    if (m_futures) {
        ReadFuturesAnswer(packet, view);
        return;
    }
    // A push carries the record of the stock among others; an answer is
    // for the stock alone.
    const bool push = packet.Type() == kPacketCodeList;
    PacketReader record(nullptr, 0);
    // For a push, the search both tests for the stock and points record at its data, which the
    // branches below rely on. For an answer record stays empty and the packet itself is read.
    if (push ? m_history || CKxBase::FindStockRecordAt(packet, &record, m_code) < 0
             : !CKxBase::IsAnswerForCode(packet, m_code)) {
        return;
    }
    // Only a day answer fills this in. After a push or any other answer it is still 0, and the Set
    // methods store that 0.
    std::int32_t previousClose = 0;
    if (m_index) {
        IndexQuoteModel quote;
        if (push) {
            quote = IndexQuoteModel::Read(record, quotelayout::kBodyAt);
        } else if (!ReadIndexAnswer(packet, view, &quote, &previousClose)) {
            return;
        }
        SetIndexQuote(quote, previousClose, view);
        return;
    }
    StockQuoteModel quote;
    if (push) {
        quote = StockQuoteModel::ReadRecord(record);
    } else if (!ReadAnswerQuote(packet, view, &quote, &previousClose)) {
        return;
    }
    SetStockQuote(quote, previousClose, view);
}

// Returns false when the packet is not for this window, and then writes neither result. The
// previous close is written only for a day answer, so the caller has to initialise it.
bool RightPanelData::ReadIndexAnswer(const PacketReader& packet, CKxView* view, IndexQuoteModel* quote,
                                     std::int32_t* previousClose) const {
    switch (packet.Type()) {
        case kPacketQuotes: {
            PacketReader record(nullptr, 0);
            // The record is looked up by code, where ReadAnswerQuote takes the first one.
            if (m_history || CKxBase::FindStockRecordAt(packet, &record, m_code) < 0) return false;
            *quote = IndexQuoteModel::Read(record, quotelayout::kBodyAt);
            return true;
        }
        case kPacketTrendDay:
        case kPacketAverageTrendDay: {
            // Today's day, as a K-line page's small trend asks it, or in a
            // history window the day shown.
            const auto date = packet.Get<std::int32_t>(trendlayout::kDayDateAt);
            // Two separate tests: a live window takes only the market's trading date, and either
            // kind of window refuses a date other than the one its trend region shows.
            if ((!m_history && !IsTradeDate(m_code, date)) || ShowsOtherDate(view, date)) return false;
            *previousClose = packet.Get<std::int32_t>(trendlayout::kDayPreviousCloseAt);
            *quote = IndexQuoteModel::Read(packet, trendlayout::kDaySnapshotAt);
            return true;
        }
        // These types all carry the index body at the same position, so one read serves them.
        case kPacketIndexLead:
        case kPacketIndexMinutes:
        case kPacketIndexIndicatorA:
        case kPacketIndexIndicatorB:
        case kPacketIndexIndicatorC:
            if (m_history) return false;
            *quote = IndexQuoteModel::Read(packet, indextrendlayout::kBodyAt);
            return true;
        default: return false;
    }
}

void RightPanelData::ReadFuturesAnswer(const PacketReader& packet, CKxView* view) {
    // Depth and quote are stored and told separately, so a depth push leaves the quote untouched.
    // It is not tested with IsAnswerForCode; ReadFuturesDepth compares the code of each record
    // instead.
    if (packet.Type() == kPacketDepthPush || packet.Type() == kPacketMarketCodeList) {
        FuturesQuoteModel::Depth depth;
        if (!m_history && ReadFuturesDepth(packet, &depth)) SetFuturesDepth(depth, view);
        return;
    }
    FuturesQuoteModel quote;
    if (ReadFuturesQuote(packet, view, &quote)) SetFuturesQuote(quote, view);
}

bool RightPanelData::ReadFuturesDepth(const PacketReader& packet, FuturesQuoteModel::Depth* depth) const {
    const auto count = packet.Get<std::int32_t>(depthlayout::kCountAt);
    const auto records = packet.Records<DepthRecord>(depthlayout::kRecordsAt, count);
    // A list shorter than its count is logged, but that does not end the search for the stock.
    if (count > 0 && !records.Whole()) packet.LogMalformed();
    for (const DepthRecord& record : records) {
        if (IsSameStockCode(record.code, m_code)) {
            *depth = FuturesQuoteModel::Depth::Of(record);
            // The first matching record wins; later ones for the same code are not looked at.
            return true;
        }
    }
    return false;
}

bool RightPanelData::ReadFuturesQuote(const PacketReader& packet, CKxView* view, FuturesQuoteModel* quote) const {
    if (packet.Type() == kPacketCodeList) {
        PacketReader record(nullptr, 0);
        if (m_history || CKxBase::FindStockRecordAt(packet, &record, m_code) < 0) return false;
        *quote = FuturesQuoteModel::ReadRecord(record);
        return true;
    }
    if (!CKxBase::IsAnswerForCode(packet, m_code)) return false;
    switch (packet.Type()) {
        case kPacketQuotes: {
            if (m_history || packet.Count() <= 0) return false;
            const StockCode code = packet.CodeAt(kQuotesRecordAt);
            constexpr std::size_t size = quotelayout::kBodyAt + FuturesQuoteModel::kBodySize;
            // The length is looked up by the record's own code and must match exactly.
            // ReadAnswerQuote is more lenient and accepts a shorter body.
            if (GetNowDataEnd(&code) != static_cast<int>(FuturesQuoteModel::kBodySize)) return false;
            // Checked before Slice, so that the model gets a whole record or none.
            if (!packet.Holds(kQuotesRecordAt, size)) {
                packet.LogMalformed();
                return false;
            }
            *quote = FuturesQuoteModel::ReadRecord(packet.Slice(kQuotesRecordAt, size));
            return true;
        }
        case kPacketTrendMinutes:
            *quote = FuturesQuoteModel::Read(packet, trendlayout::kMinuteQuoteAt, trendlayout::kMinuteQuoteBodyAt);
            return true;
        case kPacketQuoteTicks:
            *quote = FuturesQuoteModel::Read(packet, trendlayout::kQuoteAt, trendlayout::kQuoteBodyAt);
            return true;
        case kPacketTrendDay:
        case kPacketAverageTrendDay:
            // A day answer counts only in a history window here, unlike for shares and indexes,
            // whose live windows accept today's.
            if (!m_history || ShowsOtherDate(view, packet.Get<std::int32_t>(trendlayout::kDayDateAt))) return false;
            ShownDayPreviousClose() = packet.Get<std::int32_t>(trendlayout::kDayPreviousCloseAt);
            *quote = FuturesQuoteModel::Read(packet, FuturesQuoteModel::kNoTradePart, trendlayout::kDaySnapshotAt);
            // A contract's past day carries the minute of its last quote
            // where the others count their points.
            quote->SetTrade(FuturesQuoteModel::kMinute, packet.Get<WORD>(trendlayout::kDayMinuteCountAt));
            return true;
        default: return false;
    }
}

void RightPanelData::ReadHongKongAnswer(const PacketReader& packet, CKxView* view) {
    HkQuote quote;
    HkStatistics statistics;
    // The two forms are tried in turn, so one packet changes either the quote or the statistics,
    // never both. FromAnswer gets the code and the history flag because ReadQuote has tested
    // neither at this point.
    if (HkQuote::FromAnswer(packet, m_code, m_history, &quote)) {
        SetHkQuote(quote, view);
    } else if (HkStatistics::FromAnswer(packet, m_code, m_history, &statistics)) {
        SetHkStatistics(statistics, view);
    }
}

bool RightPanelData::ReadAnswerQuote(const PacketReader& packet, CKxView* view, StockQuoteModel* quote,
                                     std::int32_t* previousClose) const {
    *previousClose = 0;
    switch (packet.Type()) {
        case kPacketQuotes: {
            if (m_history || packet.Count() <= 0) return false;
            // The record is as long as its market's body (an exchange
            // rate's is 24 bytes); the model reads what it lacks as 0.
            const StockCode code = packet.CodeAt(kQuotesRecordAt);
            // Cut to what the model can hold. A 24-byte body gives a size of kBodyAt + 24, so the
            // test below asks for no more than the record really has.
            const int body = std::min(GetNowDataEnd(&code), static_cast<int>(StockQuoteModel::kBodySize));
            // A negative length is raised to 0 before the conversion, which would otherwise make
            // it a huge size. The test below still refuses it.
            const std::size_t size = quotelayout::kBodyAt + static_cast<std::size_t>(std::max(body, 0));
            if (body <= 0 || !packet.Holds(kQuotesRecordAt, size)) {
                packet.LogMalformed();
                return false;
            }
            *quote = StockQuoteModel::ReadRecord(packet.Slice(kQuotesRecordAt, size));
            return true;
        }
        case kPacketTrendMinutes:
            if (m_history) return false;
            *quote = StockQuoteModel::Read(packet, trendlayout::kMinuteQuoteAt, trendlayout::kMinuteQuoteBodyAt);
            return true;
        case kPacketQuoteTicks:
            if (m_history) return false;
            *quote = StockQuoteModel::Read(packet, trendlayout::kQuoteAt, trendlayout::kQuoteBodyAt);
            return true;
        case kPacketTrendDay:
        case kPacketAverageTrendDay: {
            const auto date = packet.Get<std::int32_t>(trendlayout::kDayDateAt);
            const bool today = IsTradeDate(m_code, date);
            // Today's answer is accepted in both kinds of window, a past day's only in a history
            // window, and neither if the trend region shows another date.
            if ((!today && !m_history) || ShowsOtherDate(view, date)) return false;
            *previousClose = packet.Get<std::int32_t>(trendlayout::kDayPreviousCloseAt);
            ShownDayPreviousClose() = *previousClose;
            *quote = StockQuoteModel::ReadBody(packet, trendlayout::kDaySnapshotAt);
            // Set after ReadBody, whose assignment would overwrite it.
            quote->minuteIndex = LastPointMinute(packet);
            // The day's quote carries no trade part: today's keeps the last
            // trade, the inside and outside volumes and the trade count
            // already shown.
            if (today && !m_history) {
                quote->currentVolume = m_quote.currentVolume;
                quote->outsideVolume = m_quote.outsideVolume;
                quote->insideVolume = m_quote.insideVolume;
                quote->trades = m_quote.trades;
            }
            return true;
        }
        default: return false;
    }
}
