/*
 * Turns form records into POST requests on the worker pool and reports their course to the
 * requesting window. Operate picks the command, SendForm queues the transfer, and the pool's
 * callbacks lead to Report while it runs and to Finish at its end. Since the callbacks may run on
 * other threads, running_ and the shared transfer id are touched only under lock_.
 */
#include "platform/net/detail/DownloadLibrary.h"

#include <algorithm>
#include <climits>
#include <string>
#include <string_view>

#include "platform/net/HttpWorkerPool.h"
#include "platform/net/SystemProxyApi.h"
#include "platform/sys/RunLogApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowApi.h"

namespace plat::detail {
namespace {

UINT DownloadReportMessage() {
    static const UINT message = RegisterWindowMessage(kDownloadReportMessage);
    return message;
}

LONG ProgressFigure(std::int64_t value) { return static_cast<LONG>(std::clamp<std::int64_t>(value, 0, LONG_MAX)); }

// The last part of the address's path, when it can be a file name.
std::string AnswerFileName(std::string_view url) {
    // The query and fragment go first, so that a slash inside them is not taken for part of the
    // path.
    url = url.substr(0, url.find_first_of("?#"));
    const std::size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos || url.find('/', schemeEnd + 3) == std::string_view::npos) return {};
    const std::string_view name = url.substr(url.rfind('/') + 1);
    // The name is appended to a folder in a program path, where a backslash or colon would not be
    // part of a plain name.
    if (name.empty() || name == "." || name == ".." || name.find_first_of("\\:") != std::string_view::npos) return {};
    return std::string(name);
}

std::string FolderPath(const CString& folder) {
    std::string path(folder.str());
    if (!path.empty() && path.back() != '\\' && path.back() != '/') path += '\\';
    return path;
}

}  // namespace

DownloadLibrary& DownloadLibrary::Instance() {
    // Lives to the end of the process: reports of its transfers may come
    // after the binder freed the library.
    static auto* library = new DownloadLibrary;
    return *library;
}

// Registering a site needs no work and just answers 1; a null record or an unknown command answers
// 0.
LONG DownloadLibrary::Operate(const FourTextRecord* record) {
    if (record == nullptr) return 0;
    switch (record->command) {
        case kDownloadRegisterSite: return 1;
        case kDownloadFormRequest: return SendForm(*record);
        default: return 0;
    }
}

void DownloadLibrary::CancelAll() {
    std::set<DWORD> running;
    {
        // The set is only taken over under the lock. Cancelling happens after it is released,
        // because Finish needs the same lock.
        std::lock_guard guard(lock_);
        running.swap(running_);
    }
    // Ids of transfers that ended unseen (without a window) go too.
    for (const DWORD transfer : running) HttpWorkerPool::Instance().Cancel(transfer);
}

// Returns 1 when the transfer was queued, which says nothing of its success; that comes with the
// kDownloadStopped report.
LONG DownloadLibrary::SendForm(const FourTextRecord& record) {
    const std::string url(record.text0.str());
    const std::string name = AnswerFileName(url);
    if (name.empty() || record.text1.IsEmpty()) {
        WriteRunLogLine(("Download.dll: no file name for the answer of " + url).c_str());
        return 0;
    }
    HttpRequest request;
    request.method = HttpRequest::Method::Post;
    request.url = url;
    request.targetFile = FolderPath(record.text1) + name;
    request.proxy = SystemProxyFor(url);
    // A record that is not a list record is sent as well, with no form fields.
    if (const auto* list = dynamic_cast<const FourTextListRecord*>(&record)) {
        for (const FormFieldRecord& field : list->fields) request.form.push_back({field.name.str(), field.value.str()});
    }
    // For a window that is gone the handle becomes null; the transfer still runs, but Report sends
    // nothing.
    const HWND window = IsWindow(record.window) ? record.window : HWND();
    // Sent before the transfer is queued, so that it cannot arrive after a report from the pool.
    Report(window, kDownloadPreparing, 0, 0);
    // The id is known only once the transfer is queued; its end may be
    // reported on another thread before that.
    auto id = std::make_shared<DWORD>(0);
    const DWORD transfer = HttpWorkerPool::Instance().Start(
        std::move(request), window,
        [window](const HttpProgress& progress) {
            Report(window, kDownloadReceiving, ProgressFigure(progress.total), progress.received);
        },
        [this, window, id](const HttpResult& result) { Finish(id, window, result); }, session_);
    if (transfer == 0) {
        Report(window, kDownloadStopped, kDownloadFailed, 0);
        return 0;
    }
    // The id and its entry in the set appear together for Finish. If Finish came first, it found
    // the id still 0 and erased nothing, so the entry stays until CancelAll.
    std::lock_guard guard(lock_);
    *id = transfer;
    running_.insert(transfer);
    return 1;
}

void DownloadLibrary::Finish(const std::shared_ptr<DWORD>& id, HWND window, const HttpResult& result) {
    {
        std::lock_guard guard(lock_);
        running_.erase(*id);
    }
    // In a kDownloadStopped report the total field carries the result code instead of a size.
    const LONG total = result.Succeeded()                                 ? kDownloadSaved
                       : result.outcome == HttpResult::Outcome::Cancelled ? kDownloadCancelled
                                                                          : kDownloadFailed;
    Report(window, kDownloadStopped, total, result.progress.received);
}

void DownloadLibrary::Report(HWND window, LONG state, LONG total, std::int64_t done) {
    if (!window) return;
    DownloadProgress progress{state, total, ProgressFigure(done)};
    // SendMessage returns only after the window has handled the message, so the report can live on
    // this stack. The receiver must copy what it wants to keep.
    SendMessage(window, DownloadReportMessage(), kDownloadProgressReport, reinterpret_cast<LPARAM>(&progress));
}

}  // namespace plat::detail
