#pragma once
// The sample quote server's answer to a broker-queue request (0x0A05):
// for each code of the request its record, a 20-byte head (the code, the
// best bid and ask, which the sample leaves 0, and the item count) and
// the 8-byte items of the sample's queue (seat code, side, price step).

#include <string>

class PacketReader;

class BrokerQueueAnswer {
public:
    static std::string Build(const PacketReader& request, int minute);
};
