#pragma once
// Whether the day's trading has yet to start.

#include "platform/base/WinTypes.h"

// TRUE while the local time of day, in minutes, is below the first trading
// minute of the Shanghai market table; FALSE without that table.
BOOL IsBeforeMarketOpen();
