#include "shell/StatusIndexRequestApi.h"

namespace {

StatusIndexRequestSender& InstalledIndexRequestSender() {
    static StatusIndexRequestSender sender = nullptr;
    return sender;
}

}  // namespace

void SetStatusIndexRequestSender(StatusIndexRequestSender sender) { InstalledIndexRequestSender() = sender; }

void SendStatusIndexRequests() {
    if (StatusIndexRequestSender sender = InstalledIndexRequestSender()) sender();
}
