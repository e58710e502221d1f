/*
 * Settles whether the quote server can play in the program folder and with which sample. Claim
 * takes the folder through the rollback object and turns each refusal into a text for the caller.
 * Prepare then plays on the sample it finds, extends it or generates a new one. It is static and
 * does not look at the claim, so the caller has to claim first: two of its paths write to the
 * folder.
 */
#include "server/ServerFolder.h"

#include <cstdio>

#include "sample/SampleDataFolders.h"
#include "sample/SampleDescription.h"
#include "sample/SampleMarket.h"
#include "sample/SampleModel.h"

namespace {

// Prints about a hundred updates whatever the total: 2500 securities give one every 25. Below 100
// the max keeps the divisor at 1, since a modulo by zero is undefined.
void ShowProgress(int done, int total) {
    if (done != total && done % std::max(1, total / 100) != 0) return;
    std::printf("\rGenerating the sample market of the quote server: %d of %d securities", done, total);
    if (done == total) std::printf("\n");
    std::fflush(stdout);
}

}  // namespace

ServerFolder::ServerFolder() : claim_(SampleDataFolders::SessionEntries()) {}

bool ServerFolder::Claim(std::string& error) {
    const FolderRollback::Holder holder = claim_.Claim();
    const std::string folder = SampleDataFolders::ProgramFolder().string();
    switch (holder.state) {
    case FolderRollback::Holder::State::kNone:
        return true;
    case FolderRollback::Holder::State::kWriterRuns:
        error = folder + " is being played by the quote server of process " + std::to_string(holder.writer) +
                ": one server at a time writes there; stop it or name another folder";
        break;
    case FolderRollback::Holder::State::kUnrecovered:
        error = folder + " holds a day a stopped session left, which could not be undone yet; "
                         "see that the folder can be written, then start again";
        break;
    case FolderRollback::Holder::State::kUnwritable:
        error = folder + " cannot be written";
        break;
    }
    return false;
}

// The size and seed count only for a new sample; a held one keeps its own options.
std::optional<SampleOptions> ServerFolder::Prepare(SampleSize size, std::uint64_t seed, std::string& error) {
    const std::string folder = SampleDataFolders::ProgramFolder().string();
    if (const std::optional<SampleOptions> held = SampleDescription::Read()) {
        if (held->openDays > 0) return held;
        const SampleOptions extended = SampleModel::Extended(*held);
        if (SampleDescription::Write(extended)) return extended;
        error = folder + " holds a sample whose every open day is played, and its description could not be written";
        return std::nullopt;
    }
    // Has to stay before Generate, so that market data without a sample description is refused
    // before anything is written.
    if (SampleDataFolders::HoldsMarketData()) {
        error = folder + " holds market data that is no sample of the quote server; name another folder";
        return std::nullopt;
    }
    SampleOptions options;
    options.size = size;
    options.seed = seed;
    options = SampleModel::OpenFrom(options);
    const SampleMarket::Result result = SampleMarket::Generate(options, &ShowProgress);
    if (!result.written) {
        error = result.error;
        return std::nullopt;
    }
    return options;
}
