#pragma once
// The quote server's program folder and the sample it plays: a folder
// without market data gets a new sample whose first open day is the last
// trading day on or before today (SampleModel::OpenFrom); a folder whose
// sample has an open day left is played on, and one whose every open day
// is played gets the next days open (SampleModel::Extended). A folder of
// other market data is left alone. The folder may be
// the terminal's own, whose sample is written the same way: the session
// then plays the day after the terminal's history, and rolls it into that
// history at the close.

#include <cstdint>
#include <optional>
#include <string>

#include "sample/SampleOptions.h"

class ServerFolder {
public:
    // The options of the folder's sample, which has an open day to play;
    // nullopt with the reason in error when there is none.
    static std::optional<SampleOptions> Prepare(SampleSize size, std::uint64_t seed, std::string& error);
};
