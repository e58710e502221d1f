#pragma once
// One memo of a stock as its index file keeps it (335 bytes, stored
// unchanged): the subject, the date (YYYYMMDD) and the memo number that
// names its content file. The state byte lives in memory only and is
// written as 0.

#include <cstddef>
#include <cstring>

#include "comm/StockFiles.h"
#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

class MemoRecord {
public:
    static constexpr std::size_t kStateOffset = 2;
    static constexpr std::size_t kSubjectOffset = 5;
    static constexpr std::size_t kSubjectSize = 64;
    static constexpr std::size_t kDateOffset = 195;
    static constexpr std::size_t kNumberOffset = 199;
    // The states.
    static constexpr BYTE kSaved = 0;
    static constexpr BYTE kChanged = 1;
    static constexpr BYTE kNew = 0xFF;

    MemoRecord() = default;
    explicit MemoRecord(const MemoIndexRecord& bytes) : m_bytes(bytes) {}

    const MemoIndexRecord& Bytes() const { return m_bytes; }
    BYTE GetState() const { return m_bytes[kStateOffset]; }
    void SetState(BYTE state) { m_bytes[kStateOffset] = state; }
    // The subject, at most 64 bytes, cut before a character that would not
    // fit whole.
    CString GetSubject() const;
    void SetSubject(const CString& subject);
    LONG GetDate() const { return Get<LONG>(kDateOffset); }
    void SetDate(LONG date) { Set(kDateOffset, date); }
    DWORD GetNumber() const { return Get<DWORD>(kNumberOffset); }
    void SetNumber(DWORD number) { Set(kNumberOffset, number); }

private:
    template <class T>
    T Get(std::size_t offset) const {
        T value;
        std::memcpy(&value, m_bytes.data() + offset, sizeof value);
        return value;
    }
    template <class T>
    void Set(std::size_t offset, T value) {
        std::memcpy(m_bytes.data() + offset, &value, sizeof value);
    }

    MemoIndexRecord m_bytes{};
};
