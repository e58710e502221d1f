/*
 * Finds runs of 256-byte index records in raw bytes, turns index answers into copied lists and
 * date groups, and filters records by date or keyword. An answer passes the packet type and key
 * format checks first, then the check of its declared length, and only then is searched for
 * records by the same routine that accepts the bytes of an index file. Located records and filter
 * results are pointers into the caller's data, so that data must outlive them. Both filters poll
 * the shared atomic search state before each record.
 */
#include "disk/info/InfoIndexApi.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <string_view>

#include "comm/FixedText.h"
#include "comm/PacketReader.h"
#include "disk/info/InfoFolders.h"
#include "comm/InfoPacketLayout.h"
#include "foundation/RunLog.h"
#include "foundation/TextSplit.h"

namespace infoindex {

constexpr std::size_t kHeaderSize = 16;  // the index data's (a file's) head, not a packet
constexpr std::size_t kRecordSize = InfoIndexRecord::kSize;
// Longer titles are cut to whole characters within this in date groups.
constexpr std::size_t kGroupTitleLength = 62;

// The comparison stays within the length, so data shorter than a magic has none. Letter case
// counts.
bool HasMagic(const BYTE* data, std::size_t length) {
    const std::string_view head(reinterpret_cast<const char*>(data), length);
    return head.starts_with("kxinfo") || head.starts_with("DIDORAVO") || head.starts_with("DodaZiva");
}

LPCTSTR KeyFormatOfKind(int kind) {
    switch (kind) {
        case kInfoPathF10: return "%sF10资讯路径";
        case kInfoPathIntraday: return "%s分时资讯路径";
        case kInfoPathSpecial: return "%s特色资讯路径";
        case kInfoPathAfterHours: return "%s盘后资讯路径";
        default: return nullptr;
    }
}

// The records of an answer that is whole; null otherwise.
const InfoIndexRecord* AnswerRecords(const PacketReader& answer, int* count) {
    *count = 0;
    const DWORD length = answer.Get<DWORD>(infolayout::kAnswerDataLength);
    // The length is the packet's own claim, so it is checked against the bytes present before the
    // slice is taken.
    if (!answer.Holds(infolayout::kAnswerData, length)) {
        CString line;
        line.Format("资讯索引应答长度错误:类型%04X,数据%u,包长%d", static_cast<unsigned>(answer.Type()),
                    static_cast<unsigned>(length), static_cast<int>(answer.Length()));
        WriteRunLog(line);
        return nullptr;
    }
    return LocateInfoIndexRecords(answer.Slice(infolayout::kAnswerData, length).Data(), static_cast<int>(length), count);
}

// Appends a group for every run of equal dates, undated records aside.
void GroupByDate(const InfoIndexRecord* records, int count, InfoDateGroupList& groups) {
    // Zero can mean "no group yet" because undated records are skipped before the comparison: the
    // first dated record always opens a group, so groups.back() exists. Dates 20240105, 0,
    // 20240105, 20240104, 20240105 give three groups, since an undated record does not break a run
    // and a date that returns later starts a new one.
    LONG previous = 0;
    for (const InfoIndexRecord& record : std::span(records, static_cast<std::size_t>(count))) {
        const LONG date = record.Date();
        if (date == 0) continue;
        if (date != previous) groups.push_back({date, {}});
        previous = date;
        InfoIndexRecord copy = record;
        const CString title = record.Title();
        if (title.GetLength() > static_cast<int>(kGroupTitleLength)) {
            const std::string_view kept = CutFixedText(title.str(), kGroupTitleLength);
            // Only the copy is shortened. At most 62 bytes are kept, so the zero lands at byte 73
            // of the record or before, inside the title field that ends at byte 74.
            copy.bytes[InfoIndexRecord::kTitleOffset + kept.size()] = 0;
        }
        groups.back().records.push_back(copy);
    }
}

}  // namespace infoindex

const InfoIndexRecord* LocateInfoIndexRecords(const BYTE* data, int length, int* count) {
    using infoindex::kHeaderSize;
    using infoindex::kRecordSize;
    *count = 0;
    if (data == nullptr || length <= 0) return nullptr;
    const auto size = static_cast<std::size_t>(length);
    std::size_t start = 0;
    if (infoindex::HasMagic(data, size)) {
        // Needed before the subtraction below, which is unsigned and would wrap for data holding a
        // magic but not a whole header.
        if (size < kHeaderSize) return nullptr;
        *count = static_cast<int>((size - kHeaderSize) / kRecordSize);
        if ((size - kHeaderSize) % kRecordSize != 0) return nullptr;
        start = kHeaderSize;
    } else {
        *count = static_cast<int>(size / kRecordSize);
        // Without a magic the remainder decides: 528 bytes leave 16, so two records follow a
        // header; 512 bytes leave 0, so two records start at once; 520 bytes leave 8 and are
        // refused, with the count still 2.
        if (size % kRecordSize == kHeaderSize) {
            start = kHeaderSize;
        } else if (size % kRecordSize != 0) {
            return nullptr;
        }
    }
    if (*count == 0) return nullptr;
    // The record type holds nothing but bytes, so it can be laid over the data at any address.
    return reinterpret_cast<const InfoIndexRecord*>(data + start);
}

int ParseInfoIndexAnswer(int kind, const PacketReader& answer, std::vector<InfoIndexRecord>* records,
                         InfoDateGroupList* groups, BOOL* flag) {
    if (records == nullptr && groups == nullptr && flag == nullptr) return 0;
    if (answer.Type() != kPacketInfoIndex && answer.Type() != kPacketInfoPrivateIndex) return 0;
    const std::size_t entryOffset = infolayout::kAnswerBlockOffset + infolayout::kBlockPathEntry;
    const CString keyFormat = SplitInfoPath(CString(answer.TextAt(entryOffset, infolayout::kPathEntrySize))).keyFormat;
    const LPCTSTR kindFormat = infoindex::KeyFormatOfKind(kind);
    // The answer carries the path entry, and its first field tells which kind of page it belongs
    // to. An unknown kind has a null format and must be turned away before the comparison.
    if (keyFormat.IsEmpty() || kindFormat == nullptr || keyFormat.CompareNoCase(kindFormat) != 0) return 0;
    int count = 0;
    const InfoIndexRecord* found = infoindex::AnswerRecords(answer, &count);
    if (found == nullptr) return 0;
    // The list is replaced, whereas groups are added behind those already in the vector. Every
    // failure returns before this point and leaves both untouched.
    if (records != nullptr) records->assign(found, found + count);
    if (groups != nullptr) infoindex::GroupByDate(found, count, *groups);
    return 1;
}

std::string EncodeInfoIndexFile(const std::vector<InfoIndexRecord>& records) {
    // The ten bytes after the magic stay zero. Two records give 528 bytes, which
    // LocateInfoIndexRecords reads back; an empty list gives a bare header, for which it returns
    // null.
    std::string bytes(infoindex::kHeaderSize, '\0');
    bytes.replace(0, 6, "kxinfo");
    for (const InfoIndexRecord& record : records) bytes.append(reinterpret_cast<const char*>(record.bytes), record.kSize);
    return bytes;
}

bool IsInfoSearchStopped(const std::atomic<int>* searchState) {
    if (searchState == nullptr) return false;
    // Loaded once, so both comparisons see the same state even if another thread changes it in
    // between.
    const int state = searchState->load();
    return state == kInfoSearchStop || state == kInfoSearchStopAndClose;
}

int SplitReportInfoLines(const char* text, int length, std::vector<CString>* lines) {
    if (text == nullptr || length <= 0 || lines == nullptr) return 0;
    lines->clear();
    SplitString(CString(text, static_cast<int>(strnlen(text, static_cast<std::size_t>(length)))), "\r\n", *lines);
    return 1;
}

int FilterInfoRecordsByDate(const InfoIndexRecord* records, int count, std::vector<const InfoIndexRecord*>& kept,
                            LONG from, LONG to, const std::atomic<int>* searchState) {
    if (records == nullptr || count <= 0 || (from == 0 && to == 0)) return 0;
    // Swapping with an empty vector also gives up the old capacity. Refused input returns earlier
    // and leaves the former result in place.
    std::vector<const InfoIndexRecord*>().swap(kept);
    for (const InfoIndexRecord& record : std::span(records, static_cast<std::size_t>(count))) {
        // A stop ends the loop but keeps what was found so far, and the returned number counts
        // just that part.
        if (IsInfoSearchStopped(searchState)) break;
        // Undated records have date 0, so a range that starts at 0 takes them in as well. A start
        // later than the end matches nothing.
        if (from <= record.Date() && record.Date() <= to) kept.push_back(&record);
    }
    return static_cast<int>(kept.size());
}

int FilterInfoRecordsByKeywords(const InfoIndexRecord* records, int count,
                                std::vector<const InfoIndexRecord*>& kept, const std::vector<CString>& keywords,
                                const std::atomic<int>* searchState) {
    if (records == nullptr || count <= 0 || keywords.empty()) return 0;
    std::vector<const InfoIndexRecord*>().swap(kept);
    for (const InfoIndexRecord& record : std::span(records, static_cast<std::size_t>(count))) {
        if (IsInfoSearchStopped(searchState)) break;
        const CString title = record.Title();
        // This test would hold for every title if there were no keywords, which is why an empty
        // list is refused at the top.
        if (std::all_of(keywords.begin(), keywords.end(), [&](const CString& word) { return title.Find(word) >= 0; })) {
            kept.push_back(&record);
        }
    }
    return static_cast<int>(kept.size());
}
