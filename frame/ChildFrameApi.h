#pragma once
// What other subsystems ask of the page frames' module.

#include <string>

#include "platform/base/CString.h"
#include "platform/base/WinStructs.h"
#include "platform/base/WinTypes.h"

class CStockInfo;

// A request of type 0x0506 carrying a text: the 20-byte header (the
// sequence byte, the count of 8-byte units), the value at byte 20, the
// text's length at 24 and the text from 28, zero-filled to 20 + 8 units,
// units = ceiling((length + 9) / 8). The total length goes to totalLength.
// A text whose packet would not fit a 16-bit length is refused: empty
// packet, length 0.
std::string BuildTextPacket(const CString& text, BYTE sequence, WORD* totalLength, DWORD value);

// The data state (-1.0 disconnected, 0.0 to 1.0 the fraction received,
// 1.0 connected and idle) shown by the status bar window's connection
// icon and clock, when the window exists.
void UpdateTrayCommIcon(float value);

// The price decimals of the stock's market; 0 for the deferred silver
// contracts, whose codes begin "AGTD" or "AGT+D".
int GetStockPriceDecimals(const CStockInfo* stock);
// The part of the main window's screen rectangle that its docked bars
// leave free for floating boxes: inside its side borders, without the
// docked line-drawing tool bar, the status bar 4099, the navigator and the
// information bar 4101. Left alone unless the main window is the main frame.
void GetMainClientFreeRect(RECT* rect);
// A packed month, day, hour and minute (MMDDhhmm) as "MM-DD hh:mm".
CString FormatMonthDayTime(int value);
