#pragma once
// The child frame's handling of the complete answers its answer road
// hands on (ChannelEventHost::HandleServerAnswer hands each one here): by
// the answer's type it stores what the frame owns (files in the settings,
// block and external-programs folders with their "LastUpdated" stamps,
// the finance and ex-rights tables), queues market initialisation and
// gives the rest to the windows that own it through the host. The views
// get the same answer afterwards from the road, so most types need
// nothing here. Main thread only.

#include "comm/PacketReader.h"
#include "disk/road/ChannelEventHost.h"

class ServerAnswerHandler {
public:
    explicit ServerAnswerHandler(ChannelEventHost& host) : host_(host) {}
    ServerAnswerHandler(const ServerAnswerHandler&) = delete;
    ServerAnswerHandler& operator=(const ServerAnswerHandler&) = delete;

    // An answer the road checked (ChannelEventRouter.h).
    void HandleServerAnswer(const PacketReader& answer);

private:
    void ShowPasswordResult(const PacketReader& answer);
    void SaveBlock(const PacketReader& answer);
    void OnInfoIndex(const PacketReader& answer);
    void OnFileTransfer(const PacketReader& answer);
    void OnInfoPrompt(const PacketReader& answer);
    void OnIndexTickers(const PacketReader& answer);
    void OnCommentary(const PacketReader& answer);

    ChannelEventHost& host_;
    // Guards the write of "hkstatic.dat" against re-entry.
    bool writingHkStatic_ = false;
};
