#pragma once
// Bars, files and settings the local-data tests share.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comm/MarketTables.h"
#include "comm/ServerFlags.h"
#include "disk/files/BarRequest.h"
#include "disk/files/KLineRecord.h"
#include "disk/files/LocalDataPaths.h"
#include "foundation/AppPath.h"
#include "platform/sys/FileSystem.h"
#include "tests/support/TestEnvironment.h"

namespace disktest {

// The data roots belong to the program folder, which is new in each test.
inline const bool g_localPathsReset = (testsupport::AddPerTestReset(ResetLocalDataPaths), true);

// A bar whose prices follow from its open: high +2, low -1, close +1.
inline KLineRecord Bar(std::int32_t time, std::int32_t open = 100, std::uint32_t volume = 10) {
    KLineRecord bar{};
    bar.time = time;
    bar.open = open;
    bar.high = open + 2;
    bar.low = open - 1;
    bar.close = open + 1;
    bar.volume = volume;
    bar.amount = static_cast<std::int32_t>(volume * 3);
    bar.extra = time % 1000;
    return bar;
}

inline std::vector<std::int32_t> Times(const KLineArray& bars) {
    std::vector<std::int32_t> times;
    for (const KLineRecord& bar : bars) times.push_back(bar.time);
    return times;
}

inline StockCode Code(WORD marketType, const char* text) {
    StockCode code;
    code.marketType = marketType;
    code.SetCode(text);
    return code;
}

inline BarRequestSpec BarQuery(WORD kind, int period, const StockCode& code, WORD wanted = 0, WORD leaveOut = 0) {
    BarRequestSpec barQuery{};
    barQuery.kind = kind;
    barQuery.period = static_cast<std::int16_t>(period);
    barQuery.code = code;
    barQuery.wanted = wanted;
    barQuery.leaveOut = leaveOut;
    return barQuery;
}

inline std::string ReadProgramFile(const CString& path) {
    return plat::ReadFileContents(path.str()).value_or("<missing>");
}

inline std::string ReadRunLog() { return ReadProgramFile(GetAppPath(kPathSetting) + "runlog.dat"); }

// Every test starts without server flags or market tables.
class DiskTest : public ::testing::Test {
protected:
    void SetUp() override {
        StockServerFlags = 0;
        DestroyAllMarketTables();
    }
    void TearDown() override {
        StockServerFlags = 0;
        DestroyAllMarketTables();
    }
};

}  // namespace disktest
