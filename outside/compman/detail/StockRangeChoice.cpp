/*
 * Holds the chosen range and answers the picker's two requests about it.
 */
#include "outside/compman/detail/StockRangeChoice.h"

namespace compman {

bool StockRangeChoice::Answer(WPARAM code, LPARAM lParam, LRESULT& result) {
    result = 0;
    if (code == kRangeChosen) {
        // A null pointer keeps the earlier choice, yet the code still counts as answered.
        if (const auto* range = reinterpret_cast<const std::vector<NameValuePair>*>(lParam)) items_ = *range;
        return true;
    }
    if (code == kCurrentRange) {
        // Hands out the live list, not a copy, so the pointer is valid only while this object
        // exists.
        result = reinterpret_cast<LRESULT>(&items_);
        return true;
    }
    return false;
}

CString StockRangeChoice::Text(const char* label) const {
    CString text = label;
    for (const NameValuePair& entry : items_) text += " " + entry.name;
    if (items_.empty()) text += " (未选)";
    return text;
}

}  // namespace compman
