/*
 * Builds the text requests to the consulting service and takes its answers apart. Outgoing,
 * SendTextRequest fills a template, BuildTextPacket sets the text header before it and
 * WrapInfoServiceRequest the request header; a request that cannot be built comes back as an empty
 * string. Incoming, CheckTextAnswer lets LocateTextAnswer check the headers and find the text,
 * then ParseTextAnswer sorts the fields into a map from column name to values. A failed header
 * check ends this with a negative code before the map is touched.
 */
#include "comm/TextPacket.h"

#include <bit>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>

#include "comm/PacketWriter.h"
#include "foundation/RunLog.h"
#include "foundation/TextSplit.h"
#include "platform/base/ByteReader.h"
#include "platform/base/GbkText.h"

namespace textpacket {

constexpr std::size_t kTransportHeaderSize = 16;
constexpr std::size_t kTextHeaderSize = infoservicelayout::kTextHeaderSize;
constexpr std::size_t kLongFormTextOffset = 563;
constexpr SHORT kLongFormFunction = -30000;
constexpr char kSeparator = 0x01;
constexpr std::string_view kSeparatorText("\x01", 1);
constexpr char kVersionPrefix[] = "2003";
constexpr char kTableError[] = "行列返回错误！";

template <class T>
T ValueAt(const BYTE* bytes, std::size_t offset) {
    // Copied rather than cast, because the offsets need not be aligned for T. The caller must have
    // checked that the bytes are there.
    T value{};
    std::memcpy(&value, bytes + offset, sizeof value);
    return value;
}

template <class T>
void Append(std::string& bytes, T value) {
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Where the separator starts in the text, stepping by whole GBK
// characters; npos when it is not there.
std::size_t FindSeparator(std::string_view text, std::string_view separator) {
    // A byte below 0x40 is never part of a double-byte character.
    if (static_cast<unsigned char>(separator[0]) < 0x40) {
        return separator.size() == 1 ? text.find(separator[0]) : text.find(separator);
    }
    // The second byte of a GBK character can equal an ASCII character from 0x40 up, such as '|'
    // (0x7C), so a plain search could cut a character in two.
    for (std::size_t at = 0; at + separator.size() <= text.size(); at += plat::GbkCharLength(text, at)) {
        if (text.compare(at, separator.size(), separator) == 0) return at;
    }
    return std::string_view::npos;
}

// Piece printed with the value as its format says; nothing for a piece
// without a conversion letter. The letter counts in either case, and is
// printed lower-cased: "%S" and "%C" would read a wide text or character.
CString FormatPiece(const CString& piece, const CString& value) {
    // The letter must follow the percent sign directly: a piece such as "5d," starts with a digit
    // and prints nothing, its trailing text included.
    const char letter = piece.IsEmpty() ? '\0' : static_cast<char>(std::tolower(static_cast<unsigned char>(piece[0])));
    const CString format = "%" + CString(letter, 1) + piece.Mid(1);
    CString printed;
    switch (letter) {
        case 'd': printed.Format(format, std::atoi(value.IsEmpty() ? "0" : value.GetString())); break;
        case 's': printed.Format(format, value); break;
        case 'c': printed.Format(format, value.IsEmpty() ? '0' : value[0]); break;
        default: break;
    }
    return printed;
}

std::string TextPacket(SHORT function, std::string_view text, DWORD tag) {
    std::string packet;
    Append(packet, TextPacketHeader{1, 0, 1, function, tag, 0, static_cast<DWORD>(text.size()), 0});
    packet.append(text);
    return packet;
}

// The request of the packet's length (its header counts the whole
// request's length, in 16 bits), the packet still to be put; none, with a
// logged line, for a packet too long to be counted.
std::optional<PacketWriter> InfoServiceRequest(std::size_t packetSize, DWORD key) {
    const std::size_t total = packetSize + infoservicelayout::kPacketAt;
    if (total > static_cast<std::size_t>(std::numeric_limits<std::int16_t>::max())) {
        CString line;
        line.Format("资讯服务请求过长未发送:%lu字节", static_cast<unsigned long>(total));
        WriteRunLog(line);
        return std::nullopt;
    }
    RequestHeader header;
    header.type = kPacketInfoService;
    header.key = key;
    header.count = static_cast<std::int16_t>(total);
    PacketWriter request(header);
    // Both lengths are fixed by now, so the caller must put exactly packetSize bytes after this.
    request.Put(static_cast<std::uint32_t>(packetSize));
    return request;
}

int Fail(CString& error, LPCTSTR message, int code) {
    error = message;
    return code;
}

}  // namespace textpacket

// Takes both words as they stand in the transport header, the length still byte-swapped. Words 1
// and 1 give 0x80 ^ 0x2000 = 0x2080.
DWORD TextPacketCheckValue(DWORD lengthWord, DWORD headerWord) {
    return std::rotl(lengthWord, 7) ^ std::rotl(headerWord, 13);
}

std::string BuildTextPacket(SHORT function, std::string_view text) {
    return textpacket::TextPacket(function, text, 0x08080808);
}

std::string BuildTaggedTextPacket(std::string_view text, SHORT function, DWORD tag) {
    return text.empty() ? std::string() : textpacket::TextPacket(function, text, tag);
}

std::string WrapInfoServiceRequest(std::string_view packet, DWORD key) {
    std::optional<PacketWriter> request = textpacket::InfoServiceRequest(packet.size(), key);
    if (!request) return std::string();
    request->Bytes(packet);
    return request->Take();
}

std::string WrapActionRequest(std::string_view text, DWORD key) {
    // The sub-type and length that precede the text belong to the packet, so they are added to the
    // size counted in the request header.
    constexpr std::size_t kActionHead = infoservicelayout::kActionTextAt - infoservicelayout::kPacketAt;
    std::optional<PacketWriter> request = textpacket::InfoServiceRequest(text.size() + kActionHead, key);
    if (!request) return std::string();
    request->Put(infoservicelayout::kActionSubType);
    request->Put(static_cast<std::uint32_t>(text.size()));
    request->Bytes(text);
    return request->Take();
}

int SplitFirst(std::string_view text, std::string_view& head, std::string_view& tail, std::string_view separator) {
    if (text.empty() || separator.empty()) return 0;
    const std::size_t at = textpacket::FindSeparator(text, separator);
    head = text.substr(0, at);
    // Without a separator the head is the whole text and the tail is empty, which ends the loop in
    // SplitText.
    tail = at == std::string_view::npos ? std::string_view() : text.substr(at + separator.size());
    return 1;
}

int SplitText(std::string_view text, std::vector<std::string_view>& pieces, std::string_view separator) {
    pieces.clear();
    // The tail is written back into text, so each round takes the next piece. Empty pieces between
    // separators are kept, but a separator at the very end adds none: "a,,b," split at the comma
    // gives a, an empty piece and b.
    std::string_view head;
    while (SplitFirst(text, head, text, separator) != 0) pieces.push_back(head);
    return static_cast<int>(pieces.size());
}

std::string SendTextRequest(const std::vector<CString>& values, const CString& textTemplate, DWORD key,
                            SHORT function) {
    std::vector<CString> pieces;
    SplitString(textTemplate, "%", pieces);
    // The first piece is the text before the first percent sign, so n values need at least n + 1
    // pieces. Pieces beyond that are dropped.
    if (values.empty() || values.size() >= pieces.size()) return std::string();
    CString text = pieces[0];
    for (std::size_t i = 0; i < values.size(); ++i) text += textpacket::FormatPiece(pieces[i + 1], values[i]);
    text.Replace("\r\n", "");
    // Done after the values are in, so commas inside values become separators too. "N=%d,%s" with
    // 5 and ab gives "N=5", the byte 0x01 and "ab".
    text.Replace(',', textpacket::kSeparator);
    return WrapInfoServiceRequest(BuildTextPacket(function, text.str()), key);
}

TextAnswerPlace LocateTextAnswer(const BYTE* data, std::size_t length, CString& error) {
    namespace tp = textpacket;
    const auto failed = [&error](LPCTSTR message, int code) { return TextAnswerPlace{tp::Fail(error, message, code), nullptr, {}}; };
    const std::size_t prefix = sizeof tp::kVersionPrefix - 1;
    // The prefix is optional. When present, the length after it must match the remaining bytes
    // exactly, and the data then starts behind both.
    if (length >= prefix && std::memcmp(data, tp::kVersionPrefix, prefix) == 0) {
        if (length < prefix + 4) return {-1, nullptr, {}};
        if (tp::ValueAt<std::uint32_t>(data, prefix) != length - prefix - 4) return failed("Worning!!!!", -2);
        data += prefix + 4;
        length -= prefix + 4;
    }
    if (length < tp::kTransportHeaderSize) return failed("数据Tcp头长度错误", -3);
    const DWORD lengthWord = tp::ValueAt<DWORD>(data, 4);
    if (tp::ValueAt<DWORD>(data, 12) != TextPacketCheckValue(lengthWord, tp::ValueAt<DWORD>(data, 8))) {
        return failed("数据头校验错误", -4);
    }
    // The text header and its text must lie inside the data.
    const std::size_t textStart = tp::kTransportHeaderSize + tp::kTextHeaderSize;
    // This also keeps length - textStart below from wrapping around.
    if (__builtin_bswap32(lengthWord) < tp::kTextHeaderSize || length < textStart) {
        return failed("数据包Packet数据长度错误", -5);
    }
    const BYTE* textHeader = data + tp::kTransportHeaderSize;
    const auto* bytes = reinterpret_cast<const char*>(data);
    // The long form has its text at a fixed offset and running to the end of the data; the
    // header's text length is not used.
    if (tp::ValueAt<SHORT>(textHeader, offsetof(TextPacketHeader, function)) == tp::kLongFormFunction) {
        if (length <= tp::kLongFormTextOffset) return failed("验证(-30000)长度错误", -10);
        return {0, textHeader, std::string_view(bytes + tp::kLongFormTextOffset, length - tp::kLongFormTextOffset)};
    }
    const std::uint32_t textLength = tp::ValueAt<std::uint32_t>(textHeader, offsetof(TextPacketHeader, textLength));
    // Bytes left over behind the text are accepted; a text reaching past the data is not.
    if (textLength > length - textStart) return failed("数据包Packet数据长度错误", -5);
    return {0, textHeader, std::string_view(bytes + textStart, textLength)};
}

int CheckTextAnswer(TextAnswerMap& map, const BYTE* data, std::size_t length, CString& error) {
    const TextAnswerPlace place = LocateTextAnswer(data, length, error);
    return place.code != 0 ? place.code : ParseTextAnswer(map, place.textHeader, place.text, error);
}

int ParseTextAnswer(TextAnswerMap& map, const BYTE* textHeader, std::string_view text, CString& error) {
    namespace tp = textpacket;
    std::vector<std::string_view> fields;
    SplitText(text, fields, tp::kSeparatorText);
    // A lone field is no table but a message, so it is handed on as the error. An empty text
    // leaves the error as it was.
    if (fields.size() < 2) {
        if (!fields.empty()) error = CString(fields[0]);
        return -99;
    }
    // The counts are the service's: they must fit the fields that came.
    const std::size_t cells = fields.size() - 2;
    const long long columns = std::strtoll(std::string(fields[0]).c_str(), nullptr, 10);
    const long long rows = std::strtoll(std::string(fields[1]).c_str(), nullptr, 10);
    if (columns < 1) return tp::Fail(error, tp::kTableError, -1);
    // The names take one row of cells, hence the minus one: 2 columns and 3 rows need 8 cells, 8 /
    // 2 - 1 = 3. Columns not exceeding the cells keep the quotient at 1 or more, so the
    // subtraction cannot wrap. The division lets fewer than one row of surplus cells pass.
    if (rows < 0 || static_cast<unsigned long long>(columns) > cells ||
        cells / static_cast<std::size_t>(columns) - 1 != static_cast<unsigned long long>(rows)) {
        return tp::Fail(error, tp::kTableError, -99);
    }
    const auto width = static_cast<std::size_t>(columns);
    std::vector<CString> names;
    for (std::size_t column = 0; column < width; ++column) {
        names.emplace_back(fields[2 + column]);
        // Only the columns named in this answer are emptied; other entries already in the map
        // stay.
        map[names.back()].clear();
    }
    for (std::size_t row = 1; row <= static_cast<std::size_t>(rows); ++row) {
        for (std::size_t column = 0; column < width; ++column) {
            // Row 0 is the names, so values start at row 1: with width 2 the first value is field
            // 2 + 1 * 2 + 0 = 4.
            map[names[column]].emplace_back(fields[2 + row * width + column]);
        }
    }
    // Looked at only after the table is stored, because a failing service puts its message in the
    // error_info column. The map therefore holds the rows even when the result is not 0.
    const std::int32_t result = tp::ValueAt<std::int32_t>(textHeader, offsetof(TextPacketHeader, result));
    if (result == 0) return 0;
    const auto info = map.find("error_info");
    if (info != map.end() && !info->second.empty()) error = info->second.front();
    return result;
}
