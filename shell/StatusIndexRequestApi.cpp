/*
 * Reads the sender from ShellServices anew at each call, keeping none.
 */
#include "shell/StatusIndexRequestApi.h"

#include "shell/ShellServices.h"

void SendStatusIndexRequests() { GetShellServices().sendStatusIndexRequests(); }
