#pragma once
// A message sent to a window of another thread, or a task run on another
// thread, waiting in that thread's queue. The sender waits until done.

#include <atomic>
#include <functional>
#include <memory>

#include "platform/win/WinMessages.h"

namespace plat {
class ThreadQueue;
}  // namespace plat

namespace plat::detail {

struct SentMessage {
    HWND hwnd;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    // Runs instead of the window procedure when set.
    std::function<LRESULT()> task;
    // The waiting sender's queue; null when nobody waits for the answer.
    std::shared_ptr<ThreadQueue> sender;
    // Guarded by the sender's queue lock.
    LRESULT result = 0;
    bool done = false;
    // Set with done, for a sender that watches for the answer without the
    // lock before it sleeps.
    std::atomic<bool> answered{false};
};

}  // namespace plat::detail
