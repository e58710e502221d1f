#pragma once
// The exchange calculation: the values of up to three output lines of a
// library formula for one stock over a date interval, computed at once on
// the caller's thread for a library of the program that asks the frame.

#include <cstdint>

#include "disk/files/KLineRecord.h"
#include "formula/FormulaValue.h"
#include "platform/base/CString.h"

class CExpression;
struct StockCode;

// Where the values of the lines go; owned by the caller.
struct ExchangeOutput {
    struct Slot {
        std::int32_t count = 0;
        // Written with the values, one element per bar of the interval.
        FormulaValue* values = nullptr;
    };
    // How many values each slot's array holds, set by the caller: a line
    // that does not fit is not copied.
    std::uint16_t capacity[4] = {};
    // The main line, the second and the third.
    Slot slots[3];
};

// A request of the exchange calculation; owned by the caller.
struct ExchangeRequest {
    const StockCode* stock = nullptr;
    // Only its kind and name are read: the library formula of that kind
    // and name is computed.
    const CExpression* formula = nullptr;
    // An empty main line name takes the formula's last output line.
    CString mainLine;
    CString secondLine;
    CString thirdLine;
    std::int32_t endDate = 0;
    std::int32_t startDate = 0;
    std::int32_t searchArgument = 0;
    std::int32_t unused = 0;
    // 0 keeps the data source's divisor.
    std::int32_t volumeDivisor = 0;
    // 1 to 10.
    std::int32_t period = 0;
    // Out: the first bar of the interval among the bars read.
    const KLineRecord* firstBar = nullptr;
    ExchangeOutput* output = nullptr;
    std::int32_t readerOption = 0;
};

// Result codes of RvdExchCalc.
inline constexpr int kExchangeCopied = 0;
inline constexpr int kExchangeCopyFailed = 1;
inline constexpr int kExchangeNoBars = 100;
inline constexpr int kExchangeBadRequest = 101;
inline constexpr int kExchangeNotComputed = 103;

// Computes the request's lines with the job context's library formulas
// and copies them from the interval's first bar to its last.
int RvdExchCalc(ExchangeRequest* request);
// Copies n values (slot 1 and 2 the second and third slot, any other
// number the first) and sets the slot's count; false without source or
// array, or when the slot's array cannot hold n values.
bool CopyLineValues(ExchangeOutput& output, const double* source, int n, int slot);
