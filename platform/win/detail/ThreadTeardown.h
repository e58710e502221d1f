#pragma once
// What happens when a thread that used the window manager ends: its
// windows are destroyed, waiting senders answered with 0, its posted
// messages dropped, its timers killed and its hooks removed.

namespace plat {
class ThreadQueue;
}  // namespace plat

namespace plat::detail {

void EndThreadWindowing(ThreadQueue& queue);

}  // namespace plat::detail
