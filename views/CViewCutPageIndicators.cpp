// The indicator sets the frame asks for: the favourite combinations' groups
// handed to the main region and a set saved in the profile.
#include <vector>

#include "formula/CommonIndicatorList.h"
#include "formula/FavoriteEntryApi.h"
#include "platform/afx/CWinApp.h"
#include "views/CViewCutPage.h"

namespace {

// "Compile Drag Data" of a formula group list.
constexpr WPARAM kCombinationGroupsDrag = 0x1007;

}  // namespace

void CViewCutPage::ShowFavouriteGroups(const std::vector<FavoriteGroup>& groups) {
    std::vector<IndicatorGroupEntry> entries;
    for (const FavoriteGroup& group : groups) entries.push_back({group.name, group.formulas});
    NotifyActiveRegion(kCombinationGroupsDrag, reinterpret_cast<LPARAM>(&entries));
}

int CViewCutPage::GetIndicatorList(LPCTSTR name, std::vector<IndicatorGroupEntry>* list) {
    CWinApp* app = AfxGetApp();
    if (list == nullptr || app == nullptr) return 0;
    *list = ParseIndicatorSet(app->GetProfileString(name, name, ""));
    return static_cast<int>(list->size());
}
