#pragma once
// Index answers (0x0501, 0x0502) and index files: a run of 256-byte index
// records, after a 16-byte header that starts with "kxinfo", "DIDORAVO" or
// "DodaZiva" or, without a magic, when the length says so. Records are
// used in place; only the parser copies them.

#include <atomic>
#include <string>
#include <vector>

#include "comm/PacketReader.h"
#include "disk/info/InfoIndexRecord.h"
#include "disk/info/InfoDateGroup.h"
#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

// The path kinds of the information pages, each with its key format.
inline constexpr int kInfoPathF10 = 0x50;           // "%sF10资讯路径"
inline constexpr int kInfoPathIntraday = 0x60;      // "%s分时资讯路径"
inline constexpr int kInfoPathSpecial = 0x65;       // "%s特色资讯路径"
inline constexpr int kInfoPathAfterHours = 0x69;    // "%s盘后资讯路径"

// The program-wide states of the information search: idle, starting,
// running, stop asked, and stop asked with the search's dialog closed
// afterwards. Both stop values stop the filters.
inline constexpr int kInfoSearchIdle = 0;
inline constexpr int kInfoSearchStarting = 1;
inline constexpr int kInfoSearchRunning = 2;
inline constexpr int kInfoSearchStop = 3;
inline constexpr int kInfoSearchStopAndClose = 4;

// Whether the state (none: false) asks the search to stop.
bool IsInfoSearchStopped(const std::atomic<int>* searchState);

// The first record inside the data and their count, or null (count 0, or
// with a length that fits no run of records the length / 256 it holds).
const InfoIndexRecord* LocateInfoIndexRecords(const BYTE* data, int length, int* count);

// An index file of the records: the 16-byte "kxinfo" header, then the
// records in order.
std::string EncodeInfoIndexFile(const std::vector<InfoIndexRecord>& records);

// Whether the whole answer is an index answer whose path
// entry's key format is the kind's (letter case aside) and whose data
// holds records; 0 as well without outputs, and for data longer than the
// answer (logged). On success the list is replaced by copies of the
// records in answer order, and groups receive the dated records by runs of
// equal dates, titles cut to whole characters within 62 bytes. A flag
// given alone asks only whether the answer is one; it is not written.
int ParseInfoIndexAnswer(int kind, const PacketReader& answer, std::vector<InfoIndexRecord>* records,
                         InfoDateGroupList* groups, BOOL* flag = nullptr);

// Replaces the lines by the text's lines (split at CR LF, the last piece
// always kept), read up to its zero or its length; 0 without text, a
// positive length or lines.
int SplitReportInfoLines(const char* text, int length, std::vector<CString>* lines);

// Fill kept with the records dated from to to (both included), or whose
// title holds every keyword (letter case counts), in order, stopping when
// the search state asks to stop; their number. Nothing is done
// without records, for both dates 0 or without keywords.
int FilterInfoRecordsByDate(const InfoIndexRecord* records, int count, std::vector<const InfoIndexRecord*>& kept,
                            LONG from, LONG to, const std::atomic<int>* searchState);
int FilterInfoRecordsByKeywords(const InfoIndexRecord* records, int count,
                                std::vector<const InfoIndexRecord*>& kept, const std::vector<CString>& keywords,
                                const std::atomic<int>* searchState);
