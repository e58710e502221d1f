#include "platform/win/ThreadTeardown.h"

#include "platform/win/HookTable.h"
#include "platform/win/MessageApi.h"
#include "platform/win/ThreadQueue.h"
#include "platform/win/TimerTable.h"
#include "platform/win/WindowApi.h"

namespace plat {

void EndThreadWindowing(ThreadQueue& queue) {
    // Hooks go first: none may refuse the destruction of the windows.
    HookTable::Instance().RemoveThreadHooks(queue.ThreadId());
    DestroyThreadWindows(queue.ThreadId());
    ReportDroppedMessages(queue.End());
    TimerTable::Instance().KillThreadTimers(queue.ThreadId());
}

}  // namespace plat
