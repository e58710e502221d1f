#include "chart/core/ChartSetupRecord.h"

#include <cstring>

#include "foundation/TextSplit.h"
#include "platform/base/GbkText.h"

namespace {

bool IsSetupBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// How many bytes of text, up to limit, end on a whole character.
std::size_t WholeCharacters(const char* text, std::size_t length, std::size_t limit) {
    std::size_t end = 0;
    while (end < length) {
        const std::size_t step = plat::IsGbkLeadByte(static_cast<unsigned char>(text[end])) && end + 1 < length ? 2 : 1;
        if (end + step > limit) break;
        end += step;
    }
    return end;
}

}  // namespace

ChartSetupRecord::ChartSetupRecord() : value(0) { page.Clear(); }

CString ChartPeriodBlock::GetCaption() const {
    const std::size_t length = strnlen(caption, kCaptionLength);
    // The end of the last run of blanks that reaches the end, walked by
    // characters so that a trail byte is never taken for a blank.
    std::size_t end = 0;
    for (std::size_t at = 0; at < length;) {
        const bool lead = plat::IsGbkLeadByte(static_cast<unsigned char>(caption[at])) && at + 1 < length;
        at += lead ? 2 : 1;
        if (lead || !IsSetupBlank(caption[at - 1])) end = at;
    }
    std::size_t begin = 0;
    while (begin < end && IsSetupBlank(caption[begin])) ++begin;
    return CString(caption + begin, static_cast<int>(end - begin));
}

void ChartPeriodBlock::SetCaption(const CString& text) {
    std::memset(caption, 0, sizeof caption);
    const std::size_t length = static_cast<std::size_t>(text.GetLength());
    std::memcpy(caption, text.GetString(), WholeCharacters(text.GetString(), length, kCaptionLength));
}

int ChartPeriodBlock::SplitTextLines(std::vector<CString>& lines) const {
    return SplitString(CString(text, static_cast<int>(strnlen(text, kTextLength))), "\r\n", lines);
}
