#pragma once
// Bar files: one file per stock and bar kind, an array of 40-byte bars,
// oldest first, without a header. A file whose length is not a multiple
// of 40 is unusable. Readers return shared buffers of the calling thread,
// valid until the next read into the same buffer.

#include <string>
#include <string_view>

#include "disk/files/BarRequest.h"
#include "disk/files/KLineRecord.h"
#include "platform/base/CString.h"
#include "platform/sys/ProjectLock.h"

// Modes of ReadLocalHistoryData.
inline constexpr int kReadWindow = 0;
inline constexpr int kReadAllRolled = 1;
inline constexpr int kReadAllUnrolled = 2;

// The bars of a bar file's bytes; false for a length that is not a
// multiple of 40. Event ids are cleared.
bool DecodeBars(std::string_view bytes, KLineArray& bars);
// The bytes of a bar file; event ids are written as 0.
std::string EncodeBars(const KLineRecord* bars, int count);

// The stock's bar file of the barQuery's kind and period (empty before the
// local data paths are set up).
CString GetBarFilePath(const BarRequestSpec& barQuery);

// Replaces the bar file of the barQuery with the bars, through a temporary
// file, so a failure leaves the old file whole. 1 on success, 0 (logged)
// on failure.
BOOL SaveAfterHoursData(const BarRequestSpec* barQuery, const KLineRecord* bars, int count);
// Merges the bars into the bar file of the barQuery, with the checks, log
// lines and results of SaveAfterHoursData: a bar replaces the stored bar of
// its time, the other stored bars stay, the file stays in time order.
BOOL MergeAfterHoursData(const BarRequestSpec* barQuery, const KLineRecord* bars, int count);

// What a merge does with a bar file whose length is not a whole number of
// bars: keep it untouched, or take it as holding none.
enum class DamagedBarFile { kKeep, kReplace };
// The stored bars of the bar file at path for a merge, the caller holding
// its write lock: a missing or empty file holds none. False (logged) when
// the file exists but cannot be read, and for a damaged one kept.
bool ReadBarsToMerge(const CString& path, KLineArray& stored, DamagedBarFile damaged);
// Writes the bars as the file's content through a temporary file; false
// (logged) when it cannot.
bool WriteBarFile(const CString& path, const KLineRecord* bars, int count);

// Held while a bar file is written, and from reading to writing while bars
// are merged into one, so that no save falls between. A lock per stripe of
// paths, their letters folded as the file names are: writers of other
// files go on meanwhile.
plat::Mutex& BarFileWriteLock(const CString& path);

// Bars of the local file of a history request (header and payload) and
// its barQuery: the wanted window unrolled (mode 0), the whole file rolled to
// the barQuery's period (mode 1) or unrolled (mode 2, which refuses a
// leave-out count). Day bars are adjusted for ex-rights by the flags of
// exRights (0: not at all). Null when there are none.
const KLineArray* ReadLocalHistoryData(const void* request, const BarRequestSpec* barQuery, int mode, DWORD exRights = 0);
// All day bars of the stock.
const KLineArray* ReadLocalDayData(const StockCode& code);

// The import driver's folder, empty when it is not installing.
void SetBarImportFolder(const CString& folder);
CString GetBarImportFolder();
// The whole bar file of the code and data kind, named in the import
// folder (the stock's own file when that is empty); null when the file
// is missing or empty.
const KLineArray* ReadWholeBarFile(WORD kind, const StockCode& code);
