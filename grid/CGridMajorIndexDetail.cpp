/*
 * Lists an index's day minute by minute, or every five minutes, from a full answer and the quotes
 * pushed after it. TakePoints rebuilds m_records from the answer and AppendPush adds single
 * points; both go through Append, which turns the day's running totals into amounts per row by
 * comparing with m_last. FillRow and SortRecords then work on those stored records, so a sort does
 * not change a row's own volume or amount.
 */
#include "grid/CGridMajorIndexDetail.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "comm/CStockInfo.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "comm/TradingMinutes.h"
#include "foundation/PageWord.h"
#include "foundation/SystemUtilities.h"
#include "foundation/ValueText.h"
#include "platform/core/CRuntimeClass.h"
#include "platform/net/CommEvent.h"

IMPLEMENT_DYNCREATE(CGridMajorIndexDetail, CGridTableDetailBase)

namespace {

constexpr WORD kIndexTimeField = 11040;
constexpr WORD kIndexValueField = 11041;
constexpr WORD kIndexChangeField = 11042;
constexpr WORD kIndexPercentField = 11043;
constexpr WORD kIndexRisingField = 11044;
constexpr WORD kIndexFallingField = 11045;
constexpr WORD kIndexDayAmountField = 11046;
constexpr WORD kIndexAmountField = 11047;
constexpr WORD kIndexDayVolumeField = 11048;
constexpr WORD kIndexVolumeField = 11049;

constexpr int kIndexFiveMinutes = 5;
// Offsets in the index's record of a 0x0A01 push.
constexpr std::size_t kIndexPushAmount = quotelayout::kBodyAt + offsetof(IndexQuoteBody, amount);
constexpr std::size_t kIndexPushRising = quotelayout::kBodyAt + offsetof(IndexQuoteBody, advancing);
constexpr std::size_t kIndexPushFalling = quotelayout::kBodyAt + offsetof(IndexQuoteBody, declining);
constexpr int kIndexAmountDivisor = 10000;
constexpr std::uint32_t kIndexVolumeLot = 100;

// The change against the previous close; none without a value.
double IndexChange(const IndexMinuteRecord& record, int previousClose) {
    // The subtraction is done in double, so it cannot overflow an int.
    return record.value != 0 ? static_cast<double>(record.value) - previousClose : 0;
}

// The division drops the remainder: a volume of 12345 shows as 123 lots.
CString IndexLotsText(std::uint32_t volume) { return FormatUIntText(volume / kIndexVolumeLot, 0, 1, 0, 0); }

}  // namespace

CGridMajorIndexDetail::CGridMajorIndexDetail(CWnd* owner) : CGridTableDetailBase(owner) {
    SetWantedRowBlocks(IsSmallScreen() ? 1 : 2);
}

void CGridMajorIndexDetail::OnGridCreated() {
    SetRowBlocks(1);
    ModifyGridFlags(kStretchColumns, FALSE);
}

void CGridMajorIndexDetail::SetStockRecord(const PageInfo& record) {
    CGridTableDetailBase::SetStockRecord(record);
    // Only the low 16 bits of the page word name the page. The choice made here also decides which
    // points TakePoints and AppendPush keep.
    m_fiveMinutes = (record.pageWord & 0xFFFF) == pageword::kIndexFiveMinuteDetail;
    SetReportKey(m_fiveMinutes ? kFiveMinuteCaption : kOneMinuteCaption);
}

void CGridMajorIndexDetail::OnColumnsChanged(const CString& scheme) {
    // The old columns go first, so a repeated call does not list the fields twice.
    DeleteColumnItems(-1, -1);
    for (WORD field : {kIndexTimeField, kIndexValueField, kIndexChangeField, kIndexPercentField, kIndexRisingField, kIndexFallingField, kIndexDayAmountField,
                       kIndexAmountField, kIndexDayVolumeField, kIndexVolumeField}) {
        AddFieldColumn(field);
    }
    CKxGridTable::OnColumnsChanged(scheme);
}

std::string CGridMajorIndexDetail::BuildRequests(int requestIndex, int, StockRecordList* rowStocks,
                                                 std::vector<std::string>*) {
    if (GetCurrentStock() == nullptr) return std::string();
    if (rowStocks != nullptr) rowStocks->push_back(GetCurrentStock());
    return TickRequest(kPacketTick16Records, requestIndex);
}

// Pushed quotes arrive in a code list, which may hold no record for this stock; the minute answer
// has to match both the stock and this grid's own request.
void CGridMajorIndexDetail::OnAnswer(const PacketReader& answer) {
    if (!TakesAnswer()) return;
    if (answer.Type() == kPacketCodeList) {
        PacketReader record(nullptr, 0);
        if (FindPushedRecord(answer, record)) AppendPush(record);
        return;
    }
    if (answer.Type() == kPacketTick16Records && IsAnswerForCode(answer, GetCurrentStock()) && IsMyAnswer(answer)) {
        TakePoints(answer);
    }
}

void CGridMajorIndexDetail::TakePoints(const PacketReader& answer) {
    const auto points = answer.Records<IndexMinute16Record>(tick16layout::kRecordsAt, answer.Count());
    // Checked before anything is cleared, so a malformed answer leaves the rows already listed in
    // place.
    if (!points.Whole()) {
        answer.LogMalformed();
        return;
    }
    m_records.clear();
    // Starting from zero makes the first row's volume and amount equal to the day's totals at that
    // point.
    m_last = IndexMinuteRecord{};
    const int count = static_cast<int>(points.size());
    for (int i = 0; i < count; ++i) {
        // The last point is kept even off the five-minute step, so the list reaches the latest
        // data: eight points give the indexes 0, 5 and 7.
        if (m_fiveMinutes && i % kIndexFiveMinutes != 0 && i != count - 1) continue;
        const IndexMinute16Record read = points[static_cast<std::size_t>(i)];
        IndexMinuteRecord point{};
        point.value = read.value;
        point.volume = read.volume;
        point.amount = read.amount;
        point.rising = read.rising;
        point.falling = read.falling;
        // The answer's points carry no minute that is read here; their position is the minute, so
        // it must be taken before any point is left out.
        point.minute = static_cast<std::uint16_t>(i);
        // Minutes before the first trade are not listed.
        if (point.volume == 0 || point.amount == 0.0F) continue;
        // Points left out never reach m_last, so a row covers everything since the row before it:
        // with day volumes of 100 at minute 0 and 600 at minute 5, the second row shows 500.
        Append(point);
    }
    UpdateRowCount(static_cast<int>(m_records.size()));
}

void CGridMajorIndexDetail::AppendPush(const PacketReader& record) {
    IndexMinuteRecord point{};
    point.minute = record.Get<std::uint16_t>(kPushMinute);
    point.value = record.Get<std::int32_t>(kPushPrice);
    point.volume = record.Get<std::uint32_t>(kPushVolume);
    point.amount = record.Get<float>(kIndexPushAmount);
    point.rising = record.Get<std::uint16_t>(kIndexPushRising);
    point.falling = record.Get<std::uint16_t>(kIndexPushFalling);
    // An unchanged day volume means nothing was traded since the last listed point, so the push
    // adds no row.
    if (point.volume == m_last.volume) return;
    // A minute already listed keeps its row.
    if (!m_records.empty() && m_records.back().minute == point.minute) return;
    // Minute 10 is listed and minute 11 is not. As m_last stays as it was, the volume of the
    // dropped minutes is counted in the next row.
    if (m_fiveMinutes && point.minute % kIndexFiveMinutes != 0) return;
    Append(point);
    // The record has to be stored before the grid gains the row that shows it.
    AppendRecordRow();
}

// Derives a row from the running totals of the day. If the volume goes from 500 to 800 the row
// gets 300; if it falls to 400 the row gets 0, where the unsigned subtraction would wrap to a huge
// number.
void CGridMajorIndexDetail::Append(const IndexMinuteRecord& point) {
    IndexMinuteRecord record = point;
    // A point without a value shows the one before it, or the previous
    // close for the first.
    if (record.value == 0) record.value = m_records.empty() ? CurrentRowFormat().previousClose : m_last.value;
    // A day's volume that shrank counts as no volume.
    record.rowVolume = point.volume > m_last.volume ? point.volume - m_last.volume : 0;
    record.rowAmount = point.amount - m_last.amount;
    m_records.push_back(record);
    // m_last keeps the order of arrival even when SortRecords has rearranged m_records, so the
    // next difference is still taken against the latest point.
    m_last = point;
    // The filled-in value is carried on: with a previous close of 3000, two opening points without
    // a value both show 3000.
    m_last.value = record.value;
}

int CGridMajorIndexDetail::FillRow(int row, int dataRow, const RowFormat& format) {
    // dataRow counts the fixed rows too, so they are taken off to get the record; a row outside
    // the list returns 0 and fills nothing.
    const int index = dataRow - GetFixedRowCount();
    if (GetCurrentStock() == nullptr || index < 0 || index >= static_cast<int>(m_records.size())) return 0;
    const IndexMinuteRecord& record = m_records[static_cast<std::size_t>(index)];
    const CString time = MinuteIndexClockText(MarketType(), record.minute);
    const int close = format.previousClose;
    const auto decimals = static_cast<short>(format.priceDecimals);
    PutCell(row, kIndexTimeField, time);
    PutCell(row, kIndexValueField, FormatIntText(record.value, close, format.priceUnit, decimals, 0));
    const double change = IndexChange(record, close);
    PutCell(row, kIndexChangeField, FormatIntText(static_cast<std::int32_t>(change), 0, format.priceUnit, decimals, 0));
    // The change times 100 is divided by the close: a value of 310000 against 300000 gives 1000000
    // / 300000, about 3.33. A close of 0 would be a zero divisor, so a plain 0 is shown instead.
    PutCell(row, kIndexPercentField,
            record.value != 0 && close != 0 ? FormatDoubleText(change * 100, 0, close, decimals, 0)
                                            : FormatIntText(0, 0, format.priceUnit, decimals, 0));
    PutCell(row, kIndexRisingField, FormatIntText(record.rising, 0, 1, 0, 0));
    PutCell(row, kIndexFallingField, FormatIntText(record.falling, 0, 1, 0, 0));
    // Times 100 and divided by 10000, the shown figure is a hundredth of the stored amount: 25000
    // shows as 250.
    PutCell(row, kIndexDayAmountField, FormatDoubleText(static_cast<double>(record.amount) * 100, 0, kIndexAmountDivisor, decimals, 0));
    PutCell(row, kIndexAmountField, FormatDoubleText(static_cast<double>(record.rowAmount) * 100, 0, kIndexAmountDivisor, decimals, 0));
    PutCell(row, kIndexDayVolumeField, IndexLotsText(record.volume));
    PutCell(row, kIndexVolumeField, IndexLotsText(record.rowVolume));
    return 1;
}

// Sorts by the stored numbers, not by the shown text: volumes of 150 and 199 both show as 1 lot
// but are still told apart.
double CGridMajorIndexDetail::SortValue(const IndexMinuteRecord& record, int fieldId, int previousClose) {
    const double change = IndexChange(record, previousClose);
    switch (fieldId) {
    case kIndexTimeField: return record.minute;
    case kIndexValueField: return record.value;
    case kIndexChangeField: return change;
    // Not divided by the close, which is the same for all rows and so does not affect their order;
    // this also needs no check for a close of 0.
    case kIndexPercentField: return change * 100;
    case kIndexRisingField: return record.rising;
    case kIndexFallingField: return record.falling;
    case kIndexDayAmountField: return record.amount;
    case kIndexAmountField: return record.rowAmount;
    case kIndexDayVolumeField: return record.volume;
    case kIndexVolumeField: return record.rowVolume;
    default: return 0;
    }
}

void CGridMajorIndexDetail::SortRecords(int fieldId) {
    // The previous close the rows are shown against.
    const int close = CurrentRowFormat().previousClose;
    // The records are reordered before the base is called, and one close serves the whole sort, so
    // all keys are comparable.
    SortByKey(m_records, [fieldId, close](const IndexMinuteRecord& record) { return SortValue(record, fieldId, close); });
    CGridTableDetailBase::SortRecords(fieldId);
}
