/*
 * Builds the bytes a text service would answer with, from the innermost layer outwards: a table as
 * separated text, that text behind its text and transport headers, and the result behind a 20-byte
 * packet header.
 */
#include "tests/comm/TextPacketAnswers.h"

#include <cstdint>
#include <cstring>

#include "comm/TextPacket.h"

namespace commtest {
namespace {

template <class T>
std::string BytesOf(T value) {
    return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

}  // namespace

std::string TableText(const std::vector<std::string>& columns, const std::vector<std::vector<std::string>>& rows) {
    std::string text = std::to_string(columns.size()) + '\x01' + std::to_string(rows.size()) + '\x01';
    for (const std::string& column : columns) text += column + '\x01';
    for (const auto& row : rows) {
        for (const std::string& field : row) text += field + '\x01';
    }
    return text;
}

std::string TextAnswerData(const std::string& text, int result, SHORT function) {
    std::string header = BuildTextPacket(function, text).substr(0, 19);
    // The result code takes the last four of the 19 header bytes, 15 to 18.
    std::memcpy(header.data() + 15, &result, sizeof result);
    // The length goes out high byte first and leaves out the 16 transport bytes; the check value
    // is computed from this swapped form.
    const DWORD length = __builtin_bswap32(static_cast<DWORD>(header.size() + text.size()));
    const DWORD word = 0x5A5A1234;
    return BytesOf<DWORD>(0) + BytesOf(length) + BytesOf(word) + BytesOf(TextPacketCheckValue(length, word)) + header +
           text;
}

std::string InfoServiceAnswer(DWORD key, const std::string& data) {
    // Bytes not written below stay zero.
    std::string answer(20, '\0');
    const WORD type = kPacketInfoService;
    const auto length = static_cast<std::uint32_t>(data.size());
    std::memcpy(answer.data(), &type, sizeof type);
    std::memcpy(answer.data() + 4, &key, sizeof key);
    std::memcpy(answer.data() + 16, &length, sizeof length);
    return answer + data;
}

}  // namespace commtest
