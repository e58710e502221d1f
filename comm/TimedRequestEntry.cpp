/*
 * Strips the wrapper only when type and size both fit; otherwise the entry passes through.
 */
#include "comm/TimedRequestEntry.h"

#include "comm/PacketTypes.h"

PacketReader UnwrapTimedEntry(const PacketReader& entry) {
    if (entry.Type() != kPacketTimedEntry || !entry.Holds(0, kTimedEntryWrapperSize)) return entry;
    return entry.Slice(kTimedEntryWrapperSize, entry.Length() - kTimedEntryWrapperSize);
}
