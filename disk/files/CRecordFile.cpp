/*
 * Keeps a market's stocks in one binary file: a header, a fixed-size record per stock, and behind
 * them data areas that move to the end of the file when they outgrow their room. BuildIndex fills
 * the index through which reads and writes find a stock's head, and the head gives the places in
 * the file; until then lookups find nothing. File and index belong to the market table, so objects
 * bound to one table share both. Data areas and their heads change through a journal under a file
 * lock, and opening a file finishes a journal left behind.
 */
#include "disk/files/CRecordFile.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "comm/StockFiles.h"
#include "comm/StockLookup.h"
#include "disk/files/FileAt.h"
#include "disk/files/FileJournal.h"
#include "disk/files/FileLock.h"
#include "platform/base/ByteWriter.h"
#include "platform/sys/CFile.h"

namespace recordfile {

// Others may have the file open at the same time, which is why area writes and recovery take a
// FileLock.
constexpr UINT kOpenExisting = CFile::modeReadWrite | CFile::shareDenyNone | CFile::typeBinary;
constexpr UINT kCreateEmpty = CFile::modeCreate | kOpenExisting;
constexpr LONGLONG kHeaderSize = sizeof(RecordFileHeader);
// The index's hash table is sized with this much room.
constexpr double kIndexSlack = 1.2;

// Runs body, turning a thrown file error into the failure result.
template <class Result, class Body>
Result Guarded(Result failure, Body body) {
    // MFC file errors are thrown as pointers that the catcher must release with Delete. Other
    // exception types pass through.
    try {
        return body();
    } catch (CException* error) {
        error->Delete();
        return failure;
    }
}

// With 2 stocks the records end at 16 + 2 * 318 = 652.
LONGLONG RecordsEnd(int count) { return kHeaderSize + static_cast<LONGLONG>(count) * kStockRecordSize; }

// Points past the code to the head that starts the quote record: for index 2, 652 + 8 = 660.
std::int32_t RecordOffsetOf(int index) {
    return static_cast<std::int32_t>(RecordsEnd(index) + static_cast<LONGLONG>(sizeof(StockCode)));
}

// Whether a stored head's data area lies behind the records and inside the file.
bool AreaFits(const RecordHead& head, LONGLONG recordsEnd, LONGLONG fileLength) {
    // An offset of 0, meaning no area, fails the first test too. The sum is taken in 64 bits so
    // that a large stored length cannot wrap around.
    return head.dataOffset >= recordsEnd && head.dataLength >= 0 &&
           head.dataOffset + static_cast<LONGLONG>(head.dataLength) <= fileLength;
}

// Finishes a write that a dead process left half done.
void FinishJournal(CFile& file) {
    // WriteData commits under the same lock, which keeps recovery apart from a commit in progress
    // elsewhere.
    const FileLock lock(file);
    Guarded(false, [&] { return FileJournal::Recover(file); });
}

// The cast holds because AddToIndex stores a RecordHead in each entry.
RecordHead& HeadOf(const std::shared_ptr<void>& entry) { return *static_cast<RecordHead*>(entry.get()); }

// One buffer serves every record file the thread reads, so a ReadAll of another table overwrites
// it too.
std::vector<BYTE>& ReadAllBuffer() {
    thread_local std::vector<BYTE> buffer;
    return buffer;
}

}  // namespace recordfile

CRecordFile::CRecordFile(CMarketTable* table, BOOL truncate) : table_(table) {
    // The result of Open is dropped here; callers learn it through GetFile or IsRecordFileReady.
    if (table != nullptr) Open(GetFenshiFilePath(*table, "fen"), truncate);
}

BOOL CRecordFile::Open(const CString& path, BOOL truncate) {
    if (table_ == nullptr) return FALSE;
    // With a file already open, path and truncate have no effect.
    if (!table_->trendFile) {
        auto file = std::make_unique<CFile>();
        CFileStatus status;
        const bool create = truncate || !CFile::GetStatus(path, status);
        if (file->Open(path, create ? recordfile::kCreateEmpty : recordfile::kOpenExisting)) {
            recordfile::FinishJournal(*file);
            table_->trendFile = std::move(file);
        }
    }
    // A freshly opened file still gives FALSE while the index is empty, so FALSE does not mean
    // that the open failed.
    return table_->trendFile && !table_->trendMap.empty();
}

BOOL CRecordFile::Reopen(CMarketTable* table, BOOL truncate) {
    table_ = table;
    if (table == nullptr) return FALSE;
    // A valid open file is kept as it is, even when truncate is set.
    if (table->trendFile && IsValid(0)) return TRUE;
    return Open(GetFenshiFilePath(*table, "fen"), truncate);
}

void CRecordFile::Close() {
    // The index stays filled, so a validity test that looks only at the index still passes;
    // IsRecordFileReady therefore checks the file as well.
    if (table_ != nullptr) table_->trendFile.reset();
}

// The pointer is borrowed: Close and Recreate end its life.
CFile* CRecordFile::GetFile() const { return table_ != nullptr ? table_->trendFile.get() : nullptr; }

RecordIndex* CRecordFile::GetIndex() const { return table_ != nullptr ? &table_->trendMap : nullptr; }

int CRecordFile::BuildIndex(RecordFileHeader* header, const CMarketTable& stocks, BOOL rebuild) {
    if (GetFile() == nullptr || header == nullptr) return 0;
    // Set before the comparison, since the count is part of the header that HoldsRecordsOf
    // matches: a changed number of stocks starts the file over.
    header->count = std::min(stocks.GetStockListSize(), kMaxRecordFileStocks);
    return recordfile::Guarded(-1, [&] {
        const bool keep = !rebuild && HoldsRecordsOf(*header);
        if (!keep && !Recreate()) return 0;
        if (header->count <= 0) return 0;
        // Ends the life of the head pointers that FindHead has handed out.
        table_->trendMap.clear();
        table_->trendMap.reserve(static_cast<std::size_t>(header->count * recordfile::kIndexSlack));
        // A kept file supplies its own codes and the stock list only the count, so the header must
        // differ whenever the list does.
        return keep ? ReadIndex(*header) : WriteRecords(*header, stocks);
    });
}

// The stored header equals the given one and the records it counts are there.
bool CRecordFile::HoldsRecordsOf(const RecordFileHeader& header) {
    const LONGLONG length = static_cast<LONGLONG>(GetFile()->GetLength());
    RecordFileHeader stored;
    return length > recordfile::kHeaderSize && ReadHeader(stored) && CompareHeader(&stored, &header) == 0 &&
           length >= recordfile::RecordsEnd(header.count);
}

// Replaces the open file by an empty one at its path (which may have
// been deleted meanwhile); the file is released when that fails.
bool CRecordFile::Recreate() {
    // Read before the reset destroys the file object that knows the path.
    const CString path = GetFile()->GetFilePath();
    table_->trendFile.reset();
    auto file = std::make_unique<CFile>();
    if (!file->Open(path, recordfile::kCreateEmpty)) return false;
    table_->trendFile = std::move(file);
    return true;
}

int CRecordFile::ReadIndex(const RecordFileHeader& header) {
    CFile& file = *GetFile();
    std::vector<BYTE> records(static_cast<std::size_t>(header.count) * kStockRecordSize);
    if (!ReadFileAt(file, recordfile::kHeaderSize, records.data(), records.size())) return -1;
    const LONGLONG fileLength = static_cast<LONGLONG>(file.GetLength());
    for (int i = 0; i < header.count; ++i) {
        const BYTE* stored = records.data() + static_cast<std::size_t>(i) * kStockRecordSize;
        StockCode code;
        RecordHead head;
        std::memcpy(&code, stored, sizeof code);
        std::memcpy(&head, stored + sizeof code, sizeof head);
        // Offsets come from the file's own layout, never from stored values.
        head.recordOffset = recordfile::RecordOffsetOf(i);
        // An area that does not fit is forgotten while the stock keeps its record; its next
        // WriteData then counts as a first write.
        if (!recordfile::AreaFits(head, recordfile::RecordsEnd(header.count), fileLength)) {
            head.dataOffset = 0;
            head.dataLength = 0;
        }
        AddToIndex(code, head);
    }
    // Needs all areas in the index, since the room of one depends on the offset of the next.
    SetAreaCapacities(fileLength);
    return 1;
}

// Each area may use the room up to the next area (or the end of the file);
// areas that overlap the next one are dropped.
void CRecordFile::SetAreaCapacities(LONGLONG fileLength) {
    std::vector<RecordHead*> areas;
    for (auto& [key, entry] : table_->trendMap) {
        RecordHead& head = recordfile::HeadOf(entry);
        if (head.dataOffset != 0) areas.push_back(&head);
    }
    std::sort(areas.begin(), areas.end(),
              [](const RecordHead* a, const RecordHead* b) { return a->dataOffset < b->dataOffset; });
    for (std::size_t i = 0; i < areas.size(); ++i) {
        RecordHead& head = *areas[i];
        // An area at 5000 followed by one at 7000 gets 2000 bytes: a length of 600 is kept, one of
        // 2500 reaches into the next area and is dropped.
        const LONGLONG next = i + 1 < areas.size() ? areas[i + 1]->dataOffset : fileLength;
        head.areaCapacity = static_cast<std::int32_t>(next - head.dataOffset);
        if (head.areaCapacity < head.dataLength) head = RecordHead{0, head.recordOffset, 0, 0};
    }
}

int CRecordFile::WriteRecords(const RecordFileHeader& header, const CMarketTable& stocks) {
    plat::ByteWriter out;
    out.Bytes(&header, sizeof header);
    for (int i = 0; i < header.count; ++i) {
        const CStockInfo* stock = stocks.GetStock(i);
        // A missing stock still takes a record, with an empty code, so that position i and
        // RecordOffsetOf(i) stay in step.
        const StockCode code = stock != nullptr ? stock->code : StockCode();
        RecordHead head;
        head.recordOffset = recordfile::RecordOffsetOf(i);
        out.Bytes(&code, sizeof code);
        out.Bytes(&head, sizeof head);
        out.Zeros(kQuoteRecordSize - sizeof head);
        AddToIndex(code, head);
    }
    WriteFileAt(*GetFile(), 0, out.Data().data(), out.Size());
    return 1;
}

void CRecordFile::AddToIndex(const StockCode& code, const RecordHead& head) {
    // A code that occurs twice keeps the head added last.
    table_->trendMap[std::string(code.CodeView())] = std::make_shared<RecordHead>(head);
}

// The result points into the index entry, so a change made through it changes the index; WriteData
// relies on this.
RecordHead* CRecordFile::FindHead(const StockCode& code) const {
    if (table_ == nullptr) return nullptr;
    const CStockInfo* stock = FindStockByCode(&code, FALSE);
    if (stock == nullptr) return nullptr;
    // The key comes from the stock found, not from the code asked for.
    const auto found = table_->trendMap.find(std::string(stock->code.CodeView()));
    return found != table_->trendMap.end() ? &recordfile::HeadOf(found->second) : nullptr;
}

int CRecordFile::CompareHeader(const RecordFileHeader* a, const RecordFileHeader* b) const {
    if (a == nullptr || b == nullptr) return 1;
    // Bytewise order tells equal from different but need not follow the numeric order of the
    // fields.
    const int order = std::memcmp(a, b, sizeof *a);
    return order == 0 ? 0 : (order < 0 ? -1 : 1);
}

BOOL CRecordFile::WriteHeader(const RecordFileHeader& header) {
    CFile* file = GetFile();
    if (file == nullptr) return FALSE;
    return recordfile::Guarded(FALSE, [&] {
        WriteFileAt(*file, 0, &header, sizeof header);
        return TRUE;
    });
}

BOOL CRecordFile::ReadHeader(RecordFileHeader& header) {
    CFile* file = GetFile();
    if (file == nullptr) return FALSE;
    return recordfile::Guarded(
        FALSE, [&] { return ReadFileAt(*file, 0, &header, sizeof header) ? TRUE : FALSE; });
}

BOOL CRecordFile::WriteData(const StockCode& code, const void* data, int length, int capacity) {
    RecordHead* head = FindHead(code);
    if (GetFile() == nullptr || head == nullptr || head->recordOffset == 0 || data == nullptr || length <= 0) {
        return FALSE;
    }
    const bool first = head->dataOffset == 0;
    // A first write sets the room reserved for the area, so it needs a capacity.
    if (first && capacity < 1) return FALSE;
    const auto* bytes = static_cast<const BYTE*>(data);
    // The bytes [from, to) of the area are taken from data.
    const int from = !first && length > kTickAreaSize ? kTickAreaSize : 0;
    // A first write of length 500 with capacity 2000 takes 2000 bytes of data but records length
    // 500. A later length of 600 replaces bytes 432 to 600 and sets the length to 600; a later 100
    // replaces bytes 0 to 100 and leaves the length alone.
    const int to = first ? std::max(length, capacity) : length;
    const int newLength = first || length > kTickAreaSize ? length : head->dataLength;
    const RecordHead before = *head;
    const BOOL written = recordfile::Guarded(FALSE, [&] {
        // Held from the length query in MoveArea to the commit, so that another writer taking the
        // lock cannot claim the same end of file.
        const FileLock lock(*GetFile());
        FileJournal journal;
        if (first || to > head->areaCapacity) {
            // The reserve covers the old length as well, so a move cannot cut off content that the
            // new bytes do not replace.
            if (!MoveArea(*head, bytes, from, to, std::max({capacity, to, head->dataLength}), journal)) return FALSE;
        } else {
            journal.Write(head->dataOffset + from, bytes + from, static_cast<std::size_t>(to - from));
        }
        // Set before the head is journaled, as the head is stored whole. Head and area bytes share
        // one journal, so recovery finishes both together.
        head->dataLength = newLength;
        journal.Write(head->recordOffset, head, sizeof *head);
        journal.Commit(*GetFile());
        return TRUE;
    });
    // The index keeps what the file holds.
    if (!written) *head = before;
    return written;
}

// Puts a new area of reserve bytes at the end of the file, holding the old
// area's content with data's bytes [from, to) over it, and makes it the
// stock's area.
bool CRecordFile::MoveArea(RecordHead& head, const BYTE* data, int from, int to, int reserve, FileJournal& journal) {
    CFile& file = *GetFile();
    // Bytes covered by neither the old content nor the new data stay zero.
    std::vector<BYTE> area(static_cast<std::size_t>(reserve), 0);
    if (head.dataOffset != 0 && head.dataLength > 0) {
        ReadFileAt(file, head.dataOffset, area.data(), static_cast<std::size_t>(std::min(head.dataLength, reserve)));
    }
    std::memcpy(area.data() + from, data + from, static_cast<std::size_t>(to - from));
    const ULONGLONG end = file.GetLength();
    // File offsets are 32-bit.
    if (end + static_cast<ULONGLONG>(reserve) > INT_MAX) return false;
    // The old area's bytes stay where they are; at the next ReadIndex their room counts toward the
    // area before it, if there is one.
    journal.Write(static_cast<LONGLONG>(end), area.data(), area.size());
    head.dataOffset = static_cast<std::int32_t>(end);
    head.areaCapacity = reserve;
    return true;
}

const std::vector<BYTE>* CRecordFile::ReadData(const StockCode& code, std::vector<BYTE>& out, void* record,
                                               int recordLength) {
    const RecordHead* head = FindHead(code);
    CFile* file = GetFile();
    if (file == nullptr || head == nullptr || head->dataOffset == 0) return nullptr;
    return recordfile::Guarded<const std::vector<BYTE>*>(nullptr, [&]() -> const std::vector<BYTE>* {
        // The old content of out is lost even when the read fails and null comes back.
        out.resize(static_cast<std::size_t>(head->dataLength));
        if (!ReadFileAt(*file, head->dataOffset, out.data(), out.size())) return nullptr;
        // A length outside 0 to 310 is brought into range here, whereas ReadRecord refuses it.
        const auto recordBytes = static_cast<std::size_t>(std::clamp(recordLength, 0, kQuoteRecordSize));
        if (record != nullptr && !ReadFileAt(*file, head->recordOffset, record, recordBytes)) {
            return nullptr;
        }
        return &out;
    });
}

BOOL CRecordFile::WritePart(const StockCode& code, const void* data, int payloadOffset, int length) {
    const RecordHead* head = FindHead(code);
    CFile* file = GetFile();
    // The bound is checked by subtraction because payloadOffset + length could overflow an int.
    if (file == nullptr || head == nullptr || data == nullptr || payloadOffset < 0 || length < 0 ||
        payloadOffset > kPayloadSize - length) {
        return FALSE;
    }
    return recordfile::Guarded(FALSE, [&] {
        // Starts behind the head, so the area's offset and length cannot be overwritten from here.
        WriteFileAt(*file, head->recordOffset + static_cast<LONGLONG>(sizeof(RecordHead)) + payloadOffset, data,
                            static_cast<std::size_t>(length));
        return TRUE;
    });
}

BOOL CRecordFile::ReadRecord(const StockCode& code, void* buffer, int length) {
    const RecordHead* head = FindHead(code);
    CFile* file = GetFile();
    if (file == nullptr || head == nullptr || buffer == nullptr || length < 1 || length > kQuoteRecordSize) {
        return FALSE;
    }
    return recordfile::Guarded(FALSE, [&] {
        // The bytes begin with the record's head, so a payload offset of WritePart lies
        // sizeof(RecordHead) further in.
        return ReadFileAt(*file, head->recordOffset, buffer, static_cast<std::size_t>(length)) ? TRUE
                                                                                                            : FALSE;
    });
}

const BYTE* CRecordFile::ReadAll(int& count) {
    count = 0;
    CFile* file = GetFile();
    if (file == nullptr) return nullptr;
    return recordfile::Guarded<const BYTE*>(nullptr, [&]() -> const BYTE* {
        const LONGLONG length = static_cast<LONGLONG>(file->GetLength());
        RecordFileHeader header;
        if (length <= recordfile::kHeaderSize || !ReadHeader(header) || header.magic != kRecordFileMagic) {
            return nullptr;
        }
        // The count is limited to whole records present: a stored count of 5 in a file of 1000
        // bytes gives (1000 - 16) / 318 = 3.
        const LONGLONG stored = std::clamp(header.count, 0, kMaxRecordFileStocks);
        const auto available =
            static_cast<int>(std::min(stored, (length - recordfile::kHeaderSize) / kStockRecordSize));
        std::vector<BYTE>& buffer = recordfile::ReadAllBuffer();
        buffer.resize(static_cast<std::size_t>(available) * kStockRecordSize);
        if (!ReadFileAt(*file, recordfile::kHeaderSize, buffer.data(), buffer.size())) return nullptr;
        count = available;
        return buffer.data();
    });
}

BOOL IsRecordFileReady(const CRecordFile* file, INT_PTR argument) {
    return file != nullptr && file->GetFile() != nullptr && file->IsValid(argument) ? TRUE : FALSE;
}
