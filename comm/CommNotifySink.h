#pragma once
// What the owner of server channels implements to hear about them. Each
// report of the transport or of the offline answer provider reaches the
// owner as "ZEL Comm Data" with a CommEvent (valid only during the call);
// the owner hands its sink, wParam and lParam to the communication
// manager, which calls OnChannelEvent for channels 1, 2, 4, 5 and 6,
// OnInfoChannelEvent for channel 3, and both, in that order, for a
// connection no channel owns. A report whose code is none of CommEvent's
// reaches the sink like any other, for the owner to ignore. An owner holds
// its sink as a member and reaches itself from it.

#include "platform/base/WinTypes.h"
#include "platform/net/CommEvent.h"

class CommNotifySink {
public:
    CommNotifySink() = default;
    CommNotifySink(const CommNotifySink&) = delete;
    CommNotifySink& operator=(const CommNotifySink&) = delete;
    virtual ~CommNotifySink() = default;

    // Reloads the channel's configured server and reconnects it, first
    // disconnecting every channel when asked (the program's manager).
    virtual void ReloadChannelServer(int channel, LPARAM unused, BOOL disconnectAllFirst);
    // The base operations take no notice and answer 0.
    virtual int OnChannelEvent(WPARAM wParam, CommEvent* event);
    virtual int OnInfoChannelEvent(WPARAM wParam, CommEvent* event);
    virtual int OnReservedEvent1(WPARAM wParam, CommEvent* event);
    virtual int OnReservedEvent2(WPARAM wParam, CommEvent* event);
    virtual int OnReservedEvent3(WPARAM wParam, CommEvent* event);
};
