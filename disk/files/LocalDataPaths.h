#pragma once
// Where every local data file of a stock lives: a data root, the market's
// display name, a sub-folder for the data kind and a file name made of
// the code and an extension. The roots are read once per process from
// the application profile, defaulting to folders of the program folder.
//
// Paths are program paths (GBK, "\" separators, folders end in "\").

#include <memory>

#include "comm/PacketTypes.h"
#include "comm/StockCode.h"
#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

class CFile;

// Data kinds are the packet types whose data the file holds (PacketTypes.h),
// and the bar kinds of BarRequest.h.

// Modes of GetLocalDataFilePath.
inline constexpr int kPathModeCodeText = 0;
inline constexpr int kPathModeShortCode = 1;
inline constexpr int kPathModeForceSubFolder = 2;

// Sets the roots and creates the folder tree; later calls return at once.
void InitLocalDataPaths();
// The roots, ending in "\"; empty before InitLocalDataPaths.
CString GetAfterHoursDataRoot();
CString GetIntradayDataRoot();

// The full path of a data file, creating its sub-folder. A given folder
// replaces the market folder and drops the kind's sub-folder (and the
// extension of bar kinds) unless the mode forces it. Period: days per bar
// for the day kind, 5-minute units for 0x0030, 0 for none. A futures
// contract's bar files go by its month code (CU2604 -> CU04), unless only
// a file under the full code exists. Empty before InitLocalDataPaths, or
// with neither a code nor a folder.
CString GetLocalDataFilePath(const StockCode* code, WORD kind, int mode, LPCTSTR folder, int period);
// The folder of a market's files of the kind and period (its sub-folder
// of the market folder), created when missing; empty before
// InitLocalDataPaths or for a kind without a sub-folder.
CString GetMarketDataFolder(WORD marketType, WORD kind, int period);
// A market-wide file of the market's "OTHER" folder (kinds 0x0205 and
// 0x0901); other kinds give the folder. Empty before InitLocalDataPaths.
CString MakeOtherDataFileName(WORD marketType, WORD kind);
// The code text of file names in the short-code mode.
CString StockCodeFileText(const StockCode& code);

// Opens an existing file for reading and writing, or creates (empties)
// it; null for an empty path or a failed open.
std::unique_ptr<CFile> OpenLocalDataFile(const CString& path, BOOL openExisting);
// 0 when the file does not exist.
ULONGLONG GetLocalFileSize(const CString& path);

// Forgets the roots, so the next InitLocalDataPaths reads them again.
void ResetLocalDataPaths();
