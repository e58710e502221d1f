/*
 * Forwards a request list to the FrameServices sender, which takes codes before flags.
 */
#include "frame/RequestSenderApi.h"

#include "frame/FrameServices.h"

void SendRequestList(int requestIndex, std::vector<std::string>& packets, UINT flags, const StockRecordList& codes) {
    GetFrameServices().sendRequestList(requestIndex, packets, codes, flags);
}
