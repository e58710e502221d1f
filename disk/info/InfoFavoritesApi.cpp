/*
 * Keeps favourites as files of fixed-size records: builds a record, appends it, looks it up, reads
 * a whole file back and removes or empties one. AddToFavorites joins these steps, reading the file
 * first so that an item already there is not added twice. File errors thrown on the way are caught
 * by RunFileOperation and become a plain result.
 */
#include "disk/info/InfoFavoritesApi.h"

#include <algorithm>
#include <limits>
#include <string_view>

#include "comm/FixedText.h"
#include "disk/info/InfoFolders.h"
#include "foundation/RunLog.h"
#include "platform/sys/CFile.h"
#include "platform/sys/FileApi.h"

namespace infofavorites {

constexpr UINT kSharedReadWrite = CFile::modeReadWrite | CFile::shareDenyNone;

// Runs the file operation; false when it throws.
template <class Body>
bool RunFileOperation(Body body) {
    try {
        // A body that returns early still counts as success; only a thrown CFileException gives
        // false.
        body();
        return true;
    } catch (CFileException* error) {
        // The exception is thrown as a pointer to an object, which the handler has to release.
        error->Delete();
    }
    return false;
}

}  // namespace infofavorites

std::string FavoriteItemKey(const InfoIndexRecord& record) {
    CString title = record.Title();
    title.MakeLower();
    // The key is the lowered title, a zero byte, then the raw bytes of date and time. It may hold
    // zero bytes anywhere in that tail, so it must be compared as a std::string and not as C text.
    std::string key(title.GetString(), static_cast<std::size_t>(title.GetLength()));
    key.push_back('\0');
    const LONG stamp[2] = {record.Date(), record.Time()};
    key.append(reinterpret_cast<const char*>(stamp), sizeof stamp);
    return key;
}

InfoFavRecord MakeFavoriteRecord(const InfoIndexRecord& record, const StockCode* code, const InfoPathFields& entry) {
    InfoFavRecord favorite;
    favorite.record = record;
    if (code != nullptr) favorite.code = *code;
    const CString text = JoinInfoPath(entry);
    CopyFixedText(favorite.pathEntry, sizeof favorite.pathEntry, std::string_view(text.GetString(), text.GetLength()));
    return favorite;
}

int AppendFavoriteRecords(const std::vector<InfoFavRecord>& records, const CString& favoritesFile) {
    if (records.empty() || favoritesFile.IsEmpty()) return 0;
    CFile file;
    // modeNoTruncate keeps the records of an existing file; modeCreate alone would empty it.
    if (!file.Open(favoritesFile, CFile::modeCreate | CFile::modeNoTruncate | infofavorites::kSharedReadWrite)) return 0;
    return infofavorites::RunFileOperation([&] {
        file.SeekToEnd();
        file.Write(records.data(), static_cast<UINT>(records.size() * sizeof(InfoFavRecord)));
        // Closed inside the guarded body, so an error at closing also gives 0.
        file.Close();
    }) ? 1 : 0;
}

int AddToFavorites(const InfoIndexRecord* record, const StockCode* code, const CString& keyFormat,
                   const CString& provider, const CString& pathKey, const CString& pathFile,
                   const CString& favoritesFile) {
    if (record == nullptr || favoritesFile.IsEmpty() || IsInFavorites(record, favoritesFile)) return 0;
    return AppendFavoriteRecords({MakeFavoriteRecord(*record, code, {keyFormat, provider, pathKey, pathFile})},
                                 favoritesFile);
}

int IsInFavorites(const InfoIndexRecord* record, const CString& favoritesFile) {
    if (record == nullptr) return 0;
    int count = 0;
    const std::vector<InfoFavRecord> favorites = ReadWholeRecordFile(&count, favoritesFile);
    const std::string key = FavoriteItemKey(*record);
    return std::any_of(favorites.begin(), favorites.end(),
                       [&](const InfoFavRecord& favorite) { return FavoriteItemKey(favorite.record) == key; })
               ? 1
               : 0;
}

std::vector<InfoFavRecord> ReadWholeRecordFile(int* count, const CString& path) {
    *count = 0;
    std::vector<InfoFavRecord> records;
    CFile file;
    if (path.IsEmpty() || !file.Open(path, infofavorites::kSharedReadWrite)) return records;
    ULONGLONG length = 0;
    const bool read = infofavorites::RunFileOperation([&] {
        length = file.GetLength();
        // Example: 1040 bytes are two records and count becomes 2; 1000 bytes are no whole number
        // of records, so none are read and count becomes 1000. Callers should therefore go by the
        // vector and not by count alone.
        if (length == 0 || length % sizeof(InfoFavRecord) != 0 || length > std::numeric_limits<UINT>::max()) return;
        records.resize(length / sizeof(InfoFavRecord));
        if (file.Read(records.data(), static_cast<UINT>(length)) != length) records.clear();
    });
    // Closes the file without throwing, before it may be deleted below.
    file.Abort();
    *count = records.empty() ? static_cast<int>(std::min<ULONGLONG>(length, std::numeric_limits<int>::max()))
                             : static_cast<int>(records.size());
    // The length is also 0 when asking for it threw; the read flag keeps such a file from being
    // deleted.
    if (read && length == 0) DeleteFile(path);
    return records;
}

int RemoveOrEmptyFile(const CString& path, BOOL remove) {
    if (path.IsEmpty()) return 0;
    if (remove) {
        if (DeleteFile(path)) return 1;
        WriteErrorLine(kLogModuleFoundation, "zelanysistextdata", 899, path + "Cann't Remove!");
        return 0;
    }
    CFile file;
    // Opened without modeCreate, so a missing file gives 0 and is not made.
    if (!file.Open(path, infofavorites::kSharedReadWrite)) return 0;
    return infofavorites::RunFileOperation([&] {
        file.SetLength(0);
        file.Close();
    }) ? 1 : 0;
}
