#pragma once
// The minute series of an index's intraday day: one point, one volume and,
// once a lead answer came, one lead bar (rises minus falls) and one
// average value per minute; on an indicator page also the minute's
// indicator values (ADL, rises minus falls, or buy and sell). The complete answers (0x0703 and the lead
// answer 0x0702) replace the filled minutes; a pushed real-time record
// changes one minute in place or fills the minutes up to it. Counts from
// a packet are bounded by its length. The figures draw the TrendSeries
// it fills (its minutes are the points).

#include <cstdint>
#include <vector>

#include "chart/trend/TrendSeries.h"
#include "platform/base/WinTypes.h"

class PacketReader;

class CCutMajorIndexTrendSeries {
public:
    // The two values the answer or push hands on to the figures.
    struct PassedValues {
        std::int32_t above = 0;
        std::int32_t below = 0;
    };

    // The indicator series kept beside the points.
    enum class Indicator { kNone, kAdl, kLongShort, kBuySell };

    // Takes effect with the next SetPointCount.
    void SetIndicator(Indicator indicator) { m_indicator = indicator; }
    Indicator GetIndicator() const { return m_indicator; }

    // Zero-filled series of n minutes, nothing filled; the lead series
    // are renewed only when they exist.
    void SetPointCount(int n);
    // Zeroes the points and the volumes.
    void ZeroPoints();

    // A complete 0x0703 answer or indicator answer (0x0704-0x0706, read
    // into the indicator series that exist); false when the packet is too
    // short for its fixed fields. previousClose stands in for minute 0
    // without a value.
    bool ApplyIntradayAnswer(const PacketReader& packet, std::int32_t previousClose, PassedValues* values);
    // A complete lead answer: the lead series are made (or zeroed) and
    // filled as well.
    bool ApplyLeadAnswer(const PacketReader& packet, std::int32_t previousClose, PassedValues* values);
    // A pushed record (an index's quote record, read up to its body's
    // advance-decline line). False when it was ignored:
    // nothing filled yet, or a minute past the day. firstChanged receives
    // the filled count before the push minus 1.
    bool ApplyPush(const PacketReader& record, std::int32_t previousClose, PassedValues* values, int* firstChanged);

    int GetPointCount() const { return m_nPointCount; }
    int GetFilledCount() const { return m_nFilled; }
    bool HasLeadSeries() const { return !m_data.leadBars.empty(); }
    const TrendSeries& Data() const { return m_data; }
    TrendPoint* Points() { return m_data.minutes.empty() ? nullptr : m_data.minutes.data(); }
    std::int32_t* Volumes() { return m_data.volumes.empty() ? nullptr : m_data.volumes.data(); }
    std::int32_t* LeadBars() { return m_data.leadBars.empty() ? nullptr : m_data.leadBars.data(); }
    std::int32_t* AverageLine() { return m_data.averages.empty() ? nullptr : m_data.averages.data(); }
    // ADL, long/short or buy values; the sell values.
    const std::int32_t* IndicatorA() const { return m_indicatorA.empty() ? nullptr : m_indicatorA.data(); }
    const std::int32_t* IndicatorB() const { return m_indicatorB.empty() ? nullptr : m_indicatorB.data(); }
    // The lot argument of the last complete answer.
    int GetLotArgument() const { return m_nLotArgument; }
    const TrendPoint& PointAt(int minute) const { return m_data.minutes[static_cast<std::size_t>(minute)]; }
    TrendPoint& PointAt(int minute) { return m_data.minutes[static_cast<std::size_t>(minute)]; }

    // The average of a ratio in units of 0.0001 of the previous close.
    static std::int32_t AverageOfRatio(int ratio, std::int32_t previousClose);

private:
    // The volume a cumulative volume adds to the last one, never below 0.
    std::int32_t TakeVolume(std::uint32_t cumulative);
    // Reads the points of a complete answer of the given point size; the
    // number of points read, or -1 for a packet too short.
    int ReadAnswer(const PacketReader& packet, int pointSize, std::int32_t previousClose, PassedValues* values,
                   bool lead);
    // Minutes from the filled count up to minute copy the one before.
    void FillUpTo(int minute);
    void ReadIndicatorPoint(const PacketReader& point, WORD type, int i);
    void ReadIndicatorPush(const PacketReader& record, int minute);

    int m_nPointCount = 0;
    int m_nFilled = 0;
    double m_dLastVolume = 0.0;
    int m_nLotArgument = 0;
    TrendSeries m_data;
    Indicator m_indicator = Indicator::kNone;
    std::vector<std::int32_t> m_indicatorA;
    std::vector<std::int32_t> m_indicatorB;
};
