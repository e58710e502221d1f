#pragma once
// The news ticker's real-time announcements ("当前实时公告"): the newest
// index records of an unasked index answer, kept as favourite records in
// "当前实时公告.fav" of the favourites folder "实时解盘", newest first, and
// opened in the information browser.

#include <vector>

#include "disk/info/InfoFavRecord.h"
#include "platform/base/CString.h"

class CWnd;
class PacketReader;

inline constexpr int kDynNewsAnnouncementCount = 20;

CString GetDynNewsAnnouncementFile();
// The last count records of the file, in file order, that have a title.
std::vector<InfoFavRecord> LoadDynNewsAnnouncements(int count = kDynNewsAnnouncementCount);
// The file then holds exactly the records; FALSE when it cannot be written.
BOOL SaveDynNewsAnnouncements(const std::vector<InfoFavRecord>& records);
// From a complete intraday index answer, as read from its report: its 20
// newest records that have a title, each with the answer's stock code and
// path entry, written to the file (emptied when none has a title). FALSE,
// list untouched, for an answer that is no such index answer or holds no
// record.
BOOL TakeDynNewsAnnouncements(const PacketReader& answer, std::vector<InfoFavRecord>& list);
// The browser over the file's records with the record selected (the
// record alone when the file holds none).
void OpenTickerAnnouncement(CWnd* mainWindow, const InfoFavRecord& record);
