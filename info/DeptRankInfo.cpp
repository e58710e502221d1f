/*
 * Fills, checks and exports a fixed-size person record. Set depends on Reset running first, since
 * texts are laid over its spaces.
 */
#include "info/DeptRankInfo.h"

#include <cstring>
#include <string_view>

#include "comm/FixedText.h"

namespace {

// Null leaves the field all spaces; a shorter text leaves spaces behind it, as no terminator is
// written.
void CopyPersonText(char* field, std::size_t width, LPCSTR text) {
    if (text == nullptr) return;
    const std::string_view kept = CutFixedText(FixedTextView(text, width + 1), width);
    std::memcpy(field, kept.data(), kept.size());
}

}  // namespace

void DeptRankInfo::Reset() {
    std::memcpy(tag, kTag, kTagSize);
    kind = kResetKind;
    std::memset(first, ' ', sizeof first);
    std::memset(second, ' ', sizeof second);
}

BOOL DeptRankInfo::IsValid() const { return std::memcmp(tag, kTag, kTagSize) == 0; }

void DeptRankInfo::Set(BYTE newKind, LPCSTR firstText, LPCSTR secondText) {
    Reset();
    kind = newKind;
    CopyPersonText(first, sizeof first, firstText);
    CopyPersonText(second, sizeof second, secondText);
}

// The length is passed because the record has no terminating zero.
CString DeptRankInfo::ToText() const { return CString(reinterpret_cast<const char*>(this), static_cast<int>(kSize)); }
