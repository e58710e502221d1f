#include "comm/TextPacket.h"

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "foundation/TextSplit.h"
#include "platform/base/ByteReader.h"

namespace textpacket {

constexpr std::size_t kRequestHeaderSize = 20;
constexpr std::size_t kTransportHeaderSize = 16;
constexpr std::size_t kTextHeaderSize = 19;
constexpr std::size_t kLongFormTextOffset = 563;
constexpr SHORT kLongFormFunction = -30000;
constexpr char kSeparator = 0x01;
constexpr char kVersionPrefix[] = "2003";
constexpr char kTableError[] = "行列返回错误！";

template <class T>
T ValueAt(const BYTE* bytes, std::size_t offset) {
    T value{};
    std::memcpy(&value, bytes + offset, sizeof value);
    return value;
}

template <class T>
void Append(std::string& bytes, T value) {
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// The pieces between the separators; the empty piece after a last
// separator does not count.
std::vector<std::string_view> SplitFields(std::string_view text) {
    std::vector<std::string_view> fields;
    while (!text.empty()) {
        const std::size_t at = text.find(kSeparator);
        fields.push_back(text.substr(0, at));
        text = at == std::string_view::npos ? std::string_view() : text.substr(at + 1);
    }
    return fields;
}

// Piece printed with the value as its format says; nothing for a piece
// without a conversion letter.
CString FormatPiece(const CString& piece, const CString& value) {
    const CString format = "%" + piece;
    CString printed;
    switch (piece.IsEmpty() ? '\0' : piece[0]) {
        case 'd':
        case 'D': printed.Format(format, std::atoi(value.IsEmpty() ? "0" : value.GetString())); break;
        case 's':
        case 'S': printed.Format(format, value); break;
        case 'c':
        case 'C': printed.Format(format, value.IsEmpty() ? '0' : value[0]); break;
        default: break;
    }
    return printed;
}

int Fail(CString& error, LPCTSTR message, int code) {
    error = message;
    return code;
}

}  // namespace textpacket

DWORD TextPacketCheckValue(DWORD lengthWord, DWORD headerWord) {
    return std::rotl(lengthWord, 7) ^ std::rotl(headerWord, 13);
}

std::string BuildTextPacket(SHORT function, std::string_view text) {
    std::string packet;
    packet += '\x01';
    packet += '\0';
    textpacket::Append<WORD>(packet, 1);
    textpacket::Append<SHORT>(packet, function);
    packet.append(4, '\x08');
    packet += '\0';
    textpacket::Append<DWORD>(packet, static_cast<DWORD>(text.size()));
    textpacket::Append<std::int32_t>(packet, 0);
    packet.append(text);
    return packet;
}

std::string WrapInfoServiceRequest(std::string_view packet, DWORD key) {
    const std::size_t size = packet.size() + textpacket::kRequestHeaderSize + 4;
    std::string request;
    textpacket::Append<WORD>(request, kPacketInfoService);
    request.append(2, '\0');
    textpacket::Append<DWORD>(request, key);
    request.append(8, '\0');
    textpacket::Append<WORD>(request, static_cast<WORD>(size));
    request.append(2, '\0');
    textpacket::Append<DWORD>(request, static_cast<DWORD>(packet.size()));
    request.append(packet);
    return request;
}

std::string SendTextRequest(const std::vector<CString>& values, const CString& textTemplate, DWORD key,
                            SHORT function) {
    std::vector<CString> pieces;
    SplitString(textTemplate, "%", pieces);
    if (values.empty() || values.size() >= pieces.size()) return std::string();
    CString text = pieces[0];
    for (std::size_t i = 0; i < values.size(); ++i) text += textpacket::FormatPiece(pieces[i + 1], values[i]);
    text.Replace("\r\n", "");
    text.Replace(',', textpacket::kSeparator);
    return WrapInfoServiceRequest(BuildTextPacket(function, text.str()), key);
}

int CheckTextAnswer(TextAnswerMap& map, const BYTE* data, std::size_t length, CString& error) {
    namespace tp = textpacket;
    const std::size_t prefix = sizeof tp::kVersionPrefix - 1;
    if (length >= prefix && std::memcmp(data, tp::kVersionPrefix, prefix) == 0) {
        if (length < prefix + 4) return -1;
        if (tp::ValueAt<std::uint32_t>(data, prefix) != length - prefix - 4) return tp::Fail(error, "Worning!!!!", -2);
        data += prefix + 4;
        length -= prefix + 4;
    }
    if (length < tp::kTransportHeaderSize) return tp::Fail(error, "数据Tcp头长度错误", -3);
    const DWORD lengthWord = tp::ValueAt<DWORD>(data, 4);
    if (tp::ValueAt<DWORD>(data, 12) != TextPacketCheckValue(lengthWord, tp::ValueAt<DWORD>(data, 8))) {
        return tp::Fail(error, "数据头校验错误", -4);
    }
    // The text header and its text must lie inside the data.
    const std::size_t textStart = tp::kTransportHeaderSize + tp::kTextHeaderSize;
    if (__builtin_bswap32(lengthWord) < tp::kTextHeaderSize || length < textStart) {
        return tp::Fail(error, "数据包Packet数据长度错误", -5);
    }
    const BYTE* textHeader = data + tp::kTransportHeaderSize;
    if (tp::ValueAt<SHORT>(textHeader, 4) == tp::kLongFormFunction) {
        if (length <= tp::kLongFormTextOffset) return tp::Fail(error, "验证(-30000)长度错误", -10);
        const auto* text = reinterpret_cast<const char*>(data) + tp::kLongFormTextOffset;
        return ParseTextAnswer(map, textHeader, std::string_view(text, length - tp::kLongFormTextOffset), error);
    }
    const std::uint32_t textLength = tp::ValueAt<std::uint32_t>(textHeader, 11);
    if (textLength > length - textStart) return tp::Fail(error, "数据包Packet数据长度错误", -5);
    return ParseTextAnswer(map, textHeader, std::string_view(reinterpret_cast<const char*>(data) + textStart, textLength),
                           error);
}

int ParseTextAnswer(TextAnswerMap& map, const BYTE* textHeader, std::string_view text, CString& error) {
    namespace tp = textpacket;
    const std::vector<std::string_view> fields = tp::SplitFields(text);
    if (fields.size() < 2) {
        if (!fields.empty()) error = CString(fields[0]);
        return -99;
    }
    // The counts are the service's: they must fit the fields that came.
    const std::size_t cells = fields.size() - 2;
    const long long columns = std::strtoll(std::string(fields[0]).c_str(), nullptr, 10);
    const long long rows = std::strtoll(std::string(fields[1]).c_str(), nullptr, 10);
    if (columns < 1) return tp::Fail(error, tp::kTableError, -1);
    if (rows < 0 || static_cast<unsigned long long>(columns) > cells ||
        cells / static_cast<std::size_t>(columns) - 1 != static_cast<unsigned long long>(rows)) {
        return tp::Fail(error, tp::kTableError, -99);
    }
    const auto width = static_cast<std::size_t>(columns);
    std::vector<CString> names;
    for (std::size_t column = 0; column < width; ++column) {
        names.emplace_back(fields[2 + column]);
        map[names.back()].clear();
    }
    for (std::size_t row = 1; row <= static_cast<std::size_t>(rows); ++row) {
        for (std::size_t column = 0; column < width; ++column) {
            map[names[column]].emplace_back(fields[2 + row * width + column]);
        }
    }
    const std::int32_t result = tp::ValueAt<std::int32_t>(textHeader, 15);
    if (result == 0) return 0;
    const auto info = map.find("error_info");
    if (info != map.end() && !info->second.empty()) error = info->second.front();
    return result;
}
