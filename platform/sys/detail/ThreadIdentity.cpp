#include "platform/sys/detail/ThreadIdentity.h"

#include <atomic>

namespace plat::detail {
namespace {

thread_local DWORD t_threadId = 0;

// Static initialisation runs on the main thread, so this names it.
const DWORD g_mainThreadId = ThreadIdentity::Current();

}  // namespace

DWORD ThreadIdentity::Allocate() {
    static std::atomic<DWORD> next{1};
    return next.fetch_add(1);
}

DWORD ThreadIdentity::Current() {
    if (t_threadId == 0) t_threadId = Allocate();
    return t_threadId;
}

void ThreadIdentity::Adopt(DWORD id) { t_threadId = id; }

DWORD ThreadIdentity::Main() {
    // Before this file's initialisation only the main thread runs.
    return g_mainThreadId != 0 ? g_mainThreadId : Current();
}

}  // namespace plat::detail
