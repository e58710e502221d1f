/*
 * Runs the chart region that draws a stock's day minute by minute, with sub-figures chosen by a
 * mode. A new stock passes through SetStock, which settles the slots per day and the companion,
 * and then ResetForStock, which sizes the buffers to the market and empties series, figures and
 * bars. The figures keep pointers into the buffers, so a resize goes through ResizeSeries, which
 * hands the buffers out again. The bars made for the indicators may lag behind the minutes;
 * m_nStaleBarsFrom marks where, and GetBars or the next rebuild catches up.
 */
#include "chart/trend/CCutStockTrend.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "chart/core/CKxView.h"
#include "chart/core/RegionKindApi.h"
#include "chart/core/RegionParts.h"
#include "chart/trend/CDrawTStockTrend.h"
#include "chart/trend/CDrawTVolume.h"
#include "comm/MarketAttributes.h"
#include "comm/MarketTables.h"
#include "comm/MarketType.h"
#include "formula/CExpression.h"
#include "formula/CZelMainLink.h"
#include "foundation/DateTime.h"
#include "platform/base/ObjectIdTable.h"
#include "platform/core/CArchive.h"
#include "platform/core/CTime.h"
#include "shell/CKxDoc.h"

IMPLEMENT_DYNCREATE(CCutStockTrend, CCutBase)
REGISTER_REGION_KIND(CCutStockTrend, RegionKind::kStockTrend);

namespace {

// The number of figures the stored form names formulas of, and the page
// format that first stored them.
constexpr int kStoredFigureCount = 5;
constexpr WORD kFormulaPageVersion = 3;
// The style bit every region of this class carries.
constexpr DWORD kTrendRegionStyle = 0x1;

// The sub-indicator code is the low byte of the page flags.
void WritePageSubCode(PageInfo* page, int code) {
    // Only the low byte changes: 0x00010203 with code 7 becomes 0x00010207. The mask keeps a
    // larger or negative code out of the other flags.
    if (page != nullptr) page->secondWord = (page->secondWord & ~0xFFu) | static_cast<std::uint32_t>(code & 0xFF);
}

}  // namespace

CCutStockTrend::CCutStockTrend() { InitFields(); }

CCutStockTrend::CCutStockTrend(const RECT& rect, CKxView* view, const CStockInfo* stock, DWORD style)
    : CCutBase(rect, view) {
    InitFields();
    // The styles go in before the inset, which is derived from them.
    AddStyle(style | kTrendRegionStyle);
    m_nInset = HasStyle(kStyleSmallPanel | kStyleMultiDay) ? 1 : 0;
    CreateFigures(stock, view);
}

// The region's key and the keys of its overlays leave the id table, so a later lookup by key no
// longer finds a destroyed region.
CCutStockTrend::~CCutStockTrend() {
    KillScrollTimer();
    plat::ObjectIdTable::Instance().Remove(m_nRequestKey);
    for (const Overlay& overlay : m_overlays) plat::ObjectIdTable::Instance().Remove(overlay.key);
}

void CCutStockTrend::InitFields() {
    // Both constructors come through here, so each region has one key, which the destructor
    // removes.
    m_nRequestKey = plat::ObjectIdTable::Instance().Add(this);
    m_dataSource.SetFlags(CKxDataSource::kDefaultFlags);
}

void CCutStockTrend::SetUpRegion(const PageRegionArgs& args) {
    m_rect = args.rect;
    m_pView = args.view;
    AddStyle(args.flags | kTrendRegionStyle);
    m_nInset = HasStyle(kStyleSmallPanel | kStyleMultiDay) ? 1 : 0;
    // The view hands a new region its stock before this; the region takes
    // it as its first stock all the same, which sizes the day to the
    // stock's market.
    m_pStockInfo.reset();
    CreateFigures(args.stock, args.view);
}

// The page's stored mode comes first, a small panel overrides it, and otherwise a futures or
// foreign stock forces open interest. That forced mode is written back to the page, while the
// small panel's is not. Without a view the mode stays as it was.
void CCutStockTrend::ChooseMode(const CStockInfo* stock, CKxView* view) {
    if (view == nullptr) return;
    PageInfo* page = view->GetPageInfo();
    m_nMode = page ? PageFlagByte(*page, 0) : kModePriceVolume;
    if (IsSmallPanel()) {
        m_nMode = kModePriceVolume;
    } else if (stock != nullptr && (MarketClassOf(stock->code.marketType) == kMarketClassFutures ||
                                    MarketClassOf(stock->code.marketType) == kMarketClassForeign)) {
        m_nMode = kModeOpenInterest;
        WritePageSubCode(page, m_nMode);
    }
    // The page byte may hold a number that is no mode, so the range is checked after all the
    // choices.
    if (m_nMode < kModeBuySellForce || m_nMode > kModeEtfLines) m_nMode = kModePriceVolume;
}

BOOL CCutStockTrend::IsKindOfClass() const { return IsKindOf(RUNTIME_CLASS(CCutStockTrend)); }

// A title set on the region wins over the hot figure's; with neither the result is empty.
CString CCutStockTrend::GetTitle() const {
    if (!m_strTitle.IsEmpty() || m_pHotFigure == nullptr) return m_strTitle;
    return m_pHotFigure->GetTitle();
}

CZelMainBase* CCutStockTrend::MainData() const {
    const CKxView* view = GetView();
    return GetZelMain(view ? view->GetMainData() : nullptr);
}

BOOL CCutStockTrend::IsHistoryView(CKxView* view) const { return view != nullptr && view->IsPageMode(2); }

// Dates of 0 and above pass through unchanged. A negative one counts weekdays back from the
// market's trade date, so -3 asks for three weekdays back.
int CCutStockTrend::ResolveTrendDate(int date, WORD marketType) const {
    if (date >= 0) return date;
    const CMarketTable* table = GetMarketTable(marketType);
    const int tradeDate = table ? table->marketImage.header.tradeDate : 0;
    // The weekday count is the date's magnitude, which the lookup takes
    // itself: negating the smallest date would overflow.
    return GetDateOfTime(GetWeekdayBefore(date, tradeDate > 0 ? tradeDate : 0));
}

CString CCutStockTrend::FormatDayCaption(int date) {
    // The date is packed as year x 10000 + month x 100 + day; the divisions drop the lower parts
    // and the remainders drop the higher ones.
    const int year = date / 10000;
    const int month = date / 100 % 100;
    const int day = date % 100;
    CString caption;
    caption.Format("%04d/%02d/%02d %s", year, month, day,
                   static_cast<LPCTSTR>(GetWeekdayName(CTime(year, month, day, 0, 0, 0).GetDayOfWeek())));
    return caption;
}

// Returns -1 without a record and 0 when the stock is already shown or there is no main data;
// otherwise the result of ResetForStock. The minutes received so far survive only in the first
// three cases.
int CCutStockTrend::SetStock(const CStockInfo* record) {
    if (record == nullptr) return -1;
    CKxView* view = GetView();
    if (const CStockInfo* own = GetStockInfo(); own != nullptr && SameStockRecord(*own, *record)) {
        // The same stock again: the view is told, but the series is not reset.
        if (view != nullptr) view->SetStock(0, GetStockInfo());
        return 0;
    }
    if (MainData() == nullptr) return 0;
    // Another stock starts on one day; the day regions of a page keep
    // their own.
    if (GetStockInfo() != nullptr && ShowsSeveralDays()) ShowDays(0);
    // One slot more than the trading minutes, so 240 minutes give 241 slots. An unknown sub-market
    // or one without minutes gets the fallback.
    const SubMarketRecord* subMarket = GetSubMarketInfo(record->code.marketType);
    m_nSlotsPerDay = subMarket != nullptr && subMarket->tradeMinutes > 0 ? subMarket->tradeMinutes + 1
                                                                          : kFallbackSlotsPerDay;
    // An overlaid stock the region showed goes back among the overlays;
    // the new stock, when overlaid, waits beside them while it is shown:
    // a stock is never overlaid on itself.
    if (m_pCompanion != nullptr && !(m_pCompanion->code == record->code)) RestoreCompanion();
    // Stored first, because the view, the price figure and the reset below are given the region's
    // own record and not the caller's.
    SetStockInfo(record);
    SetCompanion(record);
    if (view != nullptr) view->SetStock(0, GetStockInfo());
    if (m_pPrice != nullptr) m_pPrice->SetStockInfo(GetStockInfo());
    return ResetForStock(GetStockInfo());
}

CStockInfo* CCutStockTrend::SetStock(CStockInfo* stock) {
    // The cast picks the overload for a const record; without it the call would choose this method
    // again and never end.
    SetStock(static_cast<const CStockInfo*>(stock));
    return GetStockInfo();
}

// The units and the previous close are settled first, then the buffers are sized, and only then
// are lines, figures and bars emptied, so the figures are cleared with the new stock's units and
// slot count in place.
int CCutStockTrend::ResetForStock(const CStockInfo* record) {
    if (record == nullptr || MainData() == nullptr) return 0;
    m_nBarPriceDecimals = GetRecordPriceDecimals(record);
    m_fBarPriceDivisor = static_cast<float>(GetPriceUnit(&record->code));
    m_nPreviousClose = record->referencePrice;
    GiveFiguresUnits();
    const WORD marketType = record->code.marketType;
    const CMarketTable* table = GetMarketTable(marketType);
    if (table == nullptr) return 0;
    InitSeries(GetTradingMinuteCount(marketType));
    m_nCursorSlot = -1;
    if (IsSmallPanel()) {
        m_today.day.date = ResolveTrendDate(table->marketImage.header.tradeDate, marketType);
        m_strDayCaption = FormatDayCaption(m_today.day.date);
    }
    std::fill(std::begin(m_today.day.snapshot), std::end(m_today.day.snapshot), BYTE{0});
    std::fill(std::begin(m_today.quotePrefix), std::end(m_today.quotePrefix), BYTE{0});
    CKxView* view = GetView();
    if (!IsSmallPanel() && view != nullptr && !IsHistoryView(view)) view->PlaceRegionDataBox(FALSE);
    m_dCumVolume = 0.0;
    m_nReceived = 0;
    std::fill(m_series.minutes.begin(), m_series.minutes.end(), TrendPoint());
    m_series.lineSetA.AddKeys({CTrendLineSet::kLinePrice, CTrendLineSet::kLineIopv});
    m_series.lineSetB.AddKeys({CTrendLineSet::kLineCost1});
    m_series.lineSetB.SetParams(0, static_cast<std::int16_t>(CTrendLineSet::kLineIopv), -1, -1);
    m_series.lineSetA.ClearValues();
    m_series.lineSetB.ClearValues();
    ClearFigures(view);
    // A count of 0 hands the data source an empty set of bars, so the indicators recalculated next
    // start without the previous stock's values.
    RebuildBars(0, 0);
    RecalcIndicators(0, 0, view);
    if (m_pPrice != nullptr) m_pPrice->SetBase(m_nPreviousClose);
    if (m_pLines != nullptr) m_pLines->SetBase(0);
    // The new stock has not asked for these data yet, so the marks of the old one must not stay.
    m_bBuySellWanted = FALSE;
    m_bOpenInterestWanted = FALSE;
    ClearInfo();
    m_nDisplayPage = -1;
    RepaintRegion(view);
    ShowFromStart(0, view);
    return 1;
}

void CCutStockTrend::SetSubIndicator(int code, BOOL refresh) {
    CKxView* view = GetView();
    if (view == nullptr) return;
    // The page keeps the ETF lines code as given, while the region itself then works in price and
    // volume mode.
    m_nMode = code == kModeEtfLines ? kModePriceVolume : code;
    WritePageSubCode(view->GetPageInfo(), code);
    CRect client;
    view->GetViewRect(&client);
    Layout(client, view, 0);
    ShowSubFigureCursor(view);
    // Buy and sell data are requested only when the caller wants a refresh; leaving that mode also
    // drops the mark that they are wanted.
    if (m_nMode == kModeBuySellForce && refresh) RequestData();
    if (m_nMode != kModeBuySellForce) m_bBuySellWanted = FALSE;
}

// The stored order is the number of line keys, the keys, then from format 3 the number of figures
// and for each a mark, followed by name and kind when the mark is 1. Writing and reading must
// change together, as nothing in the stream names its parts.
void CCutStockTrend::Serialize(CArchive& ar) {
    CCutBase::Serialize(ar);
    // Pages before format 3 store no figure formulas.
    const bool formulas = CKxDoc::GetPageFormatVersion() >= kFormulaPageVersion;
    if (ar.IsStoring()) {
        // The keys are collected first because their number has to be written ahead of them.
        std::vector<WORD> keys;
        m_series.lineSetA.ForEachLine([&keys](WORD key, TrendLineEntry&) { keys.push_back(key); });
        ar << static_cast<LONG>(keys.size());
        for (WORD key : keys) ar << key;
        if (!formulas) return;
        ar << static_cast<LONG>(kStoredFigureCount);
        RegionParts* parts = GetRegionParts();
        for (CDrawTechKLine* figure : StoredFigures()) {
            const CExpression* formula =
                parts != nullptr && figure != nullptr ? parts->GetFigureExpression(figure) : nullptr;
            // A figure without a formula still writes its 0, so the later figures keep their
            // places.
            ar << static_cast<LONG>(formula ? 1 : 0);
            if (formula == nullptr) continue;
            ar << formula->GetName();
            ar << static_cast<LONG>(parts->GetFigureKind(figure));
        }
        return;
    }
    LONG count = 0;
    ar >> count;
    for (LONG i = 0; i < count; ++i) {
        WORD key = 0;
        ar >> key;
        m_series.lineSetA.AddKeys({key});
    }
    if (!formulas) return;
    LONG figures = 0;
    ar >> figures;
    // Runs over the stored number of figures, so the stream is read to its end even if that number
    // differs from the constant.
    for (LONG i = 0; i < figures; ++i) {
        LONG hasFormula = 0;
        ar >> hasFormula;
        // No name or kind follows such a mark, so nothing more may be read for this figure.
        if (hasFormula != 1) continue;
        CString name;
        LONG kind = 0;
        ar >> name >> kind;
        // The number i is the place the figure had in StoredFigures when it was saved, which makes
        // the order of that list part of the stored form.
        ApplyStoredFormula(static_cast<int>(i), name, static_cast<int>(kind));
    }
}

// Series memory.

void CCutStockTrend::ResizeSeries(int slots, bool keepReceived, int position, int add) {
    // Three ways to resize: blank everything, keep the received slots and blank the rest, or open
    // a gap of add slots at position. One step serves all the slot buffers, so they stay the same
    // length.
    auto resize = [&](auto& buffer) {
        using Value = typename std::decay_t<decltype(buffer)>::value_type;
        if (!keepReceived) {
            buffer.assign(static_cast<std::size_t>(slots), Value());
        } else if (position < 0) {
            // Cut down to the received slots before growing, so that leftovers past them turn
            // blank. With 100 received and 482 slots wanted, the buffer shrinks to 100 and then
            // grows to 482.
            buffer.resize(std::min(buffer.size(), static_cast<std::size_t>(std::max(m_nReceived, 0))));
            buffer.resize(static_cast<std::size_t>(slots), Value());
        } else {
            // With 241 slots and 241 added at position 0, the old slot 0 moves to 241. A position
            // past the end is pulled back to it.
            const auto at = buffer.begin() + std::min<std::ptrdiff_t>(position, std::ssize(buffer));
            buffer.insert(at, static_cast<std::size_t>(add), Value());
            buffer.resize(static_cast<std::size_t>(slots), Value());
        }
    };
    ForEachSlotBuffer(resize);
    m_series.lineSetA.Resize(slots);
    m_series.lineSetB.Resize(slots);
    TellFiguresSlotCount();
    // The figures keep pointers into the buffers, which may have moved:
    // they take the received slots again, without a repaint yet.
    SendPriceData(m_nReceived, 0, 0, PriceSeries::kWithAverage, nullptr);
    SendVolumeData(m_nReceived, nullptr);
}

void CCutStockTrend::InitSeries(int slots) {
    // Cleared before the resize, which sends the figures this number of slots; the old count would
    // show blank slots as received. A slot count of 0 or less keeps the previous size.
    m_nReceived = 0;
    if (slots > 0) m_nSlotCount = slots;
    ResizeSeries(m_nSlotCount, false, -1, 0);
}

void CCutStockTrend::AllocSeries(int slots) {
    // The same size keeps the data, while another size drops everything received.
    if (slots != m_nSlotCount) InitSeries(slots);
}

void CCutStockTrend::GrowSeries(int add, int reserve, int position) {
    // Grows only when the slots to come would use up the room: with 241 slots and 230 received, a
    // reserve of 10 does nothing and one of 11 grows.
    if (add <= 0 || m_nReceived + reserve < m_nSlotCount) return;
    m_nSlotCount += add;
    ResizeSeries(m_nSlotCount, true, position, add);
    RepaintRegion(GetView());
}

// Count comes first here, but the range method takes the first slot before it.
void CCutStockTrend::RebuildBars(int count, int first) { RebuildBarRange(first, count, count, true); }

// Fills the bars from first up to but not including end. With tail set the change reaches the end
// of the day, and the range is widened back to the first stale bar; otherwise the stale tail is
// filled separately.
void CCutStockTrend::RebuildBarRange(int first, int end, int count, bool tail) {
    count = std::min(count, m_nSlotCount);
    end = std::min(end, count);
    // Taking the mark also clears it, as the stale bars are brought up to date below. The
    // comparisons with it need kNoStaleBars to be larger than the slot numbers.
    const int stale = std::exchange(m_nStaleBarsFrom, kNoStaleBars);
    if (tail) first = std::min(first, stale);
    if (count > 0 && first >= 0 && !m_series.minutes.empty() && !m_bars.empty()) {
        RefreshMinuteLabels();
        // With bars stale from 200, a count of 210 and a change in slots 0 to 49, this fills 200
        // to 209 and the next line the changed range.
        if (!tail && stale < count) FillBars(stale, count);
        FillBars(first, end);
    }
    if (tail && first > 0 && count > 0) {
        // Only the last bars changed: the source takes those.
        m_dataSource.UpdateBars(m_bars.data(), count, first);
        return;
    }
    // A change in the middle, from slot 0 or down to no bars at all gives the source the complete
    // set again.
    m_dataSource.SetKLineData(m_bars.data(), std::max(count, 0), m_nLotSize, 0, static_cast<int>(m_fBarPriceDivisor),
                              m_nBarPriceDecimals, false);
}

// A minute has a single price, so it serves as open, high, low and close alike. Each record is
// reset first, so its other fields keep nothing from an earlier stock.
void CCutStockTrend::FillBars(int first, int end) {
    for (int i = first; i < end; ++i) {
        KLineRecord& bar = m_bars[static_cast<std::size_t>(i)];
        const std::int32_t price = m_series.minutes[static_cast<std::size_t>(i)].price;
        bar = KLineRecord();
        bar.time = SlotTimeNumber(i);
        bar.open = bar.high = bar.low = bar.close = price;
        bar.volume = static_cast<std::uint32_t>(m_series.volumes[static_cast<std::size_t>(i)]);
    }
}

// The mark is cleared by the rebuild, so a second call does no work until bars go stale again.
void CCutStockTrend::UpdateStaleBars() {
    if (m_nStaleBarsFrom != kNoStaleBars) RebuildBars(m_nReceived, m_nStaleBarsFrom);
}

// Callers get up-to-date bars this way, but the pointer holds only until the buffers are next
// resized.
const KLineRecord* CCutStockTrend::GetBars() {
    UpdateStaleBars();
    return m_bars.data();
}

void CCutStockTrend::GetBarUnits(int* divisor, int* decimals) const {
    if (divisor != nullptr) *divisor = static_cast<int>(m_fBarPriceDivisor);
    if (decimals != nullptr) *decimals = m_nBarPriceDecimals;
}

void CCutStockTrend::RepaintRegion(CKxView* view) {
    if (view == nullptr) return;
    // The whole region is marked before the view is asked to repaint it.
    m_rcUpdate = m_rect;
    view->RepaintObject(this);
}
