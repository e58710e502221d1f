#pragma once
// A row of the publisher's list of earlier items: the item's service
// number (byte 199 of its record), its own copy of the index record and
// the record's position in the index answer it came from. An empty
// reference has both numbers -1 and no record.

#include <memory>
#include <vector>

#include "disk/info/InfoIndexRecord.h"
#include "platform/base/WinTypes.h"

class InfoRecordRef {
public:
    static constexpr std::size_t kServiceOffset = 199;

    InfoRecordRef() = default;
    InfoRecordRef(const InfoIndexRecord& record, LONG position);

    // Drops the record; both numbers -1.
    void Reset();
    // Resets, takes both numbers and, when the source names a service,
    // holds a record and a position that is not negative, a copy of its
    // record.
    void Assign(const InfoRecordRef& source);

    LONG ServiceNumber() const { return m_service; }
    LONG Position() const { return m_position; }
    const InfoIndexRecord* Record() const { return m_record.get(); }
    InfoIndexRecord* Record() { return m_record.get(); }

private:
    LONG m_service = -1;
    std::unique_ptr<InfoIndexRecord> m_record;
    LONG m_position = -1;
};

// The list's references in the order of its rows.
using InfoRecordRefArray = std::vector<std::unique_ptr<InfoRecordRef>>;

// The reference whose record is a byte-for-byte copy of the given one;
// null when none is.
const InfoRecordRef* FindRefByRecord(const InfoRecordRefArray& refs, const InfoIndexRecord& record);
