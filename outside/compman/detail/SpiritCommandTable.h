#pragma once
// What the keyboard spirit offers besides securities: the numeric
// shortcuts of the report and information pages, the block pages of the
// first system blocks, the chart periods and the pages registered with
// their keyboard codes. Keys are upper case.

#include <optional>
#include <vector>

#include "outside/compman/PageKeyRecord.h"
#include "outside/compman/detail/SpiritMatch.h"

namespace compman {

struct SpiritCommand {
    SpiritMatch match;
    // When set, the caption is this market's category name followed by
    // the caption's own text.
    WORD market = 0;

    // The match as the list shows it.
    SpiritMatch Resolved() const;
};

class SpiritCommandTable {
public:
    // The shortcuts and periods.
    SpiritCommandTable();

    const std::vector<SpiritCommand>& Shortcuts() const { return shortcuts_; }
    const std::vector<SpiritCommand>& Pages() const { return pages_; }
    // "51" to "58": the first eight names of the system block list, as
    // they are now.
    std::vector<SpiritCommand> ListedBlocks() const;

    // A page's code replaces an earlier code of the same page (page names
    // compare without case); false for an empty code.
    bool AddPage(const PageKeyRecord& record);
    // False when the page had no code.
    bool RemovePage(const PageKeyRecord& record);

    // A command the text itself names: a period of any length ("3RX"
    // three days, "45FZ" minutes, "10MZ" seconds) or a four-digit ranking
    // code; none when the table holds the key already.
    std::optional<SpiritCommand> Generated(const CString& upperText) const;

private:
    std::vector<SpiritCommand> shortcuts_;
    std::vector<SpiritCommand> pages_;
};

}  // namespace compman
