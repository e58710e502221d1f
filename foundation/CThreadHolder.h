#pragma once
// A worker thread with a stop event, a state and the continue flag of
// the run it does: Stop clears the flag, signals the event, marks the
// state stopped and waits for the thread to end.

#include "platform/base/Handle.h"
#include "platform/base/WinTypes.h"
#include "platform/sys/ThreadApi.h"

class CThreadHolder {
public:
    static constexpr int kIdle = 0;
    static constexpr int kRunning = 1;
    static constexpr int kStopped = 3;

    CThreadHolder();
    virtual ~CThreadHolder();
    CThreadHolder(const CThreadHolder&) = delete;
    CThreadHolder& operator=(const CThreadHolder&) = delete;

    // 0 without a thread; else stops the worker, waits for it to end and
    // answers 1. Never from the worker itself.
    virtual int Stop();
    // Runs routine(parameter) on the worker thread; false when a thread
    // runs or none could be made.
    bool StartThread(LPTHREAD_START_ROUTINE routine, LPVOID parameter);
    // Whether the stop event is signalled within the wait.
    bool StopSignalled(DWORD waitMs) const;
    int GetState() const { return m_state; }
    void SetContinueFlag(int* flag) { m_continue = flag; }
    int* GetContinueFlag() const { return m_continue; }

protected:
    HANDLE m_thread{};
    HANDLE m_stopEvent{};
    int m_state = kIdle;
    int* m_continue = nullptr;
};
