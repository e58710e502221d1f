#pragma once
// The frame's own request lists (the initial transfer after a login) go
// through the request dispatcher of the chart layer above, which the
// program installs while it loads.

#include <string>
#include <vector>

#include "platform/base/WinTypes.h"

// The request index, the packets (the dispatcher takes those it sends)
// and the dispatcher's flags.
using RequestListSender = void (*)(int requestIndex, std::vector<std::string>& packets, UINT flags);

// Null takes the sender back.
void SetRequestListSender(RequestListSender sender);
// Nothing without a sender.
void SendRequestList(int requestIndex, std::vector<std::string>& packets, UINT flags);
