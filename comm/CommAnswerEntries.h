#pragma once
// "ZEL Comm Data" in a window's message map, taken as every other receiver
// takes an answer: the entry checks the report once (ReceivedAnswer) and
// hands a whole answer, of any request index (a window matches answers by
// its own key), to the window's OnAnswer; other reports go nowhere.
//
//   BEGIN_MESSAGE_MAP(CDlgBrokerList, CZelBaseDialog)
//       ON_COMM_ANSWER(&CDlgBrokerList::OnAnswer)   // int OnAnswer(const PacketReader& answer)
//   END_MESSAGE_MAP()
//
// A window whose requests share one key, where an earlier request's answer
// is stale, takes only answers of the latest request (pushes always are):
//
//       ON_COMM_CURRENT_ANSWER(&QorDlgSrvCondition::OnAnswer)
//
// A window that also follows its connections (logins, refusals, parts
// still arriving) takes every report and hands its answers on itself, so
// they still arrive at its one OnAnswer:
//
//       ON_COMM_REPORT(&CDataDownload::OnCommReport)  // LRESULT OnCommReport(const CommEvent& report)
//
//   LRESULT CDataDownload::OnCommReport(const CommEvent& report) {
//       if (const auto answer = ReceivedAnswer(&report, true)) return OnAnswer(*answer);
//       ...
//   }
//
// A window that passes reports on unread keeps ON_REGISTERED_MESSAGE.

#include "comm/AnswerReceiptApi.h"
#include "comm/PacketReader.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/MessageMap.h"
#include "platform/net/CommEvent.h"

class CommAnswerEntries {
public:
    // The dispatchers of the two entries; the result is the handler's, 0
    // for a report the entry does not hand on.
    static BOOL Answer(CCmdTarget* target, AFX_PMSG handler, plat::MessageCall& call);
    static BOOL CurrentAnswer(CCmdTarget* target, AFX_PMSG handler, plat::MessageCall& call);
    static BOOL Report(CCmdTarget* target, AFX_PMSG handler, plat::MessageCall& call);

private:
    static BOOL HandOn(CCmdTarget* target, AFX_PMSG handler, plat::MessageCall& call, bool anyRequestIndex);
};

#define ON_COMM_ANSWER(handler)                                           \
    {0, 0, 0, 0, &g_msgCommData, &CommAnswerEntries::Answer,              \
     plat::ToHandler(static_cast<int (ThisClass::*)(const PacketReader&)>(handler))},
#define ON_COMM_CURRENT_ANSWER(handler)                                   \
    {0, 0, 0, 0, &g_msgCommData, &CommAnswerEntries::CurrentAnswer,       \
     plat::ToHandler(static_cast<int (ThisClass::*)(const PacketReader&)>(handler))},
#define ON_COMM_REPORT(handler)                                           \
    {0, 0, 0, 0, &g_msgCommData, &CommAnswerEntries::Report,              \
     plat::ToHandler(static_cast<LRESULT (ThisClass::*)(const CommEvent&)>(handler))},
