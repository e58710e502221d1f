/*
 * Checks each report from the view before passing it on, so OnAnswer and OnInfoAnswer run only
 * with a packet that passed its check.
 */
#include "chart/core/CDataReceiver.h"

#include "comm/AnswerReceiptApi.h"
#include "comm/PacketReader.h"

void CDataReceiver::ReceiveAnswer(const CommEvent* report, CKxView* view) {
    if (const auto answer = ReceivedAnswer(report, TakesEveryRequestIndex())) OnAnswer(*answer, view);
}

void CDataReceiver::ReceiveInfoAnswer(const CommEvent* report, CKxView* view) {
    const PacketReader answer = PacketReader::Of(report);
    if (answer.IsComplete()) OnInfoAnswer(answer, view);
}
