#pragma once
// The library functions of the formula language, added group by group to
// the function table of the formula library. What they share:
// - functions of values (IF, MAX, ABS...) work element by element as the
//   operators do: an element without a value gives 0.0, or the invalid
//   marker before the first computed element; single values give a single
//   value;
// - functions over a window of N bars give the invalid marker until the
//   window is full and wherever it holds an element without a value; where
//   N = 0 is allowed it means every bar so far, skipping elements without
//   a value;
// - N given as a series is read at its last bar (REF reads it bar by bar);
//   a negative N gives no value, a huge one a window that never fills;
// - no element is ever NaN or infinite.

#include "formula/FormulaFunction.h"

class CFormulaMap;

// Adds a function under name; variable: at least parameterCount arguments;
// block, when given, evaluates calls block by block.
void AddFormulaFunction(CFormulaMap& functions, const char* name, int parameterCount, const char* description,
                        FormulaFunctionEntry entry, bool variable = false, const FormulaBlockFunction* block = nullptr);

// MA, EMA, SMA, WMA, DMA.
void AddAverageFunctions(CFormulaMap& functions);
// REF, HHV, LLV, HHVBARS, LLVBARS, SUM, COUNT, EVERY, EXIST, LAST, FILTER,
// BARSLAST, BARSCOUNT, CROSS.
void AddWindowFunctions(CFormulaMap& functions);
// STD, STDP, VAR, AVEDEV, DEVSQ, SLOPE, FORCAST.
void AddStatisticFunctions(CFormulaMap& functions);
// IF, MAX, MIN, ABS, ROUND, INTPART, MOD, POW, LN, LOG, SIGN, NOT,
// BETWEEN, REVERSE, CONST.
void AddValueFunctions(CFormulaMap& functions);
