/*
 * Keeps a set of extra chart lines as heap entries in a map of plain pointers, with the set as
 * their owner. AddKeys creates an entry with its style but no slots, Resize gives it slots, and
 * callers reach the values through GetLine or ForEachLine. RemoveLine and RemoveAll free entries,
 * so a pointer from GetLine must not be kept past them. A key added after a Resize stays without
 * slots until the next one.
 */
#include "chart/trend/CTrendLineSet.h"

#include <algorithm>
#include <array>

namespace {

struct TrendLineStyleDef {
    const char* name;
    COLORREF colour;
};

// The index is the line key, so the order has to match the kLine constants: entry 26 is IOPV and
// 27 the first cost line. Colours are COLORREF with blue in the high byte, so 0xFF0000 is blue.
constexpr TrendLineStyleDef kTrendLineStyleDefs[CTrendLineSet::kLineCount] = {
    {"成交价", 0xFFFFFF},    {"成交量", 0xFFFF00},    {"ETF买1", 0xFF00FF},    {"ETF买2", 0x00EAEA},
    {"ETF买3", 0xAE00AE},    {"ETF买4", 0xFFFF00},    {"ETF买5", 0xFF0000},    {"ETF卖1", 0x808080},
    {"ETF卖2", 0x008080},    {"ETF卖3", 0x000080},    {"ETF卖4", 0x808000},    {"ETF卖5", 0x800000},
    {"股份买1", 0xFF0000},   {"股份买2", 0xC07B7B},   {"股份买3", 0x666666},   {"股份买4", 0x0000FF},
    {"股份买5", 0x5BADFF},   {"股份卖1", 0x71B33C},   {"股份卖2", 0x00FFFF},   {"股份卖3", 0x00FF00},
    {"股份卖4", 0x8B8368},   {"股份卖5", 0xFFFFFF},   {"ETF卖自动", 0x008000}, {"ETF买自动", 0x00FF00},
    {"股份买自动", 0x32CD32}, {"股份卖自动", 0x6C6C6C}, {"IOPV", 0xD0C800},     {"成本线1", 0x6A6A6A},
    {"成本线2", 0x6E6E6E},
};

// Built once, on first use; lines keep pointers into it.
const std::array<ColorItem, CTrendLineSet::kLineCount>& TrendLineStyles() {
    static const auto styles = [] {
        std::array<ColorItem, CTrendLineSet::kLineCount> items;
        for (std::size_t i = 0; i < items.size(); ++i) {
            items[i] = ColorItem(0, kTrendLineStyleDefs[i].colour, CString(kTrendLineStyleDefs[i].name), 0, 1);
        }
        return items;
    }();
    return styles;
}

}  // namespace

int TrendLineEntry::Resize(int n) {
    if (n <= 0) {
        values.clear();
        values.shrink_to_fit();
        return 0;
    }
    // The same size keeps the old values, which ClearValues can zero; another size starts over, so
    // going from 240 to 241 leaves 241 zeros.
    if (n == Count()) return 1;
    values.assign(static_cast<std::size_t>(n), 0);
    return 1;
}

// Building the table here completes it before the set, so a set with static lifetime is destroyed
// first and its style pointers stay valid.
CTrendLineSet::CTrendLineSet() : CMapWordToPtr(10) { TrendLineStyles(); }

CTrendLineSet::~CTrendLineSet() { RemoveAll(); }

const ColorItem* CTrendLineSet::GetLineStyle(int key) {
    if (key < 0 || key >= kLineCount) return nullptr;
    return &TrendLineStyles()[static_cast<std::size_t>(key)];
}

int CTrendLineSet::GetParams(std::int16_t* destination, int n) const {
    std::copy_n(m_params, std::clamp(n, 0, kParamCount), destination);
    return n;
}

void CTrendLineSet::SetParams(std::int16_t a, std::int16_t b, std::int16_t c, std::int16_t d) {
    m_params[0] = a;
    m_params[1] = b;
    m_params[2] = c;
    m_params[3] = d;
}

int CTrendLineSet::GetKeys(WORD* destination, int maximum) const {
    int written = 0;
    ForEachLine([&](WORD key, TrendLineEntry&) {
        if (written < maximum && key != kLinePrice && key != kLineVolume) destination[written++] = key;
    });
    return written;
}

void CTrendLineSet::AddKeys(std::initializer_list<int> keys) {
    for (int key : keys) {
        const ColorItem* style = GetLineStyle(key);
        // The range test comes before the cast to WORD, which would turn 65536 into key 0.
        if (style == nullptr || GetLine(static_cast<WORD>(key)) != nullptr) continue;
        auto* line = new TrendLineEntry;
        line->style = style;
        SetAt(static_cast<WORD>(key), line);
    }
}

BOOL CTrendLineSet::RemoveLine(WORD key) {
    TrendLineEntry* line = GetLine(key);
    if (line == nullptr) return FALSE;
    RemoveKey(key);
    delete line;
    return TRUE;
}

TrendLineEntry* CTrendLineSet::GetLine(WORD key) const {
    void* line = nullptr;
    return Lookup(key, line) ? static_cast<TrendLineEntry*>(line) : nullptr;
}

int CTrendLineSet::Resize(int n) {
    ForEachLine([n](WORD, TrendLineEntry& line) { line.Resize(n); });
    return 1;
}

void CTrendLineSet::ClearValues() {
    ForEachLine([](WORD, TrendLineEntry& line) { std::fill(line.values.begin(), line.values.end(), 0); });
}

void CTrendLineSet::RemoveAll() {
    // GetNextAssoc has moved on before the entry is deleted; the map holds stale pointers until
    // the base call empties it.
    ForEachLine([](WORD, TrendLineEntry& line) { delete &line; });
    CMapWordToPtr::RemoveAll();
}
