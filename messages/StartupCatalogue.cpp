/*
 * Collects construction steps and runs them sorted by item number. Program builds the catalogue on
 * first call, so static initializers in other files can add to it in any order.
 */
#include "messages/StartupCatalogue.h"

#include <algorithm>

#include "foundation/CGdiResources.h"
#include "foundation/CPublicData.h"

namespace {

constexpr int kPublicDataItem = 48;
constexpr int kGdiResourcesItem = 64;

}  // namespace

bool StartupCatalogue::Add(int item, Step step) {
    waiting_.push_back({item, step});
    return true;
}

void StartupCatalogue::Run() {
    std::vector<Entry> steps;
    // Emptying the list first means a second Run repeats nothing, and a step that calls Add cannot
    // disturb the loop; its entry waits for the next Run.
    steps.swap(waiting_);
    std::stable_sort(steps.begin(), steps.end(), [](const Entry& a, const Entry& b) { return a.item < b.item; });
    for (const Entry& entry : steps) entry.step();
}

StartupCatalogue& StartupCatalogue::Program() {
    static StartupCatalogue catalogue = [] {
        StartupCatalogue below;
        below.Add(kPublicDataItem, [] { GetPublicData(); });
        // Reads the face names, which are constants, so they exist first.
        below.Add(kGdiResourcesItem, [] { GetGdiResources(); });
        return below;
    }();
    return catalogue;
}
