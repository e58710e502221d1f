/*
 * Saves a market's stock table to its own file and loads it back, drops an intraday file of
 * another trading date, and reads memo indexes. A stock file holds the version, the market image,
 * a record count and fixed-size records, and WriteStockRecord and ReadStockRecord must agree on
 * that layout byte for byte. ReadAllStockFiles drives a full load: it takes the market type from
 * each file title, finds or registers the table, and lets ReadStockFile fill it. Loading and
 * saving stock files run under LockMarketTables.
 */
#include "comm/StockFiles.h"

#include <cstdlib>
#include <memory>

#include "comm/CStockInfoEx.h"
#include "comm/MarketTables.h"
#include "comm/MarketType.h"
#include "comm/SubMarketCommands.h"
#include "foundation/AppPath.h"
#include "foundation/RunLog.h"
#include "platform/base/ByteReader.h"
#include "platform/base/ByteWriter.h"
#include "platform/sys/CFile.h"
#include "platform/sys/CFileFind.h"
#include "platform/sys/FileApi.h"
#include "platform/sys/FileSystem.h"

namespace {

// ReadStockFile checks the remaining length with these sizes, so they must equal what
// WriteStockRecord emits. The leading word, the code and the two values take 4 + 8 + 4 + 4 = 20
// bytes, which leaves 32 for name and initials.
constexpr std::size_t kStockRecordSize = 52;
constexpr std::size_t kBlockStockRecordSize = 84;
constexpr std::size_t kRecordFileHeaderSize = 16;

CString MarketFilePath(int pathType, const CMarketTable& table, LPCTSTR extension) {
    CString name;
    name.Format("%d.%s", static_cast<int>(SignedMarketType(table.marketType)), extension);
    return GetAppPath(pathType) + name;
}

bool HasLongNames(const CMarketTable& table) { return table.marketType == kMarketBlockQuotes; }

void ReadStockRecord(plat::ByteReader& in, CStockInfoEx& record, bool longNames) {
    // Skips the zero word that WriteStockRecord puts first.
    in.Skip(4);
    in.Bytes(&record.code, sizeof record.code);
    in.Bytes(record.name, sizeof record.name);
    in.Bytes(record.initials, sizeof record.initials);
    record.referencePrice = in.I32();
    record.extraValue = in.I32();
    if (longNames) in.Bytes(record.longName, sizeof record.longName);
}

void LogDamagedFile(const CString& path) {
    CString description;
    description.Format("File:%s, damaged", path.GetString());
    WriteErrorLine(kLogModuleMain, "StockFiles", __LINE__, description);
}

// Copies the records into the table's list and indexes them.
void LoadStockRecords(plat::ByteReader& in, CMarketTable& table, int count) {
    const bool longNames = HasLongNames(table);
    CStockInfoEx scratch;
    for (int position = 0; position < count; ++position) {
        ReadStockRecord(in, scratch, longNames);
        // The caller must have resized the table to count first, since the record is used without
        // a null check.
        CStockInfo* record = table.GetStock(position);
        record->Copy(&scratch);
        // The position stored with the keys must be the record's place in the list, because
        // lookups pass it back to GetStock.
        table.AddStockKeys(record->code.GetCode(), CString(record->NameView()), record->GetInitialsText(),
                           position);
    }
}

// The trading date of an intraday file, 0 when it is too short; false
// when it cannot be opened.
bool ReadFenshiDate(const CString& path, int& date) {
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary)) return false;
    date = 0;
    try {
        unsigned char header[kRecordFileHeaderSize];
        if (file.Read(header, sizeof header) == sizeof header) {
            plat::ByteReader reader(header, sizeof header);
            reader.Skip(4);
            // The date is the second 32-bit word of the header, bytes 4 to 7.
            date = reader.I32();
        }
    } catch (CException* error) {
        error->Delete();
    }
    return true;
}

}  // namespace

void WriteStockRecord(plat::ByteWriter& out, const CStockInfo& record, bool longNames) {
    out.U32(0);
    out.Bytes(&record.code, sizeof record.code);
    out.Bytes(record.name, sizeof record.name);
    out.Bytes(record.initials, sizeof record.initials);
    out.I32(record.referencePrice);
    out.I32(record.extraValue);
    if (!longNames) return;
    const auto* extended = dynamic_cast<const CStockInfoEx*>(&record);
    if (extended) {
        out.Bytes(extended->longName, sizeof extended->longName);
    } else {
        // A record without a long name is padded with zeros, so every record of the file keeps the
        // same size.
        out.Zeros(CStockInfoEx::kLongNameLength);
    }
}

CString GetInitDatFilePath(const CMarketTable& table, LPCTSTR extension) {
    return MarketFilePath(kPathInitDat, table, extension);
}

CString GetFenshiFilePath(const CMarketTable& table, LPCTSTR extension) {
    return MarketFilePath(kPathFenshiDat, table, extension);
}

BOOL WriteStockFile(const CMarketTable* table) {
    if (table == nullptr) return FALSE;
    const MarketTableLock lock = LockMarketTables();
    plat::ByteWriter out;
    out.I32(kStockFileVersion);
    out.Bytes(&table->marketImage, sizeof table->marketImage);
    const int size = table->GetStockListSize();
    out.I32(size);
    for (int position = 0; position < size; ++position) {
        WriteStockRecord(out, *table->GetStock(position), HasLongNames(*table));
    }
    const bool written = plat::ReplaceFileContents(GetInitDatFilePath(*table, "int").str(), out.Data());
    // The file is replaced even when the table has no stock list, but the result is then FALSE.
    return written && table->HasStockList() ? TRUE : FALSE;
}

BOOL WriteStockFileOfType(WORD marketType) { return WriteStockFile(GetMarketTable(marketType)); }

BOOL ReadStockFile(CMarketTable* table) {
    if (table == nullptr) return FALSE;
    const MarketTableLock lock = LockMarketTables();
    const CString path = GetInitDatFilePath(*table, "int");
    const auto bytes = plat::ReadFileContents(path.str());
    // A file of a version word and little else is left as it is.
    if (!bytes || bytes->size() <= 8) return FALSE;

    plat::ByteReader in(*bytes);
    if (in.I32() != kStockFileVersion) {
        // Once emptied, the file fails the size check on the next read and is not parsed again.
        plat::ReplaceFileContents(path.str(), "");
        return FALSE;
    }
    MarketImage image;
    in.Bytes(&image, sizeof image);
    const std::int32_t count = in.I32();
    const std::size_t recordSize = HasLongNames(*table) ? kBlockStockRecordSize : kStockRecordSize;
    // Everything is checked before the table is touched. The sign test must precede the cast to an
    // unsigned size, and 0xFFFF is the largest count that fits the WORD passed to ResizeStocks.
    // Three short records need 156 bytes left.
    if (!in.Ok() || count < 0 || count > 0xFFFF || !in.Has(static_cast<std::size_t>(count) * recordSize)) {
        LogDamagedFile(path);
        return FALSE;
    }
    table->marketImage = image;
    if (table->ResizeStocks(static_cast<WORD>(count))) LoadStockRecords(in, *table, count);
    return TRUE;
}

int ReadAllStockFiles(const CString& folder) {
    CString searched = folder.IsEmpty() ? GetAppPath(kPathInitDat) : folder;
    if (searched.Right(1) != "\\") searched += '\\';
    // ReadStockFile takes this lock again inside the loop, so it must allow nesting on one thread.
    const MarketTableLock lock = LockMarketTables();
    CFileFind finder;
    BOOL more = finder.FindFile(searched + "*.int");
    while (more) {
        // FindNextFile has to run before the file's details can be asked for. It returns FALSE on
        // the last match, whose details are still valid, so the body goes on regardless.
        more = finder.FindNextFile();
        if (finder.IsDots() || finder.IsDirectory()) continue;
        // Undoes the signed naming of MarketFilePath: "-256" becomes 0xFF00. A title that does not
        // start with a number gives 0 and is skipped.
        const WORD marketType = static_cast<WORD>(std::strtol(finder.GetFileTitle(), nullptr, 10));
        if (marketType == 0) continue;
        CMarketTable* table = GetMarketTable(marketType);
        if (table == nullptr) table = RegisterMarketTable(std::make_unique<CMarketTable>(marketType));
        ReadStockFile(table);
        AssignSubMarketCommands(marketType);
    }
    AddAllStockGroups();
    return 0;
}

BOOL CheckFenshiFileDate(const CMarketTable* table) {
    if (table == nullptr) return TRUE;
    const CString path = GetFenshiFilePath(*table, "fen");
    int date = 0;
    // ReadFenshiDate has closed the file by the time it returns, so the delete is not blocked by
    // its own handle. A file too short for its header counts as date 0 and goes too, unless the
    // table's date is 0; one that cannot be opened stays.
    if (ReadFenshiDate(path, date) && date != table->marketImage.header.tradeDate) DeleteFile(path);
    return TRUE;
}

int ReadMemoIndex(const CString& name, std::vector<MemoIndexRecord>& records) {
    records.clear();
    if (name.IsEmpty()) return 0;
    const auto bytes = plat::ReadFileContents((GetAppPath(kPathMemo) + name + "\\" + name + ".idx").str());
    if (!bytes) return 0;
    // A partial record at the end is dropped: 700 bytes give 2 records, and the last 30 bytes are
    // ignored.
    const std::size_t count = bytes->size() / kMemoIndexRecordSize;
    records.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::memcpy(records[i].data(), bytes->data() + i * kMemoIndexRecordSize, kMemoIndexRecordSize);
    }
    return static_cast<int>(records.size());
}
