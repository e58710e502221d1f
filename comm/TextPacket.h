#pragma once
// The text packets of the consulting information service, which travel
// over the quote connection inside 0x0C0A requests and answers: tables of
// fields separated by the byte 0x01 (the column count, the row count, the
// column names, then the values row by row) behind a 19-byte text header
// (marker, version, function number at 4, tag at 6, text length at 11,
// result code at 15). A request wraps the packet behind the 20-byte
// request header and its length; an answer's data holds, after an
// optional "2003" and its length, a 16-byte transport header (the
// big-endian length of what follows at 4, a word at 8 and their check
// value at 12) before the text header.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "comm/PacketTypes.h"
#include "comm/RequestHeader.h"
#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

// The text header of a text packet, the text after it.
#pragma pack(push, 1)
struct TextPacketHeader {
    BYTE marker;  // 1
    BYTE unused1;
    WORD version;  // 1
    SHORT function;
    // A request's tag (the requesting window), echoed in its answer.
    DWORD tag;
    BYTE unused2;
    DWORD textLength;
    std::int32_t result;
};
#pragma pack(pop)
static_assert(sizeof(TextPacketHeader) == 19 && offsetof(TextPacketHeader, function) == 4 &&
              offsetof(TextPacketHeader, textLength) == 11 && offsetof(TextPacketHeader, result) == 15);

namespace infoservicelayout {

// A 0x0C0A request: its length in the header's count, the packet's length
// (32 bits), the packet; within the packet's text header the function.
inline constexpr std::size_t kPacketLengthAt = kPayloadAt;
inline constexpr std::size_t kPacketAt = kPacketLengthAt + sizeof(std::uint32_t);
inline constexpr std::size_t kTextHeaderSize = sizeof(TextPacketHeader);
inline constexpr std::size_t kFunctionInHeader = offsetof(TextPacketHeader, function);
// An action request's packet: the sub-type (16 bits), the text's length
// (32 bits), the text.
inline constexpr WORD kActionSubType = 1974;
inline constexpr std::size_t kActionSubTypeAt = kPacketAt;
inline constexpr std::size_t kActionLengthAt = kActionSubTypeAt + sizeof(WORD);
inline constexpr std::size_t kActionTextAt = kActionLengthAt + sizeof(std::uint32_t);

}  // namespace infoservicelayout

// Column name to the column's values in row order.
using TextAnswerMap = std::map<CString, std::vector<CString>>;

// The check value of a transport header: its words at 4 and 8 as they lie
// in memory, each rotated by a count of its own, combined by exclusive or.
DWORD TextPacketCheckValue(DWORD lengthWord, DWORD headerWord);

// A text packet of the function (tag four bytes 0x08, result 0).
std::string BuildTextPacket(SHORT function, std::string_view text);
// The same with the requesting window as its tag; empty for an empty text.
std::string BuildTaggedTextPacket(std::string_view text, SHORT function, DWORD tag);
// The 0x0C0A request around a packet; key: the requesting window. Empty,
// with a line in the run log, when the request would be longer than its
// 16-bit count holds (32 767 bytes).
std::string WrapInfoServiceRequest(std::string_view packet, DWORD key);
// The 0x0C0A request of an action text (key=value lines): sub-type 1974
// and the text's length before it, no terminator; empty as above.
std::string WrapActionRequest(std::string_view text, DWORD key);

// Fills the template with the values: the template is cut at every "%",
// and value i is printed with "%" and piece i + 1 as its format, read as
// a number ("D"), a text ("S") or its first character ("C") by the
// piece's first letter; other pieces and their values are dropped. CR LF
// pairs go, commas become the separator 0x01. The finished 0x0C0A
// request; empty without values or when the template has too few "%".
std::string SendTextRequest(const std::vector<CString>& values, const CString& textTemplate, DWORD key, SHORT function);

// Splits the text at the first separator, which is searched by whole GBK
// characters: 1 with the head before it and the tail after it (the whole
// text and an empty tail when it is not there); 0 for an empty text or
// separator.
int SplitFirst(std::string_view text, std::string_view& head, std::string_view& tail, std::string_view separator);
// The pieces between the separators: inner empty pieces count, the empty
// piece after a last separator does not. Returns the count.
int SplitText(std::string_view text, std::vector<std::string_view>& pieces, std::string_view separator);

// Where the text of a checked 0x0C0A answer lies: its text header and the
// text, or a negative code (CheckTextAnswer's) with a message in error.
struct TextAnswerPlace {
    int code = 0;
    const BYTE* textHeader = nullptr;
    std::string_view text;
};
TextAnswerPlace LocateTextAnswer(const BYTE* data, std::size_t length, CString& error);
// Checks the data of a 0x0C0A answer (the bytes after its header) and
// parses its table into the map: 0, a negative code with a message in
// error, or the service's own result code (the message its first
// "error_info" value). The map is filled before the result code counts.
int CheckTextAnswer(TextAnswerMap& map, const BYTE* data, std::size_t length, CString& error);
// Parses a table text into the map and answers the text header's result.
int ParseTextAnswer(TextAnswerMap& map, const BYTE* textHeader, std::string_view text, CString& error);
