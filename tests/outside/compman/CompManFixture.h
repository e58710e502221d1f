#pragma once
// The fixture of the formula manager library's tests: the library loaded
// by name in the state of a fresh load, a few markets with names and
// pinyin initials, and an owner window that records the "Compile Drag
// Data" it receives.

#include <initializer_list>
#include <string>
#include <vector>

#include "comm/StockCode.h"
#include "formula/DragDataRecord.h"
#include "outside/compman/CompManEntries.h"
#include "platform/core/LibraryApi.h"
#include "tests/support/ui/UiTest.h"

namespace compmantest {

struct TestStock {
    const char* code;
    const char* name;
    const char* initials;
};

struct TestSubMarket {
    const char* name;
    WORD subMarket;
    std::vector<TestStock> stocks;
};

// One "Compile Drag Data" the owner received: a copy of its record, or,
// for the formula codes 0x1002-0x1004, the formula in lParam.
struct ReceivedDrag {
    WPARAM code;
    LPARAM lParam;
    DragDataRecord record;
};

class CompManTest : public testsupport::UiTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Registers a market table of the type with its sub-markets in order.
    static void AddMarket(WORD marketType, std::initializer_list<TestSubMarket> subMarkets);
    // Two stock markets: 0x1100 with 上证A股 (0x1101) and 上证指数 (0x1100),
    // 0x1200 with 深证A股 (0x1201).
    static void AddStockMarkets();

    LRESULT OpenExpress(LONG_PTR code, CompManRequest& request) const { return openExpress_(code, &request); }
    // The library's entry point of that name, found by name.
    template <class Proc>
    Proc Entry(LPCSTR name) const {
        return reinterpret_cast<Proc>(GetProcAddress(module_, name));
    }

    HWND owner_{};
    std::vector<ReceivedDrag> drags_;
    // The lParam of every "Compile Update Data" the owner received.
    std::vector<LPARAM> updates_;

private:
    HMODULE module_{};
    ZelOpenExpressProc openExpress_ = nullptr;
};

StockCode MakeStockCode(WORD marketType, const char* text);

}  // namespace compmantest
