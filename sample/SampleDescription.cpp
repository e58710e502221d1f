/*
 * Saves a sample's options as keys of one ini section and reads them back. Write first settles the
 * last date on a trading day, so a later Read does not depend on the day it runs; Read hands out
 * options only when the values pass its checks. Both share the key names, which must not change if
 * files already written are to be read.
 */
#include "sample/SampleDescription.h"

#include <cstdio>
#include <cstdlib>

#include "foundation/AppPath.h"
#include "foundation/IniFile.h"
#include "sample/SampleCalendar.h"
#include "sample/SampleModel.h"

namespace {

constexpr char kDescriptionFile[] = "SampleMarket.ini";
constexpr char kSection[] = "Sample";
constexpr char kSeedKey[] = "Seed";
constexpr char kSizeKey[] = "Size";
constexpr char kLastDateKey[] = "LastDate";
constexpr char kOpenDaysKey[] = "OpenDays";
constexpr char kLaterDaysKey[] = "LaterDays";

CString DescriptionFile() { return GetAppPath(kPathSetting) + kDescriptionFile; }

}  // namespace

bool SampleDescription::Write(const SampleOptions& options) {
    const CString file = DescriptionFile();
    char seed[32];
    // Kept as decimal text because a seed this wide may not fit an int; Read parses it in base 10.
    std::snprintf(seed, sizeof seed, "%llu", static_cast<unsigned long long>(options.seed));
    const int lastDate = SampleCalendar::LastTradingDayOnOrBefore(SampleModel::LastDateOf(options));
    return IniWriteString(kSection, kSeedKey, seed, file) &&
           IniWriteInt(kSection, kSizeKey, static_cast<int>(options.size), file) &&
           IniWriteInt(kSection, kLastDateKey, lastDate, file) && IniWriteInt(kSection, kOpenDaysKey, options.openDays, file) &&
           IniWriteInt(kSection, kLaterDaysKey, options.laterDays, file);
}

std::optional<SampleOptions> SampleDescription::Read() {
    const CString file = DescriptionFile();
    const CString seed = IniGetString(kSection, kSeedKey, "", file);
    const int size = IniReadInt(kSection, kSizeKey, -1, file);
    SampleOptions options;
    options.lastDate = IniReadInt(kSection, kLastDateKey, 0, file);
    // A missing OpenDays reads as -1 and is refused, since a stored 0 is valid; a missing
    // LaterDays reads as 0 and passes.
    options.openDays = IniReadInt(kSection, kOpenDaysKey, -1, file);
    options.laterDays = IniReadInt(kSection, kLaterDaysKey, 0, file);
    if (seed.IsEmpty() || size < static_cast<int>(SampleSize::kSmall) || size > static_cast<int>(SampleSize::kFull) ||
        options.lastDate <= 0 || options.openDays < 0 || options.laterDays < 0) {
        return std::nullopt;
    }
    options.seed = std::strtoull(seed.GetString(), nullptr, 10);
    options.size = static_cast<SampleSize>(size);
    return options;
}
