#pragma once
// The byte layout of the information requests and of their answers.
//
// An information request (420 bytes) is the 20-byte request header and a
// 400-byte item block; a file request (436 bytes) adds 16 zero bytes. The
// answer to either copies the header's first 16 bytes and the item block,
// then gives the data's length and the data. The item block: a reserved
// word (the file's download stamp in bytes 0-15 of a file request), the
// content range as start and end positions, a reserved word, the path
// entry (128 bytes), the title (64) and the path or file name (192).

#include <cstddef>
#include <cstdint>

#include "comm/PacketTypes.h"
#include "comm/RequestHeader.h"
#include "platform/base/WinTypes.h"

namespace infolayout {

inline constexpr std::size_t kRequestSize = 420;
inline constexpr std::size_t kFileRequestSize = 436;
inline constexpr std::size_t kItemBlockSize = 400;
inline constexpr std::size_t kRequestBlockOffset = 20;
inline constexpr std::size_t kAnswerBlockOffset = 16;

// Within the item block.
inline constexpr std::size_t kBlockContentStart = 4;
inline constexpr std::size_t kBlockContentEnd = 8;
// The reserved word, which a file answer uses for the kind of its path.
inline constexpr std::size_t kBlockPathType = 12;
inline constexpr std::size_t kBlockPathEntry = 16;
inline constexpr std::size_t kPathEntrySize = 128;
inline constexpr std::size_t kBlockTitle = 144;
inline constexpr std::size_t kTitleSize = 64;
inline constexpr std::size_t kBlockPath = 208;
inline constexpr std::size_t kPathSize = 192;

// Within the request header.
inline constexpr std::size_t kSequenceOffset = 2;
inline constexpr std::size_t kKeyOffset = 4;

// Within an answer: the item block's path entry and path (the file's
// name in a file answer), the data's length, then the data.
inline constexpr std::size_t kAnswerPathEntry = kAnswerBlockOffset + kBlockPathEntry;
inline constexpr std::size_t kAnswerPath = kAnswerBlockOffset + kBlockPath;
inline constexpr std::size_t kAnswerDataLength = 416;
inline constexpr std::size_t kAnswerData = 420;

}  // namespace infolayout

// The item block of an information request and its answer (at
// kRequestBlockOffset and kAnswerBlockOffset), texts zero padded.
struct InfoItemBlock {
    // A file request's download stamp takes the first 16 bytes.
    std::uint32_t reserved;
    std::uint32_t contentStart;
    std::uint32_t contentEnd;
    std::uint32_t pathType;
    char pathEntry[infolayout::kPathEntrySize];
    char title[infolayout::kTitleSize];
    char path[infolayout::kPathSize];
};
static_assert(sizeof(InfoItemBlock) == infolayout::kItemBlockSize &&
              offsetof(InfoItemBlock, contentStart) == infolayout::kBlockContentStart &&
              offsetof(InfoItemBlock, contentEnd) == infolayout::kBlockContentEnd &&
              offsetof(InfoItemBlock, pathType) == infolayout::kBlockPathType &&
              offsetof(InfoItemBlock, pathEntry) == infolayout::kBlockPathEntry &&
              offsetof(InfoItemBlock, title) == infolayout::kBlockTitle &&
              offsetof(InfoItemBlock, path) == infolayout::kBlockPath);

// The information commands a formula or page hands the information site
// (frame/InfoCommandApi.h), by their type's group: a named request's name
// (16 bytes) over the header's count and option, a long-named request's 7
// bytes later; a code list's count (16 bits) after the header and its
// codes after the count; a stock request's code over the count and option.
namespace infocommandlayout {

inline constexpr std::size_t kNameAt = offsetof(RequestHeader, count);
inline constexpr std::size_t kLongNameAt = kNameAt + 7;
inline constexpr std::size_t kNameSize = 16;
inline constexpr std::size_t kCodeCountAt = kPayloadAt;
inline constexpr std::size_t kCodesAt = kCodeCountAt + sizeof(std::uint16_t);
inline constexpr std::size_t kStockCodeAt = offsetof(RequestHeader, count);

}  // namespace infocommandlayout

// The files an information page's download delivers (the download
// library's answer): the file count (32 bits) over the header's count and
// option, then each file: its head, its bytes and a zero byte.
struct DeliveredFileHead {
    char name[260];
    std::uint32_t length;
};
static_assert(sizeof(DeliveredFileHead) == 264);

namespace deliveredfilelayout {

inline constexpr std::size_t kCountAt = kWideCountAt;
inline constexpr std::size_t kFilesAt = kPayloadAt;

}  // namespace deliveredfilelayout
