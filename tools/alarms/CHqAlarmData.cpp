/*
 * Keeps the alarm settings and the watched stocks in an archive file and tests quote records
 * against them. The default constructor loads the file and the destructor saves it. CheckAnswer
 * walks the records of a packet, CheckRecord picks out those of listed stocks, RunTests gathers
 * the reason texts and AddHit drops repeats. The marks kept in each item move as records pass, so
 * the outcome depends on the order in which records arrive.
 */
#include "tools/alarms/CHqAlarmData.h"

#include <algorithm>
#include <string>

#include "comm/AlarmRunState.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketReader.h"
#include "disk/files/NowDataEnd.h"
#include "foundation/AppPath.h"
#include "platform/core/CArchive.h"
#include "platform/sys/FileApi.h"
#include "tools/alarms/AlarmQuoteValues.h"
#include "foundation/ArchiveBytes.h"

namespace {

constexpr char kAlarmFile[] = "Setting\\HqAlarm.Dat";
constexpr char kDamagedSuffix[] = ".bad";
constexpr std::size_t kRecordHead = sizeof(QuoteRecordHead);
constexpr char kSeparator[] = "|";

// The separator goes in front of every text but the first, so two fired tests read "a|b" and an
// empty reason still means that nothing fired.
void Append(CString& reason, const char* text) {
    if (!reason.IsEmpty()) reason += kSeparator;
    reason += text;
}

// The order and widths here must match LoadItem, since the file carries no field names.
void StoreItem(CArchive& archive, const AlarmStockItem& item) {
    archive << CString(std::string_view(item.code.code, StockCode::kCodeLength)) << item.code.marketType
            << item.upperBreak << item.lowerBreak << static_cast<LONG>(item.highMark) << static_cast<LONG>(item.lowMark)
            << static_cast<LONG>(item.lastTotalVolume);
}

AlarmStockItem LoadItem(CArchive& archive) {
    AlarmStockItem item;
    CString code;
    LONG high = 0;
    LONG low = 0;
    LONG volume = 0;
    archive >> code >> item.code.marketType >> item.upperBreak >> item.lowerBreak >> high >> low >> volume;
    // An overlong code text from the file is cut to its first six characters.
    item.code.SetCode(std::string_view(code.GetString(), static_cast<std::size_t>(code.GetLength())).substr(0, 6));
    item.highMark = high;
    item.lowMark = low;
    item.lastTotalVolume = volume;
    return item;
}

// All five values must be zero; a single nonzero one counts as trading.
bool TradingStopped(const PacketReader& record) {
    using namespace alarmvalues;
    return record.Get<float>(kAmount) == 0.0f && record.Get<std::uint32_t>(kTotalVolume) == 0 &&
           record.Get<std::int32_t>(kLow) == 0 && record.Get<std::int32_t>(kLast) == 0 &&
           record.Get<std::int32_t>(kOpen) == 0;
}

}  // namespace

CHqAlarmData::CHqAlarmData() : m_path(DefaultPath()) { Load(m_path); }

// Nothing is read here, yet the destructor still saves to this path, so call Load first when the
// contents of an existing file must survive.
CHqAlarmData::CHqAlarmData(const CString& path) : m_path(path) {}

CHqAlarmData::~CHqAlarmData() { Save(m_path); }

CString CHqAlarmData::DefaultPath() { return GetAppFolder() + kAlarmFile; }

// One static value serves every instance, so loading any alarm file changes the switch for the
// whole program.
std::int32_t& CHqAlarmData::PopUpSwitch() {
    static std::int32_t popUp = 0;
    return popUp;
}

int CHqAlarmData::Load(const CString& path) {
    const ArchiveLoad loaded = LoadArchiveFile(path, [this](CArchive& archive) {
        for (double& threshold : thresholds) archive >> threshold;
        LONG count = 0;
        DWORD readMask = 0;
        LONG reserved = 0;
        archive >> count >> readMask;
        mask = readMask;
        archive >> reserved;
        for (LONG i = 0; i < count; ++i) m_stocks.push_back(LoadItem(archive));
        LONG popUp = 0;
        archive >> popUp;
        PopUpSwitch() = popUp;
    });
    // Only a damaged file is moved aside; a load that is neither whole nor damaged just returns 0.
    // MoveFile does not replace an existing target, which is why an earlier ".bad" copy is deleted
    // first.
    if (loaded != ArchiveLoad::Damaged) return loaded == ArchiveLoad::Whole ? 1 : 0;
    // Kept aside rather than lost; the next save writes a whole file.
    const CString damaged = path + kDamagedSuffix;
    ::DeleteFile(damaged);
    ::MoveFile(path, damaged);
    return 0;
}

int CHqAlarmData::Save(const CString& path) const {
    const bool saved = SaveArchiveFile(path, [this](CArchive& archive) {
        for (double threshold : thresholds) archive << threshold;
        archive << static_cast<LONG>(m_stocks.size()) << static_cast<DWORD>(mask) << LONG{0};
        for (const AlarmStockItem& item : m_stocks) StoreItem(archive, item);
        archive << static_cast<LONG>(PopUpSwitch());
    });
    return saved ? 1 : 0;
}

int CHqAlarmData::FindStock(const StockCode* code) const {
    if (code == nullptr) return -1;
    const auto found = std::find_if(m_stocks.begin(), m_stocks.end(),
                                    [code](const AlarmStockItem& item) { return item.Names(*code); });
    return found == m_stocks.end() ? -1 : static_cast<int>(found - m_stocks.begin());
}

// The pointer leads into m_stocks and is good only until that list is changed.
AlarmStockItem* CHqAlarmData::GetStockItem(const StockCode* code) {
    const int index = FindStock(code);
    return index < 0 ? nullptr : &m_stocks[static_cast<std::size_t>(index)];
}

int CHqAlarmData::AddHit(const AlarmHit& hit) {
    if (std::find(m_hits.rbegin(), m_hits.rend(), hit) != m_hits.rend()) return 0;
    m_hits.push_back(hit);
    return 1;
}

// The appended pointers lead into m_stocks, so the caller must be done with them before stocks are
// added or cleared.
int CHqAlarmData::CollectAlarmStocks(std::vector<const StockCode*>& codes) const {
    if (AlarmRunState() != kAlarmsRunning) return 0;
    for (const AlarmStockItem& item : m_stocks) codes.push_back(&item.code);
    return static_cast<int>(m_stocks.size());
}

int CHqAlarmData::CheckAnswer(const PacketReader& answer) {
    if (!answer.IsComplete()) return 0;
    const auto count = answer.Get<std::int32_t>(quotelayout::kPushCountAt);
    // A record of a market without a body is checked again for each count
    // left, but never more often than the answer could hold records.
    const auto most = static_cast<std::int32_t>((answer.Length() - quotelayout::kPushRecordsAt) / kRecordHead);
    AlarmHit hit;
    int result = 0;
    std::size_t offset = quotelayout::kPushRecordsAt;
    // A negative count gives no pass at all, and an inflated one is held to what the answer has
    // room for.
    for (std::int32_t i = 0; i < std::min(count, most); ++i) {
        if (!answer.Holds(offset, kRecordHead)) break;
        const StockCode code = answer.CodeAt(offset);
        // The body length depends on the stock code; a negative result is taken as no body, which
        // leaves just the head.
        const std::size_t length = kRecordHead + static_cast<std::size_t>(std::max(GetNowDataEnd(&code, 0), 0));
        if (!answer.Holds(offset, length)) break;
        // CheckRecord runs for each record even after a new hit was found, because it also updates
        // the item's marks and volume.
        if (CheckRecord(answer.Slice(offset, length), hit) != 0 && AddHit(hit) != 0) result = 1;
        if (length > kRecordHead) offset += length;
    }
    return result;
}

int CHqAlarmData::CheckRecord(const PacketReader& record, AlarmHit& hit) {
    using namespace alarmvalues;
    const StockCode code = record.CodeAt(0);
    AlarmStockItem* item = GetStockItem(&code);
    if (item == nullptr) return 0;
    const Quote quote(record);
    CString reason;
    // A stopped record has a last price of 0, which would fall under any positive lower break, so
    // the other tests are skipped once this one fires.
    if ((mask & kTradingStop) != 0 && TradingStopped(record)) {
        reason = "停板预警";
    } else {
        RunTests(quote, *item, reason);
    }
    const bool fired = !reason.IsEmpty();
    if (fired) {
        hit.reason = reason;
        hit.price = record.Get<std::int32_t>(kLast) / quote.divisor;
        hit.volume = static_cast<std::int32_t>(CurrentLots(quote));
        hit.time = RecordClock(code.marketType, record.Get<WORD>(kMinuteIndex));
        hit.code = code;
    }
    // Stored whether or not a test fired.
    item->lastTotalVolume = record.Get<std::int32_t>(kTotalVolume);
    return fired ? 1 : 0;
}

void CHqAlarmData::RunTests(const alarmvalues::Quote& quote, AlarmStockItem& item, CString& reason) const {
    using namespace alarmvalues;
    const std::int32_t last = quote.record.Get<std::int32_t>(kLast);
    const double price = last / quote.divisor;
    // The two break tests have no bit in the mask and run on every call. A price equal to a break
    // fires neither.
    if (price > item.upperBreak) {
        Append(reason, "冲破上破价预警");
    } else if (price < item.lowerBreak) {
        Append(reason, "冲破下破价预警");
    }
    const double amount = BigTradeAmount(quote);
    const std::int64_t volumeRatio = VolumeRatio(quote);
    double percent = 0;
    const int direction = ChangePercent(quote, percent);
    // Each value is worked out before the mask is looked at; the mask only decides whether the
    // text is added. Thresholds are indexed by their place in the file, which differs from the
    // order of the bits. A fall is compared as a positive size: direction 0 with 6 percent fires
    // against the default limit of 5.
    const struct {
        std::uint32_t bit;
        bool fires;
        const char* text;
    } tests[] = {
        {kBigTradeAmount, amount > thresholds[kBigTradeAmountLimit], "大笔限值预警"},
        {kBigTradeShare, BigTradeShare(quote) > thresholds[kBigTradeShareLimit], "大笔份额预警"},
        {kBigTradeMove,
         amount > thresholds[kBigTradeAmountLimit] && volumeRatio > thresholds[kBigTradeMoveLimit], "单笔升跌预警"},
        {kOrderDiff, OrderDiff(quote) > thresholds[kOrderDiffLimit], "委差预警"},
        {kOrderRatio, OrderRatio(quote) > thresholds[kOrderRatioLimit], "委比预警"},
        {kVolumeRatio, volumeRatio > thresholds[kVolumeRatioLimit], "量比预警"},
        {kRise, direction == 1 && percent > thresholds[kRiseLimit], "涨幅预警"},
        {kFall, direction == 0 && percent > thresholds[kFallLimit], "跌幅预警"},
    };
    for (const auto& test : tests) {
        if ((mask & test.bit) != 0 && test.fires) Append(reason, test.text);
    }
    // Marks hold raw quote integers, unlike the break prices, which are compared after division.
    // With a mark of 1000, a last of 1010 fires and becomes the mark, so another 1010 stays
    // silent.
    if ((mask & kNewHigh) != 0 && last > item.highMark) {
        item.highMark = last;
        Append(reason, "创新高预警");
    }
    // The high test has run by now and may have raised highMark to this price. With that test off,
    // a price above the old high mark cannot count as a new low.
    if ((mask & kNewLow) != 0 && last <= item.highMark && last < item.lowMark) {
        item.lowMark = last;
        Append(reason, "创新低预警");
    }
}
