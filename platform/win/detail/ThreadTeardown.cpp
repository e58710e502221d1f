#include "platform/win/detail/ThreadTeardown.h"

#include "platform/win/MessageApi.h"
#include "platform/win/ThreadQueue.h"
#include "platform/win/WindowApi.h"
#include "platform/win/detail/HookTable.h"
#include "platform/win/detail/TimerTable.h"

namespace plat::detail {

void EndThreadWindowing(ThreadQueue& queue) {
    // Hooks go first: none may refuse the destruction of the windows.
    HookTable::Instance().RemoveThreadHooks(queue.ThreadId());
    DestroyThreadWindows(queue.ThreadId());
    ReportDroppedMessages(queue.End());
    TimerTable::Instance().KillThreadTimers(queue.ThreadId());
}

}  // namespace plat::detail
