/*
 * Turns index minute packets into the per-minute arrays a chart draws. SetPointCount sizes the
 * arrays and has to come first, since both answer readers turn back while the point count is 0. A
 * complete answer rewrites the minutes from slot 0 through ReadAnswer and sets the filled count;
 * ApplyPush then changes or appends one minute and is refused until something is filled. Both
 * paths share m_dLastVolume, the last cumulative volume, so pushes go on differencing where the
 * answer stopped.
 */
#include "chart/trend/CCutMajorIndexTrendSeries.h"

#include <algorithm>
#include <cstddef>

#include "comm/PacketLayouts.h"
#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"

namespace {

// Average ratios count ten-thousandths of the previous close.
constexpr int kIndexRatioScale = 10000;

// The stride from one point to the next in an answer of this type. A type that is none of the
// three indicator answers is read as plain minute points.
int PointSizeOf(WORD type) {
    switch (type) {
    case kPacketIndexIndicatorA: return sizeof(IndexAdlPoint);
    case kPacketIndexIndicatorB: return sizeof(IndexLongShortPoint);
    case kPacketIndexIndicatorC: return sizeof(IndexBuySellPoint);
    default: return sizeof(IndexMinutePoint);
    }
}

// A field of a pushed record's index body; a push may end after the
// advance-decline line.
constexpr std::size_t PushField(std::size_t inBody) { return quotelayout::kBodyAt + inBody; }

// An indicator value of 0 stands for the minute before's.
std::int32_t OrPrevious(std::int32_t value, const std::vector<std::int32_t>& series, int i) {
    // Because the series already holds the repaired values, a run of zeros carries on: 5, 0, 0, 7
    // is stored as 5, 5, 5, 7. Slot 0 has nothing before it and keeps its 0.
    return value != 0 || i == 0 ? value : series[static_cast<std::size_t>(i - 1)];
}

}  // namespace

// A negative count becomes 0. Dropping the filled count to 0 also shuts out pushes until the next
// complete answer, which restarts the volume count itself.
void CCutMajorIndexTrendSeries::SetPointCount(int n) {
    n = std::max(n, 0);
    const auto size = static_cast<std::size_t>(n);
    m_nFilled = 0;
    m_data.minutes.assign(size, TrendPoint{});
    m_data.volumes.assign(size, 0);
    if (!m_data.leadBars.empty()) m_data.leadBars.assign(size, 0);
    if (!m_data.averages.empty()) m_data.averages.assign(size, 0);
    // An empty vector means the series is not in use. The packet readers choose by m_indicator and
    // index without a size check, so a changed indicator needs this call before the next packet.
    m_indicatorA.assign(m_indicator == Indicator::kNone ? 0 : size, 0);
    m_indicatorB.assign(m_indicator == Indicator::kBuySell ? size : 0, 0);
    m_nPointCount = n;
}

// The sizes, the filled count, the lead series and the last cumulative volume stay as they are.
void CCutMajorIndexTrendSeries::ZeroPoints() {
    std::ranges::fill(m_data.minutes, TrendPoint{});
    std::ranges::fill(m_data.volumes, 0);
    std::ranges::fill(m_indicatorA, 0);
    std::ranges::fill(m_indicatorB, 0);
}

// A ratio of 50 on a close of 2000000 gives 2000000 x 10050 / 10000 = 2010000, and a ratio of 0
// gives the close itself. The product passes 20 billion here, hence the 64-bit step.
std::int32_t CCutMajorIndexTrendSeries::AverageOfRatio(int ratio, std::int32_t previousClose) {
    // In whole numbers: in doubles 1.005 x 2000000 truncates to 2009999.
    const long long scaled = static_cast<long long>(previousClose) * (kIndexRatioScale + ratio);
    return static_cast<std::int32_t>(scaled / kIndexRatioScale);
}

// Cumulative volumes 500, 800, 0, 900 give 500, 300, 0, 100: a 0 counts as no value and leaves the
// base at 800.
std::int32_t CCutMajorIndexTrendSeries::TakeVolume(std::uint32_t cumulative) {
    if (cumulative == 0) return 0;
    // The subtraction runs in double, so a smaller cumulative value goes negative instead of
    // wrapping round as unsigned.
    const double difference = cumulative - m_dLastVolume;
    m_dLastVolume = cumulative;
    // A cumulative volume that went down gives no negative volume.
    return difference > 0 ? static_cast<std::int32_t>(difference) : 0;
}

int CCutMajorIndexTrendSeries::ReadAnswer(const PacketReader& packet, int pointSize, std::int32_t previousClose,
                                          PassedValues* values, bool lead) {
    // Both checks stand before the first write, so a return of -1 leaves the series and the passed
    // values untouched.
    if (!packet.Holds(0, indextrendlayout::kPointsAt) || m_nPointCount <= 0) return -1;
    const auto body = packet.Get<IndexQuoteBody>(indextrendlayout::kBodyAt);
    values->above = body.high;
    values->below = body.low;
    m_nLotArgument = body.lot;
    const int sent = packet.Get<std::int16_t>(indextrendlayout::kCountAt);
    // Whole points only; a cut-off last point is dropped by the division.
    const int held = (static_cast<int>(packet.Length()) - static_cast<int>(indextrendlayout::kPointsAt)) / pointSize;
    // With 240 points announced but room for 100 in the packet, 100 are read. A negative announced
    // count ends as 0, and the slots from n on keep what they held.
    const int n = std::clamp(std::min(sent, held), 0, m_nPointCount);
    m_nFilled = n;
    // The answer begins at the first minute again, so that minute's cumulative volume is its own
    // volume.
    m_dLastVolume = 0.0;
    int ratio = 0;
    for (int i = 0; i < n; ++i) {
        const PacketReader point = packet.Slice(indextrendlayout::kPointsAt + static_cast<std::size_t>(i * pointSize),
                                                static_cast<std::size_t>(pointSize));
        const auto minute = point.Get<IndexMinutePoint>(0);
        const auto value = minute.price;
        const std::int32_t volume = TakeVolume(minute.volume);
        m_data.volumes[i] = volume;
        if (volume > 0 || value > 0) {
            m_data.minutes[i].price = value;
        } else if (i > 0) {
            // An empty minute takes over the whole point before it, which may itself be a copy, so
            // a gap shows as a level line.
            m_data.minutes[i] = m_data.minutes[i - 1];
        } else {
            // Minute 0 has nothing to copy; it takes the day's open, or the previous close while
            // there is no open.
            m_data.minutes[0].price = body.open > 0 ? body.open : previousClose;
        }
        ReadIndicatorPoint(point, packet.Type(), i);
        if (!lead) continue;
        // A ratio of 0 repeats the point before.
        const auto leadPoint = point.Get<IndexLeadPoint>(0);
        // The ratio lives outside the loop, so ratios 30, 0, 0, 45 are used as 30, 30, 30, 45.
        // Without a first ratio the average line starts at the previous close.
        const int own = leadPoint.averageRatio;
        if (own != 0 || i == 0) ratio = own;
        m_data.averages[i] = AverageOfRatio(ratio, previousClose);
        m_data.leadBars[i] = leadPoint.leadRising - leadPoint.leadFalling;
    }
    return n;
}

// Packet type and chosen indicator must agree, so an answer for one indicator cannot write into
// another's series. The rises minus falls are stored even when 0, as equal counts are a real
// result.
void CCutMajorIndexTrendSeries::ReadIndicatorPoint(const PacketReader& point, WORD type, int i) {
    const auto at = static_cast<std::size_t>(i);
    if (type == kPacketIndexIndicatorA && m_indicator == Indicator::kAdl) {
        m_indicatorA[at] = OrPrevious(point.Get<IndexAdlPoint>(0).advanceDecline, m_indicatorA, i);
    } else if (type == kPacketIndexIndicatorB && m_indicator == Indicator::kLongShort) {
        const auto weights = point.Get<IndexLongShortPoint>(0);
        m_indicatorA[at] = weights.rising - weights.falling;
    } else if (type == kPacketIndexIndicatorC && m_indicator == Indicator::kBuySell) {
        const auto volumes = point.Get<IndexBuySellPoint>(0);
        m_indicatorA[at] = OrPrevious(volumes.buyVolume, m_indicatorA, i);
        m_indicatorB[at] = OrPrevious(volumes.sellVolume, m_indicatorB, i);
    }
}

// One record carries the fields of all three indicators, so m_indicator alone chooses. ApplyPush
// calls this after FillUpTo, because a 0 falls back on the slot before, which must be filled by
// then.
void CCutMajorIndexTrendSeries::ReadIndicatorPush(const PacketReader& record, int minute) {
    const auto at = static_cast<std::size_t>(minute);
    // A pushed ADL, buy or sell value of 0 is none: the minute keeps the
    // one before, as in the answers.
    switch (m_indicator) {
    case Indicator::kAdl:
        m_indicatorA[at] = OrPrevious(record.Get<std::int32_t>(PushField(offsetof(IndexQuoteBody, advanceDecline))),
                                      m_indicatorA, minute);
        break;
    case Indicator::kLongShort:
        m_indicatorA[at] = record.Get<std::int16_t>(PushField(offsetof(IndexQuoteBody, leadRising))) -
                           record.Get<std::int16_t>(PushField(offsetof(IndexQuoteBody, leadFalling)));
        break;
    case Indicator::kBuySell:
        m_indicatorA[at] = OrPrevious(record.Get<std::int32_t>(PushField(offsetof(IndexQuoteBody, buyVolume))),
                                      m_indicatorA, minute);
        m_indicatorB[at] = OrPrevious(record.Get<std::int32_t>(PushField(offsetof(IndexQuoteBody, sellVolume))),
                                      m_indicatorB, minute);
        break;
    case Indicator::kNone: break;
    }
}

bool CCutMajorIndexTrendSeries::ApplyIntradayAnswer(const PacketReader& packet, std::int32_t previousClose,
                                                    PassedValues* values) {
    // An answer with 0 points still counts as applied; only -1 means failure.
    return ReadAnswer(packet, PointSizeOf(packet.Type()), previousClose, values, false) >= 0;
}

bool CCutMajorIndexTrendSeries::ApplyLeadAnswer(const PacketReader& packet, std::int32_t previousClose,
                                                PassedValues* values) {
    // Tested here as well as in ReadAnswer, so that a short packet neither creates nor zeroes the
    // lead series.
    if (!packet.Holds(0, indextrendlayout::kPointsAt) || m_nPointCount <= 0) return false;
    m_data.leadBars.assign(static_cast<std::size_t>(m_nPointCount), 0);
    m_data.averages.assign(static_cast<std::size_t>(m_nPointCount), 0);
    return ReadAnswer(packet, sizeof(IndexLeadPoint), previousClose, values, true) >= 0;
}

// Reads slot k - 1, so at least one minute must be filled. With 10 filled and a push for minute
// 13, slots 10 to 12 follow slot 9, and the caller writes slot 13.
void CCutMajorIndexTrendSeries::FillUpTo(int minute) {
    for (int k = m_nFilled; k < minute; ++k) {
        m_data.minutes[k] = m_data.minutes[k - 1];
        m_data.volumes[k] = 0;
        if (!m_data.leadBars.empty()) m_data.leadBars[k] = 0;
        if (!m_data.averages.empty()) m_data.averages[k] = m_data.averages[k - 1];
        // Gap minutes keep the ADL line; the other indicators are 0.
        if (!m_indicatorA.empty()) m_indicatorA[k] = m_indicator == Indicator::kAdl ? m_indicatorA[k - 1] : 0;
        if (!m_indicatorB.empty()) m_indicatorB[k] = 0;
    }
}

bool CCutMajorIndexTrendSeries::ApplyPush(const PacketReader& record, std::int32_t previousClose,
                                          PassedValues* values, int* firstChanged) {
    if (record.Length() == 0 || m_nFilled <= 0) return false;
    const int minute = record.Get<std::uint16_t>(quotelayout::kMinuteAt);
    if (minute >= m_nPointCount) return false;
    const std::uint32_t cumulative = record.Get<std::uint32_t>(quotelayout::kVolumeAt);
    // Unlike TakeVolume, a falling value leaves the base alone: after 900, a push of 880 adds 0
    // and the next of 950 adds 50.
    double difference = cumulative - m_dLastVolume;
    if (difference < 0) {
        difference = 0;
    } else {
        m_dLastVolume = cumulative;
    }
    const auto volume = static_cast<std::int32_t>(difference);
    const int ratio = record.Get<std::int16_t>(PushField(offsetof(IndexQuoteBody, averageRatio)));
    const int lead = record.Get<std::int16_t>(PushField(offsetof(IndexQuoteBody, leadRising))) -
                     record.Get<std::int16_t>(PushField(offsetof(IndexQuoteBody, leadFalling)));
    // Taken before the count moves: with 10 filled and a push for minute 13, firstChanged becomes
    // 9, the last slot that was there already.
    const int filledBefore = m_nFilled;
    const bool inPlace = minute < m_nFilled;
    if (inPlace) {
        // Several pushes can fall in one minute, so each adds only its own share.
        m_data.volumes[minute] += volume;
    } else {
        FillUpTo(minute);
        m_data.volumes[minute] = volume;
        m_nFilled = minute + 1;
    }
    m_data.minutes[minute].price = record.Get<std::int32_t>(quotelayout::kLastAt);
    ReadIndicatorPush(record, minute);
    if (!m_data.leadBars.empty()) m_data.leadBars[minute] = lead;
    if (!m_data.averages.empty()) {
        // Without a ratio a minute already filled keeps its average, while a new one takes the
        // minute before's. A new minute is at least 1 here, because something was filled.
        if (ratio != 0) {
            m_data.averages[minute] = AverageOfRatio(ratio, previousClose);
        } else if (!inPlace) {
            m_data.averages[minute] = m_data.averages[minute - 1];
        }
    }
    values->above = record.Get<std::int32_t>(quotelayout::kHighAt);
    values->below = record.Get<std::int32_t>(quotelayout::kLowAt);
    *firstChanged = filledBefore - 1;
    return true;
}
