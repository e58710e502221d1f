#pragma once
// Services the installer of received data shares: the stock of a pushed
// answer, and the reactions to two special received files, the pair of
// system block files ("sysblock" ".ini" and ".dat"), whose second half
// starts the block conversion (BlockConvert.h), and the client version
// file.

#include <string_view>

#include "comm/CStockInfo.h"
#include "comm/PacketReader.h"

// Writes an error line of the installer of received data to the run log.
void LogInstallError(int line, const CString& description);
// Creates the file anew with the bytes (through a temporary file, so a
// failure leaves the old one); a failure is logged with the description,
// or the path without one.
bool WriteReceivedFile(const CString& path, std::string_view bytes, LPCTSTR failure = nullptr);

// Creates the file anew with the data (through a temporary file); the
// path written, "temp.txt" of the settings folder for an empty path, or
// an empty text when the data is missing or empty or cannot be written.
CString SaveAnswerFile(const BYTE* data, int length, const CString& path);

// Stamps a received file: writes the value under "LastUpdated" of
// "JolenStar.ini" in the settings folder, key the file's name.
void StampReceivedFile(const CString& name, int stamp);
// The same with the trading date of the Shanghai market table; nothing
// without that table or a date.
void StampWithMarketDate(const CString& name);

// The stock of the StockCode at offset 8 of a received answer; null for a
// zero or unknown code. A missing answer is logged.
CStockInfo* FindPushedStock(const PacketReader* answer);

// Reacts to a received server file (answer 0x0505, its name at offset
// 224): a "sysblock" file marks its half of the pair as arrived, and once
// both have, the conversion starts on its thread, telling the main window;
// "clientversion.ini" posts ZEL_DOWNLOADDATA_MSG (wParam 9) to the main
// window. TRUE when it started the conversion or announced the version.
BOOL HandleReceivedInfoFile(const PacketReader& answer);
// Forgets the halves of the pair that have arrived.
void ForgetReceivedBlockFiles();
