#pragma once
// Starting an answer packet from its request and delivering it to the
// session's window as a server's answer arrives: the transport's CommEvent
// record with event code 32, sent twice, first "arriving" with nothing
// received, then "complete".

#include "comm/MarketTables.h"
#include "comm/PacketReader.h"
#include "comm/PacketWriter.h"

// An answer started with the request's type, sequence, 32-bit key and
// 8-byte private key (the key and code only when the request holds both);
// the route byte, count and option stay 0.
RequestHeader AnswerHeader(const PacketReader& request);
// A packet started with that header.
PacketWriter AnswerTo(const PacketReader& request);

// Delivers a copy of the answer to the session's window; nothing for a
// length below 1 or beyond 32 bits, a closed session or when no copy can
// be made. Receivers that keep the data copy it during the call.
void DeliverAnswer(DWORD session, const BYTE* data, std::size_t length);
void DeliverAnswer(DWORD session, const PacketWriter& answer);

// Builds an answer while holding LockMarketTables() and delivers it once
// the lock is released; nothing when build(answer) is false.
template <class Build>
void AnswerUnderMarketLock(DWORD session, Build build) {
    PacketWriter answer;
    {
        const MarketTableLock lock = LockMarketTables();
        if (!build(answer)) return;
    }
    DeliverAnswer(session, answer);
}
