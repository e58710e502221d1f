#pragma once
// A descriptor a thread reads itself while it waits for messages, so that
// what arrives on it needs no other thread to wake this one. Registered
// with the thread's queue; the queue waits on it only in real time.

namespace plat {

class WaitSource {
public:
    virtual ~WaitSource() = default;
    // Before a wait, on the waiting thread: the descriptor to watch for
    // reading, or -1 to be left out of this wait.
    virtual int BeginWait() = 0;
    // After a wait that watched the descriptor: readable tells whether it
    // became readable (or hung up) meanwhile.
    virtual void EndWait(bool readable) = 0;
};

}  // namespace plat
