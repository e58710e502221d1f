/*
 * Keeps the process's single finance table and converts it from and to fixed-size file records. A
 * load empties the table and fills it in place; an import checks the size, fills a separate table
 * and swaps it in. Finding a record does not add an entry, and both finding and adding give null
 * until a reading or EmptyFinanceData has created the table.
 */
#include "comm/FinanceData.h"

#include <bit>
#include <memory>
#include <optional>
#include <string>

#include "comm/ProcessTables.h"
#include "comm/ServerDataFiles.h"
#include "platform/base/ByteReader.h"
#include "platform/base/ByteWriter.h"
#include "platform/core/OrderedMap.h"
#include "platform/sys/FileSystem.h"

namespace {

constexpr char kFinanceFileName[] = "curfinance.fin";
constexpr std::size_t kFinanceHeaderSize = 8;
constexpr std::size_t kFinanceFileRecordSize = 166;

// Insertion order, so that a written file keeps the order it was read in.
using FinanceMap = plat::OrderedMap<std::string, std::unique_ptr<FinanceRecord>>;

std::unique_ptr<FinanceMap>& FinanceTable() {
    static std::unique_ptr<FinanceMap> table;
    return table;
}

void ReadFinanceRecords(const std::string& bytes, FinanceMap& table) {
    if (bytes.size() < kFinanceHeaderSize) return;
    // Counts whole records only: 400 bytes give (400 - 8) / 166 = 2, and the last 60 bytes are
    // ignored.
    const std::size_t count = (bytes.size() - kFinanceHeaderSize) / kFinanceFileRecordSize;
    plat::ByteReader in(bytes);
    in.Skip(kFinanceHeaderSize);
    for (std::size_t i = 0; i < count; ++i) {
        in.Skip(4);
        std::unique_ptr<FinanceRecord>& slot = table.FindOrAdd(in.FixedString(StockCode::kCodeLength));
        // A filled slot means the code came earlier in the file; the rest of this record must
        // still be skipped to reach the next one.
        if (slot) {
            in.Skip(kFinanceFileRecordSize - 4 - StockCode::kCodeLength);
            continue;
        }
        slot = std::make_unique<FinanceRecord>();
        // Slot 0 does not come from the file, so the loop below starts at index 1 and reads 39
        // floats.
        slot->SetHead(1);
        for (int value = 1; value < kFinanceValueCount; ++value) slot->values[value] = in.F32();
    }
}

int ReadFinanceFile(const std::optional<std::string>& bytes) {
    FinanceMap& table = EmptyProcessTable(FinanceTable());
    if (bytes) ReadFinanceRecords(*bytes, table);
    return static_cast<int>(table.Size());
}

std::optional<std::string> FinanceFileBytes() {
    const std::unique_ptr<FinanceMap>& table = FinanceTable();
    if (!table || table->Empty()) return std::nullopt;
    plat::ByteWriter out;
    out.Zeros(kFinanceHeaderSize);
    for (const FinanceMap::Node* node = table->First(); node != nullptr; node = node->next) {
        // The head word is not written; reading sets it to 1 again.
        out.Zeros(4);
        out.FixedString(node->key, StockCode::kCodeLength);
        for (int value = 1; value < kFinanceValueCount; ++value) out.F32(node->value->values[value]);
    }
    return out.Take();
}

}  // namespace

// The bits are reinterpreted, not converted: a head of 1 is not 1.0f in the slot, so the slot must
// not be used as a number.
std::int32_t FinanceRecord::Head() const { return std::bit_cast<std::int32_t>(values[0]); }

void FinanceRecord::SetHead(std::int32_t head) { values[0] = std::bit_cast<float>(head); }

int LoadFinanceData(const CString& path) {
    return LoadServerDataFile(path, kFinanceFileName, ReadFinanceFile, FinanceFileBytes);
}

int ImportFinanceData(const CString& path) {
    const std::optional<std::string> bytes = plat::ReadFileContents(path.str());
    // A file cut inside a record is refused whole.
    if (!bytes || bytes->size() < kFinanceHeaderSize ||
        (bytes->size() - kFinanceHeaderSize) % kFinanceFileRecordSize != 0) {
        return -1;
    }
    auto table = std::make_unique<FinanceMap>();
    ReadFinanceRecords(*bytes, *table);
    // Destroys the old table and its records, so it comes after the checks.
    FinanceTable() = std::move(table);
    return static_cast<int>(FinanceTable()->Size());
}

void ClearFinanceData(BOOL destroy) {
    ClearProcessTable(FinanceTable(), destroy, [](FinanceMap& table) { table.Clear(); });
}

void EmptyFinanceData() { EmptyProcessTable(FinanceTable()); }

FinanceRecord* FindFinanceRecord(const StockCode* code) {
    const std::unique_ptr<FinanceMap>& table = FinanceTable();
    if (!table || code == nullptr) return nullptr;
    const std::unique_ptr<FinanceRecord>* record = table->Find(std::string(code->CodeView()));
    return record ? record->get() : nullptr;
}

FinanceRecord* AddFinanceRecord(const StockCode& code, const FinanceRecord& record) {
    const std::unique_ptr<FinanceMap>& table = FinanceTable();
    if (!table) return nullptr;
    std::unique_ptr<FinanceRecord>& slot = table->FindOrAdd(std::string(code.CodeView()));
    // A new code gets a null slot, so a non-null one is an existing record, which is not
    // overwritten.
    if (slot) return nullptr;
    slot = std::make_unique<FinanceRecord>(record);
    return slot.get();
}
