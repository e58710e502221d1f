#include "frame/RequestSenderApi.h"

namespace {

RequestListSender& InstalledRequestListSender() {
    static RequestListSender sender = nullptr;
    return sender;
}

}  // namespace

void SetRequestListSender(RequestListSender sender) { InstalledRequestListSender() = sender; }

void SendRequestList(int requestIndex, std::vector<std::string>& packets, UINT flags) {
    if (RequestListSender sender = InstalledRequestListSender()) sender(requestIndex, packets, flags);
}
