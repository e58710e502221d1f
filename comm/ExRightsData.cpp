/*
 * Keeps the process's single ex-rights table and converts it from and to the file's bytes. Loading
 * empties the table and fills it in place, while an import parses into a separate table and swaps
 * it in at the end. Both share the same walk: a 12-byte header, then for each security a code
 * header, its records and an end mark. The multiplier and cash adjustment are not stored in the
 * file but worked out for each record read. Lookups need a table, which a reading or
 * EmptyExRightsData creates.
 */
#include "comm/ExRightsData.h"

#include <algorithm>
#include <optional>
#include <string>

#include "comm/ProcessTables.h"
#include "comm/ServerDataFiles.h"
#include "foundation/ApplicationProfile.h"
#include "foundation/DateTime.h"
#include "platform/base/ByteReader.h"
#include "platform/base/ByteWriter.h"
#include "platform/core/OrderedMap.h"
#include "platform/sys/AppProfile.h"
#include "platform/sys/FileSystem.h"

namespace {

constexpr char kExRightsFileName[] = "default.PWR";
constexpr std::size_t kExRightsHeaderSize = 12;
constexpr std::size_t kCodeHeaderSize = 16;
constexpr std::size_t kExRightsFileRecordSize = 20;
constexpr std::int32_t kEndMark = -1;

// Insertion order, so that a written file keeps the order it was read in.
using ExRightsMap = plat::OrderedMap<std::string, ExRightsRecords>;

std::unique_ptr<ExRightsMap>& ExRightsTable() {
    static std::unique_ptr<ExRightsMap> table;
    return table;
}

// Takes the reader by value, so peeking at the mark leaves the caller's position alone.
bool AtEndMark(plat::ByteReader in) { return in.Has(4) && in.I32() == kEndMark; }

// What a reading walks through the file with.
struct ExRightsReading {
    plat::ByteReader in;
    std::optional<std::int32_t> latestTime;
    bool truncated = false;
};

// Reads one security's records up to its end mark; a truncated record
// ends the whole reading.
ExRightsRecords ReadSecurityRecords(ExRightsReading& reading) {
    ExRightsRecords records;
    plat::ByteReader& in = reading.in;
    while (in.Remaining() > 0 && !AtEndMark(in)) {
        if (!in.Has(kExRightsFileRecordSize)) {
            reading.truncated = true;
            break;
        }
        const std::int32_t time = in.I32();
        const float bonus = in.F32();
        const float rightsRatio = in.F32();
        const float rightsPrice = in.F32();
        const float dividend = in.F32();
        // Each record has its own allocation, so pointers given out survive growth of the vector.
        records.push_back(std::make_unique<ExRightsRecord>(
            MakeExRightsRecord(GetDateOfTime(time), bonus, rightsRatio, rightsPrice, dividend)));
        reading.latestTime = std::max(time, reading.latestTime.value_or(time));
    }
    // A list that runs to the end of the file has no mark to skip and is accepted.
    in.Skip(AtEndMark(in) ? 4 : 0);
    return records;
}

void ReadSecurities(ExRightsReading& reading, ExRightsMap& table) {
    plat::ByteReader& in = reading.in;
    in.Seek(kExRightsHeaderSize);
    while (!reading.truncated && in.Remaining() > 0 && !AtEndMark(in)) {
        if (!in.Has(kCodeHeaderSize)) break;
        in.Skip(2);
        const std::string key = in.FixedString(StockCode::kCodeLength);
        in.Skip(kCodeHeaderSize - 2 - StockCode::kCodeLength);
        ExRightsRecords records = ReadSecurityRecords(reading);
        // A repeated code has by now been read to its end mark, which keeps the reader in step;
        // only its records are dropped. Its times still count for the latest date.
        if (table.Find(key) == nullptr) table.FindOrAdd(key) = std::move(records);
    }
}

void StampLatestDate(std::int32_t time) {
    const plat::AppProfile* profile = GetApplicationProfile();
    if (profile) profile->WriteProfileInt("LastUpdated", "exright.dat", GetDateOfTime(time));
}

int ReadExRightsFile(const std::optional<std::string>& bytes) {
    // Emptied before the bytes are looked at, so a missing file leaves an empty table and returns
    // 0. A truncated file keeps what was read before the cut.
    ExRightsMap& table = EmptyProcessTable(ExRightsTable());
    if (bytes) {
        ExRightsReading reading{plat::ByteReader(*bytes), std::nullopt};
        ReadSecurities(reading, table);
        if (reading.latestTime) StampLatestDate(*reading.latestTime);
    }
    return static_cast<int>(table.Size());
}

void WriteSecurity(plat::ByteWriter& out, const std::string& key, const ExRightsRecords& records) {
    out.Zeros(2);
    out.FixedString(key, StockCode::kCodeLength);
    out.Zeros(kCodeHeaderSize - 2 - StockCode::kCodeLength);
    for (const std::unique_ptr<ExRightsRecord>& record : records) {
        // The record holds only the day, so the file's time value is rebuilt from it.
        out.I32(static_cast<std::int32_t>(NormalizeDate(static_cast<std::uint32_t>(record->date), 0)));
        out.F32(record->bonusRatio);
        out.F32(record->rightsRatio);
        out.F32(record->rightsPrice);
        out.F32(record->dividend);
    }
    out.I32(kEndMark);
}

std::optional<std::string> ExRightsFileBytes() {
    const std::unique_ptr<ExRightsMap>& table = ExRightsTable();
    if (!table || table->Empty()) return std::nullopt;
    plat::ByteWriter out;
    out.Zeros(kExRightsHeaderSize);
    for (const ExRightsMap::Node* node = table->First(); node != nullptr; node = node->next) {
        WriteSecurity(out, node->key, node->value);
    }
    return out.Take();
}

}  // namespace

ExRightsRecord MakeExRightsRecord(std::int32_t date, float bonusRatio, float rightsRatio, float rightsPrice,
                                  float dividend) {
    ExRightsRecord record;
    record.date = date;
    const float added = bonusRatio + rightsRatio;
    record.multiplier = added == 0.0f ? 1.0f : added + 1.0f;
    // Bonus 0.3, rights 0.2 at price 5, dividend 0.1: the multiplier is 1.5 and the cash
    // adjustment 5 * 0.2 - 0.1 = 0.9.
    record.cashAdjust = rightsPrice * rightsRatio - dividend;
    record.bonusRatio = bonusRatio;
    record.rightsRatio = rightsRatio;
    record.rightsPrice = rightsPrice;
    record.dividend = dividend;
    return record;
}

int LoadExRightsData(const CString& path) {
    return LoadServerDataFile(path, kExRightsFileName, ReadExRightsFile, ExRightsFileBytes);
}

int ImportExRightsData(const CString& path) {
    const std::optional<std::string> bytes = plat::ReadFileContents(path.str());
    if (!bytes || bytes->size() < kExRightsHeaderSize) return -1;
    auto table = std::make_unique<ExRightsMap>();
    ExRightsReading reading{plat::ByteReader(*bytes), std::nullopt};
    ReadSecurities(reading, *table);
    if (reading.truncated) return -1;
    if (reading.latestTime) StampLatestDate(*reading.latestTime);
    // The failing returns all come before this line. The assignment destroys the old table, and
    // with it the records that earlier pointers refer to.
    ExRightsTable() = std::move(table);
    return static_cast<int>(ExRightsTable()->Size());
}

void ClearExRightsData(BOOL destroy) {
    ClearProcessTable(ExRightsTable(), destroy, [](ExRightsMap& table) { table.Clear(); });
}

void EmptyExRightsData() { EmptyProcessTable(ExRightsTable()); }

ExRightsRecords* GetOrCreateExRights(const StockCode* code) {
    const std::unique_ptr<ExRightsMap>& table = ExRightsTable();
    if (!table || code == nullptr) return nullptr;
    // Asking for an unknown code adds an empty entry, which then counts in the table's size and is
    // written as a code header and an end mark.
    return &table->FindOrAdd(std::string(code->CodeView()));
}

int GetExRights(const StockCode* code, std::vector<ExRightsRecord*>& records) {
    records.clear();
    const ExRightsRecords* list = GetOrCreateExRights(code);
    if (list == nullptr) return 0;
    // The table keeps ownership; the pointers last until it is emptied or replaced.
    for (const std::unique_ptr<ExRightsRecord>& record : *list) records.push_back(record.get());
    return static_cast<int>(records.size());
}
