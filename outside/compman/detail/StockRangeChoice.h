#pragma once
// The stock range a window of the library works over, chosen in the
// program's range picker: the window asks the owner for the picker
// ("Compile Data" 2 with itself), which asks the current range (3) and
// hands the ticked one (1).

#include <vector>

#include "formula/NameValuePair.h"
#include "platform/base/CString.h"

class CWnd;

namespace compman {

class StockRangeChoice {
public:
    static constexpr WPARAM kRangeChosen = 1;
    static constexpr WPARAM kChooseRange = 2;
    static constexpr WPARAM kCurrentRange = 3;

    // Answers the picker's codes (1, 3) into result; false for others.
    bool Answer(WPARAM code, LPARAM lParam, LRESULT& result);
    // "<label> 上证A股 深证A股", or "<label> (未选)".
    CString Text(const char* label) const;
    std::vector<NameValuePair>& Items() { return items_; }

private:
    std::vector<NameValuePair> items_;
};

}  // namespace compman
