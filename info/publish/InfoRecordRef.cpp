/*
 * Builds, copies and finds references that each own a private copy of an index record, so a row of
 * the list outlives the answer it was taken from.
 */
#include "info/publish/InfoRecordRef.h"

#include <cstring>

InfoRecordRef::InfoRecordRef(const InfoIndexRecord& record, LONG position)
    : m_service(record.Get<LONG>(kServiceOffset)),
      m_record(std::make_unique<InfoIndexRecord>(record)),
      m_position(position) {}

void InfoRecordRef::Reset() {
    m_record.reset();
    m_service = -1;
    m_position = -1;
}

void InfoRecordRef::Assign(const InfoRecordRef& source) {
    if (&source == this) return;
    Reset();
    m_service = source.m_service;
    m_position = source.m_position;
    // A source without a service, a record or a valid position still hands over both numbers, but
    // no record.
    if (m_service != -1 && source.m_record && m_position >= 0) {
        m_record = std::make_unique<InfoIndexRecord>(*source.m_record);
    }
}

const InfoRecordRef* FindRefByRecord(const InfoRecordRefArray& refs, const InfoIndexRecord& record) {
    for (const auto& ref : refs) {
        const InfoIndexRecord* held = ref->Record();
        // All kSize bytes are compared, so a record with a single changed flag bit no longer
        // matches.
        if (held != nullptr && std::memcmp(held->bytes, record.bytes, InfoIndexRecord::kSize) == 0) return ref.get();
    }
    return nullptr;
}
