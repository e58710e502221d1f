/*
 * Keeps a book of stock trades in which the lots are the source and quantities, averages and
 * realised profit are derived from them. Book works on a copy of a record, recomputes it through
 * SumLots and Realise, and stores it only if the trade is accepted; UpdateRemaining then refreshes
 * the capital. QuoteRequest builds the packet whose answer TakeQuotes turns into floating profits.
 * Save and Load stream the same fields in the same order, so both must change together.
 */
#include "tools/calculators/TradeBook.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <span>

#include "comm/PacketLayouts.h"
#include "comm/PacketReader.h"
#include "comm/PacketWriter.h"
#include "comm/RequestHeader.h"
#include "disk/files/NowDataEnd.h"
#include "platform/core/CArchive.h"
#include "platform/core/CTime.h"
#include "platform/core/CArchiveException.h"
#include "platform/sys/FileSystem.h"
#include "foundation/ArchiveBytes.h"

namespace {

constexpr std::size_t kQuoteHeadSize = sizeof(QuoteRecordHead);
// The last price in the record's body, in thousandths of a yuan.
constexpr std::size_t kBodyPriceOffset = offsetof(StockQuoteBody, last);
constexpr char kDateFormat[] = "%d/%d/%d";
constexpr std::size_t kFileHeadSize = 24;  // not a packet: the book file
// A record without its lots, with texts of a usual length.
constexpr std::size_t kRecordFixedSize = 96;  // not a packet
constexpr std::size_t kLotSize = 8;  // not a packet
// Limits the memory reserved on the word of a count read from the file; a longer list still loads,
// with the vector growing as it goes.
constexpr DWORD kLotsReservedAtMost = 65536;

// The net quantity and the average price of the lots less the returns.
void SumLots(const std::vector<TradeLot>& lots, const std::vector<TradeLot>& returns, std::int32_t& quantity,
             float& average) {
    quantity = 0;
    float value = 0;
    for (const TradeLot& lot : lots) {
        quantity += lot.quantity;
        value += static_cast<float>(lot.quantity) * lot.price;
    }
    for (const TradeLot& lot : returns) {
        quantity -= lot.quantity;
        value -= static_cast<float>(lot.quantity) * lot.price;
    }
    // Lots of 1000 at 10 and 1000 at 12, less 500 returned at 12, give 16000 / 1500 = 10.667. A
    // quantity of 0 or less has no average and gives 0; the quantity itself may be negative here,
    // and Book deals with that.
    average = quantity > 0 ? value / static_cast<float>(quantity) : 0.0f;
}

// A figure as the book keeps it: single precision, and never -0, which
// would show as "-0.00".
float Stored(double value) { return static_cast<float>(value) + 0.0f; }

CString Today() {
    const CTime now = CTime::GetCurrentTime();
    CString date;
    date.Format(kDateFormat, now.GetYear(), now.GetMonth(), now.GetDay());
    return date;
}

void StoreLots(CArchive& archive, const std::vector<TradeLot>& lots) {
    archive << static_cast<DWORD>(lots.size());
    for (const TradeLot& lot : lots) archive << static_cast<LONG>(lot.quantity) << lot.price;
}

// Lot by lot, so that a count the file does not hold ends at its end.
void LoadLots(CArchive& archive, std::vector<TradeLot>& lots) {
    DWORD count = 0;
    archive >> count;
    lots.clear();
    lots.reserve(std::min<DWORD>(count, kLotsReservedAtMost));
    for (DWORD i = 0; i < count; ++i) {
        TradeLot lot;
        LONG quantity = 0;
        archive >> quantity >> lot.price;
        lot.quantity = quantity;
        lots.push_back(lot);
    }
}

}  // namespace

int TradeBook::Find(const CString& code) const {
    const auto found =
        std::find_if(records.begin(), records.end(), [&code](const TradeRecord& record) { return record.code == code; });
    return found == records.end() ? -1 : static_cast<int>(found - records.begin());
}

// With add false the lot is a return, which undoes part of earlier buys or sells. It goes into a
// list of its own, so the original lots stay as entered.
BookOutcome TradeBook::Book(const TradeStock& stock, TradeSide side, bool add, TradeLot lot) {
    const int index = Find(stock.code);
    TradeRecord record;
    if (index >= 0) {
        // A copy, so that a refusal further down leaves the book unchanged.
        record = records[static_cast<std::size_t>(index)];
    } else if (side == TradeSide::Sell) {
        return BookOutcome::NoTradeData;
    } else if (!add) {
        return BookOutcome::Nothing;
    } else {
        record.stock = stock.stock;
        record.code = stock.code;
        record.name = stock.name;
        record.date = Today();
    }
    if (side == TradeSide::Buy) {
        (add ? record.buyLots : record.buyReturns).push_back(lot);
        // Summed afresh from all lots instead of adjusted, so rounding errors do not build up from
        // trade to trade.
        SumLots(record.buyLots, record.buyReturns, record.buyQuantity, record.buyAverage);
    } else {
        // No more can be sold than was bought: with 1000 bought and 800 sold, another 300 is
        // refused and another 200 is accepted.
        if (add && record.buyQuantity < record.sellQuantity + lot.quantity) return BookOutcome::BuysShort;
        (add ? record.sellLots : record.sellReturns).push_back(lot);
        SumLots(record.sellLots, record.sellReturns, record.sellQuantity, record.sellAverage);
    }
    Realise(record);
    if (index < 0) {
        // A new record enters the book only with a positive bought quantity.
        if (record.buyQuantity > 0) records.push_back(record);
    } else if (!add && (record.buyQuantity < 0 || record.sellQuantity < 0 ||
                        (record.buyQuantity == 0 && record.sellQuantity == 0))) {
        // Only a return gets here: one that makes a quantity negative, or leaves nothing bought
        // and nothing sold, removes the whole record. The indexes of later records then drop by
        // one.
        records.erase(records.begin() + index);
    } else {
        records[static_cast<std::size_t>(index)] = record;
    }
    UpdateRemaining();
    return BookOutcome::Booked;
}

// Uses the quantities and averages already in the record and does not sum the lots again. The
// remaining capital is refreshed for the whole book.
void TradeBook::Recompute(int index) {
    if (index < 0 || index >= static_cast<int>(records.size())) return;
    Realise(records[static_cast<std::size_t>(index)]);
    UpdateRemaining();
}

// Tax is charged on the sold shares for both sides of the trade. With 1000 sold, bought at 10 and
// sold at 12, at 1 per mille, the result is 2000 - 12 - 10 = 1978.
void TradeBook::Realise(TradeRecord& record) const {
    const float sold = static_cast<float>(record.sellQuantity);
    const double tax = taxRate * 0.001;
    record.realised = Stored(sold * (record.sellAverage - record.buyAverage) - sold * tax * record.sellAverage -
                             sold * tax * record.buyAverage);
}

// Starts from totalCapital each time, so repeated calls give the same result. 1000 bought at 10
// and 500 sold at 12, at 1 per mille, take 10000 - 6000 + 16 = 4016 out of the capital.
void TradeBook::UpdateRemaining() {
    const double tax = taxRate * 0.001;
    double spent = 0;
    for (const TradeRecord& record : records) {
        const float bought = static_cast<float>(record.buyQuantity) * record.buyAverage;
        const float sold = static_cast<float>(record.sellQuantity) * record.sellAverage;
        spent += bought - sold + (bought + sold) * tax;
    }
    remainingCapital = totalCapital - spent;
}

// Returns the indexes of the records whose floating profit was set, in ascending order. An answer
// that is incomplete or does not match the type and sequence of QuoteRequest changes nothing.
std::vector<int> TradeBook::TakeQuotes(const PacketReader& answer) {
    std::vector<int> changed;
    if (!answer.IsComplete() || answer.Type() != kQuoteType || answer.RequestIndex() != kQuoteSequence ||
        answer.Count() <= 0)
        return changed;
    // Flags instead of a direct list, so a stock that occurs twice in the answer is reported once.
    std::vector<char> priced(records.size(), 0);
    std::size_t offset = kRequestHeaderSize;
    for (int item = 0; item < answer.Count() && answer.Holds(offset, kQuoteHeadSize); ++item) {
        const StockCode code = answer.CodeAt(offset);
        // The length of a body depends on its code, so each item has to be measured before the
        // next can be found.
        const int body = GetNowDataEnd(&code);
        // The clamp keeps a negative length from wrapping to a huge unsigned one.
        const std::size_t length = kQuoteHeadSize + static_cast<std::size_t>(std::max(body, 0));
        // Without a known length the next item cannot be located, so the walk ends; records priced
        // so far keep their new values.
        if (body <= 0 || !answer.Holds(offset, length)) break;
        const double price = answer.Get<std::int32_t>(offset + kQuoteHeadSize + kBodyPriceOffset) * 0.001;
        for (std::size_t i = 0; i < records.size(); ++i) {
            TradeRecord& record = records[i];
            if (std::memcmp(record.stock.code, code.code, StockCode::kCodeLength) != 0) continue;
            // Only the shares still held count: 1000 bought at 10, 400 sold and a price of 11 give
            // 600.
            record.floating = Stored((price - record.buyAverage) * (record.buyQuantity - record.sellQuantity));
            priced[i] = 1;
        }
        offset += length;
    }
    for (std::size_t i = 0; i < priced.size(); ++i) {
        if (priced[i] != 0) changed.push_back(static_cast<int>(i));
    }
    return changed;
}

float TradeBook::TotalRealised() const {
    float total = 0;
    for (const TradeRecord& record : records) total += record.realised;
    return total;
}

float TradeBook::TotalFloating() const {
    float total = 0;
    for (const TradeRecord& record : records) total += record.floating;
    return total;
}

// Type and sequence are the ones TakeQuotes checks. The count field has 16 bits, so the list must
// not exceed 32767 codes.
std::string TradeBook::QuoteRequest(const std::vector<StockCode>& codes) {
    RequestHeader header;
    header.type = kQuoteType;
    header.requestIndex = static_cast<BYTE>(kQuoteSequence);
    header.count = static_cast<std::int16_t>(codes.size());
    PacketWriter packet(header);
    packet.Records(std::span<const StockCode>(codes));
    return packet.Take();
}

void TradeBook::Save(CArchive& archive) const {
    // The casts here and below fix the stored width of counts and quantities, which the file
    // layout depends on.
    archive << totalCapital << remainingCapital << taxRate << static_cast<DWORD>(records.size());
    for (const TradeRecord& record : records) {
        // Written as bare bytes without a length, so Load must read exactly as many.
        archive.Write(record.stock.code, StockCode::kCodeLength);
        archive << record.stock.marketType << record.code << record.name << record.buyAverage
                << static_cast<LONG>(record.buyQuantity) << record.sellAverage << static_cast<LONG>(record.sellQuantity)
                << record.date << record.realised << record.floating;
        StoreLots(archive, record.buyLots);
        StoreLots(archive, record.buyReturns);
        StoreLots(archive, record.sellLots);
        StoreLots(archive, record.sellReturns);
    }
}

void TradeBook::Load(CArchive& archive) {
    records.clear();
    DWORD count = 0;
    archive >> totalCapital >> remainingCapital >> taxRate >> count;
    for (DWORD i = 0; i < count; ++i) {
        TradeRecord record;
        // CArchive::Read reports a short read by its result, whereas the >> operators throw, so
        // the same exception is raised by hand.
        if (archive.Read(record.stock.code, StockCode::kCodeLength) != StockCode::kCodeLength)
            throw new CArchiveException(CArchiveException::endOfFile);
        LONG buyQuantity = 0;
        LONG sellQuantity = 0;
        archive >> record.stock.marketType >> record.code >> record.name >> record.buyAverage >> buyQuantity >>
            record.sellAverage >> sellQuantity >> record.date >> record.realised >> record.floating;
        record.buyQuantity = buyQuantity;
        record.sellQuantity = sellQuantity;
        LoadLots(archive, record.buyLots);
        LoadLots(archive, record.buyReturns);
        LoadLots(archive, record.sellLots);
        LoadLots(archive, record.sellReturns);
        records.push_back(std::move(record));
    }
}

std::string TradeBook::SaveBytes() const {
    // The lots make up most of the file.
    std::size_t size = kFileHeadSize;
    for (const TradeRecord& record : records) {
        const std::size_t lots =
            record.buyLots.size() + record.buyReturns.size() + record.sellLots.size() + record.sellReturns.size();
        // An estimate only: a record with 10 lots counts as 96 + 80 = 176 bytes.
        size += kRecordFixedSize + kLotSize * lots;
    }
    return StoreArchiveBytes([this](CArchive& archive) { Save(archive); }, size);
}

// The whole content is built in memory before the file is touched.
bool TradeBook::SaveFile(const CString& path) const { return plat::ReplaceFileContents(path.str(), SaveBytes()); }

bool TradeBook::LoadFile(const CString& path) {
    if (LoadArchiveFile(path, [this](CArchive& archive) { Load(archive); }) == ArchiveLoad::Whole) return true;
    // A load that broke off may have left some records behind; an empty book is preferred to a
    // partial one.
    records.clear();
    return false;
}
