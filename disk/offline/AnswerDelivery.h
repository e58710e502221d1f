#pragma once
// Starting an answer packet from its request and delivering it to the
// session's window as a server's answer arrives: the transport's CommEvent
// record with event code 32, sent twice, first "arriving" with nothing
// received, then "complete".

#include <cstring>

#include "comm/MarketTables.h"
#include "comm/PacketReader.h"
#include "disk/offline/CDataBuffer.h"

// Zeroes the first 16 bytes of the answer and copies the request's type,
// sequence, 32-bit key and 8-byte private key; the route byte stays 0.
// The answer holds at least 16 bytes.
void CopyRequestHeader(BYTE* answer, const PacketReader& request);

// Takes a zeroed block of the length for an answer (the large scheme) and
// starts it with CopyRequestHeader; false when the length is below 16 or
// beyond 32 bits, or no block can be had.
bool StartAnswer(CDataBuffer& answer, std::size_t length, const PacketReader& request);
// Writes a value into an answer at the offset.
template <class T>
void PutAt(BYTE* answer, std::size_t offset, const T& value) {
    std::memcpy(answer + offset, &value, sizeof value);
}

// Delivers a copy of the answer to the session's window; nothing for a
// length below 1, a closed session or when no copy can be made. Receivers
// that keep the data copy it during the call.
void DeliverAnswer(DWORD session, const BYTE* data, int length);

// Builds an answer while holding LockMarketTables() and delivers it once
// the lock is released; nothing when build(answer) is false.
template <class Build>
void AnswerUnderMarketLock(DWORD session, Build build) {
    CDataBuffer answer;
    {
        const MarketTableLock lock = LockMarketTables();
        if (!build(answer)) return;
    }
    DeliverAnswer(session, answer.data, answer.length);
}
