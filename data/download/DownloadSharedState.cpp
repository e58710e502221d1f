/*
 * Keeps one process-wide record that download dialogs read and change from their own threads. Each
 * public function hands a small lambda to Locked, which runs it on the record while the mutex is
 * held. A read followed by a write in two separate calls is therefore not atomic, so a test that
 * belongs to a change sits inside one lambda.
 */
#include "data/download/DownloadSharedState.h"

#include <mutex>

#include "platform/sys/ProjectLock.h"

namespace {

struct SharedDownloads {
    plat::Mutex lock;
    int dialogs = 0;
    bool closeMainWhenDone = false;
    HWND mainWindow;
    CString todayPath;
    CString afterHoursPath;
};

// Built on the first call; the language makes that construction happen once even when several
// threads arrive together.
SharedDownloads& Shared() {
    static SharedDownloads shared;
    return shared;
}

// Runs the change under the lock and answers what it answers.
template <class Change>
auto Locked(Change change) {
    SharedDownloads& shared = Shared();
    const std::lock_guard guard(shared.lock);
    // The result is returned by value, so a path is copied while the lock is still held and no
    // reference to the record gets out.
    return change(shared);
}

}  // namespace

int DownloadSharedState::AddDialog() {
    return Locked([](SharedDownloads& s) { return ++s.dialogs; });
}

int DownloadSharedState::RemoveDialog() {
    // A removal without a matching add leaves the count at 0 instead of going to -1.
    return Locked([](SharedDownloads& s) { return s.dialogs > 0 ? --s.dialogs : 0; });
}

int DownloadSharedState::DialogCount() {
    return Locked([](SharedDownloads& s) { return s.dialogs; });
}

bool DownloadSharedState::ClosesMainWhenDone() {
    return Locked([](SharedDownloads& s) { return s.closeMainWhenDone; });
}

void DownloadSharedState::SetClosesMainWhenDone(bool on) {
    Locked([on](SharedDownloads& s) { s.closeMainWhenDone = on; });
}

HWND DownloadSharedState::MainWindow() {
    return Locked([](SharedDownloads& s) { return s.mainWindow; });
}

void DownloadSharedState::SetMainWindowOnce(HWND window) {
    Locked([window](SharedDownloads& s) {
        // Test and store share one lock, so of two threads starting together the first keeps its
        // window. Storing a null handle leaves the place free for a later call.
        if (s.mainWindow == HWND()) s.mainWindow = window;
    });
}

CString DownloadSharedState::TodayDataPath() {
    return Locked([](SharedDownloads& s) { return s.todayPath; });
}

void DownloadSharedState::SetTodayDataPath(const CString& folder) {
    Locked([&folder](SharedDownloads& s) { s.todayPath = folder; });
}

CString DownloadSharedState::AfterHoursDataPath() {
    return Locked([](SharedDownloads& s) { return s.afterHoursPath; });
}

void DownloadSharedState::SetAfterHoursDataPath(const CString& folder) {
    Locked([&folder](SharedDownloads& s) { s.afterHoursPath = folder; });
}

void DownloadSharedState::Reset() {
    Locked([](SharedDownloads& s) {
        s.dialogs = 0;
        s.closeMainWhenDone = false;
        s.mainWindow = HWND();
        s.todayPath.Empty();
        s.afterHoursPath.Empty();
    });
}
