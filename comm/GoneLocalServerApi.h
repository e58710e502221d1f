#pragma once
// A site left pointed at a server on this machine that has gone (a sample
// quote server that ended without pointing the folder back): the start
// no longer connects to it nor names it, and runs offline instead of
// failing to log in at every start.

#include "platform/base/CString.h"

// Releases the site from each current server that is a gone loopback
// server (CSiteSettingsBase::StopConnectingTo), each logged in the run
// log; the text that tells the user, empty when none was gone.
CString ForgetGoneLocalServers();
