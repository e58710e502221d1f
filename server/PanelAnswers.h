#pragma once
// The sample quote server's answers to the right-hand panels' requests of
// the day played: the order queue (0x0602 shares, 0x0607 Hong Kong,
// 0x0608 futures: the last trades asked for, each with the book of its
// minute), the day's figures (0x0606), the price limits (0x0207) and a
// Hong Kong security's statistics (0x0609, with ratios made up per
// security; both laid out by DayStatistics),
// the large trades of a market between the request's two levels
// (0x0901; each minute's trade of a security counts as one trade) and an
// index's minute points (0x0605).
// Empty for a code the sample does not have, and for an order queue of
// another day (the stored days answer those).

#include <string>

class LiveMarket;
class PacketReader;

class PanelAnswers {
public:
    static std::string OrderQueue(const PacketReader& request, const LiveMarket& market);
    static std::string DayFigures(const PacketReader& request, const LiveMarket& market);
    static std::string PriceLimits(const PacketReader& request, const LiveMarket& market);
    static std::string HongKongStatistics(const PacketReader& request, const LiveMarket& market);
    static std::string MassData(const PacketReader& request, const LiveMarket& market);
    // An index's points of the day played so far, one a minute from the
    // open (0x0605: its value, volume, turnover and the rising and falling
    // members); empty for other securities.
    static std::string IndexMinutes(const PacketReader& request, const LiveMarket& market);
};
