#pragma once
// The files and tables that server answers deliver to the child frame:
// block files, external programs, finance and ex-rights records and
// files, the system blocks and named files, each stamped under
// "LastUpdated" once it is stored. Names from the server become bare file
// names inside their folder; every length is checked against the answer,
// and an answer that does not hold what it claims is logged and changes
// nothing.
//
// File-carrying answers: the 20-byte header, the stamp at 16, the target
// folder's path type at 28, the file's name or path at 224 (192 bytes),
// the data's length at 416 and the data from 420.

#include <functional>
#include <optional>
#include <string_view>

#include "comm/PacketReader.h"
#include "platform/base/CString.h"

// Writes the run-log line of an answer whose lengths do not fit it.
void LogMalformedAnswer(WORD type, std::size_t length);

// The data of a file-carrying answer; nullopt (logged) when its length
// does not fit.
std::optional<std::string_view> FileDataOf(const PacketReader& answer);

// 0x0408 (the block's name at 16, 32 bytes; the data's length at 48, the
// data from 52): writes "<name>.BLK" in the block folder. The name, empty
// when nothing was written.
CString SaveBlockAnswer(const PacketReader& answer);

// 0x0708 (the name at 24, 256 bytes; the data's signed length at 280, the
// data from 284) into the external-programs folder. A ".fun" file (any
// case) is written whole, handed to importFormula and deleted again;
// anything else is stored as a split container: the first half of the
// data behind its length, 285 bytes of the answer's head (from 32 the
// start of a longer data as text), the second half behind its length and
// the answer's head once more.
void SaveExternFileAnswer(const PacketReader& answer, const std::function<void(const CString&)>& importFormula);

// 0x0801 (the count at 16, 168-byte records from 20: code, head value,
// 39 values): updates or adds the codes' finance records, then stamps
// "curfinance.fin" and writes the finance file.
void UpdateFinanceRecords(const PacketReader& answer);
// 0x0803 (the length at 16 of the groups from 20; each a 16-byte code
// header, 20-byte records and the end mark -1; the sequence ends at a -1
// where a code header would start): appends the codes' ex-rights
// records, then stamps "exright.dat" and writes "default.PWR".
void AppendExRightsRecords(const PacketReader& answer);

// 0x0806: saves the data as "sysblock" in the settings folder, unpacks it
// into the block folder, reloads the block definitions and stamps
// "sysblock".
void SaveSystemBlocks(const PacketReader& answer);
// 0x0808: saves the data under its name in the settings folder, unpacks
// it into the folder of the path type at 28 and stamps the name with the
// value at 16.
void SaveNamedFile(const PacketReader& answer);
// 0x0811 and 0x0813: a whole finance or ex-rights file, read into its
// table (which copies it over the default file) through "temp.txt"; the
// file is stamped when it held records.
void InstallWholeDataFile(const PacketReader& answer, bool finance);
