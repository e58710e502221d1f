#pragma once
// What a download dialog asks of the relay that forwards its answers to
// further servers in the server-maintenance mode.

#include "platform/net/CommEvent.h"

class DownloadRelay {
public:
    virtual ~DownloadRelay() = default;
    virtual bool HasConnectedTarget() = 0;
    // Hands the complete answer to every connected target; false when
    // none took it.
    virtual bool RelayAnswer(const CommEvent& answer) = 0;
};
