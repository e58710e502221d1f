#include "frame/PushReceivers.h"

#include <cstddef>
#include <vector>

#include "messages/RegisteredMessages.h"
#include "platform/afx/CWnd.h"
#include "platform/net/CommEvent.h"
#include "platform/win/MessageApi.h"

namespace {

std::vector<CWnd*>& PushReceiverList() {
    static std::vector<CWnd*> receivers;
    return receivers;
}

}  // namespace

void RegisterPushReceiver(CWnd* window) {
    if (window) PushReceiverList().push_back(window);
}

int UnregisterPushReceiver(CWnd* window) {
    std::vector<CWnd*>& receivers = PushReceiverList();
    if (!window || receivers.empty()) return 0;
    std::erase(receivers, window);
    return 1;
}

void BroadcastToPushReceivers(WPARAM wParam, CommEvent* event) {
    const std::vector<CWnd*>& receivers = PushReceiverList();
    // Downward, and tested against the current count at each step, so a
    // receiver that leaves the list while it is told disturbs no other.
    for (std::size_t i = receivers.size(); i-- > 0;) {
        if (i >= receivers.size()) continue;
        // A window that went takes nothing: the send finds no window.
        if (CWnd* receiver = receivers[i]) {
            ::SendMessage(receiver->m_hWnd, g_msgCommData, wParam, reinterpret_cast<LPARAM>(event));
        }
    }
}
