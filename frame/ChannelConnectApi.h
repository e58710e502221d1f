#pragma once
// The page frame's operations on the server channels: the reconnection of
// the main channel after the communication settings changed, a direct
// connection, and disconnections that never fail. Main thread only.

#include <functional>

#include "platform/base/WinTypes.h"

class CommConnection;
class CommNotifySink;

// What the frame does when the current page style changed since it was
// read: applies the style, which may close the calling frame, and answers
// the sink of the frame it leaves open, or null when it opened none.
using PageStyleStep = std::function<CommNotifySink*()>;

// Channel 1 again, through the site record when it can be read (sink's
// connect operation with the site's main kind), else directly; every
// channel timer is stopped meanwhile and started again after. A changed
// page style is applied first, and the frame it leaves connects.
void ReconnectMainChannel(CommNotifySink& sink, const PageStyleStep& applyPageStyle);
// Connects a connection without transport handle: through the site record
// first when useSite is set, else (or when that did not connect) directly.
// FALSE when it has no handle afterwards.
BOOL ConnectChannelNow(CommNotifySink& sink, BOOL useSite, CommConnection* connection);
// Disconnects the connection when it has a transport handle.
void DisconnectChannelSafely(CommConnection* connection);
// Stops every channel timer and disconnects every channel.
void DisconnectAll();
