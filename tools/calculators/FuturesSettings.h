#pragma once
// The futures calculator's contract kinds with their margin and fee
// terms, and the user's thresholds, kept in "FuturesCalc.ini" in the
// settings folder:
//
//   [futures]  one key per kind, its name = "margin%;fee;units per lot;
//              fee kind;T+0 fee;T+0 fee kind" (kind 1 "元/手", 0 "‰")
//   [system]   Loss, minprofit (percent), Type (0 long, 1 short), Market
//              (the kind selected at start), T0
//
// Made, it loads the file; saving rewrites the whole "futures" section,
// so a kind removed stays removed.

#include <cstdint>
#include <vector>

#include "platform/base/CString.h"

struct FuturesProduct {
    CString name;
    float margin = 0;
    float fee = 0;
    float t0Fee = 0;
    float unitsPerLot = 0;
    // 1 "元/手" per lot, 0 "‰" of the amounts.
    std::uint8_t feeKind = 0;
    std::uint8_t t0FeeKind = 0;
};

class FuturesSettings {
public:
    // The file of the settings folder.
    FuturesSettings();
    explicit FuturesSettings(const CString& path);
    ~FuturesSettings();
    FuturesSettings(const FuturesSettings&) = delete;
    FuturesSettings& operator=(const FuturesSettings&) = delete;

    // A value of fewer than six parts is skipped with a run-log line.
    void Load();
    void Save() const;

    // Null outside the list.
    FuturesProduct* Product(int index);
    // The index of the kind of the name, or -1.
    int Find(const CString& name) const;
    // A kind of the name with zero terms appended; its index.
    int Add(const CString& name);
    void Remove(int index);
    int Count() const { return static_cast<int>(m_products.size()); }

    float minProfit = 0;
    float maxLoss = 0;
    int direction = 0;
    int productIndex = 0;
    int t0 = 0;

private:
    CString m_path;
    std::vector<FuturesProduct> m_products;
};
