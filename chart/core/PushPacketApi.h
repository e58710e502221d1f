#pragma once
// The pushes of type 0x0A01 carry either quote records or, keyed 0x0A01,
// large trades: a 16-bit count at 16 and 20-byte trade records from 18,
// which a walk over quote records would take for quotes.

class PacketReader;

bool IsLargeOrderPush(const PacketReader& packet);
