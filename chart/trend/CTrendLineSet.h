#pragma once
// The extra intraday lines of an ETF arbitrage view (bid and ask prices of
// the fund and of its shares, IOPV, cost lines): a map from a line key to
// the line's values, one per slot, and its style. The region holds two
// sets, one drawn over its price figure and one in its line figure; the
// price figure walks the map and draws every line in its style.

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "foundation/ColorItem.h"
#include "platform/core/CMapWordToPtr.h"

// The values of one line and its style.
struct TrendLineEntry {
    // n <= 0 frees the values (0); the same count keeps them (1);
    // otherwise n zero values replace them (1).
    int Resize(int n);
    std::int32_t* Values() { return values.empty() ? nullptr : values.data(); }
    int Count() const { return static_cast<int>(values.size()); }

    std::vector<std::int32_t> values;
    const ColorItem* style = nullptr;
};

class CTrendLineSet : public CMapWordToPtr {
public:
    // Line keys the region names.
    static constexpr WORD kLinePrice = 0;
    static constexpr WORD kLineVolume = 1;
    static constexpr WORD kLineIopv = 26;
    static constexpr WORD kLineCost1 = 27;
    static constexpr WORD kLineCount = 29;
    static constexpr int kParamCount = 4;

    CTrendLineSet();
    ~CTrendLineSet() override;
    CTrendLineSet(const CTrendLineSet&) = delete;
    CTrendLineSet& operator=(const CTrendLineSet&) = delete;

    // The style of a line key (name and colour), null past the table.
    static const ColorItem* GetLineStyle(int key);

    // Copies at most n of the four request parameters; the answer is n.
    int GetParams(std::int16_t* destination, int n) const;
    void SetParams(std::int16_t a, std::int16_t b, std::int16_t c, std::int16_t d);
    // The keys other than the price and volume lines, in map order, at
    // most maximum of them; the answer is the number written.
    int GetKeys(WORD* destination, int maximum) const;
    // Adds each key not present yet, with no values; a present key keeps
    // its values. Keys outside the style table are skipped.
    void AddKeys(std::initializer_list<int> keys);
    // Removes the key with its values; FALSE when it was not present.
    BOOL RemoveLine(WORD key);
    // Null when the key is not present.
    TrendLineEntry* GetLine(WORD key) const;
    // Every line gets n values; 1.
    int Resize(int n);
    void ClearValues();
    // Deletes every line with its values and empties the map.
    void RemoveAll();

    // Calls fn(key, line) for every line, in map order.
    template <class Fn>
    void ForEachLine(Fn fn) const {
        for (POSITION pos = GetStartPosition(); pos != nullptr;) {
            WORD key = 0;
            void* line = nullptr;
            GetNextAssoc(pos, key, line);
            fn(key, *static_cast<TrendLineEntry*>(line));
        }
    }

private:
    std::int16_t m_params[kParamCount] = {};
};
