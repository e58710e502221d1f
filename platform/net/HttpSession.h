#pragma once
// HTTP over libcurl. A session keeps the cookies its answers set and sends
// them with its later requests; requests of different sessions share
// nothing. Any thread may run requests of one session at the same time.

#include <memory>

#include "platform/net/HttpCancel.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResult.h"

namespace plat {

class HttpSession {
public:
    HttpSession();
    ~HttpSession();
    HttpSession(const HttpSession&) = delete;
    HttpSession& operator=(const HttpSession&) = delete;

    // Runs the request on the calling thread, which it blocks (workers
    // only; HttpWorkerPool serves user-interface threads). progress runs
    // on this thread whenever the figures change; cancel lets another
    // thread end the transfer.
    HttpResult Perform(const HttpRequest& request, const HttpProgressHandler& progress = {},
                       HttpCancel* cancel = nullptr);

private:
    class Share;
    std::unique_ptr<Share> share_;
};

}  // namespace plat
