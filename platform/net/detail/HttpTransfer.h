#pragma once
// Runs one request over libcurl on the calling thread: a multi handle of
// its own, waits bounded by the request's timeouts on NetClock and woken
// at once by a cancel. A failure or timeout also writes a run-log line.

#include "platform/net/HttpCancel.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResult.h"

namespace plat::detail {

// share: the curl share handle of a session (cookies), or null.
HttpResult RunHttpTransfer(const HttpRequest& request, void* share, const HttpProgressHandler& progress,
                           HttpCancel* cancel);

}  // namespace plat::detail
