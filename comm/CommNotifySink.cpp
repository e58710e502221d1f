/*
 * Gives sinks default answers, so that an owner overrides just the events it cares about.
 */
#include "comm/CommNotifySink.h"

#include "comm/ChannelServerSwitch.h"

// The leading :: matters: without it the method would call itself endlessly.
void CommNotifySink::ReloadChannelServer(int channel, LPARAM unused, BOOL disconnectAllFirst) {
    ::ReloadChannelServer(channel, unused, disconnectAllFirst);
}

int CommNotifySink::OnChannelEvent(WPARAM, CommEvent*) { return 0; }

int CommNotifySink::OnInfoChannelEvent(WPARAM, CommEvent*) { return 0; }

int CommNotifySink::OnReservedEvent1(WPARAM, CommEvent*) { return 0; }

int CommNotifySink::OnReservedEvent2(WPARAM, CommEvent*) { return 0; }

int CommNotifySink::OnReservedEvent3(WPARAM, CommEvent*) { return 0; }
