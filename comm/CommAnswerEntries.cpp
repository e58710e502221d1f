/*
 * Unpacks a communication message for a window's message map and calls the window's handler with a
 * typed argument. Answer and CurrentAnswer share HandOn and differ only in whether any request
 * index is accepted, while Report skips the answer check.
 */
#include "comm/CommAnswerEntries.h"

#include <bit>

namespace {

const CommEvent* ReportOf(const plat::MessageCall& call) { return reinterpret_cast<const CommEvent*>(call.lParam); }

}  // namespace

BOOL CommAnswerEntries::Answer(CCmdTarget* target, AFX_PMSG handler, plat::MessageCall& call) {
    return HandOn(target, handler, call, true);
}

BOOL CommAnswerEntries::CurrentAnswer(CCmdTarget* target, AFX_PMSG handler, plat::MessageCall& call) {
    return HandOn(target, handler, call, false);
}

// Returns TRUE on every path; a result of 0 can mean that the handler was not called.
BOOL CommAnswerEntries::HandOn(CCmdTarget* target, AFX_PMSG handler, plat::MessageCall& call, bool anyRequestIndex) {
    call.result = 0;
    const CommEvent* report = ReportOf(call);
    if (report == nullptr || report->eventCode != CommEvent::kAnswerData) return TRUE;
    const auto answer = ReceivedAnswer(report, anyRequestIndex);
    if (!answer) return TRUE;
    // The signature must match the one the ON_COMM_ANSWER macros cast to, because the stored
    // pointer no longer carries its type.
    const auto onAnswer = std::bit_cast<int (CCmdTarget::*)(const PacketReader&)>(handler);
    call.result = (target->*onAnswer)(*answer);
    return TRUE;
}

BOOL CommAnswerEntries::Report(CCmdTarget* target, AFX_PMSG handler, plat::MessageCall& call) {
    call.result = 0;
    const CommEvent* report = ReportOf(call);
    if (report == nullptr) return TRUE;
    // Here the handler returns LRESULT, as ON_COMM_REPORT requires.
    const auto onReport = std::bit_cast<LRESULT (CCmdTarget::*)(const CommEvent&)>(handler);
    call.result = (target->*onReport)(*report);
    return TRUE;
}
