/*
 * Turns a commentary answer into favourite records on disk. InstallCommentary parses the answer
 * into items, looks up the source's name and market kind in "serversetting.ini", and hands the
 * items one at a time to StoreCommentaryItem. That reads the source's file, builds a 520-byte
 * record, drops it if the same item is stored, and otherwise rewrites the file with the record at
 * the end. The parsed settings are shared between calls as a cached, unchanging snapshot behind a
 * mutex.
 */
#include "disk/install/CommentaryInstall.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "comm/PacketLayouts.h"
#include "disk/info/InfoFolders.h"
#include "disk/install/ReceivedFiles.h"
#include "foundation/AppPath.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/ProfileText.h"
#include "platform/sys/ProjectLock.h"

namespace commentary {

constexpr const char kFolder[] = "实时解盘";
// The market kinds of the commentary sections, in the order they are searched.
constexpr int kSectionKinds[] = {0x107, 0x108, 0x109, 0x102, 0x10B, 0x10A};

// The favourite record of an item.
constexpr std::size_t kRecordSize = 520;  // not a packet: a favourites file record
// Byte offsets in the record, several of them unaligned, so values go in and out by byte copies.
// The title's 64 bytes end where the text starts at 75, and the path entry's 256 bytes from 264
// end exactly at 520.
constexpr std::size_t kRecordKind = 1;
constexpr std::size_t kRecordDate = 3;
constexpr std::size_t kRecordTime = 7;
constexpr std::size_t kRecordTitle = 11;
constexpr std::size_t kRecordTitleSize = 64;  // not a packet
constexpr std::size_t kRecordText = 75;
constexpr std::size_t kRecordTextSize = 80;  // not a packet
constexpr std::size_t kRecordMarketKind = 254;
constexpr std::size_t kRecordPathEntry = 264;
constexpr std::size_t kRecordPathEntrySize = 256;  // not a packet
constexpr std::int16_t kTextKind = 1;

// The kind is written in decimal: 0x107 gives "实时解盘-263".
CString SectionOf(int kind) {
    CString section;
    section.Format("%s-%d", kFolder, kind);
    return section;
}

// The commentary sections of "serversetting.ini" as the file last read
// held them: each section's kind and its entries in file order.
struct SourceEntry {
    std::string key;
    CString name;
    // A key without a value names no source.
    bool valued = false;
};
struct SourceSection {
    int kind = 0;
    std::vector<SourceEntry> entries;
};
struct SourceSections {
    std::string text;
    std::vector<SourceSection> sections;
};

// The value up to its first semicolon, trimmed: " Name ;x;y" gives "Name", and a value without a
// semicolon is taken whole.
CString FirstField(const CString& value) {
    const int separator = value.Find(';');
    CString field = separator < 0 ? value : value.Left(separator);
    return field.Trim();
}


SourceSections ParseSourceSections(std::string text) {
    SourceSections parsed;
    const plat::ProfileText profile(text);
    for (const int kind : kSectionKinds) {
        SourceSection& section = parsed.sections.emplace_back();
        section.kind = kind;
        const CString name = SectionOf(kind);
        for (const std::string& key : profile.KeyNames(name.str())) {
            const std::string value = profile.Value(name.str(), key);
            section.entries.push_back({key, FirstField(CString(value)), !value.empty()});
        }
    }
    parsed.text = std::move(text);
    return parsed;
}

// Every commentary answer asks for its source's name: the file is parsed
// again only when its bytes are not the ones parsed last, so a change is
// seen at the next answer whoever wrote it.
std::shared_ptr<const SourceSections> CurrentSourceSections() {
    static plat::Mutex lock;
    static std::shared_ptr<const SourceSections> current;
    // Read before the lock is taken, so a slow read does not hold up other callers. An unreadable
    // file counts as an empty text.
    std::string text = plat::ReadFileContents((GetAppPath(kPathSetting) + "serversetting.ini").str()).value_or("");
    const std::lock_guard guard(lock);
    if (!current || current->text != text) {
        // A new object replaces the old one instead of changing it, so callers that still hold the
        // earlier snapshot can go on reading it.
        current = std::make_shared<const SourceSections>(ParseSourceSections(std::move(text)));
    }
    return current;
}

// The text up to its zero.
std::string_view Terminated(std::string_view text) { return text.substr(0, std::min(text.find('\0'), text.size())); }

// Copies at most size of the bytes over the record from offset on; the
// record keeps its length whatever it is given.
void Put(std::string& record, std::size_t offset, std::string_view bytes, std::size_t size) {
    if (offset >= record.size()) return;
    const std::size_t count = std::min({bytes.size(), size, record.size() - offset});
    std::copy_n(bytes.begin(), count, record.begin() + static_cast<std::ptrdiff_t>(offset));
}

template <class T>
void PutValue(std::string& record, std::size_t offset, const T& value) {
    Put(record, offset, std::string_view(reinterpret_cast<const char*>(&value), sizeof value), sizeof value);
}

// There is no range check: the record must hold sizeof(T) bytes from the offset on.
template <class T>
T ValueAt(std::string_view record, std::size_t offset) {
    T value{};
    std::memcpy(&value, record.data() + offset, sizeof value);
    return value;
}

// Two records are the same item when date, time and title agree, the title without regard to case
// and up to its zero. Kind and text are not compared, so a changed text alone does not make a new
// record.
bool SameItem(std::string_view a, std::string_view b) {
    const std::string_view titleA = Terminated(a.substr(kRecordTitle, kRecordTitleSize));
    const std::string_view titleB = Terminated(b.substr(kRecordTitle, kRecordTitleSize));
    return CString(titleA).CompareNoCase(CString(titleB)) == 0 &&
           ValueAt<std::int32_t>(a, kRecordDate) == ValueAt<std::int32_t>(b, kRecordDate) &&
           ValueAt<std::int32_t>(a, kRecordTime) == ValueAt<std::int32_t>(b, kRecordTime);
}

// The name of the content file that holds the item's text.
CString WriteContentFile(const CommentaryItem& item, const CString& folder) {
    CString name;
    name.Format("%d%d.cnt", item.date, item.time);
    CreateFolderPath(folder, TRUE);
    WriteReceivedFile(folder + name, item.text);
    return name;
}

// Starts from zeros, so bytes not set here stay 0. It also writes to disk: for kinds other than
// kTextKind the text goes into a content file and the record holds that file's name.
std::string MakeRecord(const CommentaryItem& item, const CString& source, const CString& sourceFolder, int kind) {
    std::string record(kRecordSize, '\0');
    record[kRecordKind] = static_cast<char>(item.kind & 0xFF);
    PutValue(record, kRecordDate, item.date);
    PutValue(record, kRecordTime, item.time);
    std::string_view title = item.title;
    if (item.kind == kTextKind) {
        Put(record, kRecordText, item.text, kRecordTextSize);
    } else {
        // An item with no title is listed under the first 64 bytes of its text.
        if (Terminated(title).empty()) title = item.text;
        // One byte less than the field, so a zero is left after the file name.
        Put(record, kRecordText, WriteContentFile(item, sourceFolder).str(), kRecordTextSize - 1);
    }
    Put(record, kRecordTitle, title, kRecordTitleSize);
    // Stored in 16 bits: the -1 of an unknown source becomes 0xFFFF.
    PutValue(record, kRecordMarketKind, static_cast<WORD>(kind));
    const InfoPathFields entry{"%sF10资讯路径", kFolder, source, ""};
    Put(record, kRecordPathEntry, JoinInfoPath(entry).str(), kRecordPathEntrySize);
    return record;
}

}  // namespace commentary

// Walks the items by their lengths, since an item's place depends on those before it. The returned
// titles and texts are views, not copies, so they are valid no longer than the packet's bytes.
std::optional<std::vector<CommentaryItem>> ReadCommentaryItems(const PacketReader& packet) {
    std::vector<CommentaryItem> items;
    constexpr std::size_t kHeadSize = sizeof(CommentaryItemHead);
    std::size_t offset = commentarylayout::kItemsAt;
    for (int i = 0; i < packet.Option(); ++i) {
        const auto head = packet.Get<CommentaryItemHead>(offset);
        if (!packet.Holds(offset, kHeadSize + head.length)) return std::nullopt;
        const std::string_view item = packet.BytesFrom(offset);
        items.push_back({head.date, head.time, item.substr(offsetof(CommentaryItemHead, title), sizeof head.title),
                         head.kind, item.substr(kHeadSize, head.length)});
        // An empty text still takes one byte: a length of 0 moves on by 77 bytes, a length of 5 by
        // 81.
        offset += kHeadSize + std::max<std::size_t>(head.length, 1);
    }
    return items;
}

void InstallCommentary(const PacketReader& packet) {
    if (packet.Option() < 1) return;
    const auto items = ReadCommentaryItems(packet);
    if (!items) {
        packet.LogMalformed();
        return;
    }
    int kind = -1;
    // The answer's count field carries the source number here. The cast reads it as unsigned, so
    // -2 looks up the key "65534".
    const CString source = ReadServerSettingSections(static_cast<WORD>(packet.Count()), nullptr, &kind);
    for (const CommentaryItem& item : *items) StoreCommentaryItem(item, source, kind);
}

void StoreCommentaryItem(const CommentaryItem& item, CString sourceName, int marketKind) {
    sourceName = InfoFileName(sourceName);
    if (sourceName.IsEmpty()) sourceName = "none";
    const CString folder = GetFavoritesFolder(commentary::kFolder);
    const CString path = folder + sourceName + ".fav";
    std::string stored = plat::ReadFileContents(path.str()).value_or(std::string());
    // Drops a partial record at the end, so that the new one starts on a record boundary: 1100
    // bytes are cut to 1040.
    stored.erase(stored.size() / commentary::kRecordSize * commentary::kRecordSize);
    const std::string record =
        commentary::MakeRecord(item, sourceName, folder + sourceName + "\\", marketKind);
    for (std::size_t at = 0; at < stored.size(); at += commentary::kRecordSize) {
        // Leaves the ".fav" file untouched; the content file of a non-text item has by then been
        // written again by MakeRecord.
        if (commentary::SameItem(std::string_view(stored).substr(at, commentary::kRecordSize), record)) return;
    }
    // The file keeps one day.
    if (!stored.empty() && commentary::ValueAt<std::int32_t>(stored, commentary::kRecordDate) != item.date) {
        // The first record's date speaks for the file, since records are joined only when their
        // dates agree. An earlier day empties the file just as a later one does.
        stored.clear();
    }
    WriteReceivedFile(path, stored + record);
}

CString ReadServerSettingSections(int source, std::vector<CString>* names, int* marketKind) {
    const std::shared_ptr<const commentary::SourceSections> sections = commentary::CurrentSourceSections();
    if (names != nullptr) {
        names->clear();
        for (const commentary::SourceSection& section : sections->sections) {
            for (const commentary::SourceEntry& entry : section.entries) names->push_back(entry.name);
        }
    }
    if (marketKind != nullptr) *marketKind = -1;
    const std::string key = std::to_string(source);
    for (const commentary::SourceSection& section : sections->sections) {
        const auto found = std::find_if(section.entries.begin(), section.entries.end(),
                                        [&key](const commentary::SourceEntry& entry) { return entry.key == key; });
        // A key without a value does not end the search: with "5=" in the 0x107 section and
        // "5=Name" in the 0x108 one, source 5 gives "Name" and kind 0x108.
        if (found == section.entries.end() || !found->valued) continue;
        if (marketKind != nullptr) *marketKind = section.kind;
        return found->name;
    }
    return CString();
}
