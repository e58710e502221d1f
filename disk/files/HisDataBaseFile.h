#pragma once
// Several days of intraday data of one stock in one file: a 24-byte
// header, an index of up to a fixed number of days sorted by date, and
// one slot of records per day. Each kind of data has a file of its own;
// a file of another kind, or with a damaged header, starts over empty.
//
// Use: Open, Load (check its result), any ReadDay and WriteDay, Close.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "comm/PacketLayouts.h"
#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

class CFile;
class FileJournal;

// One day of records for HisDataBaseFile::WriteDays, as WriteDay takes it.
struct HisDayRecords {
    const void* records;
    int recordCount;
    const void* entryTemplate;
    int date;
};

// Kind magics of the header.
inline constexpr std::int32_t kHisKindBso = 20031001;
inline constexpr std::int32_t kHisKindTrend = 20031002;
inline constexpr std::int32_t kHisKindTicks = 20031003;
inline constexpr std::int32_t kHisKindTick16 = 20031004;
inline constexpr std::int32_t kHisKindSpare = 20031006;

inline constexpr int kHisHeaderSize = 24;
inline constexpr std::int32_t kHisVersion = 2003;

struct HisFileHeader {
    std::int32_t magic;
    std::int32_t created;  // seconds since 1970
    std::int32_t version;
    std::int32_t count;  // index entries in use
    std::int16_t recordSize;
    std::int16_t entrySize;
    std::int32_t capacity;  // index entries
};
static_assert(sizeof(HisFileHeader) == kHisHeaderSize);

// The head of every index entry; trend entries carry 124 bytes of the
// day's information after it.
struct HisDayEntry {
    BYTE tag[4];  // not interpreted
    std::int32_t date;
    std::int32_t offset;  // of the day's slot
    WORD count;  // records stored
    WORD capacity;  // records the slot holds
};
static_assert(sizeof(HisDayEntry) == 16);

// The index entry of a trend file: the day's record (as the day answers
// carry it) follows the head.
struct HisTrendEntry {
    HisDayEntry day;
    TrendDayRecord block;
};
static_assert(sizeof(HisTrendEntry) == 140);

// Offset above 0, records stored and a slot that holds them.
bool IsDayEntryValid(const HisDayEntry& entry);
// A valid day whose block names the same date and some trend points.
bool IsTrendEntryValid(const HisTrendEntry& entry);

class HisDataBaseFile {
public:
    HisDataBaseFile();
    ~HisDataBaseFile();
    HisDataBaseFile(const HisDataBaseFile&) = delete;
    HisDataBaseFile& operator=(const HisDataBaseFile&) = delete;

    // Opens (creating, never truncating) the file and sets the header the
    // kind expects. FALSE when the file cannot be opened.
    BOOL Open(const CString& path, std::int32_t kindMagic);
    // TRUE when the header and index are in memory.
    BOOL Load();
    // The records of a day: date > 0 a date, 0 today, -n the n-th stored
    // day before today. skip -1 takes the whole day; otherwise count
    // records ending skip records before the day's end. entry receives
    // the day's whole index entry. TRUE when records were read.
    BOOL ReadDay(std::vector<BYTE>* records, std::vector<BYTE>* entry, int date, int skip, int count, int today);
    // Stores the day's records, replacing what the day held; a full index
    // reuses the oldest day's entry. entryTemplate, when given, holds a
    // whole index entry whose bytes the day's entry takes (its slot
    // fields aside). FALSE on any refusal.
    BOOL WriteDay(const void* records, int recordCount, const void* entryTemplate, int date);
    // WriteDay for each day in turn. Days not stored yet that the index
    // has room for are appended under one journal and one lock (a new
    // history written at once, whose header goes last instead of through
    // the journal); otherwise each day is written alone. FALSE when a day
    // was refused.
    BOOL WriteDays(const std::vector<HisDayRecords>& days);
    // Instead of Open, Load and WriteDays for a file that is not there
    // yet: the file made whole with the days (all new, placed as WriteDays
    // appends them) and linked in at once, so a reader finds no file or
    // all of it and no lock is taken. FALSE, with nothing written, when a
    // file is there or a day is refused; the object holds no file after.
    BOOL Create(const CString& path, std::int32_t kindMagic, const std::vector<HisDayRecords>& days);
    void Close();

    const HisFileHeader& Header() const { return header_; }

private:
    // The header a file of the kind starts with.
    void SetExpectedHeader(std::int32_t kindMagic);
    bool ReadHeaderAndIndex();
    // Every day has records, a date not stored yet and not repeated, and
    // a free entry.
    bool AreNewDays(const std::vector<HisDayRecords>& days) const;
    void AppendNewDays(const std::vector<HisDayRecords>& days);
    // Gives each day a fresh entry and a slot of its size, one after
    // another from first, and sorts the index; the slots' bytes.
    std::vector<std::string_view> PlaceNewDays(const std::vector<HisDayRecords>& days, std::int64_t first);
    void WriteNewHistory(std::string_view index, std::int64_t recordsAt, const std::vector<std::string_view>& slots,
                         std::int64_t length);
    int FindDay(int date) const;
    int PickDay(int date, int today) const;
    HisDayEntry EntryAt(int index) const;
    void SetEntry(int index, const HisDayEntry& entry);
    int TakeEntryFor(int date);
    std::int64_t CloseSlotGap(const HisDayEntry& slot, std::int64_t end, FileJournal& journal);
    // The day's slot lies in the record area and inside the file.
    bool SlotFits(const HisDayEntry& day) const;
    void SortIndex();
    void CutUnusedTail();
    std::int64_t RecordAreaStart() const;
    std::size_t UsableIndexBytes() const;
    std::size_t UsedIndexBytes() const;

    std::unique_ptr<CFile> file_;
    std::vector<BYTE> index_;
    HisFileHeader header_{};
};
