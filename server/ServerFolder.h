#pragma once
// The quote server's program folder and the sample it plays: a folder
// without market data gets a new sample whose first open day is the last
// trading day on or before today (SampleModel::OpenFrom); a folder whose
// sample has an open day left is played on, and one whose every open day
// is played gets the next days open (SampleModel::Extended). A folder of
// other market data is left alone. The folder may be
// the terminal's own, whose sample is written the same way: the session
// then plays the day after the terminal's history, and rolls it into that
// history at the close. One server plays in a folder at a time: the
// object claims the folder for its process (FolderRollback) while it
// lives.

#include <cstdint>
#include <optional>
#include <string>

#include "disk/files/FolderRollback.h"
#include "sample/SampleOptions.h"

class ServerFolder {
public:
    ServerFolder();

    // Claims the folder, first undoing a day a killed session left in it;
    // false with the reason in error when another writer plays in it, or
    // that day cannot be undone yet, or the folder cannot be written.
    bool Claim(std::string& error);
    // The options of the folder's sample, which has an open day to play;
    // nullopt with the reason in error when there is none.
    static std::optional<SampleOptions> Prepare(SampleSize size, std::uint64_t seed, std::string& error);

private:
    FolderRollback claim_;
};
