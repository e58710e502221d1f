#pragma once
// One option of the settings: a bit of the chart flag words (kind 1, the
// key is the bit mask) or a value edited through a control of a settings
// dialog (kind 2, the key is the control id).

#include <cstdint>
#include <unordered_map>

#include "platform/base/CString.h"

class OptionItem {
public:
    static constexpr std::uint8_t kChartFlag = 1;
    static constexpr std::uint8_t kDialogValue = 2;

    OptionItem(std::int16_t id, const CString& name, std::int32_t key, std::uint8_t kind, const CString& value)
        : name(name), id(id), kind(kind), key(key), value(value) {}

    // Both texts are given and begin with the same byte ("1" for a switch
    // that is on).
    bool FirstCharMatches(const CString& text) const {
        return !value.IsEmpty() && !text.IsEmpty() && value[0] == text[0];
    }

    CString name;
    std::int16_t id;
    std::uint8_t kind;
    std::int32_t key;
    // Kind 2: the current value as text (numbers in decimal).
    CString value;
};

using OptionKeyMap = std::unordered_map<std::int32_t, OptionItem*>;

// Stores option under key unless the key is taken; the option stored
// under the key either way.
OptionItem* MapOptionKey(OptionKeyMap& map, std::int32_t key, OptionItem* option);
