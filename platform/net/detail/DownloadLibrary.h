#pragma once
// What stands behind the entry points of "Download.dll" (DownloadApi.h):
// the library's form requests run on the HTTP worker pool in one session
// of the library's own, and report to the requesting window.

#include <memory>
#include <mutex>
#include <set>

#include "platform/base/Handle.h"
#include "platform/net/DownloadApi.h"
#include "platform/net/FourTextListRecord.h"
#include "platform/net/HttpResult.h"
#include "platform/net/HttpSession.h"
#include "platform/sys/ProjectLock.h"

namespace plat::detail {

class DownloadLibrary {
public:
    static DownloadLibrary& Instance();

    // OperatorA.
    LONG Operate(const FourTextRecord* record);
    // ZelEnd: cancels every running transfer of the library.
    void CancelAll();

private:
    DownloadLibrary() = default;

    LONG SendForm(const FourTextRecord& record);
    void Finish(const std::shared_ptr<DWORD>& id, HWND window, const HttpResult& result);
    static void Report(HWND window, LONG state, LONG total, std::int64_t done);

    std::shared_ptr<HttpSession> session_ = std::make_shared<HttpSession>();
    Mutex lock_;
    // Transfers not known to have ended.
    std::set<DWORD> running_;
};

}  // namespace plat::detail
