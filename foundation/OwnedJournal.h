#pragma once
// The journal a process keeps while it replaces files, so that the next
// start can finish or undo what it left: the writer on the first line (its
// process id, the clock ticks from the machine's start at which it started
// and the machine's boot id; a journal of the earlier form holds the id
// alone), one line per entry ("1" or "0" for whether the entry was there
// before, then its name) and, once the work is whole, an end line. The
// update installer and the played day's rollback each keep one.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/WinTypes.h"
#include "platform/core/ProcessControl.h"

struct OwnedJournal {
    DWORD writer = 0;
    // Its boot and ticks; none in a journal of the earlier form.
    std::optional<plat::ProcessStart> writerStart;
    std::vector<std::pair<std::string, bool>> entries;  // name, there before
    bool ended = false;

    // Null for a text cut short, a line of no known form, an entry after
    // the end line, a name holding a control character (the system calls
    // end a name at a zero byte) or one isSafe refuses: such a journal
    // names nothing the caller may touch.
    static std::optional<OwnedJournal> Parse(std::string_view text, std::string_view endLine,
                                             const std::function<bool(std::string_view)>& isSafe);
    // The first line of a journal this process writes, its end included.
    static std::string WriterLine();
    // Whether the writer is another process that still runs: a process of
    // its id that started when it did. A journal of the earlier form names
    // the id alone: a process of that id that started after the journal
    // (at the program path) was last written is not its writer.
    bool WriterRuns(std::string_view journalPath) const;
};
