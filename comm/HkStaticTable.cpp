/*
 * Loads the whole index into a map but reads a record only when asked, seeking in the file that
 * stays open. The lookups share one record buffer, so a returned record is overwritten by the next
 * one read, and a lot size query can be that read. Lot sizes pass through their own map, which is
 * consulted before the file. The free functions at the end guard against a null code and work on
 * the process-wide table.
 */
#include "comm/HkStaticTable.h"

#include <memory>
#include <new>

#include "comm/ProcessTables.h"
#include "comm/ServerDataFiles.h"
#include "foundation/RunLog.h"
#include "platform/base/ByteReader.h"

namespace {

constexpr std::size_t kHkHeaderSize = 16;
constexpr std::size_t kHkIndexEntrySize = 16;

std::unique_ptr<HkStaticTable>& HkStaticInstance() {
    static std::unique_ptr<HkStaticTable> table;
    return table;
}

std::string CodeKey(const StockCode& code) { return std::string(code.CodeView()); }

}  // namespace

int HkStaticTable::Load(const CString& path) {
    if (loaded_) return static_cast<int>(entryMap_.size());
    // Closes a file that an earlier failed load left open, so that the same object can be opened
    // again.
    file_.Abort();
    const CString filePath = path.IsEmpty() ? GetSettingsFilePath("hkstatic.dat") : path;
    if (!file_.Open(filePath, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary)) {
        return Fail("打开港股静态文件失败");
    }
    try {
        if (LPCTSTR failure = ReadIndex()) return Fail(failure);
    } catch (CException* error) {
        error->Delete();
        return Fail("读港股静态文件产生异常");
    } catch (const std::bad_alloc&) {
        return Fail("内存分配出错");
    }
    // Set only after the whole index was read, so a failed load can be repeated on the same table.
    loaded_ = true;
    return 1;
}

LPCTSTR HkStaticTable::ReadIndex() {
    BYTE header[kHkHeaderSize];
    if (file_.Read(header, sizeof header) < sizeof header) return "读港股静态文件头失败";
    plat::ByteReader in(header, sizeof header);
    if (in.I32() != kMagic) return "非法的港股静态文件";
    in.Skip(8);
    const std::int32_t entryCount = in.I32();
    entryMap_.clear();
    // The count comes from the server: an index longer than the file is a short read.
    const ULONGLONG room = (file_.GetLength() - kHkHeaderSize) / kHkIndexEntrySize;
    // A file of 1616 bytes has room for (1616 - 16) / 16 = 100 entries. The check comes before the
    // allocation, so a wrong count cannot ask for a huge buffer.
    if (entryCount < 0 || static_cast<ULONGLONG>(entryCount) > room) return "读港股静态文件记录索引失败";
    std::vector<BYTE> index(kHkIndexEntrySize * entryCount);
    if (file_.Read(index.data(), static_cast<UINT>(index.size())) < index.size()) {
        return "读港股静态文件记录索引失败";
    }
    plat::ByteReader entries(index.data(), index.size());
    for (std::int32_t i = 0; i < entryCount; ++i) {
        HkStaticIndexEntry entry;
        entries.Bytes(&entry.code, sizeof entry.code);
        entry.offset = entries.I32();
        entry.length = entries.I32();
        // Of two entries with the same code text the later one wins; the market type plays no part
        // in the key.
        entryMap_[CodeKey(entry.code)] = entry;
    }
    return nullptr;
}

int HkStaticTable::Fail(LPCTSTR description) {
    WriteErrorLine(kLogModuleFoundation, ".\\StockManager", __LINE__, description);
    return -1;
}

bool HkStaticTable::RecordFits(const HkStaticIndexEntry& entry) {
    // Offsets and lengths come from the server; the lot size must be inside.
    const auto offset = static_cast<LONGLONG>(entry.offset);
    const auto length = static_cast<LONGLONG>(entry.length);
    // The sum is taken in 64 bits, since two large 32-bit values would overflow. The least length
    // accepted is 124 + 4 = 128 bytes; fields beyond the lot size need a check against RecordSize.
    return offset >= 0 && length >= static_cast<LONGLONG>(kLotSizeOffset + 4) &&
           static_cast<ULONGLONG>(offset + length) <= file_.GetLength();
}

const BYTE* HkStaticTable::FindRecord(const StockCode& code) {
    if (file_.m_hFile == CFile::hFileNull) return nullptr;
    const auto found = entryMap_.find(CodeKey(code));
    if (found == entryMap_.end()) return nullptr;
    const HkStaticIndexEntry& entry = found->second;
    try {
        if (!RecordFits(entry)) return nullptr;
        file_.Seek(entry.offset, CFile::begin);
        recordBuffer_.resize(static_cast<std::size_t>(entry.length));
        if (file_.Read(recordBuffer_.data(), static_cast<UINT>(entry.length)) < static_cast<UINT>(entry.length)) {
            return nullptr;
        }
    } catch (CException* error) {
        error->Delete();
        return nullptr;
    }
    plat::ByteReader lot(recordBuffer_.data() + kLotSizeOffset, 4);
    // Replaces a lot size given earlier through SetLotSize by the one in the file.
    lotSizeMap_[CodeKey(code)] = lot.I32();
    return recordBuffer_.data();
}

int HkStaticTable::FindLotSize(const StockCode& code) {
    const auto known = lotSizeMap_.find(CodeKey(code));
    if (known != lotSizeMap_.end()) return known->second;
    // The 1 is not remembered, so a code without a record is searched for again at the next call.
    if (FindRecord(code) == nullptr) return 1;
    return lotSizeMap_[CodeKey(code)];
}

void HkStaticTable::SetLotSize(const StockCode& code, int lotSize) { lotSizeMap_[CodeKey(code)] = lotSize; }

HkStaticTable* GetHkStaticTable() { return GetLoadedProcessTable(HkStaticInstance()); }

void DestroyHkStaticTable() { HkStaticInstance().reset(); }

int LoadHkStatic(HkStaticTable* table, const CString& path) { return table ? table->Load(path) : -1; }

const BYTE* FindHkStaticRecord(const StockCode* code, std::size_t* size) {
    HkStaticTable* table = GetHkStaticTable();
    const BYTE* record = code ? table->FindRecord(*code) : nullptr;
    // After a miss the buffer may still have the size of another record, so the size is given as 0
    // here.
    if (size != nullptr) *size = record != nullptr ? table->RecordSize() : 0;
    return record;
}

int FindHkStaticEntry(const StockCode* code) { return code ? GetHkStaticTable()->FindLotSize(*code) : 1; }

int SetHkStaticEntry(const StockCode* code, int lotSize) {
    if (code == nullptr) return 0;
    GetHkStaticTable()->SetLotSize(*code, lotSize);
    return 1;
}
