#pragma once
// The requests of the status bar's index tickers are built and sent by
// the layers above the shell (the request dispatcher), which install the
// sender while the program loads. The tickers are asked for when a page
// starts its communication and after the index-bar settings' OK.

// Sends the requests with a new request index.
using StatusIndexRequestSender = void (*)();

// Null takes the sender back.
void SetStatusIndexRequestSender(StatusIndexRequestSender sender);
// Nothing without a sender.
void SendStatusIndexRequests();
