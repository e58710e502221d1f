#include "disk/files/HisDataBaseFile.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string_view>

#include "disk/files/FileAt.h"
#include "disk/files/FileJournal.h"
#include "disk/files/FileLock.h"
#include "disk/files/RecordSort.h"
#include "foundation/RunLog.h"
#include "platform/core/CMemoryException.h"
#include "platform/sys/CFile.h"
#include "platform/sys/Clock.h"
#include "platform/sys/FileSystem.h"

namespace hisdb {

constexpr const char kHisSource[] = ".\\HisDataBaseFile";
constexpr const char kCloseFailedText[] = "Close file fialed!";

struct HisKindSizes {
    std::int32_t magic;
    std::int16_t recordSize;
    std::int16_t entrySize;
    std::int32_t capacity;
};

constexpr HisKindSizes kHisKinds[] = {
    {kHisKindBso, 96, 16, 250},   {kHisKindTrend, 20, 140, 250}, {kHisKindTicks, 24, 16, 250},
    {kHisKindTick16, 16, 16, 250}, {kHisKindSpare, 16, 16, 12},
};

const HisKindSizes* FindKindSizes(std::int32_t magic) {
    for (const HisKindSizes& kind : kHisKinds) {
        if (kind.magic == magic) return &kind;
    }
    return nullptr;
}

bool IsAcceptedHeader(const HisFileHeader& stored, const HisFileHeader& expected) {
    return stored.count >= 0 && stored.capacity >= stored.count && stored.recordSize != 0 &&
           stored.entrySize != 0 && stored.magic == expected.magic && stored.version == expected.version &&
           stored.recordSize == expected.recordSize && stored.entrySize == expected.entrySize &&
           stored.capacity == expected.capacity;
}

// A date that names a day: above 0, with a month and day part.
bool IsStorableDate(int date) { return date > 0 && (date & 0xFFFF) != 0; }

void LogHisError(int line, LPCTSTR description) {
    WriteErrorLine(kLogModuleDisk, kHisSource, line, description);
}

// Runs body, turning file and memory exceptions into a logged FALSE.
template <class Body>
BOOL RunLogged(int line, Body body) {
    try {
        return body();
    } catch (CFileException* error) {
        LogHisError(line, DescribeFileException(*error));
        error->Delete();
    } catch (CMemoryException* error) {
        LogHisError(line, kMemoryExceptionText);
        error->Delete();
    } catch (const std::bad_alloc&) {
        LogHisError(line, kMemoryExceptionText);
    }
    return FALSE;
}

}  // namespace hisdb

bool IsDayEntryValid(const HisDayEntry& entry) {
    return entry.offset > 0 && entry.count != 0 && entry.capacity >= entry.count;
}

bool IsTrendEntryValid(const HisTrendEntry& entry) {
    return IsDayEntryValid(entry.day) && entry.day.date == entry.block.date && entry.block.minuteCount > 0;
}

HisDataBaseFile::HisDataBaseFile() = default;

HisDataBaseFile::~HisDataBaseFile() { Close(); }

BOOL HisDataBaseFile::Open(const CString& path, std::int32_t kindMagic) {
    Close();
    auto file = std::make_unique<CFile>();
    const UINT mode = CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite | CFile::shareDenyNone |
                      CFile::typeBinary;
    if (!file->Open(path, mode)) return FALSE;
    file_ = std::move(file);
    SetExpectedHeader(kindMagic);
    return TRUE;
}

void HisDataBaseFile::SetExpectedHeader(std::int32_t kindMagic) {
    header_ = HisFileHeader{};
    header_.magic = kindMagic;
    header_.created = static_cast<std::int32_t>(plat::Clock::UnixTime());
    header_.version = kHisVersion;
    if (const hisdb::HisKindSizes* sizes = hisdb::FindKindSizes(kindMagic)) {
        header_.recordSize = sizes->recordSize;
        header_.entrySize = sizes->entrySize;
        header_.capacity = sizes->capacity;
    } else {
        // Zero sizes: Load empties the file and nothing can be stored.
        hisdb::LogHisError(__LINE__, hisdb::kCloseFailedText);
    }
}

BOOL HisDataBaseFile::Load() {
    index_.clear();
    if (!file_) return FALSE;
    return hisdb::RunLogged(__LINE__, [&] { return ReadHeaderAndIndex() ? TRUE : FALSE; });
}

bool HisDataBaseFile::ReadHeaderAndIndex() {
    const FileLock lock(*file_);
    // A new file has nothing to recover, read or cut: it gets its header.
    if (file_->GetLength() == 0) {
        WriteFileAt(*file_, 0, &header_, sizeof header_);
        index_.assign(UsableIndexBytes(), 0);
        return true;
    }
    const bool recovered = FileJournal::Recover(*file_);
    HisFileHeader stored{};
    file_->SeekToBegin();
    const UINT got = file_->Read(&stored, sizeof stored);
    if (got == sizeof stored && hisdb::IsAcceptedHeader(stored, header_)) {
        header_ = stored;
    } else {
        // A new file is not cut: cutting a file to nothing makes the file
        // system write it out when it is closed.
        if (got != 0) file_->SetLength(0);
        WriteFileAt(*file_, 0, &header_, sizeof header_);
    }
    index_.assign(UsableIndexBytes(), 0);
    if (!index_.empty()) ReadFileAt(*file_, kHisHeaderSize, index_.data(), index_.size());
    if (!recovered) CutUnusedTail();
    return true;
}

BOOL HisDataBaseFile::ReadDay(std::vector<BYTE>* records, std::vector<BYTE>* entry, int date, int skip, int count,
                              int today) {
    if (!file_ || (records == nullptr && entry == nullptr) || index_.empty() || header_.count < 1) return FALSE;
    const int found = PickDay(date, today);
    if (found < 0) return FALSE;
    const HisDayEntry day = EntryAt(found);
    if (day.date <= 0) return FALSE;
    if (skip == -1) {
        skip = 0;
        count = day.count;
    }
    skip = std::max(skip, 0);
    count = std::clamp(count, 0, static_cast<int>(day.count));
    const int first = std::max(day.count - skip - count, 0);
    const std::int64_t start = day.offset + static_cast<std::int64_t>(header_.recordSize) * first;
    const std::size_t bytes = static_cast<std::size_t>(header_.recordSize) * static_cast<std::size_t>(count);
    return hisdb::RunLogged(__LINE__, [&] {
        // An entry pointing outside the file reads nothing.
        if (day.offset < RecordAreaStart() || start + static_cast<std::int64_t>(bytes) >
                                                  static_cast<std::int64_t>(file_->GetLength())) {
            return FALSE;
        }
        if (entry != nullptr) {
            const BYTE* source = index_.data() + static_cast<std::size_t>(found) * header_.entrySize;
            entry->assign(source, source + header_.entrySize);
        }
        if (records == nullptr) return FALSE;
        records->assign(bytes, 0);
        if (bytes != 0) ReadFileAt(*file_, start, records->data(), bytes);
        return records->empty() ? FALSE : TRUE;
    });
}

BOOL HisDataBaseFile::WriteDay(const void* records, int recordCount, const void* entryTemplate, int date) {
    // The entry counts records in 16 bits.
    if (!file_ || index_.empty() || records == nullptr || recordCount <= 0 || recordCount > 0xFFFF) return FALSE;
    // What is in memory stays what the file holds when the write fails.
    const HisFileHeader headerBefore = header_;
    const std::vector<BYTE> indexBefore = index_;
    const BOOL written = hisdb::RunLogged(__LINE__, [&] {
        const FileLock lock(*file_);
        FileJournal journal;
        auto end = static_cast<std::int64_t>(file_->GetLength());
        const int found = TakeEntryFor(date);
        HisDayEntry day = EntryAt(found);
        // A damaged index may name a slot outside the record area or past
        // the file's end: the day then gets a new slot.
        if (!SlotFits(day)) day.capacity = 0;
        day.offset = static_cast<std::int32_t>(std::max<std::int64_t>(day.offset, RecordAreaStart()));
        if (recordCount > day.capacity) {
            end = CloseSlotGap(day, end, journal);
            day.offset = static_cast<std::int32_t>(std::max(end, RecordAreaStart()));
        }
        if (entryTemplate != nullptr) {
            HisDayEntry slot = day;
            std::memcpy(index_.data() + static_cast<std::size_t>(found) * header_.entrySize, entryTemplate,
                        header_.entrySize);
            day = EntryAt(found);
            day.offset = slot.offset;
            day.capacity = slot.capacity;
        }
        day.date = date;
        day.count = static_cast<WORD>(recordCount);
        day.capacity = std::max<WORD>(day.capacity, day.count);
        SetEntry(found, day);
        const std::size_t bytes = static_cast<std::size_t>(header_.recordSize) * recordCount;
        journal.Write(day.offset, records, bytes);
        SortIndex();
        journal.Write(0, &header_, sizeof header_);
        // Entries past the count are never read (a file counting none is
        // cut to its header on loading): only those in use are journalled,
        // a few hundred bytes instead of the whole index.
        journal.Write(kHisHeaderSize, index_.data(), UsedIndexBytes());
        journal.SetLength(std::max({end, day.offset + static_cast<std::int64_t>(bytes), RecordAreaStart()}));
        journal.Commit(*file_);
        return TRUE;
    });
    if (!written) {
        header_ = headerBefore;
        index_ = indexBefore;
    }
    return written;
}

BOOL HisDataBaseFile::WriteDays(const std::vector<HisDayRecords>& days) {
    if (file_ && !days.empty() && AreNewDays(days)) {
        const HisFileHeader headerBefore = header_;
        const std::vector<BYTE> indexBefore = index_;
        const BOOL written = hisdb::RunLogged(__LINE__, [&] {
            AppendNewDays(days);
            return TRUE;
        });
        if (!written) {
            header_ = headerBefore;
            index_ = indexBefore;
        }
        return written;
    }
    BOOL written = TRUE;
    for (const HisDayRecords& day : days) {
        if (!WriteDay(day.records, day.recordCount, day.entryTemplate, day.date)) written = FALSE;
    }
    return written;
}

bool HisDataBaseFile::AreNewDays(const std::vector<HisDayRecords>& days) const {
    if (index_.empty() || header_.count + static_cast<std::int64_t>(days.size()) > header_.capacity) {
        return false;
    }
    for (std::size_t i = 0; i < days.size(); ++i) {
        const HisDayRecords& day = days[i];
        if (day.records == nullptr || day.recordCount <= 0 || day.recordCount > 0xFFFF ||
            !hisdb::IsStorableDate(day.date) || FindDay(day.date) >= 0) {
            return false;
        }
        for (std::size_t j = 0; j < i; ++j) {
            if (days[j].date == day.date) return false;
        }
    }
    return true;
}

BOOL HisDataBaseFile::Create(const CString& path, std::int32_t kindMagic, const std::vector<HisDayRecords>& days) {
    Close();
    SetExpectedHeader(kindMagic);
    index_.assign(UsableIndexBytes(), 0);
    const BOOL created = hisdb::RunLogged(__LINE__, [&] {
        if (days.empty() || !AreNewDays(days)) return FALSE;
        const std::int64_t first = RecordAreaStart();
        const std::vector<std::string_view> slots = PlaceNewDays(days, first);
        std::vector<plat::FilePart> parts = {
            {0, {reinterpret_cast<const char*>(&header_), sizeof header_}},
            {kHisHeaderSize, {reinterpret_cast<const char*>(index_.data()), UsedIndexBytes()}}};
        std::int64_t at = first;
        for (const std::string_view slot : slots) {
            parts.push_back({at, slot});
            at += static_cast<std::int64_t>(slot.size());
        }
        return plat::CreateFileContents(path.str(), parts) ? TRUE : FALSE;
    });
    index_.clear();
    return created;
}

// Each day gets a fresh entry and a slot of its size at the end of the
// file, as WriteDay gives a day not stored yet.
void HisDataBaseFile::AppendNewDays(const std::vector<HisDayRecords>& days) {
    const FileLock lock(*file_);
    const std::int32_t stored = header_.count;
    const auto length = static_cast<std::int64_t>(file_->GetLength());
    const std::int64_t first = std::max(length, RecordAreaStart());
    const std::vector<std::string_view> slots = PlaceNewDays(days, first);
    const std::string_view index(reinterpret_cast<const char*>(index_.data()), UsedIndexBytes());
    if (stored == 0 && length <= kHisHeaderSize) {
        WriteNewHistory(index, first, slots, length);
        return;
    }
    FileJournal journal;
    std::int64_t at = first;
    for (const std::string_view slot : slots) {
        journal.Write(at, slot.data(), slot.size());
        at += static_cast<std::int64_t>(slot.size());
    }
    journal.Write(kHisHeaderSize, index.data(), index.size());
    journal.SetLength(at);
    if (stored != 0) journal.Write(0, &header_, sizeof header_);
    journal.Commit(*file_);
    // A file that counted no day reads no entry past its header until the
    // header counts them: written last, the header needs no journal.
    if (stored == 0) WriteFileAt(*file_, 0, &header_, sizeof header_);
}

std::vector<std::string_view> HisDataBaseFile::PlaceNewDays(const std::vector<HisDayRecords>& days,
                                                            std::int64_t first) {
    std::vector<std::string_view> slots;
    std::int64_t end = first;
    for (const HisDayRecords& records : days) {
        const int fresh = header_.count++;
        HisDayEntry day = EntryAt(fresh);
        if (records.entryTemplate != nullptr) {
            std::memcpy(index_.data() + static_cast<std::size_t>(fresh) * header_.entrySize, records.entryTemplate,
                        header_.entrySize);
            day = EntryAt(fresh);
        }
        day.date = records.date;
        day.offset = static_cast<std::int32_t>(end);
        day.count = static_cast<WORD>(records.recordCount);
        day.capacity = day.count;
        SetEntry(fresh, day);
        slots.emplace_back(static_cast<const char*>(records.records),
                           static_cast<std::size_t>(header_.recordSize) * records.recordCount);
        end += static_cast<std::int64_t>(slots.back().size());
    }
    SortIndex();
    return slots;
}

// A file that holds no more than a header counting no day (a new history)
// reads no entry, no record and no byte past its header until the header
// counts them: the index and the records land past its end without a
// journal, and the header goes last. Of its bytes only the count changes,
// from 0, so even a torn write counts none or all. A failure cuts the file
// back to what it was.
void HisDataBaseFile::WriteNewHistory(std::string_view index, std::int64_t recordsAt,
                                      const std::vector<std::string_view>& slots, std::int64_t length) {
    try {
        WriteFileAt(*file_, kHisHeaderSize, index.data(), index.size());
        WriteFileAtGathered(*file_, recordsAt, slots);
    } catch (CFileException*) {
        file_->SetLength(static_cast<ULONGLONG>(length));
        throw;
    }
    WriteFileAt(*file_, 0, &header_, sizeof header_);
}

void HisDataBaseFile::Close() {
    index_.clear();
    if (!file_) return;
    try {
        file_->Close();
    } catch (CFileException* error) {
        hisdb::LogHisError(__LINE__, hisdb::kCloseFailedText);
        error->Delete();
    }
    file_.reset();
}

int HisDataBaseFile::FindDay(int date) const {
    if (!hisdb::IsStorableDate(date)) return -1;
    for (int i = 0; i < header_.count; ++i) {
        if (EntryAt(i).date == date) return i;
    }
    return -1;
}

int HisDataBaseFile::PickDay(int date, int today) const {
    if (date > 0) return FindDay(date);
    if (date == 0) return FindDay(today);
    const int newest = header_.count - 1;
    const HisDayEntry last = EntryAt(newest);
    // Without today's day stored, -1 is the newest day.
    if (last.date < today) ++date;
    if (!IsDayEntryValid(last) || -date > header_.count) return -1;
    const int picked = newest + date;
    return picked >= 0 && picked < header_.capacity ? picked : -1;
}

HisDayEntry HisDataBaseFile::EntryAt(int index) const {
    HisDayEntry entry{};
    std::memcpy(&entry, index_.data() + static_cast<std::size_t>(index) * header_.entrySize, sizeof entry);
    return entry;
}

void HisDataBaseFile::SetEntry(int index, const HisDayEntry& entry) {
    std::memcpy(index_.data() + static_cast<std::size_t>(index) * header_.entrySize, &entry, sizeof entry);
}

// The entry of the date, or a fresh one with an empty slot at the end of
// the file: the next free entry, or the oldest day's when the index is full.
int HisDataBaseFile::TakeEntryFor(int date) {
    const int found = FindDay(date);
    if (found >= 0) return found;
    int fresh = 0;
    if (header_.count < header_.capacity) fresh = header_.count++;
    HisDayEntry entry = EntryAt(fresh);
    // The old slot stays behind; claiming its capacity here would let the
    // day overwrite the slots appended after it.
    entry.offset = static_cast<std::int32_t>(file_->GetLength());
    entry.count = 0;
    entry.capacity = 0;
    SetEntry(fresh, entry);
    return fresh;
}

// Moves everything behind the slot down over it (in the journal), so the
// file keeps no gaps when the slot moves to the end; the file's new end.
std::int64_t HisDataBaseFile::CloseSlotGap(const HisDayEntry& slot, std::int64_t end, FileJournal& journal) {
    const std::int64_t slotSize = static_cast<std::int64_t>(slot.capacity) * header_.recordSize;
    const std::int64_t tailStart = slot.offset + slotSize;
    if (slotSize == 0 || tailStart >= end) return end;
    std::vector<BYTE> tail(static_cast<std::size_t>(end - tailStart));
    ReadFileAt(*file_, tailStart, tail.data(), tail.size());
    journal.Write(slot.offset, tail.data(), tail.size());
    for (int i = 0; i < header_.count; ++i) {
        HisDayEntry entry = EntryAt(i);
        if (!IsDayEntryValid(entry) || entry.offset <= slot.offset) continue;
        entry.offset -= static_cast<std::int32_t>(slotSize);
        SetEntry(i, entry);
    }
    return end - slotSize;
}

void HisDataBaseFile::SortIndex() {
    RecordSortSpec barQuery{index_.data(), header_.entrySize, 4, kKeyUInt32, 0, header_.count - 1};
    SortRecordsAscending(&barQuery);
}

// Cuts the bytes behind the last slot that no entry in use names: what a
// write cut short by the death of its process left there.
void HisDataBaseFile::CutUnusedTail() {
    std::int64_t used = kHisHeaderSize;
    if (header_.count < 1) {
        std::fill(index_.begin(), index_.end(), 0);
    } else {
        used = RecordAreaStart();
        for (int i = 0; i < header_.count; ++i) {
            const HisDayEntry entry = EntryAt(i);
            if (entry.offset < RecordAreaStart()) continue;
            used = std::max(used, entry.offset + static_cast<std::int64_t>(entry.capacity) * header_.recordSize);
        }
    }
    if (static_cast<std::int64_t>(file_->GetLength()) > used) file_->SetLength(static_cast<ULONGLONG>(used));
}

bool HisDataBaseFile::SlotFits(const HisDayEntry& day) const {
    const std::int64_t slotEnd = static_cast<std::int64_t>(day.offset) +
                                 static_cast<std::int64_t>(day.capacity) * header_.recordSize;
    return day.offset >= RecordAreaStart() && slotEnd <= static_cast<std::int64_t>(file_->GetLength());
}

std::size_t HisDataBaseFile::UsableIndexBytes() const {
    return static_cast<std::size_t>(header_.entrySize) * static_cast<std::size_t>(header_.capacity);
}

std::size_t HisDataBaseFile::UsedIndexBytes() const {
    return static_cast<std::size_t>(header_.count) * static_cast<std::size_t>(header_.entrySize);
}

std::int64_t HisDataBaseFile::RecordAreaStart() const {
    return kHisHeaderSize + static_cast<std::int64_t>(header_.capacity) * header_.entrySize;
}
