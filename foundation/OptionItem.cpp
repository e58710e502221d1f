/*
 * Keeps the first option stored under a key; later ones are dropped.
 */
#include "foundation/OptionItem.h"

OptionItem* MapOptionKey(OptionKeyMap& map, std::int32_t key, OptionItem* option) {
    return map.try_emplace(key, option).first->second;
}
