#include "foundation/OwnedJournal.h"

#include <algorithm>
#include <cstdlib>

#include "platform/core/ProcessApi.h"

namespace {

bool HoldsControlCharacter(std::string_view name) {
    return std::any_of(name.begin(), name.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

bool IsProcessNumber(std::string_view line) {
    return !line.empty() && line.size() <= 10 && line.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

std::optional<OwnedJournal> OwnedJournal::Parse(std::string_view text, std::string_view endLine,
                                                const std::function<bool(std::string_view)>& isSafe) {
    OwnedJournal journal;
    bool first = true;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) return std::nullopt;
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        if (first) {
            if (!IsProcessNumber(line)) return std::nullopt;
            journal.writer = static_cast<DWORD>(std::strtoul(std::string(line).c_str(), nullptr, 10));
            first = false;
        } else if (line == endLine) {
            journal.ended = true;
        } else if (line.size() > 1 && (line[0] == '0' || line[0] == '1') && !journal.ended &&
                   !HoldsControlCharacter(line.substr(1)) && isSafe(line.substr(1))) {
            journal.entries.emplace_back(std::string(line.substr(1)), line[0] == '1');
        } else {
            return std::nullopt;
        }
    }
    return first ? std::nullopt : std::optional<OwnedJournal>(std::move(journal));
}

bool OwnedJournal::WriterRuns() const {
    if (writer == 0 || writer == GetCurrentProcessId()) return false;
    return plat::IsProcessRunning(writer);
}
