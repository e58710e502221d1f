// The star field's request, its answer and the pushes that move the stars.

#include <algorithm>
#include <cstring>

#include "chart/core/CKxView.h"
#include "chart/core/PushPacketApi.h"
#include "chart/core/RequestDispatchApi.h"
#include "chart/core/RightPanelRegion.h"
#include "chart/special/CCutStarField.h"
#include "chart/special/CDrawTStarField.h"
#include "chart/special/StarFieldRequest.h"
#include "comm/CStockInfo.h"
#include "comm/MarketAttributes.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketTypes.h"
#include "comm/QuoteFields.h"
#include "comm/StockCode.h"
#include "comm/StockFieldValues.h"
#include "comm/StockLookup.h"
#include "disk/files/NowDataEnd.h"
#include "formula/CZelMainLink.h"
#include "foundation/RunLog.h"

// A value of the last market asked, kept while the records of a walk stay
// in it: the price unit, or the length of a real-time record's body.
struct CCutStarField::StarMarketValue {
    explicit StarMarketValue(int (*lookup)(const StockCode& code)) : lookup(lookup) {}

    // A walk through records of one market costs a single lookup. Codes of types 0x1101, 0x1101,
    // 0x1201 and 0x1101 cause three, because only the last type is remembered. The lookup may
    // therefore depend only on the market type: the first code of a run answers for those that
    // follow it.
    int Of(const StockCode& code) {
        if (!known || code.marketType != type) {
            type = code.marketType;
            value = lookup(code);
            known = true;
        }
        return value;
    }

    int (*lookup)(const StockCode& code);
    WORD type = 0;
    int value = 0;
    bool known = false;
};

namespace {

// The body slot holding the lot size in its low 16 bits.
constexpr int kLotSizeSlot = kFieldQuoteValueCount;

int StarPriceUnitOf(const StockCode& code) { return GetPriceUnit(&code); }
int StarPushBodyOf(const StockCode& code) { return GetNowDataEnd(&code); }

// Stocks of Shanghai and Shenzhen, without the plain sub-markets 0 and
// 0xE of a market that has sub-markets.
bool IsStarMarket(WORD type) {
    // The top digit has to be 1. Of the rest, 0x1000 passes because it names no sub-market, 0x1101
    // passes, and 0x1100 and 0x110E are refused.
    if ((type & 0xF000) != 0x1000) return false;
    const WORD low = type & 0xF;
    return (type & 0xF00) == 0 || (low != 0 && low != 0xE);
}

}  // namespace

std::string CCutStarField::BuildRequests(int requestIndex, std::vector<const CStockInfo*>* stocks) {
    const int fields[] = {m_nXField, m_nYField};
    StarFieldRequest request;
    // When neither field needs quotes, the stars are rebuilt at once from what the listed stocks
    // themselves hold. The empty string then makes RequestData send nothing.
    if (GetFieldDataMask(request.quoteMask, request.tradeMask, fields) == 0) {
        LoadAnswer(nullptr, 0, 0, 0);
        return {};
    }
    // The trend of every star needs the last price.
    request.quoteMask |= 1u << kQuotePrice;
    request.requestIndex = static_cast<BYTE>(requestIndex);
    // The index is kept as the byte that goes into the packet, since OnAnswer compares it with the
    // byte that comes back. Index 300, for example, is sent and kept as 44.
    m_requestIndex = request.requestIndex;
    request.key = m_nRequestKey;
    request.stock = m_page.stockCode;
    request.page = m_page;
    // Each entry is dereferenced here, so m_stocks must hold no null pointers.
    for (const CStockInfo* listed : m_stocks) request.codes.push_back(listed->code);
    const CStockInfo* stock = GetStockInfo();
    if (stocks != nullptr && stock != nullptr) stocks->push_back(stock);
    return request.Build();
}

void CCutStarField::RequestData() {
    RequestList list;
    list.requestIndex = NextRequestIndex(1);
    std::vector<const CStockInfo*> stocks;
    std::string packet = BuildRequests(list.requestIndex, &stocks);
    if (packet.empty()) return;
    list.packets.push_back(std::move(packet));
    list.codes.assign(stocks.begin(), stocks.end());
    SendRequestPackets(list);
}

void CCutStarField::AskRightPanel() {
    if (RightPanelRegion* panel = RightPanelOf(m_pView)) panel->RequestBottomData();
}

void CCutStarField::OnAnswer(const PacketReader& packet, CKxView* view) {
    (void)view;
    switch (packet.Type()) {
    case kPacketCodeList:
        if (!m_stars.empty() && ApplyPush(packet) != 0) Invalidate();
        break;
    case kPacketFieldQuotes: {
        if (packet.Key() != m_nRequestKey || packet.RequestIndex() != m_requestIndex) break;
        // A negative length counts as 0. Converted directly to size_t, -1 would become the largest
        // possible size.
        const auto length = static_cast<std::size_t>(std::max(packet.Get<std::int32_t>(fieldquotelayout::kLengthAt), 0));
        if (!packet.Holds(fieldquotelayout::kEntriesAt, length)) {
            packet.LogMalformed();
            break;
        }
        // The category is listed afresh because the previous answer left only the stocks that got
        // a star. LoadAnswer takes the size of this list as its limit, so a shortened list would
        // keep out stocks that are back in the new answer.
        m_stocks.clear();
        if (CZelMainBase* main = GetZelMain(m_pView != nullptr ? m_pView->GetMainData() : nullptr)) {
            int count = 0;
            main->GetStocks(&m_page, count, &m_stocks, nullptr);
        }
        // Nulls would count towards LoadAnswer's limit and be dereferenced by the next request.
        std::erase(m_stocks, nullptr);
        LoadAnswer(packet.Slice(fieldquotelayout::kEntriesAt, length).Data(), length,
                   packet.Get<DWORD>(fieldquotelayout::kMask1At), packet.Get<DWORD>(fieldquotelayout::kMask2At));
        // The right-hand panel shows the chosen star's quote, also when
        // the page came into a frame whose panel showed another stock.
        if (CStockInfo* chosen = FindSelected() >= 0 ? GetStockInfo() : nullptr) {
            if (m_pView != nullptr) m_pView->SyncRightPaneStock(chosen);
            AskRightPanel();
        }
        break;
    }
    default: break;
    }
}

void CCutStarField::FillStar(StarRecord& star, const StarQuote* quote, int unit, int axes) const {
    FieldQuoteRecord values;
    FieldTradeRecord trade;
    if (quote != nullptr) {
        // The body starts with the quote values in the order of FieldQuoteRecord, and the slot
        // after them holds the lot size. The narrowing keeps that slot's low half only: 0x00010064
        // gives 100.
        std::memcpy(values.values, quote->body, sizeof values.values);
        values.lotSize = static_cast<std::int16_t>(quote->body[kLotSizeSlot]);
        std::memcpy(trade.values, quote->head, sizeof trade.values);
        const std::int32_t price = values.values[kQuotePrice];
        const std::int32_t reference = star.stock->referencePrice;
        // The trend is set whatever axes says, so a push can recolour a star even when neither
        // axis comes from quotes. Without a quote the star keeps the trend it had.
        star.trend = price > reference ? StarRecord::kRising : price < reference ? StarRecord::kFalling : StarRecord::kLevel;
    }
    // Null pointers, not zeroed records, stand for a missing quote, so that it can be told from a
    // quote whose values are zero.
    const FieldQuoteRecord* q = quote != nullptr ? &values : nullptr;
    const FieldTradeRecord* t = quote != nullptr ? &trade : nullptr;
    // An axis not named in axes keeps its value. ApplyPushedQuotes relies on this to leave
    // unquoted axes alone.
    if ((axes & kXAxisValue) != 0) star.x = GetStockFieldValue(q, t, star.stock, unit, m_nXField);
    if ((axes & kYAxisValue) != 0) star.y = GetStockFieldValue(q, t, star.stock, unit, m_nYField);
}

StarRecord CCutStarField::NewStar(const CStockInfo* stock, const StarQuote* quote, StarMarketValue& units) const {
    StarRecord star;
    star.stock = stock;
    FillStar(star, quote, units.Of(stock->code), kXAxisValue | kYAxisValue);
    return star;
}

// Each field is asked about separately, because the joint call in BuildRequests cannot tell which
// axis needs the quotes. With only Y quoted the result is 2, with both axes 3. The masks
// themselves are thrown away.
int CCutStarField::QuotedAxes() const {
    DWORD quoteMask = 0;
    DWORD tradeMask = 0;
    const int x[] = {m_nXField};
    const int y[] = {m_nYField};
    return (GetFieldDataMask(quoteMask, tradeMask, x) != 0 ? kXAxisValue : 0) |
           (GetFieldDataMask(quoteMask, tradeMask, y) != 0 ? kYAxisValue : 0);
}

void CCutStarField::LoadAnswer(const BYTE* records, std::size_t length, DWORD quoteMask, DWORD tradeMask) {
    if (m_stocks.empty()) return;
    // The limit is taken before m_stocks is emptied below; it keeps an answer from yielding more
    // stars than the category had stocks.
    const std::size_t limit = m_stocks.size();
    StarMarketValue units(StarPriceUnitOf);
    m_stars.clear();
    m_stars.reserve(limit);
    if (records == nullptr) {
        for (const CStockInfo* stock : m_stocks) m_stars.push_back(NewStar(stock, nullptr, units));
        StarsChanged();
        return;
    }
    // From here m_stocks is refilled in step with the stars and ends up in the order of the
    // answer. The stars are sorted by x afterwards, so positions in the two lists do not
    // correspond.
    m_stocks.clear();
    const bool hasMain = GetZelMain(m_pView != nullptr ? m_pView->GetMainData() : nullptr) != nullptr;
    const BYTE* at = records;
    const BYTE* end = records + length;
    while (at < end && m_stars.size() < limit) {
        StarQuote quote;
        DWORD header[2] = {};
        const BYTE* next = UnpackMaskedFields(at, static_cast<std::size_t>(end - at), quoteMask, tradeMask,
                                              quote.body, quote.head, header);
        if (next == nullptr) break;
        // The walk moves on before the filters below, so a record that is skipped cannot be read
        // again.
        at = next;
        StockCode code;
        // The two header words carry the stock code, which must fit in their 8 bytes.
        std::memcpy(&code, header, sizeof code);
        if (!hasMain || !IsStarMarket(code.marketType)) continue;
        CStockInfo* stock = FindStockByCode(&code, FALSE);
        if (stock == nullptr) continue;
        m_stars.push_back(NewStar(stock, &quote, units));
        m_stocks.push_back(stock);
    }
    StarsChanged();
}

void CCutStarField::StarsChanged() {
    // Sorting comes first, because the code index, the pushed entries and the selection all refer
    // to stars by position. Stars with equal x keep the order they were loaded in.
    std::ranges::stable_sort(m_stars, {}, &StarRecord::x);
    // Waiting quotes name positions of the old list and would land on the wrong stars.
    DropPushedQuotes();
    // KeepPushedQuote indexes this list without a check, so it needs one entry per star before the
    // next push arrives.
    m_pushedEntry.assign(m_stars.size(), -1);
    m_starIndex.Reset(m_stars.size());
    for (std::size_t i = 0; i < m_stars.size(); ++i) {
        if (m_stars[i].stock != nullptr) m_starIndex.Add(m_stars[i].stock->code, static_cast<int>(i));
    }
    const CStockInfo* own = GetStockInfo();
    const int selected = own != nullptr ? FindStar(own->code) : -1;
    // The region's own stock wins when it has a star; otherwise star 0 is marked, or -1 when there
    // are no stars.
    MarkSelected(selected >= 0 ? selected : (m_stars.empty() ? -1 : 0));
    if (m_pFigure != nullptr) {
        m_pFigure->SetFields(m_nXField, m_nYField);
        m_pFigure->RecalAxisScalePos();
    }
    Invalidate();
}

int CCutStarField::FindStar(const StockCode& code) const {
    return m_starIndex.Find(code);
}

int CCutStarField::ApplyPush(const PacketReader& push) {
    if (IsLargeOrderPush(push)) return 0;
    // The count is signed, so zero or a negative number skips the loop and reports that nothing
    // moved.
    const int count = push.Get<std::int16_t>(quotelayout::kPushCountAt);
    std::size_t offset = quotelayout::kPushRecordsAt;
    int pushed = 0;
    StarMarketValue bodies(StarPushBodyOf);
    for (int i = 0; i < count; ++i) {
        const StockCode code = push.CodeAt(offset);
        const int body = bodies.Of(code);
        const std::size_t size = quotelayout::kBodyAt + static_cast<std::size_t>(body);
        // A record cut short, or one of a market without a body, ends the walk.
        if (body <= 0 || !push.Holds(offset, size)) break;
        if (const int index = FindStar(code); index >= 0) {
            KeepPushedQuote(index, push.Slice(offset, size).Data(), static_cast<std::size_t>(body));
            ++pushed;
        }
        // Records without a star are stepped over by their full size, since the next record is
        // found only by adding up the sizes before it.
        offset += size;
    }
    return pushed > 0 ? 1 : 0;
}

void CCutStarField::KeepPushedQuote(int star, const BYTE* record, std::size_t body) {
    // Several pushes for one star before the next read share one entry, and the last one wins:
    // three pushes for star 5 cost three copies but one computation. The reference points into
    // m_pushedEntry, so it stays valid when m_pushed grows below.
    int& entry = m_pushedEntry[static_cast<std::size_t>(star)];
    if (entry < 0) {
        entry = static_cast<int>(m_pushed.size());
        m_pushed.push_back({star, {}});
    }
    // This reference is taken only after the push_back, which may move the elements of m_pushed.
    StarQuote& quote = m_pushed[static_cast<std::size_t>(entry)].quote;
    static_assert(sizeof quote.head == sizeof(QuoteHeadValues));
    std::memcpy(quote.head, record + quotelayout::kHeadValuesAt, sizeof(QuoteHeadValues));
    // Whole bodies, the usual case, are copied by a copy of fixed size.
    if (body >= sizeof quote.body) {
        std::memcpy(quote.body, record + quotelayout::kBodyAt, sizeof quote.body);
        return;
    }
    std::memcpy(quote.body, record + quotelayout::kBodyAt, body);
    // The slots beyond a short body are zeroed, so none keeps a value from an earlier push.
    std::memset(reinterpret_cast<BYTE*>(quote.body) + body, 0, sizeof quote.body - body);
}

void CCutStarField::ApplyPushedQuotes() {
    if (m_pushed.empty()) return;
    // A push moves what quotes give; finance values stay.
    const int axes = QuotedAxes();
    StarMarketValue units(StarPriceUnitOf);
    for (const PushedQuote& pushed : m_pushed) {
        StarRecord& star = m_stars[static_cast<std::size_t>(pushed.star)];
        // The stars are not sorted again when x changes, because m_starIndex and m_pushedEntry
        // hold their positions. The order by x is thus certain only right after StarsChanged.
        FillStar(star, &pushed.quote, units.Of(star.stock->code), axes);
        // The entry has to be reset along with clearing m_pushed, or the next push for this star
        // would write to an element that is gone.
        m_pushedEntry[static_cast<std::size_t>(pushed.star)] = -1;
    }
    m_pushed.clear();
}

void CCutStarField::DropPushedQuotes() {
    m_pushed.clear();
    // This leaves no entries at all, so the list must be sized again before another quote is kept.
    m_pushedEntry.clear();
}

// Call this for each read instead of holding on to the reference: later pushes stay in m_pushed
// until the next call, and a new answer refills the vector.
const std::vector<StarRecord>& CCutStarField::GetStars() {
    ApplyPushedQuotes();
    return m_stars;
}
