#pragma once
// The Hong Kong brokers of "broker.ini" in the settings folder, with their
// seat numbers, to name the brokers of the order queues. One process-wide
// table, used on the user-interface thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

struct BrokerRecord {
    static constexpr int kNameLength = 36;
    static constexpr int kTelephoneLength = 16;
    static constexpr int kSeatLength = 4;
    static constexpr int kMaxSeats = 200;

    char secondName[kNameLength] = {};     // GBK, zero-padded, not necessarily terminated
    char chineseName[kNameLength] = {};
    char telephone[kTelephoneLength] = {};
    std::int32_t seatCount = 0;            // the size of seats
    std::vector<std::array<char, kSeatLength>> seats;  // no terminators
};

class BrokerTable {
public:
    // LoadBrokerTable: appends the brokers of the file (the default file
    // for an empty path) and returns how many the table holds; -1 when
    // "NUM" cannot be read, -2 when a record cannot be allocated.
    // Malformed brokers and a second broker of one Chinese name are
    // skipped.
    int Load(const CString& path);
    // The broker of a name or seat number; null for none or empty text.
    const BrokerRecord* Find(std::string_view text) const;
    void Clear();
    int GetCount() const { return static_cast<int>(records_.size()); }

private:
    void Add(std::unique_ptr<BrokerRecord> record);

    std::vector<std::unique_ptr<BrokerRecord>> records_;
    // Chinese names, second names and seat numbers; a later broker
    // replaces an earlier one of the same key.
    std::unordered_map<std::string, const BrokerRecord*> keys_;
};

// The table, created and loaded from the default file on first use.
BrokerTable* GetBrokerTable();
int LoadBrokerTable(BrokerTable* table, const CString& path);
const BrokerRecord* FindBroker(const CString& text);
// With destroy deletes the table (the next use loads it afresh), else
// leaves it empty.
void ClearBrokerTable(BOOL destroy);
