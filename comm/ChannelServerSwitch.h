#pragma once
// Switching a channel to another server: the configured one, an address a
// caller hands over, or the server forced by a login answer.

#include "comm/CommDataManager.h"

// Reconnects the manager's channel to the address (or, without one, to its
// configured server), ORing extraFlags (0x0800, 0x1000 or 0x3000) into
// the connection flags. Nothing while the program's parent channel of the
// channel is not connected, unless ignoreParent.
void ApplyChannelServer(CommDataManager& manager, WORD channel, BOOL ignoreParent, LPARAM unused,
                        const ServerAddress* address, WORD extraFlags);
// Reconnects the connection to the given non-empty parts of the address
// and writes its record back after the next login.
void ApplyServerAddress(LPARAM unused, CommConnection* connection, const ServerAddress* address);
// Reconnects the program's channel to its configured server, first
// disconnecting every channel when asked.
void ReloadChannelServer(int channel, LPARAM unused, BOOL disconnectAllFirst);
// Runs a channel item of the connection menu (BuildChannelMenu): 断开所有
// disconnects every channel, any other item toggles its channel or
// switches it to the server its label names. The timers are stopped first,
// so a channel disconnected here stays down until it is asked to connect
// again, which starts its timer.
void RunChannelMenuChoice(CommDataManager& manager, UINT command, LPCTSTR label);
