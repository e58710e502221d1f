#pragma once
// The shared words of markets and charts: period names and their base
// units, instrument kinds, futures trade kinds and the Hong Kong price
// step.

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

// Base units of chart periods.
inline constexpr WORD kPeriodUnitSecond = 0xE0;
inline constexpr WORD kPeriodUnitMinute = 0xC0;
inline constexpr WORD kPeriodUnitFiveMinutes = 0x30;
inline constexpr WORD kPeriodUnitDay = 0x10;
// The user's own period, set in the application profile.
inline constexpr int kPeriodMulti = 9;

// The base unit, count and name of a chart period (1-10); count is 1 for
// any other period, which answers FALSE. Period 9 reads its kind (2
// seconds, 1 minutes, else days) and count from the application profile;
// name and multiKind may be null.
BOOL GetPeriodName(int period, WORD* count, WORD* unit, CString* name, int* multiKind);
// Whether the server delivers bars of that many base units ready-made.
BOOL IsServerPeriod(int count);

// "合约", "货币" or "股票" by the market class.
LPCTSTR GetInstrumentKindName(WORD marketType);
// The kind of a futures deal from its volume, the change of open interest
// and whether it was made at the ask.
LPCTSTR GetFuturesTradeKindText(int volume, int interestChange, int atAsk);
// The minimum price step of a Hong Kong security.
float GetHKPriceSpread(float price, WORD marketType);

// Copies one word from source when there is one; TRUE when copied.
BOOL CopyIfPresent(DWORD& destination, const DWORD* source);
