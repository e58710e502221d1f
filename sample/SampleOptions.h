#pragma once
// What to generate: the size of the sample, its seed and its last
// trading day.

#include <cstdint>

enum class SampleSize {
    kSmall,    // a few dozen securities and one year, for tests
    kDefault,  // about 1 200 securities and five years
    kFull,     // about 5 000 securities and ten years, for benchmarks
};

struct SampleOptions {
    SampleSize size = SampleSize::kDefault;
    std::uint64_t seed = 20240315;
    // YYYYMMDD; the sample ends with the last trading day on or before it.
    int lastDate = 0;
    // The sample's last days left untraded, for sessions of the quote
    // server to play one by one: what is written ends with the day before
    // them. Fewer than SampleUniverse::kMinuteDays, so that a day with
    // minute data is written.
    int openDays = 0;
    // Trading days the sample runs past its last date, added when every
    // open day of a folder is played so that sessions go on. The universe
    // and the days up to the last date stay those the last date makes.
    int laterDays = 0;
    // Worker threads; 0 for one per processor.
    int jobs = 0;
    // The memory freed while writing goes back to the system at the end,
    // for a process that runs on. A process that ends once the sample is
    // written leaves it: giving it back costs a system call per run of free
    // pages.
    bool giveMemoryBack = true;
};
