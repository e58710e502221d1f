#pragma once
// Commands and menus that exist once per market class: the ranking
// commands and the main menus (base 24100) have one id per class, the base
// plus 1 for stocks, 2 for Hong Kong, 3 for domestic futures and foreign
// markets and 5 for foreign exchange.

#include "platform/base/WinTypes.h"

// The main menus of the market classes.
inline constexpr int kMainMenuBase = 24100;

// The type unchanged unless it is -1; for -1 the market class of the
// current stock of the active page's view (the 16-bit type taken as
// signed, its low 12 bits cleared), 0x1000 when the active page has no
// view, 0 without an active page or current stock.
int ResolveMarketType(int type);
// The id of the base for the market class (-1: the current stock's), -1
// for a class without one; commands that are no such base come back
// unchanged. A class is the signed 16-bit value, so foreign exchange is
// -32768 (32768 answers -1).
int MapCommandByMarket(int command, int marketType);
