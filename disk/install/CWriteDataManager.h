#pragma once
// The background write queue: buffers waiting to be written to local
// files by a writer thread, first in first out. No thread runs until
// something is queued. Stop, which the main frame's shut-down runs, lets
// the writer finish everything queued before it ends, so nothing queued
// is lost. Close, which the process flush hooks run, stops for good: a
// later write starts no writer (the process would end under it) but is
// written by its caller before QueueWrite answers.
//
// A write that fails (a full disk) puts the file back as it was, an append
// cut back to the file's old length, and is logged and counted, so the
// owner can see what QueueWrite's answer could not tell.
//
// The queue and the state each have a mutex, taken with waits of at most
// one second; the state goes 0 (stopped) -> 1 (running) -> -1 (stop
// requested) -> 0 (the writer has finished).

#include <atomic>
#include <deque>
#include <memory>
#include <vector>

#include "platform/base/CString.h"
#include "platform/base/Handle.h"

class CWriteDataManager {
public:
    static constexpr int kStopped = 0;
    static constexpr int kRunning = 1;
    static constexpr int kStopRequested = -1;
    // QueueWrite's offset that appends to the file.
    static constexpr LONGLONG kAppend = -1;

    CWriteDataManager();
    CWriteDataManager(const CWriteDataManager&) = delete;
    CWriteDataManager& operator=(const CWriteDataManager&) = delete;
    // Stops the writer (everything queued is written), then frees what
    // could not be.
    ~CWriteDataManager();

    // Queues a copy of the bytes to be written at offset of the file at
    // path (created when missing), or at its end for kAppend, starting the
    // writer when none runs. FALSE, and nothing queued, for bad arguments
    // or while a stop is under way, or when the caller had to write the
    // queue itself and a write failed.
    BOOL QueueWrite(const CString& path, LONGLONG offset, const void* data, int length);
    // Asks a running writer to stop and waits until it has written the
    // queue and ended. Returns at once when no writer runs; a writer that
    // does not answer within about 50 seconds is logged and left.
    void Stop();
    // Stops for good (the process ends): later writes are written by
    // their callers.
    void Close();
    // Frees every queued buffer unwritten.
    void DrainQueue();
    int GetState();
    // Queued writes that failed since the manager was made.
    int GetFailedWrites() const { return failedWrites_; }

private:
    struct WriteJob {
        CString path;
        LONGLONG offset;
        std::vector<BYTE> data;
    };

    static DWORD WriterMain(LPVOID manager);
    void RunWriter();
    bool StartWriter();
    bool FinishIfStopping();
    bool RequestStop(int& failures);
    void WaitForWriter(int failures);
    std::unique_ptr<WriteJob> TakeFirst();
    bool QueueIsEmpty();
    bool Execute(const WriteJob& job);

    HANDLE queueMutex_;
    HANDLE stateMutex_;
    // Wakes the writer when something is queued or a stop is requested.
    HANDLE wake_;
    // Set by the writer when it has finished.
    HANDLE finished_;
    HANDLE thread_{};
    int state_ = kStopped;
    std::atomic<bool> closed_{false};
    std::deque<std::unique_ptr<WriteJob>> queue_;
    std::atomic<int> failedWrites_{0};
    int flushHook_;
};

// The program's write queue, made on first use.
CWriteDataManager& GetWriteDataManager();
