#pragma once
// The data window answers what the formula data source needs of a stock
// (units, bars, finance figures): the registered message "Compile Data"
// sent with a request code and a pointer. The first child frame registers
// itself at start-up; without a data window every request yields 0.

#include "disk/files/KLineRecord.h"
#include "platform/base/Handle.h"
#include "platform/base/WinTypes.h"

// lParam: a StockCode; answer: the price unit.
inline constexpr WPARAM kFormulaRequestPriceUnit = 0x10002;
// lParam: a StockCode; answer: the price decimals.
inline constexpr WPARAM kFormulaRequestDecimals = 0x10003;
// lParam: a SourceStockRecord; answer: the stock's day bars (a
// KLineArray, sorted by date), or 0.
inline constexpr WPARAM kFormulaRequestDayBars = 0x10004;
// lParam: a StockCode; answer: the 160-byte finance record, or 0.
inline constexpr WPARAM kFormulaRequestFinance = 0x10005;
// lParam: the six code characters as text; answer: the stock's
// LiveQuoteRecord, or 0.
inline constexpr WPARAM kFormulaRequestQuote = 0x10007;
// lParam: a StockCode; answer: the stock's CStockInfo, or 0.
inline constexpr WPARAM kFormulaRequestStock = 0x10008;

void SetFormulaDataWindow(HWND window);
HWND GetFormulaDataWindow();
bool HasFormulaDataWindow();
// The data window's answer to the request, or 0 when there is no window.
LRESULT RequestFormulaData(WPARAM code, const void* argument);
