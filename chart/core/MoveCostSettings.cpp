/*
 * Keeps one settings object that starts with the defaults and is copied as raw bytes from and to
 * the program's profile. Callers change it through the pointer of GetMoveCostSettings, and a
 * change is stored only by SaveMoveCostSettings.
 */
#include "chart/core/MoveCostSettings.h"

#include <algorithm>
#include <cstring>

#include "platform/afx/CWinApp.h"

namespace {

constexpr char kCostSection[] = "UserData";
constexpr char kCostEntry[] = "MoveCostData";

// Counts non-zero days wherever they stand, so the result is the length of the used part only when
// the zeros come last.
int CountDays(const std::array<std::int32_t, MoveCostSettings::kDayCount>& days) {
    return static_cast<int>(std::count_if(days.begin(), days.end(), [](std::int32_t day) { return day != 0; }));
}

MoveCostSettings DefaultSettings() {
    MoveCostSettings defaults{};
    defaults.algorithm = MoveCostSettings::kTriangular;
    for (int i = 0; i < MoveCostSettings::kDayCount; ++i) {
        // The dialog's days run 5, 10 to 50, the other two lists 10, 20 to 100, so both counts
        // below come to 10.
        defaults.dialogDays[i] = 5 * (i + 1);
        defaults.flameDays[i] = 10 * (i + 1);
        defaults.activeDays[i] = 10 * (i + 1);
    }
    defaults.flameCount = CountDays(defaults.flameDays);
    defaults.activeCount = CountDays(defaults.activeDays);
    return defaults;
}

MoveCostSettings& Settings() {
    static MoveCostSettings settings = DefaultSettings();
    return settings;
}

}  // namespace

// Assigns in place, so pointers handed out earlier stay valid and see the defaults.
void InitMoveCostSettings() { Settings() = DefaultSettings(); }

MoveCostSettings* GetMoveCostSettings() { return &Settings(); }

BOOL LoadMoveCostSettings() {
    CWinApp* app = AfxGetApp();
    BYTE* data = nullptr;
    UINT size = 0;
    if (app == nullptr || !app->GetProfileBinary(kCostSection, kCostEntry, &data, &size)) return FALSE;
    // The size is checked before the copy, which would otherwise read past a shorter value; a
    // refused value leaves the settings as they were.
    const bool taken = data != nullptr && size == sizeof(MoveCostSettings);
    if (taken) std::memcpy(&Settings(), data, sizeof(MoveCostSettings));
    // GetProfileBinary allocates the buffer with new[] and leaves freeing it to the caller.
    delete[] data;
    return taken ? TRUE : FALSE;
}

BOOL SaveMoveCostSettings() {
    CWinApp* app = AfxGetApp();
    if (app == nullptr) return FALSE;
    return app->WriteProfileBinary(kCostSection, kCostEntry, reinterpret_cast<LPBYTE>(&Settings()),
                                   sizeof(MoveCostSettings));
}
