/*
 * Passes on a report's answer when it is complete and, unless anyRequestIndex lifts that test,
 * current.
 */
#include "comm/AnswerReceiptApi.h"

std::optional<PacketReader> ReceivedAnswer(const CommEvent* report, bool anyRequestIndex) {
    const PacketReader answer = PacketReader::Of(report);
    if (!answer.IsComplete() || (!anyRequestIndex && !answer.IsCurrent())) return std::nullopt;
    return answer;
}
