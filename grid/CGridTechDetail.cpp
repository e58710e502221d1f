/*
 * Shows the history bars of one stock as table rows and fetches older ones as the user pages back.
 * BuildRequests asks from the positions held in m_body, OnAnswer checks the answer and moves those
 * positions on, and MergeBars joins the bars into m_raw, rolls them up to the chosen period in
 * m_shown and adds the averages that FillRow prints. SetStockRecord comes first, since it sets the
 * period and empties both lists. OnScrollKey sets m_loadMore near the oldest page and notes in
 * m_keepRow which row should stay in view.
 */
#include "grid/CGridTechDetail.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "comm/CStockInfo.h"
#include "comm/MarketVocabulary.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "disk/files/BarRequest.h"
#include "disk/files/KLineRecord.h"
#include "disk/files/PeriodBuilding.h"
#include "disk/offline/SharedDataTables.h"
#include "foundation/SystemUtilities.h"
#include "foundation/ValueText.h"
#include "frame/CKxChildFrame.h"
#include "platform/core/CRuntimeClass.h"
#include "platform/net/CommEvent.h"
#include "platform/win/VirtualKeys.h"

IMPLEMENT_DYNCREATE(CGridTechDetail, CGridTableDetailBase)

namespace {

constexpr WORD kBarTimeField = 11020;
constexpr WORD kBarChangeField = 11021;
constexpr WORD kBarOpenField = 11022;
constexpr WORD kBarHighField = 11023;
constexpr WORD kBarLowField = 11024;
constexpr WORD kBarCloseField = 11025;
constexpr WORD kBarVolumeField = 11026;
constexpr WORD kBarAverageCloseField = 11027;
constexpr WORD kBarAverageVolumeField = 11028;

constexpr std::int16_t kBarRequestCount = 3;
// A request for fewer than 24 bars is raised to 50, which also serves a grid that has no window or
// no rows yet.
constexpr int kBarFewestAsked = 24;
constexpr int kBarSmallGridAsked = 50;
constexpr int kBarScreensAsked = 3;
constexpr int kBarAveragedBars = 5;
// Day-based periods show dates, the others month, day and time.
constexpr int kBarFirstDayPeriod = 6;
constexpr int kBarLastDayPeriod = 9;

// A bar with a zero or negative price or no time is not shown. A minute time such as 2401150935 is
// beyond the signed range and would look negative without the cast.
bool BarIsWholeBar(const KLineRecord& bar) {
    // Minute bars' times are read unsigned.
    return static_cast<std::uint32_t>(bar.time) > 0 && bar.open > 0 && bar.high > 0 && bar.low > 0 && bar.close > 0;
}

}  // namespace

CGridTechDetail::CGridTechDetail(CWnd* owner) : CGridTableDetailBase(owner) {
    SetReportKey(kCaption);
    SetWantedRowBlocks(IsSmallScreen() ? 1 : 2);
    // History comes in several answers, each rolled and averaged anew.
    FillPageOnPaint();
    // -1 stands for nothing asked yet; BuildRequests turns it into 0 with the first request.
    m_body.serverPosition = -1;
}

void CGridTechDetail::SetStockRecord(const PageInfo& record) {
    CGridTableDetailBase::SetStockRecord(record);
    m_raw.clear();
    m_shown.clear();
    m_body.serverPosition = -1;
    m_body.localPosition = 0;
    // Lets the next call of LoadMoreIfNeeded send a request, since no bars are held for the new
    // record.
    m_loadMore = true;
    m_keepRow = -1;
    m_period = static_cast<int>(record.secondWord & 0xFF);
    // One day is the period when the name lookup sets neither value.
    WORD count = 1;
    WORD unit = kPeriodUnitDay;
    GetPeriodName(m_period, &count, &unit, &m_periodName, nullptr);
    m_body.periodCount = count;
    m_body.periodUnit = unit;
}

void CGridTechDetail::OnColumnsChanged(const CString& scheme) {
    DeleteColumnItems(-1, -1);
    // The columns are the same for every scheme; the scheme is only passed on to the base.
    for (WORD field : {kBarTimeField, kBarChangeField, kBarOpenField, kBarHighField, kBarLowField, kBarCloseField, kBarVolumeField,
                       kBarAverageCloseField, kBarAverageVolumeField}) {
        AddFieldColumn(field);
    }
    CKxGridTable::OnColumnsChanged(scheme);
}

void CGridTechDetail::OnGridCreated() {
    if (IsSmallScreen()) ModifyGridFlags(kStretchColumns, FALSE);
}

int CGridTechDetail::FirstRequestCount() {
    const int rowHeight = GetDefaultRowHeight(GetFixedRowCount());
    if (m_hWnd == nullptr || rowHeight <= 0) return 0;
    CRect client;
    GetClientRect(&client);
    // Three screens of rows: a client height of 600 with 2 row blocks and rows 20 high gives 600 *
    // 2 * 3 / 20 = 180 bars. Without a window or row height the result is 0, which the caller
    // raises.
    return client.Height() * GetRowBlocks() * kBarScreensAsked / rowHeight;
}

std::string CGridTechDetail::BuildRequests(int requestIndex, int, StockRecordList*, std::vector<std::string>*) {
    const CStockInfo* stock = GetCurrentStock();
    if (stock == nullptr) return std::string();
    // A later request asks for as many bars as are shown now, so the history asked for grows with
    // what is already there.
    int wanted = static_cast<int>(m_shown.size());
    if (m_body.serverPosition <= 0) {
        m_body.serverPosition = 0;
        wanted = FirstRequestCount();
    }
    // The field has 16 bits, hence the upper limit. For example 23 becomes 50, while 24 stays 24.
    m_body.wanted = static_cast<std::uint16_t>(wanted < kBarFewestAsked ? kBarSmallGridAsked : std::min(wanted, 0xFFFF));
    // MergeBars takes the code from here when it rolls the bars up, so it is kept in the body and
    // not only in the header.
    m_body.code = stock->code;
    RequestHeader header;
    header.type = kPacketBars;
    header.requestIndex = static_cast<BYTE>(requestIndex);
    header.key = GetRequestKey();
    header.code = stock->code;
    header.count = kBarRequestCount;
    PacketWriter out(header);
    out.Put(m_body);
    out.PadTo(kRequestSize);
    return out.Take();
}

void CGridTechDetail::OnAnswer(const PacketReader& answer) {
    if (!TakesAnswer() || PacketClassOf(answer.Type()) == kPacketClassPush) return;
    if (answer.Type() != kPacketBarsFromStart && answer.Type() != kPacketBars) return;
    if (!IsMyAnswer(answer) || !IsAnswerForCode(answer, GetCurrentStock())) return;
    // Cleared as soon as an answer for this grid arrives, even a malformed one, so that it takes
    // another key press to ask again.
    m_loadMore = false;
    const int count = answer.Get<std::int32_t>(historylayout::kBarCountAt);
    const PacketRecords<HistoryBarRecord> records = answer.Records<HistoryBarRecord>(historylayout::kBarsAt, count);
    // The check comes before the positions move, so a packet cut short does not make the next
    // request skip bars.
    if (!records.Whole()) {
        answer.LogMalformed();
        return;
    }
    std::vector<KLineRecord> bars;
    bars.reserve(records.size());
    for (const HistoryBarRecord& bar : records) bars.push_back(KLineRecordOf(bar));
    const CKxChildFrame* frame = GetParentChildFrame();
    // Offline and server answers are counted apart, because each source continues from its own
    // position.
    if (frame != nullptr && frame->IsOfflineAnswer(answer.Report())) {
        m_body.localPosition = static_cast<std::uint16_t>(m_body.localPosition + count);
    } else {
        m_body.serverPosition += count;
    }
    MergeBars(std::move(bars));
}

void CGridTechDetail::MergeBars(std::vector<KLineRecord> bars) {
    const auto shownBefore = static_cast<int>(m_shown.size());
    if (m_raw.empty()) {
        m_keepRow = -1;
        m_raw = std::move(bars);
    } else {
        m_raw.insert(m_raw.end(), bars.begin(), bars.end());
        // Stable: of two bars of one date the later answer's comes second.
        std::stable_sort(m_raw.begin(), m_raw.end(), [](const KLineRecord& a, const KLineRecord& b) {
            return static_cast<std::uint32_t>(a.time) < static_cast<std::uint32_t>(b.time);
        });
    }
    // Packs the list in place: kept never passes the bar being read, so no unread bar is
    // overwritten. The size is changed only after the loop, which keeps the iteration valid.
    std::size_t kept = 0;
    for (const KLineRecord& bar : m_raw) {
        if (!BarIsWholeBar(bar)) continue;
        // The later answer's bar of a date replaces the one held. (Answers
        // carry the first 32 bytes of a bar: no flags that could keep it.)
        if (kept > 0 && m_raw[kept - 1].time == bar.time) {
            m_raw[kept - 1] = bar;
        } else {
            m_raw[kept++] = bar;
        }
    }
    m_raw.resize(kept);
    BarRequestSpec period{};
    period.period = static_cast<std::int16_t>(m_body.periodCount);
    period.kind = m_body.periodUnit;
    period.code = m_body.code;
    const KLineArray* rolled = GetLocalDataReader() != nullptr
                                   ? BuildPeriodKLines(m_raw.data(), static_cast<int>(m_raw.size()), &period, kRollBufferA)
                                   : nullptr;
    // When nothing could be rolled up, the rows shown before stay. Otherwise they are replaced as
    // a whole, with averages of 0 until ComputeAverages runs.
    if (rolled != nullptr && !rolled->empty()) {
        m_shown.clear();
        for (const KLineRecord& bar : *rolled) m_shown.push_back({bar, 0, 0});
    }
    // Older bars push the rows down. A kept row 10, with 100 bars before and 160 now, becomes 10 +
    // 160 - 100 - 1 = 69; -1 means no row is kept and stays so.
    if (m_keepRow >= 0) m_keepRow += static_cast<int>(m_shown.size()) - shownBefore - 1;
    ComputeAverages();
    UpdateRowCount(static_cast<int>(m_shown.size()));
    // With no row to keep, the page chosen by UpdateRowCount stands.
    if (m_keepRow <= 0) return;
    const int shownPage = GetCurrentPage();
    FindPageOfRow(m_keepRow);
    if (GetCurrentPage() != shownPage) GoToPage(m_keepRow, TRUE);
}

void CGridTechDetail::ComputeAverages() {
    for (std::size_t i = 0; i < m_shown.size(); ++i) {
        ShownBar& shown = m_shown[i];
        // The first four bars have too few before them and show their own values. From the fifth
        // on, the bar and the four before it count: closes of 10, 20, 30, 40 and 50 give 30. The
        // bars have to be in time order here, so this runs before any sort.
        if (i + 1 < kBarAveragedBars) {
            shown.averageClose = shown.bar.close;
            shown.averageVolume = shown.bar.volume;
            continue;
        }
        // 64-bit sums, because five large volumes can exceed 32 bits; the division drops the
        // fraction.
        std::int64_t closes = 0;
        std::uint64_t volumes = 0;
        for (std::size_t k = i + 1 - kBarAveragedBars; k <= i; ++k) {
            closes += m_shown[k].bar.close;
            volumes += m_shown[k].bar.volume;
        }
        shown.averageClose = static_cast<std::int32_t>(closes / kBarAveragedBars);
        shown.averageVolume = static_cast<std::uint32_t>(volumes / kBarAveragedBars);
    }
}

CString CGridTechDetail::TimeText(const KLineRecord& bar) const {
    CString text;
    if (m_period >= kBarFirstDayPeriod && m_period <= kBarLastDayPeriod) {
        // A day time is the date as one number: 20240115 gives 2024/01/15.
        text.Format("%04d/%02d/%02d", bar.time / 10000, bar.time / 100 % 100, bar.time % 100);
        return text;
    }
    const auto time = static_cast<std::uint32_t>(bar.time);
    // A minute time holds two digits each for year, month, day, hour and minute: 2401150935 gives
    // 01/15 09:35, with the year left out.
    text.Format("%02u/%02u %02u:%02u", time / 1000000 % 100, time / 10000 % 100, time / 100 % 100, time % 100);
    return text;
}

int CGridTechDetail::FillRow(int row, int dataRow, const RowFormat& format) {
    // The data row number counts the fixed rows too: with one fixed row, data row 1 is the first
    // bar. Rows past the last bar write nothing and answer 0.
    const int index = dataRow - GetFixedRowCount();
    if (GetCurrentStock() == nullptr || index < 0 || index >= static_cast<int>(m_shown.size())) return 0;
    const ShownBar& shown = m_shown[static_cast<std::size_t>(index)];
    const KLineRecord& bar = shown.bar;
    const auto decimals = static_cast<short>(format.priceDecimals);
    const auto price = [&](std::int32_t value, int reference) {
        return FormatIntText(value, reference, format.priceUnit, decimals, 0);
    };
    PutCell(row, kBarTimeField, TimeText(bar));
    // The change is within the bar, close less open, and not against the bar before it.
    PutCell(row, kBarChangeField, price(bar.close - bar.open, 0));
    PutCell(row, kBarOpenField, price(bar.open, format.previousClose));
    PutCell(row, kBarHighField, price(bar.high, format.previousClose));
    PutCell(row, kBarLowField, price(bar.low, format.previousClose));
    PutCell(row, kBarCloseField, price(bar.close, format.previousClose));
    PutCell(row, kBarVolumeField, FormatUIntText(bar.volume, 0, 1, 0, 0));
    PutCell(row, kBarAverageCloseField, price(shown.averageClose, 0));
    PutCell(row, kBarAverageVolumeField, FormatUIntText(shown.averageVolume, 0, 1, 0, 0));
    return 1;
}

void CGridTechDetail::SortRecords(int fieldId) {
    const auto value = [fieldId](const ShownBar& shown) -> double {
        const KLineRecord& bar = shown.bar;
        switch (fieldId) {
        case kBarTimeField: return static_cast<std::uint32_t>(bar.time);
        // Widened before the subtraction, so the difference cannot overflow an int.
        case kBarChangeField: return static_cast<double>(bar.close) - bar.open;
        case kBarOpenField: return bar.open;
        case kBarHighField: return bar.high;
        case kBarLowField: return bar.low;
        case kBarCloseField: return bar.close;
        case kBarVolumeField: return bar.volume;
        case kBarAverageCloseField: return shown.averageClose;
        case kBarAverageVolumeField: return shown.averageVolume;
        // An unknown field gives all bars the same key, and the stable sort then leaves their
        // order alone.
        default: return 0;
        }
    };
    // Only the shown bars move, each with its averages; m_raw keeps its time order for the next
    // merge. The base call after it redraws, so it must come second.
    SortByKey(m_shown, value);
    CGridTableDetailBase::SortRecords(fieldId);
}

void CGridTechDetail::OnScrollKey(UINT key) {
    if (key != VK_PRIOR && key != VK_NEXT && key != VK_END && key != VK_HOME) {
        CGridTableDetailBase::OnScrollKey(key);
        return;
    }
    const int lastPage = std::max(GetPageCount() - 1, 0);
    int next = GetCurrentPage();
    switch (key) {
    case VK_PRIOR:
        next = std::max(next - 1, 0);
        // Older bars are asked for one page early: going from page 2 to page 1 already sets the
        // flag, from 3 to 2 does not.
        if (next <= 1) m_loadMore = true;
        break;
    case VK_NEXT: next = std::min(next + 1, lastPage); break;
    case VK_END: next = lastPage; break;
    default:
        m_loadMore = true;
        next = 0;
        break;
    }
    SetCurrentPageIndex(next);
    // The bars of the page moved to stay in view when older bars come.
    const PageEntry* shown = GetCurrentPageRange();
    m_keepRow = shown != nullptr ? shown->first : -1;
    if (shown != nullptr) GoToPage(shown->first, TRUE);
    LoadMoreIfNeeded();
}

void CGridTechDetail::LoadMoreIfNeeded() {
    // The flag stays set until an answer arrives, so any of the paging keys pressed in the
    // meantime sends the request again.
    if (m_loadMore) SendRequests(-1, -1, 1, 0);
}
