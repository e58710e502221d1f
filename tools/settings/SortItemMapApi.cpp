/*
 * Holds ranking records by field id in one map that is created on first use. KeepSortItem leaves
 * an existing record alone, so edits made through SortItemOf survive a repeated read.
 */
#include "tools/settings/SortItemMapApi.h"

#include <unordered_map>

namespace {

std::unordered_map<WORD, RankingMenuItem>& SortItems() {
    static std::unordered_map<WORD, RankingMenuItem> items;
    return items;
}

}  // namespace

void KeepSortItem(const RankingMenuItem& item) { SortItems().try_emplace(static_cast<WORD>(item.fieldId), item); }

const RankingMenuItem* FindSortItem(WORD fieldId) {
    const auto found = SortItems().find(fieldId);
    return found != SortItems().end() ? &found->second : nullptr;
}

// The reference stays valid while other records are added, until ClearSortItems.
RankingMenuItem& SortItemOf(WORD fieldId) {
    RankingMenuItem& item = SortItems()[fieldId];
    item.fieldId = fieldId;
    return item;
}

void ClearSortItems() { SortItems().clear(); }
