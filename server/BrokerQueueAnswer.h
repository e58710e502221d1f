#pragma once
// The sample quote server's answer to a broker-queue request (0x0A05):
// for each code of the request its record, a 20-byte head (the code, the
// best bid and ask, which the sample leaves 0, and the item count) and
// the 8-byte items of the sample's queue (seat code, side, price step).
// And the answer to a broker-seat request (0x0805): for each seat asked,
// the Hong Kong securities in whose queues it stands, with the nearest
// price step and the number of its places, by side.

#include <string>

class LiveMarket;
class PacketReader;

class BrokerQueueAnswer {
public:
    static std::string Build(const PacketReader& request, int minute);
    static std::string BuildSeats(const PacketReader& request, int minute, const LiveMarket& market);
};
