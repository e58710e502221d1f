#pragma once
// An information index record: 256 bytes that list one information item
// in an index answer or an index file. Text fields are zero-padded and
// may fill their whole width.

#include <cstddef>
#include <cstring>
#include <string_view>

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

struct InfoIndexRecord {
    static constexpr std::size_t kSize = 256;
    static constexpr std::size_t kDateOffset = 3;
    static constexpr std::size_t kTimeOffset = 7;
    static constexpr std::size_t kTitleOffset = 11;
    static constexpr std::size_t kTitleSize = 64;
    static constexpr std::size_t kFileNameOffset = 75;
    static constexpr std::size_t kFileNameSize = 80;
    static constexpr std::size_t kContentStartOffset = 155;
    static constexpr std::size_t kContentLengthOffset = 159;
    // Of an item with attachments: who published it, its source, its id,
    // its review flags and star level, the department it is published for
    // (-1: everyone), and its service (a consulting item's; the browser
    // counts the attachments from the body when it is not 0).
    static constexpr std::size_t kAuthorOffset = 163;
    static constexpr std::size_t kAuthorSize = 8;
    static constexpr std::size_t kSourceOffset = 171;
    static constexpr std::size_t kSourceSize = 12;
    static constexpr std::size_t kIdOffset = 199;
    static constexpr std::size_t kReviewOffset = 203;
    static constexpr std::size_t kStarOffset = 207;
    static constexpr std::size_t kDepartmentOffset = 231;
    static constexpr std::size_t kServiceOffset = 247;
    static constexpr std::size_t kAttachStampsOffset = 211;
    static constexpr int kAttachSlots = 5;
    static constexpr std::size_t kLoginTypeOffset = 254;
    static constexpr std::size_t kAttachFlagOffset = 255;
    // Byte 0 of an item with attachments.
    static constexpr BYTE kWithAttachments = 0x7F;

    template <class T>
    void Put(std::size_t offset, T value) {
        static_assert(sizeof(T) <= kSize);
        if (offset <= kSize - sizeof(T)) std::memcpy(bytes + offset, &value, sizeof value);
    }
    template <class T>
    T Get(std::size_t offset) const {
        static_assert(sizeof(T) <= kSize);
        T value{};
        if (offset <= kSize - sizeof(T)) std::memcpy(&value, bytes + offset, sizeof value);
        return value;
    }

    CString Title() const;
    CString Author() const;
    // The content file's name or relative path.
    CString FileName() const;
    // YYYYMMDD (0 for none) and HHMMSS.
    LONG Date() const { return Get<LONG>(kDateOffset); }
    LONG Time() const { return Get<LONG>(kTimeOffset); }
    DWORD ContentStart() const { return Get<DWORD>(kContentStartOffset); }
    DWORD ContentLength() const { return Get<DWORD>(kContentLengthOffset); }
    // The login request type of the server the item came from.
    SHORT LoginType() const { return Get<SHORT>(kLoginTypeOffset); }
    // The slots holding an attachment's stamp, when the record is marked
    // for attachments and its attachment flag is 0 or 2; else 0.
    int GetAttachCount() const;

    // Writing a record, as an information server lists an item: the texts
    // are cut to their fields' widths.
    void SetTitle(std::string_view title);
    void SetFileName(std::string_view name);
    void SetDateTime(LONG date, LONG time);
    void SetContentRange(DWORD start, DWORD length);

    BYTE bytes[kSize] = {};
};
static_assert(sizeof(InfoIndexRecord) == InfoIndexRecord::kSize);
