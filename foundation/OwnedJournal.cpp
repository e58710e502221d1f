/*
 * Turns a journal's text into its writer and entries, and decides whether that writer is still at
 * work. WriterLine composes the first line that ParseWriter later takes apart, so the two must
 * agree on form and limits. Parse accepts a journal whole or not at all, and WriterRuns then
 * compares the recorded identity with the process that holds the id now, falling back on the
 * journal's file time when only the id was recorded.
 */
#include "foundation/OwnedJournal.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "platform/core/ProcessApi.h"
#include "platform/sys/FileSystem.h"

namespace {

// A start time read from /proc and a file's time can be a second apart
// for the same moment.
constexpr std::int64_t kClockSlackSeconds = 2;

bool IsNumber(std::string_view text, std::size_t longest) {
    return !text.empty() && text.size() <= longest && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// WriterLine applies this test too, so it never writes a boot id that ParseWriter would refuse.
bool IsBootId(std::string_view text) {
    return !text.empty() && text.size() <= 64 &&
           text.find_first_not_of("0123456789abcdefABCDEF-") == std::string_view::npos;
}

// "<id>" or "<id> <ticks> <boot id>".
bool ParseWriter(std::string_view line, OwnedJournal& journal) {
    // "4711 98765 3f-a1" gives id 4711, ticks 98765 and boot id "3f-a1"; without a space, substr
    // takes the whole line as the id.
    const std::size_t idEnd = line.find(' ');
    const std::string_view id = line.substr(0, idEnd);
    if (!IsNumber(id, 10)) return false;
    journal.writer = static_cast<DWORD>(std::strtoul(std::string(id).c_str(), nullptr, 10));
    if (idEnd == std::string_view::npos) return true;
    const std::string_view rest = line.substr(idEnd + 1);
    const std::size_t ticksEnd = rest.find(' ');
    if (ticksEnd == std::string_view::npos) return false;
    const std::string_view ticks = rest.substr(0, ticksEnd);
    const std::string_view boot = rest.substr(ticksEnd + 1);
    if (!IsNumber(ticks, 20) || !IsBootId(boot)) return false;
    // The journal holds no wall-clock time, hence the 0; WriterRuns compares only boot and ticks
    // when this is set.
    journal.writerStart =
        plat::ProcessStart{std::string(boot), std::strtoull(std::string(ticks).c_str(), nullptr, 10), 0};
    return true;
}

// When the file was last written, in seconds since 1970.
std::optional<std::int64_t> WrittenAt(std::string_view path) {
    struct stat st {};
    std::filesystem::path host;
    if (!plat::StatPath(path, st, host)) return std::nullopt;
    return static_cast<std::int64_t>(st.st_mtim.tv_sec);
}

}  // namespace

std::optional<OwnedJournal> OwnedJournal::Parse(std::string_view text, std::string_view endLine,
                                                const std::function<bool(std::string_view)>& isSafe) {
    OwnedJournal journal;
    bool first = true;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // Each line must be closed by a newline, so a last line cut off in writing refuses the
        // journal.
        if (end == std::string_view::npos) return std::nullopt;
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        if (first) {
            if (!ParseWriter(line, journal)) return std::nullopt;
            first = false;
        } else if (line == endLine) {
            journal.ended = true;
        } else if (line.size() > 1 && (line[0] == '0' || line[0] == '1') && !journal.ended &&
                   !plat::HoldsControlByte(line.substr(1)) && isSafe(line.substr(1))) {
            // "1a.dat" becomes the name "a.dat" with true.
            journal.entries.emplace_back(std::string(line.substr(1)), line[0] == '1');
        } else {
            return std::nullopt;
        }
    }
    // An empty text never reached the writer line and gives null.
    return first ? std::nullopt : std::optional<OwnedJournal>(std::move(journal));
}

std::string OwnedJournal::WriterLine() {
    const DWORD self = GetCurrentProcessId();
    std::string line = std::to_string(self);
    if (const std::optional<plat::ProcessStart> start = plat::ProcessStartOf(self); start && IsBootId(start->boot)) {
        line.append(" ").append(std::to_string(start->ticks)).append(" ").append(start->boot);
    }
    return line + "\n";
}

bool OwnedJournal::WriterRuns(std::string_view journalPath) const {
    // 0 is the unset writer, and this process is not "another" one.
    if (writer == 0 || writer == GetCurrentProcessId()) return false;
    const std::optional<plat::ProcessStart> running = plat::ProcessStartOf(writer);
    if (!running) return false;
    // Ticks restart with the machine, so they identify a process only together with the boot id.
    if (writerStart) return running->boot == writerStart->boot && running->ticks == writerStart->ticks;
    const std::optional<std::int64_t> written = WrittenAt(journalPath);
    // Written at 1000, a process started at 1002 still counts as the writer, one started at 1003
    // does not. An unreadable file time counts as running.
    return !written || running->time <= *written + kClockSlackSeconds;
}
