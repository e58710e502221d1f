/*
 * Turns the flag word of an index record into what a list row shows: three state texts and a text
 * colour. Each function reads the flags afresh through ReviewFlags, so a changed record shows its
 * new state on the next call.
 */
#include "info/publish/InfoReviewStateApi.h"

#include "info/publish/InfoPublishApi.h"

namespace {

constexpr COLORREF kNewRowColor = 0xFF7F3F;
constexpr COLORREF kVoidedRowColor = 0x00C8C8;
constexpr COLORREF kReviewedRowColor = 0x64FF00;
constexpr COLORREF kReturnedRowColor = 0x0000FF;
constexpr COLORREF kOtherRowColor = 0xFF7F00;

}  // namespace

DWORD ReviewFlags(const InfoIndexRecord& record) { return record.Get<DWORD>(publishlayout::kReviewFlagsOffset); }

CString GetAuditStateText(const InfoIndexRecord& record) {
    return (ReviewFlags(record) & kReviewReviewed) != 0 ? "已审核" : "未审核";
}

CString GetReturnStateText(const InfoIndexRecord& record) {
    return (ReviewFlags(record) & kReviewReturned) != 0 ? "已退回" : "";
}

CString GetValidStateText(const InfoIndexRecord& record) {
    return (ReviewFlags(record) & kReviewVoided) != 0 ? "已作废" : "";
}

// The whole word is compared, so returned and reviewed together (0x8 + 0x1 = 0x9) gives false.
bool IsReturnedOnly(const InfoIndexRecord& record) { return ReviewFlags(record) == kReviewReturned; }

// Several flags can be set at once, and the order of the tests decides: voided comes before
// reviewed, and reviewed before returned. Flags 0x5 give the voided colour and 0x9 the reviewed
// one, while 0x2 alone falls through to the last line.
COLORREF ReviewRowColor(const InfoIndexRecord* record) {
    if (record == nullptr) return kOtherRowColor;
    const DWORD flags = ReviewFlags(*record);
    if (flags == 0) return kNewRowColor;
    if ((flags & kReviewVoided) != 0) return kVoidedRowColor;
    if ((flags & kReviewReviewed) != 0) return kReviewedRowColor;
    if ((flags & kReviewReturned) != 0) return kReturnedRowColor;
    return kOtherRowColor;
}
