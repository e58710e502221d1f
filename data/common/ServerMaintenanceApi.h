#pragma once
// The download dialogs' server-maintenance mode (quote-server day files,
// historical trend, deleting and correcting bars on the server, relaying
// to further servers, data folders) is built in but not offered: the
// switch is off in this program. Tests turn it on to reach those paths.

// False unless a test turned the mode on.
bool IsServerMaintenanceBuild();
// For tests only: a test that turns it on turns it off again.
void SetServerMaintenanceBuild(bool on);
