#pragma once
// The frame's own request lists (the initial transfer after a login) go
// through the request dispatcher of the chart layer above, an entry of
// FrameServices.

#include <string>
#include <vector>

#include "frame/CodeListRequestApi.h"
#include "platform/base/WinTypes.h"

// The request index, the packets (the dispatcher takes those it sends),
// the stocks whose pushes are wanted and the dispatcher's flags.
using RequestListSender = void (*)(int requestIndex, std::vector<std::string>& packets, const StockRecordList& codes,
                                   UINT flags);

// Through the sender of FrameServices.
void SendRequestList(int requestIndex, std::vector<std::string>& packets, UINT flags,
                     const StockRecordList& codes = {});
