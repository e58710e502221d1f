#pragma once
// The journal a process keeps while it replaces files, so that the next
// start can finish or undo what it left: the writer's process id on the
// first line, one line per entry ("1" or "0" for whether the entry was
// there before, then its name) and, once the work is whole, an end line.
// The update installer and the played day's rollback each keep one.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/WinTypes.h"

struct OwnedJournal {
    DWORD writer = 0;
    std::vector<std::pair<std::string, bool>> entries;  // name, there before
    bool ended = false;

    // Null for a text cut short, a line of no known form, an entry after
    // the end line, a name holding a control character (the system calls
    // end a name at a zero byte) or one isSafe refuses: such a journal
    // names nothing the caller may touch.
    static std::optional<OwnedJournal> Parse(std::string_view text, std::string_view endLine,
                                             const std::function<bool(std::string_view)>& isSafe);
    // Whether the writer is another process that still runs.
    bool WriterRuns() const;
};
