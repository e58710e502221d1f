/*
 * Offers a request packet to a server connection first and to the offline target second. A nonzero
 * result from Send or AnswerRequest counts as taken and ends the search.
 */
#include "comm/RequestRoute.h"

#include "comm/OfflineRequestTarget.h"
#include "comm/ServerKinds.h"
#include "foundation/CPublicData.h"

namespace {

// The option that lets local files answer every request.
constexpr std::int32_t kLocalAnswersOptionKey = 26209;

// An option that is not found counts as switched on; a value that does not begin with 1 gives 0.
DWORD LocalAnswersOption() {
    const OptionItem* option = GetPublicData()->GetOptionByKey(kLocalAnswersOptionKey);
    return option == nullptr || option->value.Left(1) == "1" ? 1 : 0;
}

}  // namespace

RequestRoute RouteRequestPacket(CommDataManager& manager, const void* packet, int length, int kind) {
    if (packet == nullptr || length <= 0) return RequestRoute::Dropped;
    if (kind == -1) kind = GetRequestServerKind(packet, length);
    if (kind == -1) return RequestRoute::Dropped;
    CommConnection* connection = manager.FindConnectedChannel(kind);
    if (connection != nullptr && connection->Send(packet, length) != 0) return RequestRoute::Server;
    OfflineRequestTarget* target = GetOfflineRequestTarget();
    if (target == nullptr) return RequestRoute::Dropped;
    // The handle is checked after the failed send: a channel without one is treated like no
    // channel, and the option is not consulted.
    const DWORD option = connection != nullptr && connection->HasHandle() ? LocalAnswersOption() : 1;
    return target->AnswerRequest(packet, static_cast<DWORD>(length), option) != 0 ? RequestRoute::Offline
                                                                               : RequestRoute::Dropped;
}
