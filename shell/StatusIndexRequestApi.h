#pragma once
// The requests of the status bar's index tickers are built and sent by
// the layers above the shell (the request dispatcher), whose sender is an
// entry of ShellServices. The tickers are asked for when a page
// starts its communication and after the index-bar settings' OK.

// Sends the requests with a new request index.
using StatusIndexRequestSender = void (*)();

// Sends them through the sender of ShellServices.
void SendStatusIndexRequests();
