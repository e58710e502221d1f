#pragma once
// The publish (kPacketPublish) and void (kPacketPublishReview) requests of
// the publishing dialog, as it writes them and the server reads them: a
// request header whose key holds the payload's length and whose count the
// mark, then the payload padded to whole 8 bytes; and the fields of the
// published item's index record (disk/info/InfoIndexRecord.h) they set.

#include <cstddef>

#include "comm/RequestHeader.h"
#include "platform/base/WinTypes.h"

namespace publishlayout {

inline constexpr std::size_t kPayloadLengthOffset = offsetof(RequestHeader, key);
inline constexpr std::size_t kMarkOffset = offsetof(RequestHeader, count);
inline constexpr WORD kMark = 0xFFFF;
inline constexpr std::size_t kPayloadAlign = 8;

// The publish payload: the record, the content's length, the sizes of the
// attachments, then the content and the attachments' bytes.
inline constexpr std::size_t kRecordOffset = 4;
inline constexpr std::size_t kContentLengthOffset = 260;
inline constexpr std::size_t kSizesOffset = 264;
inline constexpr std::size_t kTextOffset = 284;
inline constexpr int kMaxEntries = 5;

// The record of a published item.
inline constexpr std::size_t kServiceOffset = 199;
inline constexpr std::size_t kReviewFlagsOffset = 203;
inline constexpr std::size_t kStarOffset = 207;
inline constexpr std::size_t kDepartmentOffset = 231;
inline constexpr std::size_t kPublisherOffset = 235;

// The void payload: a value, the item's position, its record.
inline constexpr std::size_t kVoidPayloadSize = 264;
inline constexpr std::size_t kVoidValueOffset = 0;
inline constexpr std::size_t kVoidPositionOffset = 4;
inline constexpr std::size_t kVoidRecordOffset = 8;

}  // namespace publishlayout
