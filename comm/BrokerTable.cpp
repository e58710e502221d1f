/*
 * Brokers are read from an INI file into records that can be found by name or seat number. Load
 * walks the broker numbers from 0, ReadBroker builds one record from its "DETAIL" keys, and Add
 * files it under its names and seats. The records own the data and the key map only points into
 * them. The free functions at the end work on one process-wide table, whose creation and clearing
 * go through the shared process-table helpers.
 */
#include "comm/BrokerTable.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <optional>

#include "comm/FixedText.h"
#include "comm/ProcessTables.h"
#include "comm/ServerDataFiles.h"
#include "foundation/IniFile.h"
#include "foundation/TextSplit.h"

namespace {

std::unique_ptr<BrokerTable>& BrokerInstance() {
    static std::unique_ptr<BrokerTable> table;
    return table;
}

CString ReadDetail(LPCTSTR prefix, int broker, const CString& file) {
    CString key;
    // The key is the prefix and the unpadded broker number: "CS" and 12 give "CS12".
    key.Format("%s%01d", prefix, broker);
    CString value;
    IniReadString("DETAIL", key, value, file);
    return value;
}

std::array<char, BrokerRecord::kSeatLength> MakeSeat(std::string_view text) {
    std::array<char, BrokerRecord::kSeatLength> seat{};
    CopyFixedText(seat.data(), seat.size(), text);
    return seat;
}

// The broker's seat numbers: first to last as "%04d", then the further
// ones; none when their count is out of range.
std::optional<std::vector<std::array<char, BrokerRecord::kSeatLength>>> ReadSeats(int broker, const CString& file) {
    std::vector<CString> further;
    SplitString(ReadDetail("CO", broker, file), ",", further);
    // Empty pieces go before the count is taken, so a stray comma neither counts as a seat nor
    // becomes one.
    std::erase_if(further, [](const CString& seat) { return seat.IsEmpty(); });
    const long long first = std::atoi(ReadDetail("CS", broker, file));
    const long long last = std::atoi(ReadDetail("CE", broker, file));
    // With CS 100, CE 104 and two further seats this is 2 + 104 - 100 + 1 = 7. The 64-bit
    // arithmetic keeps extreme ends from overflowing, and the check precedes the loop so that a
    // huge range is never built.
    const long long count = static_cast<long long>(further.size()) + last - first + 1;
    if (count <= 0 || count > BrokerRecord::kMaxSeats) return std::nullopt;
    std::vector<std::array<char, BrokerRecord::kSeatLength>> seats;
    for (long long number = first; number <= last; ++number) {
        CString text;
        text.Format("%04lld", number);
        seats.push_back(MakeSeat(text.str()));
    }
    for (const CString& seat : further) seats.push_back(MakeSeat(seat.str()));
    return seats;
}

std::unique_ptr<BrokerRecord> ReadBroker(int broker, const CString& file) {
    auto seats = ReadSeats(broker, file);
    if (!seats) return nullptr;
    auto record = std::make_unique<BrokerRecord>();
    CopyFixedText(record->chineseName, BrokerRecord::kNameLength, ReadDetail("NC", broker, file).str());
    CopyFixedText(record->secondName, BrokerRecord::kNameLength, ReadDetail("NE", broker, file).str());
    CopyFixedText(record->telephone, BrokerRecord::kTelephoneLength, ReadDetail("TEL", broker, file).str());
    // Must be taken before the next line moves the seats away.
    record->seatCount = static_cast<std::int32_t>(seats->size());
    record->seats = std::move(*seats);
    return record;
}

// "NUM" comes with the file: every real broker has keys in "DETAIL", so
// more brokers than keys are not read.
int BrokerCountToRead(int declared, const CString& file) {
    std::vector<CString> keys;
    IniReadSectionKeys("DETAIL", keys, file);
    // A file declaring 1000000 brokers with 40 keys in "DETAIL" has at most 40 broker numbers
    // tried.
    return std::min(declared, static_cast<int>(keys.size()));
}

}  // namespace

int BrokerTable::Load(const CString& path) {
    const CString file = path.IsEmpty() ? GetSettingsFilePath("broker.ini") : path;
    int declared = 0;
    // Leaves before anything is added, so the table keeps what it held.
    if (!IniReadIntEx("BROKER", "NUM", declared, file)) return -1;
    const int count = BrokerCountToRead(declared, file);
    try {
        for (int broker = 0; broker < count; ++broker) {
            // A broker with a refused seat count leaves a gap; the numbers after it are still
            // read.
            if (std::unique_ptr<BrokerRecord> record = ReadBroker(broker, file)) Add(std::move(record));
        }
    } catch (const std::bad_alloc&) {
        // Brokers added before memory ran out stay in the table.
        return -2;
    }
    return GetCount();
}

void BrokerTable::Add(std::unique_ptr<BrokerRecord> record) {
    const std::string chineseName(FixedTextView(record->chineseName, BrokerRecord::kNameLength));
    // The map mixes all kinds of key, so a Chinese name equal to an earlier broker's second name
    // or seat number is refused as well. Brokers without a Chinese name skip this test.
    if (!chineseName.empty() && keys_.contains(chineseName)) return;
    // The raw pointer stays valid while the vector grows, because growth moves the owning pointers
    // and not the records.
    const BrokerRecord* stored = records_.emplace_back(std::move(record)).get();
    keys_[chineseName] = stored;
    keys_[std::string(FixedTextView(stored->secondName, BrokerRecord::kNameLength))] = stored;
    for (const auto& seat : stored->seats) keys_[std::string(FixedTextView(seat.data(), seat.size()))] = stored;
}

// The record belongs to the table, so the result must not be kept past Clear or the table's
// destruction.
const BrokerRecord* BrokerTable::Find(std::string_view text) const {
    // Add files a missing name under the empty key; without this test, empty text would find such
    // a broker.
    if (text.empty()) return nullptr;
    const auto found = keys_.find(std::string(text));
    return found == keys_.end() ? nullptr : found->second;
}

void BrokerTable::Clear() {
    // The keys go first, as they point into the records.
    keys_.clear();
    records_.clear();
}

BrokerTable* GetBrokerTable() { return GetLoadedProcessTable(BrokerInstance()); }

int LoadBrokerTable(BrokerTable* table, const CString& path) { return table ? table->Load(path) : -1; }

const BrokerRecord* FindBroker(const CString& text) { return GetBrokerTable()->Find(text.str()); }

void ClearBrokerTable(BOOL destroy) {
    ClearProcessTable(BrokerInstance(), destroy, [](BrokerTable& table) { table.Clear(); });
}
