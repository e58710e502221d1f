/*
 * Builds answers in the layout that LocateTextAnswer and ParseTextAnswer take apart. The table
 * text gets its text and transport headers first, then optionally the version prefix, and last the
 * outer header with the window key.
 */
#include "comm/TextAnswerApi.h"

#include <cstdint>
#include <cstring>

#include "comm/PacketTypes.h"
#include "comm/TextPacket.h"

namespace {

constexpr std::size_t kAnswerTextHeaderSize = 19;
constexpr std::size_t kAnswerResultOffset = 15;
// The transport header's word that feeds the check value.
constexpr DWORD kAnswerHeaderWord = 0x5A5A1234;

template <class T>
std::string AnswerBytesOf(T value) {
    return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

}  // namespace

std::string BuildTableText(const std::vector<std::string>& columns, const std::vector<std::vector<std::string>>& rows) {
    // Columns a and b with one row 1, 2 give the fields 2, 1, a, b, 1, 2. Rows must be as wide as
    // the column list, since the reader finds a cell by row times width.
    std::string text = std::to_string(columns.size()) + '\x01' + std::to_string(rows.size()) + '\x01';
    for (const std::string& column : columns) text += column + '\x01';
    for (const auto& row : rows) {
        for (const std::string& field : row) text += field + '\x01';
    }
    return text;
}

std::string BuildTextAnswerData(const std::string& text, int result, SHORT function) {
    std::string header = BuildTextPacket(function, text).substr(0, kAnswerTextHeaderSize);
    std::memcpy(header.data() + kAnswerResultOffset, &result, sizeof result);
    // Counts the text header and the text but not the transport header: 19 + 5 gives 24. The check
    // value is taken over the swapped word, as the reader does.
    const DWORD length = __builtin_bswap32(static_cast<DWORD>(header.size() + text.size()));
    return AnswerBytesOf<DWORD>(0) + AnswerBytesOf(length) + AnswerBytesOf(kAnswerHeaderWord) +
           AnswerBytesOf(TextPacketCheckValue(length, kAnswerHeaderWord)) + header + text;
}

std::string PrefixTextAnswerData(const std::string& data) {
    return "2003" + AnswerBytesOf(static_cast<std::uint32_t>(data.size())) + data;
}

std::string BuildInfoServiceAnswer(DWORD key, const std::string& data) {
    std::string answer(20, '\0');
    const WORD type = kPacketInfoService;
    const auto length = static_cast<std::uint32_t>(data.size());
    std::memcpy(answer.data(), &type, sizeof type);
    std::memcpy(answer.data() + 4, &key, sizeof key);
    std::memcpy(answer.data() + 16, &length, sizeof length);
    return answer + data;
}
