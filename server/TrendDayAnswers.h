#pragma once
// The day answers of the intraday charts that the offline provider leaves
// unanswered: the day the server plays (offset 0 or its date, 0x0304 and
// the main indexes' 0x0309), which no stored day holds yet and which is
// built from the provider's minute answer of the stock.

#include <string>

#include "comm/PacketReader.h"
#include "server/ProviderAnswers.h"

class TrendDayAnswers {
public:
    // The answer to a 0x0304 or 0x0309 request of the day played; empty
    // for any other request or day, or when there is nothing to answer.
    static std::string Answer(const PacketReader& request, ProviderAnswers& provider, int playedDate);

private:
    static std::string PlayedDay(const PacketReader& request, ProviderAnswers& provider, int playedDate);
};
