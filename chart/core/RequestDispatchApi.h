#pragma once
// The program-wide request dispatcher. A window takes a fresh request
// index, stamps its low byte into its packets and hands them with the
// stocks it wants pushed to SendRequestPackets, which groups them by
// server kind, adds the code-list subscriptions, packs each group into a
// batch packet (0x8FFE) and sends it through SendCommRequest, at once or
// after 150 ms on the platform clock; a newer delayed send replaces the
// waiting one, so a burst of requests reaches the server once. Main
// thread only.

#include <string>

#include "chart/core/RequestList.h"
#include "comm/PacketTypes.h"
#include "comm/RequestIndexApi.h"
#include "platform/base/WinTypes.h"

class CWnd;
class CodeListRequests;

inline constexpr UINT kRequestDelayMs = 150;

// Sends the list (see the source for the steps); always 1.
int SendRequestPackets(RequestList& list);
// Packs the packets, with the code-list requests of lists when given,
// into one batch packet and hands it over through out or sends it to the
// kind; the packets are emptied. A send of more entries than a batch
// counts goes as several batches. 0 when there was nothing to pack or
// more than one batch for out.
int PackAndSendRequests(int index, std::vector<std::string>& packets, const CodeListRequests* lists, UINT flags,
                        int kind, int operatorBits, std::string* out);

// The hidden window whose timer delays sends, made on the first call and
// kept to the end of the program.
CWnd* CreateRequestTimerWindow();
// Discards the send still waiting for its timer, if any (at the end of
// the program).
void DiscardPendingRequests();
