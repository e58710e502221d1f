#include "disk/install/CWriteDataManager.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

#include "disk/files/FileAt.h"
#include "foundation/RunLog.h"
#include "messages/StartupCatalogue.h"
#include "platform/core/ProcessApi.h"
#include "platform/sys/CFile.h"
#include "platform/sys/ThreadApi.h"

namespace writequeue {

constexpr DWORD kLockWaitMs = 1000;
constexpr DWORD kRetryWaitMs = 500;
// Failed lock attempts (of the stop request and the wait together)
// before Stop gives up.
constexpr int kStopRequestAttempts = 102;
constexpr int kStopAttempts = 101;
constexpr const char kSource[] = ".\\WriteDataManager";

// Holds a mutex taken with a bounded wait; owns() is false after a timeout.
class TimedLock {
public:
    explicit TimedLock(HANDLE mutex) : mutex_(mutex) {
        const DWORD result = WaitForSingleObject(mutex, kLockWaitMs);
        owned_ = result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
    }
    ~TimedLock() {
        if (owned_) ReleaseMutex(mutex_);
    }
    TimedLock(const TimedLock&) = delete;
    TimedLock& operator=(const TimedLock&) = delete;
    bool owns() const { return owned_; }

private:
    HANDLE mutex_;
    bool owned_ = false;
};

// What a write is about to overwrite, to put back when it fails.
struct FileState {
    LONGLONG at = 0;
    ULONGLONG length = 0;
    std::vector<BYTE> overwritten;

    // at -1 appends.
    static FileState Of(CFile& file, LONGLONG at, std::size_t size) {
        FileState state;
        state.length = file.GetLength();
        state.at = at < 0 ? static_cast<LONGLONG>(state.length) : at;
        const auto end = std::min<ULONGLONG>(state.at + size, state.length);
        if (end > static_cast<ULONGLONG>(state.at)) {
            state.overwritten.resize(static_cast<std::size_t>(end - state.at));
            ReadFileAt(file, state.at, state.overwritten.data(), state.overwritten.size());
        }
        return state;
    }
    void PutBack(CFile& file) const {
        try {
            if (!overwritten.empty()) WriteFileAt(file, at, overwritten.data(), overwritten.size());
            file.SetLength(length);
        } catch (CFileException* failure) {
            failure->Delete();
        }
    }
};

void LogStopFailure(LPCTSTR description) { WriteErrorLine(kLogModuleMain, kSource, __LINE__, description); }

}  // namespace writequeue

CWriteDataManager::CWriteDataManager()
    : queueMutex_(CreateMutex(nullptr, FALSE, nullptr)),
      stateMutex_(CreateMutex(nullptr, FALSE, nullptr)),
      wake_(CreateEvent(nullptr, FALSE, FALSE, nullptr)),
      finished_(CreateEvent(nullptr, TRUE, FALSE, nullptr)),
      flushHook_(plat::AddFlushHook([this] { Close(); })) {}

CWriteDataManager::~CWriteDataManager() {
    plat::RemoveFlushHook(flushHook_);
    Close();
    // A writer that did not answer must end before its manager goes.
    if (thread_) {
        WaitForSingleObject(thread_, INFINITE);
        CloseHandle(thread_);
    }
    DrainQueue();
    for (HANDLE handle : {queueMutex_, stateMutex_, wake_, finished_}) CloseHandle(handle);
}

BOOL CWriteDataManager::QueueWrite(const CString& path, LONGLONG offset, const void* data, int length) {
    if (path.IsEmpty() || data == nullptr || length <= 0 || offset < kAppend) return FALSE;
    auto job = std::make_unique<WriteJob>();
    job->path = path;
    job->offset = offset;
    job->data.assign(static_cast<const BYTE*>(data), static_cast<const BYTE*>(data) + length);
    const writequeue::TimedLock state(stateMutex_);
    if (!state.owns() || state_ == kStopRequested) return FALSE;
    {
        const writequeue::TimedLock queue(queueMutex_);
        if (!queue.owns()) return FALSE;
        queue_.push_back(std::move(job));
    }
    if (state_ == kStopped && !closed_ && StartWriter()) state_ = kRunning;
    // Without a writer (none could start, or the process is ending) the
    // caller writes the queue itself, under the state lock.
    bool written = true;
    if (state_ == kStopped) {
        while (auto pending = TakeFirst()) written = Execute(*pending) && written;
    }
    SetEvent(wake_);
    return written ? TRUE : FALSE;
}

// Starts a writer thread; the one before, which has ended, is released.
bool CWriteDataManager::StartWriter() {
    if (thread_) {
        WaitForSingleObject(thread_, writequeue::kLockWaitMs);
        CloseHandle(thread_);
        thread_ = HANDLE();
    }
    ResetEvent(finished_);
    thread_ = CreateThread(nullptr, 0, &CWriteDataManager::WriterMain, this, 0, nullptr);
    return static_cast<bool>(thread_);
}

DWORD CWriteDataManager::WriterMain(LPVOID manager) {
    static_cast<CWriteDataManager*>(manager)->RunWriter();
    return 0;
}

void CWriteDataManager::RunWriter() {
    for (;;) {
        if (auto job = TakeFirst()) {
            Execute(*job);
            continue;
        }
        if (FinishIfStopping()) return;
        WaitForSingleObject(wake_, writequeue::kLockWaitMs);
    }
}

// Ends the writer's run when a stop is requested and nothing is left.
bool CWriteDataManager::FinishIfStopping() {
    {
        const writequeue::TimedLock state(stateMutex_);
        if (!state.owns() || state_ != kStopRequested || !QueueIsEmpty()) return false;
        state_ = kStopped;
    }
    SetEvent(finished_);
    return true;
}

// A write that read closed_ before it was set started its writer under
// the state lock, so Stop sees that writer and ends it.
void CWriteDataManager::Close() {
    closed_ = true;
    Stop();
}

void CWriteDataManager::Stop() {
    {
        const writequeue::TimedLock state(stateMutex_);
        if (!state.owns() || state_ != kRunning) return;
    }
    int failures = 0;
    if (RequestStop(failures)) SetEvent(wake_);
    WaitForWriter(failures);
}

// Sets the state to "stop requested"; false when the attempts ran out.
bool CWriteDataManager::RequestStop(int& failures) {
    for (;;) {
        {
            const writequeue::TimedLock state(stateMutex_);
            if (state.owns()) {
                state_ = kStopRequested;
                return true;
            }
        }
        if (++failures == writequeue::kStopRequestAttempts) {
            writequeue::LogStopFailure("写数据线程停止出现异常,位置一");
            return false;
        }
        Sleep(writequeue::kRetryWaitMs);
    }
}

// Waits until the writer has set the state back to "stopped", then
// releases its thread.
void CWriteDataManager::WaitForWriter(int failures) {
    for (;;) {
        bool stopped = false;
        HANDLE thread{};
        {
            const writequeue::TimedLock state(stateMutex_);
            stopped = state.owns() && state_ == kStopped;
            if (stopped) thread = std::exchange(thread_, HANDLE());
        }
        if (stopped) {
            if (thread) {
                WaitForSingleObject(thread, INFINITE);
                CloseHandle(thread);
            }
            return;
        }
        if (++failures > writequeue::kStopAttempts) {
            writequeue::LogStopFailure("写数据线程停止出现异常,位置二");
            return;
        }
        WaitForSingleObject(finished_, writequeue::kRetryWaitMs);
    }
}

void CWriteDataManager::DrainQueue() {
    while (TakeFirst()) {
    }
}

int CWriteDataManager::GetState() {
    const writequeue::TimedLock state(stateMutex_);
    return state_;
}

std::unique_ptr<CWriteDataManager::WriteJob> CWriteDataManager::TakeFirst() {
    const writequeue::TimedLock queue(queueMutex_);
    if (!queue.owns() || queue_.empty()) return nullptr;
    std::unique_ptr<WriteJob> job = std::move(queue_.front());
    queue_.pop_front();
    return job;
}

bool CWriteDataManager::QueueIsEmpty() {
    const writequeue::TimedLock queue(queueMutex_);
    return queue.owns() && queue_.empty();
}

bool CWriteDataManager::Execute(const WriteJob& job) {
    CFile file;
    CFileException error;
    if (!file.Open(job.path, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite | CFile::shareDenyNone,
                   &error)) {
        WriteErrorLine(kLogModuleMain, writequeue::kSource, __LINE__, DescribeFileException(error));
        ++failedWrites_;
        return false;
    }
    std::optional<writequeue::FileState> before;
    try {
        before = writequeue::FileState::Of(file, job.offset == kAppend ? -1 : job.offset, job.data.size());
        WriteFileAt(file, before->at, job.data.data(), job.data.size());
        file.Close();
        return true;
    } catch (CFileException* failure) {
        WriteErrorLine(kLogModuleMain, writequeue::kSource, __LINE__, DescribeFileException(*failure));
        failure->Delete();
    }
    if (before) before->PutBack(file);
    ++failedWrites_;
    return false;
}

CWriteDataManager& GetWriteDataManager() {
    static CWriteDataManager manager;
    return manager;
}

namespace {

constexpr int kWriteDataManagerItem = 18;

// Made, idle, among the main module's start-up objects.
const bool g_writeDataManagerInCatalogue =
    StartupCatalogue::Program().Add(kWriteDataManagerItem, [] { GetWriteDataManager(); });

}  // namespace
