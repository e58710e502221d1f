#pragma once
// One pane of an indicator set: the formula drawn first and the formulas
// drawn over it. A set is written as the panes in order, each pane its
// names joined by "," and ended by ";" ("KLINE,MA;VOL;MACD;").

#include <vector>

#include "platform/base/CString.h"

struct IndicatorGroupEntry {
    CString first;
    std::vector<CString> further;

    bool operator==(const IndicatorGroupEntry&) const = default;
};

// The panes of a set's text; empty pieces are skipped, so ";;" reads as ";".
std::vector<IndicatorGroupEntry> ParseIndicatorSet(const CString& text);
