#pragma once
// The user's read marks of information items: per information id a text
// file "<id>.dat" in the item's attachment folder, one read mark (the
// item's date-time-title caption) per line, each ended by CR LF. The
// files only grow. Title lists colour their icons by them.

#include <map>
#include <string>

#include "disk/info/InfoIndexRecord.h"
#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

// Read mark to the information id whose file holds it.
using InfoReadMarks = std::map<std::string, LONG>;

// The folder name of the read-marks files when a caller gives none.
inline constexpr char kDefaultInfoMarkFolder[] = "InfoMark";

// The information id of an item: its 32-bit field at byte 199.
LONG InfoRecordId(const InfoIndexRecord& record);

// Empties the map and enters every line of the id's file with the id; the
// number of entries, 0 without a folder, file or line.
int LoadInfoCacheFile(InfoReadMarks& marks, LONG infoId, const CString& folderName);
// Appends the mark to the id's file (created when missing) unless a line
// holds it already: 1 then, 0 for an empty mark or a file that cannot be
// opened, -1 when no folder can be formed.
int AddToInfoCacheList(const CString& mark, LONG infoId, const CString& folderName);

// The title-list icon of an item with attachments: 2 unread of today, 3
// read of today, 4 unread older, 5 read older.
int ReadMarkImage(const InfoIndexRecord& record, const InfoReadMarks& marks, LONG today);
