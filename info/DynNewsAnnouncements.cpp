/*
 * Turns an index answer into the stored list of ticker announcements and hands stored ones to the
 * browser. Records from an answer are sorted, cut, filtered by title and written as the raw bytes
 * of InfoFavRecord; loading and opening read the same file back. A change to the layout of
 * InfoFavRecord therefore changes the file format.
 */
#include "info/DynNewsAnnouncements.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "comm/InfoPacketLayout.h"
#include "comm/PacketReader.h"
#include "disk/info/InfoFavoritesApi.h"
#include "disk/info/InfoFolders.h"
#include "disk/info/InfoIndexApi.h"
#include "info/InfoBrowserApi.h"
#include "platform/sys/FileSystem.h"

namespace {

constexpr char kAnnouncementFolder[] = "实时解盘";
constexpr char kAnnouncementName[] = "当前实时公告";
constexpr BYTE kNormalLoad = '-';

bool HasTitle(const InfoIndexRecord& record) { return record.bytes[InfoIndexRecord::kTitleOffset] != '\0'; }

// Joins date and time into one number, so one comparison orders both: 20240102 and 93000 give
// 20240102093000. That needs 64 bits, and the time must stay below 1000000 or it would run into
// the date.
std::int64_t NewestFirstKey(const InfoIndexRecord& record) {
    return static_cast<std::int64_t>(record.Date()) * 1000000 + record.Time();
}

}  // namespace

CString GetDynNewsAnnouncementFile() {
    return GetFavoritesFolder(kAnnouncementFolder) + kAnnouncementName + ".fav";
}

std::vector<InfoFavRecord> LoadDynNewsAnnouncements(int count) {
    int read = 0;
    const std::vector<InfoFavRecord> records = ReadWholeRecordFile(&read, GetDynNewsAnnouncementFile());
    std::vector<InfoFavRecord> kept;
    // Walking from the back finds the last titled records however many untitled ones lie between;
    // the reverse below restores file order. A count of zero or less gives an empty list.
    for (auto it = records.rbegin(); it != records.rend() && static_cast<int>(kept.size()) < count; ++it) {
        if (HasTitle(it->record)) kept.push_back(*it);
    }
    std::reverse(kept.begin(), kept.end());
    return kept;
}

BOOL SaveDynNewsAnnouncements(const std::vector<InfoFavRecord>& records) {
    const std::string bytes(reinterpret_cast<const char*>(records.data()), records.size() * sizeof(InfoFavRecord));
    return plat::ReplaceFileContents(GetDynNewsAnnouncementFile().str(), bytes) ? TRUE : FALSE;
}

BOOL TakeDynNewsAnnouncements(const PacketReader& answer, std::vector<InfoFavRecord>& list) {
    std::vector<InfoIndexRecord> records;
    if (!ParseInfoIndexAnswer(kInfoPathIntraday, answer, &records, nullptr) || records.empty()) return FALSE;
    std::stable_sort(records.begin(), records.end(), [](const InfoIndexRecord& a, const InfoIndexRecord& b) {
        return NewestFirstKey(a) > NewestFirstKey(b);
    });
    // The cut comes before the title check, so an untitled record among the newest 20 uses up a
    // place.
    if (records.size() > static_cast<std::size_t>(kDynNewsAnnouncementCount)) {
        records.resize(kDynNewsAnnouncementCount);
    }
    std::vector<InfoFavRecord> taken;
    for (const InfoIndexRecord& record : records) {
        if (!HasTitle(record)) continue;
        InfoFavRecord& favourite = taken.emplace_back();
        favourite.record = record;
        favourite.code = answer.Code();
        answer.Copy(infolayout::kAnswerPathEntry, favourite.pathEntry, sizeof favourite.pathEntry);
    }
    // The write must come before the move, which leaves taken without its records.
    SaveDynNewsAnnouncements(taken);
    list = std::move(taken);
    return TRUE;
}

void OpenTickerAnnouncement(CWnd* mainWindow, const InfoFavRecord& record) {
    int count = 0;
    const std::vector<InfoFavRecord> records = ReadWholeRecordFile(&count, GetDynNewsAnnouncementFile());
    InfoBrowseParams params;
    params.caption = kAnnouncementName;
    params.path = kAnnouncementName;
    params.kind = kNormalLoad;
    if (records.empty()) {
        params.selectRecord = &record.record;
        params.favourites = &record;
        params.favouriteCount = 1;
    } else {
        // The whole record is compared byte for byte; when no stored one is equal, the list is
        // passed with nothing selected. The pointers in params lead into records, which has to
        // outlive the dialog call.
        const auto found = std::find_if(records.begin(), records.end(), [&record](const InfoFavRecord& each) {
            return std::memcmp(&each, &record, sizeof record) == 0;
        });
        params.selectRecord = found != records.end() ? &found->record : nullptr;
        params.favourites = records.data();
        params.favouriteCount = static_cast<int>(records.size());
    }
    OpenInfoBrowseDialog(mainWindow, params);
}
