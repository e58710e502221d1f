/*
 * Keeps the raw bars of one stock and turns them into formula series on demand. A bar update goes
 * through TakeBars, which stores a copy or a lent pointer, resizes the series and notes in
 * pendingFrom_ where the conversion of each must start; GetSeries then converts what is waiting in
 * the series asked for. Divisors may change only once bars pending under the old ones are
 * converted. LoadOtherStock feeds the same path with another stock's bars laid on the dates of a
 * base source, which must be set and hold bars first.
 */
#include "formula/CKxDataSource.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

#include "comm/CStockInfo.h"
#include "comm/MarketAttributes.h"
#include "comm/QuoteFields.h"
#include "formula/FormulaDataWindow.h"
#include "formula/FormulaMarkers.h"
#include "formula/FormulaSeriesFill.h"
#include "platform/base/ObjectIdTable.h"

IMPLEMENT_DYNCREATE(CKxDataSource, CObject)

namespace {

constexpr std::int32_t kRawMissing = 0x7FFFFFFF;
constexpr WORD kShanghaiMarket = 0x1100;
constexpr WORD kShenzhenMarket = 0x1200;

// The missing mark must be tested before dividing, or it would come out as a huge but valid price.
// A raw 1234 over 100 gives 12.34.
double ScaledBarValue(std::int32_t raw, double divisor) { return raw == kRawMissing ? kFormulaInvalid : raw / divisor; }

// Bars [first, count) into the series, which then tells its readers which
// of its elements have a value.
template <class Field>
void ConvertBarField(SeriesSpan& span, const KLineRecord* bars, int first, int count, Field field) {
    if (span.IsNull()) return;
    double* out = span.series.Values();
    // The conversion waits on its divisions: the look costs nothing.
    int missing = -1;
    for (int i = first; i < count; ++i) {
        out[i] = field(bars[i]);
        missing = IsFormulaValid(out[i]) ? missing : i;
    }
    // Without a gap among the new bars the last one may lie in the elements kept from before, so
    // those are searched. With first 5, count 8 and a gap at 6, the valid run noted is 7 to 8.
    if (missing < 0) missing = FormulaLastMissing(out, first);
    span.series.NoteValid(missing + 1, count);
}

// A price or amount field of bars [first, count) over divisor into the
// series, like ConvertBarField: two bars at a time, as the conversion
// waits on its divisions, which take as long for two as for one.
void ConvertScaledField(SeriesSpan& span, const KLineRecord* bars, int first, int count,
                        std::int32_t KLineRecord::*field, double divisor) {
    if (span.IsNull()) return;
    double* out = span.series.Values();
    int i = first;
#if defined(__SSE2__)
    const __m128d divisors = _mm_set1_pd(divisor);
    const __m128d invalid = _mm_set1_pd(kFormulaInvalid);
    const __m128i missing = _mm_set1_epi32(kRawMissing);
    // Five bars from 0 go as pairs 0-1 and 2-3; bar 4 is left to the scalar loop below, which also
    // does all the work where SSE2 is absent.
    for (; i + 2 <= count; i += 2) {
        // Only the two low lanes carry bars, since the conversion to double reads just those; the
        // zeros are filler.
        const __m128i raw = _mm_setr_epi32(bars[i].*field, bars[i + 1].*field, 0, 0);
        const __m128d values = _mm_div_pd(_mm_cvtepi32_pd(raw), divisors);
        const __m128i lacking = _mm_cmpeq_epi32(raw, missing);
        // Each 32-bit compare result is doubled to 64 bits so that it masks a whole double.
        const __m128d lanes = _mm_castsi128_pd(_mm_unpacklo_epi32(lacking, lacking));
        // Picks the invalid value where the mask is set and the quotient elsewhere. The unaligned
        // store is needed because i may start at an odd element.
        _mm_storeu_pd(out + i, _mm_or_pd(_mm_and_pd(lanes, invalid), _mm_andnot_pd(lanes, values)));
    }
#endif
    for (; i < count; ++i) out[i] = ScaledBarValue(bars[i].*field, divisor);
    span.series.NoteValid(FormulaLastMissing(out, count) + 1, count);
}

// Bar keys are compared unsigned, so minute keys beyond 2^31 still sort.
const KLineRecord* FindBarByDate(const KLineArray& bars, std::uint32_t date) {
    // The binary search relies on the bars being in ascending unsigned order of time.
    auto found = std::lower_bound(bars.begin(), bars.end(), date, [](const KLineRecord& bar, std::uint32_t key) {
        return static_cast<std::uint32_t>(bar.time) < key;
    });
    // The search yields the first bar not earlier than the date, which may be a later day, so
    // equality is still checked.
    return found != bars.end() && static_cast<std::uint32_t>(found->time) == date ? &*found : nullptr;
}

// Date, open, high, low, close, amount and volume of a bar the stock lacks.
void MarkBarMissing(KLineRecord& bar) {
    // The extra field is not touched here; ConvertSeries reads a value below 1 there as missing
    // too.
    bar.time = bar.open = bar.high = bar.low = bar.close = bar.amount = kRawMissing;
    bar.volume = kRawMissing;
}

bool IsIndexCode(const StockCode& code, const char* index) {
    // Trailing blanks are cut first so that a padded code still equals the index code.
    CString text = code.GetCode();
    text.TrimRight();
    return text.CompareNoCase(index) == 0;
}

}  // namespace

CKxDataSource::CKxDataSource() : CKxDataSource(nullptr, kDefaultFlags) {}

CKxDataSource::CKxDataSource(const SourceStockRecord* record, std::uint32_t flags)
    : id_(plat::ObjectIdTable::Instance().Add(this)), flags_(flags) {
    if (record != nullptr) record_ = *record;
}

CKxDataSource::~CKxDataSource() {
    FreeBuffer();
    // The id must leave the table with the object, or a lookup would lead to freed memory.
    plat::ObjectIdTable::Instance().Remove(id_);
}

// Changes only which stock and period the source stands for; series already built stay until the
// next bar update or ClearSeriesCache.
void CKxDataSource::SetStockCode(const SourceStockRecord* record, int period) {
    period_ = period;
    record_ = record != nullptr ? *record : SourceStockRecord();
}

int CKxDataSource::SetKLineData(const KLineRecord* bars, int count, int volumeDivisor, int amountDivisor,
                                int priceDivisor, int decimals, bool append) {
    return TakeBars(bars, count, volumeDivisor, amountDivisor, priceDivisor, decimals, append, false);
}

int CKxDataSource::LendKLineData(const KLineRecord* bars, int count, int volumeDivisor, int amountDivisor,
                                 int priceDivisor, int decimals) {
    return TakeBars(bars, count, volumeDivisor, amountDivisor, priceDivisor, decimals, false, true);
}

// Shared by copied and lent updates. Bars points at bar 0 even when appending, because the new
// ones are read from bars + first.
int CKxDataSource::TakeBars(const KLineRecord* bars, int count, int volumeDivisor, int amountDivisor,
                            int priceDivisor, int decimals, bool append, bool lent) {
    const int previous = convertedCount_;
    // Appending 103 bars after 100 starts at 100. A count that did not grow starts at 0 and so
    // counts as a whole update.
    const int first = append && previous >= 0 && previous < count ? previous : 0;
    // Series that every bar is converted into again need no marking first.
    const bool rewritten = bars != nullptr && first == 0;
    // Bars appended to the copy in the same units leave the earlier ones
    // pending as they were: a series is converted when it is read, not at
    // every pushed minute.
    const bool appended = !rewritten && bars != nullptr && !lent && !lent_ && first > 0 &&
                          raw_.size() == static_cast<std::size_t>(previous) &&
                          KeepsUnits(volumeDivisor, amountDivisor, priceDivisor);
    // Otherwise bars kept from earlier updates (lent ones are still alive)
    // are converted with their own divisors; an update to no bars keeps none.
    if (!rewritten && !appended && count > 0) ConvertPendingSeries();
    // These follow the conversion of pending bars above, which still needs the old divisors. A 0
    // leaves the held one in place.
    if (volumeDivisor != 0) volumeDivisor_ = volumeDivisor;
    if (amountDivisor != 0) amountDivisor_ = amountDivisor;
    if (priceDivisor != 0) priceDivisor_ = priceDivisor;
    if (decimals >= 0) decimals_ = decimals;
    // Taken before pendingFrom_ is overwritten below, so that an append can restore the earlier
    // starting points.
    std::array<int, kSeriesCount> kept = pendingFrom_;
    for (std::size_t id = 0; id < series_.size(); ++id) {
        SeriesSpan& span = series_[id];
        // Every element will be overwritten and the size already fits, so there is nothing to
        // resize.
        if (rewritten && span.Count() == count && count == previous) continue;
        // A series that lost its elements is converted whole.
        if (!span.Resize(count, previous, append)) kept[id] = 0;
    }
    if ((flags_ & kReloadFinance) != 0) ForgetFinance();
    convertedCount_ = std::max(count, 0);
    // A start equal to the count means nothing is pending. This stands when no bars were given, as
    // there is nothing to convert from.
    pendingFrom_.fill(convertedCount_);
    if (bars != nullptr && first < count) {
        // A formula reads one or two of the series: each is converted when
        // first asked for.
        if (lent) {
            raw_.clear();
            bars_ = bars;
        } else if (rewritten || lent_) {
            // After lent bars the copy holds none of the earlier ones.
            raw_.assign(bars, bars + count);
        } else {
            // The earlier bars stay in the copy and only those from first on are added.
            raw_.resize(static_cast<std::size_t>(count));
            std::copy(bars + first, bars + count, raw_.begin() + first);
        }
        lent_ = lent;
        // Set after the copy was filled, since growing it may move its storage.
        if (!lent) bars_ = raw_.data();
        pendingFrom_.fill(first);
        if (appended) {
            // With 240 bars before, a series never read keeps its start at 0, while one read to
            // the end starts at 240.
            for (std::size_t id = 0; id < kept.size(); ++id) pendingFrom_[id] = std::min(kept[id], first);
        }
    }
    return 1;
}

bool CKxDataSource::KeepsUnits(int volumeDivisor, int amountDivisor, int priceDivisor) const {
    // A given 0 means "keep", so it never counts as a change of units.
    const auto keeps = [](int given, double held) { return given == 0 || given == held; };
    return keeps(volumeDivisor, volumeDivisor_) && keeps(amountDivisor, amountDivisor_) &&
           keeps(priceDivisor, priceDivisor_);
}

int CKxDataSource::UpdateBars(const KLineRecord* bars, int count, int first) {
    const int previous = convertedCount_;
    // A partial update needs an own copy holding exactly the previous bars, and no gap between
    // them and first. Lent bars cannot be patched, so they lead to a whole update.
    const bool tail = bars != nullptr && first >= 0 && first <= previous && count >= previous &&
                      !lent_ && raw_.size() == static_cast<std::size_t>(previous);
    if (!tail) {
        return SetKLineData(bars, count, 0, 0, 0, -1, false);
    }
    if (count > previous) {
        // Adds only the bars past the previous count; changed bars before it are copied by the
        // loop below. With 240 bars before, 241 now and first 239, this call copies bar 240 and
        // the loop bar 239.
        SetKLineData(bars, count, 0, 0, 0, -1, true);
    } else if ((flags_ & kReloadFinance) != 0) {
        // The append above does this itself through TakeBars; an update of the same length has to
        // do it here.
        ForgetFinance();
    }
    // A push changes a bar or two at the end: copied one by one, which
    // costs less than a library call.
    for (int i = first; i < previous; ++i) raw_[static_cast<std::size_t>(i)] = bars[i];
    // Starts are only lowered: a series unread since bar 0 stays at 0. This must follow the
    // append, which sets the starts anew.
    for (int& from : pendingFrom_) from = std::min(from, first);
    return 1;
}

void CKxDataSource::ConvertPendingSeries() {
    for (int id = kOpen; id <= kExtra; ++id) ConvertSeries(id);
}

void CKxDataSource::ConvertSeries(int id) {
    // A reference, so the assignment at the end moves the stored start. The id must be 1 to 8,
    // which GetSeries checks for outside callers.
    int& first = pendingFrom_[id - 1];
    if (first >= convertedCount_) return;
    SeriesSpan& span = series_[id - 1];
    const KLineRecord* bars = bars_;
    const int count = convertedCount_;
    const double price = priceDivisor_;
    const double amount = amountDivisor_;
    const double extra = extraDivisor_;
    // A divisor below one would truncate to zero.
    const auto volume = static_cast<std::uint32_t>(std::max(1.0, std::trunc(volumeDivisor_)));
    auto convert = [&](auto field) { ConvertBarField(span, bars, first, count, field); };
    auto scale = [&](std::int32_t KLineRecord::*field, double divisor) {
        ConvertScaledField(span, bars, first, count, field, divisor);
    };
    switch (id) {
        case kOpen: scale(&KLineRecord::open, price); break;
        case kHigh: scale(&KLineRecord::high, price); break;
        case kLow: scale(&KLineRecord::low, price); break;
        case kClose: scale(&KLineRecord::close, price); break;
        // Whole-number division drops the remainder: 1250 over 100 gives 12, not 12.5.
        case kVolume:
            convert([volume](const KLineRecord& bar) {
                return bar.volume == kRawMissing ? kFormulaInvalid : static_cast<double>(bar.volume / volume);
            });
            break;
        case kAmount: scale(&KLineRecord::amount, amount); break;
        case kDate:
            convert([](const KLineRecord& bar) {
                // Going through unsigned keeps keys beyond 2^31 positive, and a double holds each
                // of them exactly, so BuildAlignedBars can cast them back.
                return bar.time == kRawMissing ? kFormulaInvalid : static_cast<double>(static_cast<std::uint32_t>(bar.time));
            });
            break;
        default:
            convert([extra](const KLineRecord& bar) {
                // Zero and negative values count as missing here as well; 2500 over 1000 gives
                // 2.5.
                return bar.extra == kRawMissing || bar.extra < 1 ? kFormulaInvalid : bar.extra / extra;
            });
            break;
    }
    // The next read returns at once until an update lowers the start again.
    first = count;
}

FormulaSeries* CKxDataSource::GetSeries(int id) {
    // The range is checked before the id is used as an index.
    if (id < 1 || id > kSeriesCount || series_[id - 1].IsEmpty()) return nullptr;
    ConvertSeries(id);
    return &series_[id - 1].series;
}

void CKxDataSource::ClearSeriesCache() {
    for (SeriesSpan& span : series_) span.Free();
    // An update with append after this converts every bar again.
    convertedCount_ = 0;
    // Start and count are now both 0, so ConvertSeries stops before touching bars_, and lent bars
    // are no longer read.
    pendingFrom_.fill(0);
}

void CKxDataSource::ReloadFinance() {
    const void* record = reinterpret_cast<const void*>(RequestFormulaData(kFormulaRequestFinance, &record_.code));
    if (record != nullptr) {
        // Copies the full 40 floats, so the record handed back must be at least that long.
        std::memcpy(finance_.data(), record, sizeof finance_);
    } else {
        finance_.fill(0.0f);
    }
}

double CKxDataSource::GetFinanceValue(int fieldId) {
    if (std::bit_cast<std::uint32_t>(finance_[0]) == 0) ReloadFinance();
    // Still empty after asking: the missing value is returned, and the next read asks again.
    if (std::bit_cast<std::uint32_t>(finance_[0]) == 0) return kMissingValue;
    return GetQuoteFieldValue(finance_.data(), fieldId);
}

double CKxDataSource::GetQuoteValue(int fieldId) {
    const CString code = record_.code.GetCode();
    const auto* quote =
        reinterpret_cast<const LiveQuoteRecord*>(RequestFormulaData(kFormulaRequestQuote, code.GetString()));
    if (quote == nullptr) return kMissingValue;
    const auto unit = static_cast<int>(RequestFormulaData(kFormulaRequestPriceUnit, &record_.code));
    return GetLiveQuoteValue(quote, fieldId, unit);
}

double CKxDataSource::GetCirculatingShares() {
    if (std::bit_cast<std::uint32_t>(finance_[0]) == 0) ReloadFinance();
    const bool empty = std::bit_cast<std::uint32_t>(finance_[0]) == 0;
    // The leading :: selects the free function; without it the name would mean this method. An
    // empty record is passed as null.
    return ::GetCirculatingShares(empty ? nullptr : finance_.data(), &record_.code);
}

void CKxDataSource::SetDrawArea(int left, int top, int right, int bottom, int a, int b, int c) {
    drawArea_.SetRect(left, top, right, bottom);
    drawValues_ = {a, b, c};
}

void CKxDataSource::SetBaseSource(CKxDataSource* base) {
    // The pointer is kept without ownership, so the base must outlive its use here or be replaced
    // by null.
    base_ = base;
    if (base == nullptr) return;
    // Drops the low four bits, leaving the exchange: 0x1101 becomes 0x1100.
    const WORD baseMarket = base->record_.code.marketType & 0xFFF0;
    // The index is looked up in its own exchange's table, not in the one
    // the index of the last stock came from.
    if (baseMarket == kShenzhenMarket && IsIndexCode(record_.code, "1A0001")) {
        record_.code.SetCode("2A01");
        record_.code.marketType = kShenzhenMarket;
    } else if (baseMarket == kShanghaiMarket && IsIndexCode(record_.code, "2A01")) {
        record_.code.SetCode("1A0001");
        record_.code.marketType = kShanghaiMarket;
    }
}

int CKxDataSource::LoadOtherStock(const CString& code) {
    const int built = BuildOtherStock(code);
    if (built != 1) ClearSeriesCache();
    return built;
}

int CKxDataSource::BuildOtherStock(const CString& code) {
    // Reading the base's dates also converts them; null means the base has no bars to align to.
    if (base_ == nullptr || base_->GetSeries(kDate) == nullptr || !HasFormulaDataWindow()) return kNoBase;
    if (!code.IsEmpty()) record_.code.SetCode(code.str());
    const auto* stock = reinterpret_cast<const CStockInfo*>(RequestFormulaData(kFormulaRequestStock, &record_.code));
    if (stock == nullptr) return kStockNotFound;
    // Must precede the bar request, which is given the whole record and so sees the exchange of
    // the stock found.
    record_.code.marketType = stock->code.marketType;
    const auto* bars = reinterpret_cast<const KLineArray*>(RequestFormulaData(kFormulaRequestDayBars, &record_));
    if (bars == nullptr || bars->empty()) return kNoBars;
    // Cut to 16 signed bits, so 0xFFFF becomes -1, which leaves the held decimals unchanged.
    const auto decimals = static_cast<std::int16_t>(RequestFormulaData(kFormulaRequestDecimals, &stock->code));
    const auto unit = static_cast<int>(RequestFormulaData(kFormulaRequestPriceUnit, &stock->code));
    BuildAlignedBars(*bars, unit, decimals);
    return 1;
}

void CKxDataSource::BuildAlignedBars(const KLineArray& other, int unit, int decimals) {
    const FormulaSeries& dates = *base_->GetSeries(kDate);
    // One bar per base date, so the same index means the same day in both sources. If the base has
    // days 1, 2 and 3 and the other stock lacks day 2, bar 1 is marked missing.
    std::vector<KLineRecord> aligned(static_cast<std::size_t>(dates.Count()));
    for (int i = 0; i < dates.Count(); ++i) {
        const KLineRecord* match =
            IsFormulaValid(dates[i]) ? FindBarByDate(other, static_cast<std::uint32_t>(dates[i])) : nullptr;
        if (match != nullptr) {
            aligned[i] = *match;
        } else {
            MarkBarMissing(aligned[i]);
        }
    }
    // The bars are copied, not lent, because the vector ends with this method. The amount divisor
    // 0 keeps the one held.
    SetKLineData(aligned.data(), dates.Count(), 1, 0, unit, decimals, false);
}

void CKxDataSource::SetDataBuffer(int key, const std::string_view* data) {
    // Null drops the buffers of all keys, whatever key is given.
    if (data == nullptr) {
        dataBuffers_.clear();
        return;
    }
    dataBuffers_[key].assign(*data);
}

std::string_view CKxDataSource::GetDataBuffer(int key) const {
    const auto found = dataBuffers_.find(key);
    // The view points into the stored string and holds only until that key is set again or the
    // buffers are cleared.
    return found != dataBuffers_.end() ? std::string_view(found->second) : std::string_view();
}
