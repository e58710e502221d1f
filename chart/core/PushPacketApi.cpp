/*
 * Tells large-trade pushes from quote pushes of the same type by key.
 */
#include "chart/core/PushPacketApi.h"

#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"

bool IsLargeOrderPush(const PacketReader& packet) {
    return packet.Type() == kPacketCodeList && packet.Key() == kPacketCodeList;
}
