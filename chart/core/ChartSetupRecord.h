#pragma once
// The set-up record of a chart page: a leading value, the page record it
// opens and the period block the technical-analysis region takes its
// page byte, period and caption from; the block ends in a text of lines.

#include <cstdint>
#include <vector>

#include "formula/ViewParamBlock.h"
#include "platform/base/CString.h"

#pragma pack(push, 1)
struct ChartPeriodBlock {
    static constexpr int kCaptionLength = 32;
    static constexpr int kTextLength = 1024;

    // The caption's 32 characters up to the first NUL, without leading
    // and trailing single-byte white space; a double-byte character (the
    // full-width space too) is never split or removed.
    CString GetCaption() const;
    // The caption padded with NULs; a longer one is cut before a
    // double-byte character that would not fit.
    void SetCaption(const CString& caption);
    // The text split at every "\r\n" into lines, empty ones included; the
    // piece after the last separator always counts. The number of lines.
    int SplitTextLines(std::vector<CString>& lines) const;

    // Handed on unchanged to the technical-analysis region.
    std::uint8_t flag;
    std::int32_t period;
    char caption[kCaptionLength];
    char text[kTextLength];
};
#pragma pack(pop)

struct ChartSetupRecord {
    // The value 0 and an empty page record; the period block is left for
    // whoever fills the record.
    ChartSetupRecord();

    std::uint32_t value;
    ViewParamBlock page;
    ChartPeriodBlock period;
};
