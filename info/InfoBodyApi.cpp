#include "info/InfoBodyApi.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <string_view>

namespace {

constexpr std::size_t kAttachCountModeOffset = 247;
constexpr LONG kSeparatorSize = 2;
constexpr char kLineEnd[] = "\r\n";

// How many descriptors the record announces; a negative word counts none.
LONG AnnouncedAttachments(const InfoIndexRecord& record) {
    if (record.Get<LONG>(kAttachCountModeOffset) == 0) return record.GetAttachCount();
    return std::max<LONG>(record.Get<LONG>(InfoIndexRecord::kAttachStampsOffset), 0);
}

DWORD AttachStamp(const InfoIndexRecord& record, LONG index) {
    // The record holds five stamps; an entry past them has none.
    if (index >= InfoIndexRecord::kAttachSlots) return 0;
    return record.Get<DWORD>(InfoIndexRecord::kAttachStampsOffset + 4 * static_cast<std::size_t>(index));
}

// The length of the text before the descriptors (n), not positive when
// the descriptors do not fit the body. Entries are made when they do.
LONG SplitAttachments(const InfoIndexRecord& record, const BYTE* body, LONG length, CString& text,
                      InfoAttachList& items) {
    items.clear();
    const LONG count = AnnouncedAttachments(record);
    const std::int64_t before = static_cast<std::int64_t>(length) - std::int64_t{kInfoDescriptorSize} * count;
    if (before <= 0) return 0;
    const LONG textLength = static_cast<LONG>(before);
    if (count == 0) return textLength;
    text = CString(reinterpret_cast<const char*>(body), textLength) + kLineEnd;
    for (LONG i = 0; i < count; ++i) {
        const char* name = reinterpret_cast<const char*>(body) + textLength + kInfoDescriptorSize * i;
        const BYTE number = static_cast<BYTE>((i + 1) | InfoAttachItem::kOnServer);
        items.push_back(std::make_unique<InfoAttachItem>(AttachStamp(record, i), number,
                                                         std::string_view(name, InfoAttachItem::kNameSize)));
    }
    return textLength;
}

// Takes the person records off the end of the text (which ends at end)
// and answers where the text then ends.
LONG TakePersonRecords(const BYTE* body, LONG end, DeptRankInfo& author, DeptRankInfo& secondPerson) {
    constexpr LONG kRecordSize = static_cast<LONG>(DeptRankInfo::kSize);
    while (end >= kRecordSize) {
        DeptRankInfo found;
        std::memcpy(&found, body + end - kRecordSize, DeptRankInfo::kSize);
        if (!found.IsValid()) break;
        if (found.kind == DeptRankInfo::kAuthor) author = found;
        if (found.kind == DeptRankInfo::kSecondPerson) secondPerson = found;
        end -= kRecordSize;
    }
    return end;
}

}  // namespace

int SplitInfoContent(const InfoIndexRecord* record, const BYTE* body, LONG length, CString& text,
                     InfoAttachList& items, DeptRankInfo* author, DeptRankInfo* secondPerson) {
    if (body == nullptr || length < 1) return 0;
    try {
        text = CString(reinterpret_cast<const char*>(body), length);
        const LONG textLength = record != nullptr ? SplitAttachments(*record, body, length, text, items) : 0;
        if (author == nullptr || secondPerson == nullptr) return 1;
        const LONG end = (textLength > 0 ? textLength : length) - kSeparatorSize;
        const LONG kept = TakePersonRecords(body, end, *author, *secondPerson);
        if (kept > 0) text = CString(reinterpret_cast<const char*>(body), kept);
    } catch (const std::bad_alloc&) {
        text.Empty();
    }
    return 1;
}
