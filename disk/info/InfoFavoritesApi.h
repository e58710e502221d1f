#pragma once
// Favourites files and other files of 520-byte records, and the removal of
// local information files. Failures show nothing: results say them, and a
// file that cannot be deleted is written to the error log.

#include <string>
#include <vector>

#include "comm/StockCode.h"
#include "disk/info/InfoIndexRecord.h"
#include "disk/info/InfoFavRecord.h"
#include "disk/info/InfoFolders.h"
#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

// Appends the item to the favourites file (created when missing) with the
// code (when given) and the path entry of the four path texts; 0 without
// a record or file name, for an item the file already holds, or when the
// file cannot be written.
int AddToFavorites(const InfoIndexRecord* record, const StockCode* code, const CString& keyFormat,
                   const CString& provider, const CString& pathKey, const CString& pathFile,
                   const CString& favoritesFile);
// What tells the items of a favourites file apart: the title (letter case
// aside), date and time.
std::string FavoriteItemKey(const InfoIndexRecord& record);
// The favourite record of the item, its code (zero without one) and its
// path entry.
InfoFavRecord MakeFavoriteRecord(const InfoIndexRecord& record, const StockCode* code, const InfoPathFields& entry);
// Appends the records to the favourites file (created when missing) in one
// write, whatever the file holds; 0 without records or when the file
// cannot be written.
int AppendFavoriteRecords(const std::vector<InfoFavRecord>& records, const CString& favoritesFile);
// 1 when a record of the file has the item's title (letter case aside),
// date and time.
int IsInFavorites(const InfoIndexRecord* record, const CString& favoritesFile);

// The records of a file whose length is a multiple of 520; count: their
// number, else the file's length. An empty file is deleted; one of another
// length is left alone and gives none.
std::vector<InfoFavRecord> ReadWholeRecordFile(int* count, const CString& path);

// Deletes the file, or with remove FALSE cuts it to length 0; 1 when done.
int RemoveOrEmptyFile(const CString& path, BOOL remove);
