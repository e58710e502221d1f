// The status bar's index tickers are asked for through the dispatcher: at
// once, so that a page's waiting send is neither replaced nor replacing,
// and without code lists, which would reset the server's pushes of the
// page's stocks. The local files answer them too.

#include "chart/core/TickerRequestApi.h"

#include "chart/core/RequestDispatchApi.h"
#include "frame/CommRequestApi.h"
#include "frame/StatusIndexRequestApi.h"
#include "shell/StatusIndexRequestApi.h"

void SendTickerRequests() {
    RequestList list;
    if (MakeStatusIndexRequests(list.packets) == 0) return;
    list.requestIndex = NextRequestIndex(1);
    list.flags = kRequestNoSubscription | kRequestSendNow | kSendAlsoOffline;
    SendRequestPackets(list);
}
