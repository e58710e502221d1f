/*
 * Loads and stores the two mass levels in the application profile and judges whether a pair is
 * acceptable. Load passes each member's default as the fallback of its read, so the defaults also
 * remain when there is no profile. Neither Load nor Store calls Refusal.
 */
#include "grid/MassLevels.h"

#include "foundation/ApplicationProfile.h"
#include "platform/sys/AppProfile.h"

namespace {

constexpr char kMassLevelsSection[] = "UserData";
constexpr char kMassLowerKey[] = "MassClassBegin";
constexpr char kMassUpperKey[] = "MassClassEnd";

}  // namespace

MassLevels MassLevels::Load() {
    MassLevels levels;
    if (const plat::AppProfile* profile = GetApplicationProfile()) {
        levels.lower = static_cast<std::int16_t>(profile->GetProfileInt(kMassLevelsSection, kMassLowerKey, levels.lower));
        levels.upper = static_cast<std::int16_t>(profile->GetProfileInt(kMassLevelsSection, kMassUpperKey, levels.upper));
    }
    return levels;
}

void MassLevels::Store() const {
    if (const plat::AppProfile* profile = GetApplicationProfile()) {
        profile->WriteProfileInt(kMassLevelsSection, kMassLowerKey, lower);
        profile->WriteProfileInt(kMassLevelsSection, kMassUpperKey, upper);
    }
}

// Null means accepted. Equal levels are refused, and a pair breaking both rules gets kOrderText.
const char* MassLevels::Refusal(int lower, int upper) {
    if (lower >= upper) return kOrderText;
    if (lower < kLeast || upper > kMost) return kRangeText;
    return nullptr;
}
