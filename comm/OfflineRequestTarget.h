#pragma once
// Where a request packet goes that no server channel takes: the offline
// answer provider of the local data files, which lives in a layer above
// this one and is found through the comm services' offlineRequestTarget
// (CommServices.h). It answers like a server, with "ZEL Comm Data" to its
// session's window, before AnswerRequest returns.

#include "platform/base/WinTypes.h"

class OfflineRequestTarget {
public:
    OfflineRequestTarget() = default;
    OfflineRequestTarget(const OfflineRequestTarget&) = delete;
    OfflineRequestTarget& operator=(const OfflineRequestTarget&) = delete;
    virtual ~OfflineRequestTarget() = default;

    // Answers the request (or batch) packet from local data: every request
    // type when option is nonzero, only information requests when it is 0.
    // Nonzero when the packet was taken.
    virtual LONG AnswerRequest(const void* packet, DWORD length, DWORD option) = 0;
};

// The target the comm services find, null when there is none.
OfflineRequestTarget* GetOfflineRequestTarget();
