/*
 * Runs one HTTP request to its end on the calling thread. Prepare checks the request and gets the
 * handles and the target file, Configure sets curl's options, Loop drives the transfer, and Finish
 * turns curl's result into the outcome. Meanwhile curl calls the static thunks, which lead back
 * into the object: header lines come first, and the blank line after them decides whether the body
 * goes to the file. When the loop or a callback ends the transfer, stopped_ carries the outcome to
 * Finish, which puts it before curl's own code.
 */
#include "platform/net/detail/HttpTransfer.h"

#include <strings.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/net/NetClock.h"
#include "platform/net/UrlEncodingApi.h"
#include "platform/net/detail/CurlLibrary.h"
#include "platform/net/detail/DownloadTarget.h"
#include "platform/sys/RunLogApi.h"

namespace plat::detail {
namespace {

// The longest wait between looks at the clock when curl names no earlier
// moment of its own.
constexpr std::uint64_t kLongestCurlWaitMs = 1000;
// A held clock moves only by NetClock::Advance, which does not wake the
// loop: it looks again this soon.
constexpr std::uint64_t kHeldClockSliceMs = 10;
// A long because curl_easy_setopt reads its variadic argument as one.
constexpr long kReceiveBufferSize = 256 * 1024;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    // The length test comes first: a string_view need not end in NUL, so strncasecmp must not run
    // past a shorter text.
    return text.size() >= prefix.size() && strncasecmp(text.data(), prefix.data(), prefix.size()) == 0;
}

bool IsHttpAddress(std::string_view url) {
    return StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://");
}

bool IsSuccessStatus(long status) { return status >= 200 && status < 300; }

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    // The end also loses CR and LF, since curl hands over a header line with its line break.
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n')) {
        text.remove_suffix(1);
    }
    return text;
}

// The first byte of a "Content-Range: bytes first-last/length" answer.
std::optional<std::int64_t> RangeStart(const std::optional<std::string>& contentRange) {
    std::int64_t first = 0;
    if (!contentRange || std::sscanf(contentRange->c_str(), "bytes %" SCNd64 "-", &first) != 1) return std::nullopt;
    return first;
}

// One transfer from set-up to result.
class CurlRun {
public:
    CurlRun(const HttpRequest& request, void* share, const HttpProgressHandler& progress, HttpCancel* cancel)
        : request_(request), share_(share), progress_(progress), cancel_(cancel) {}
    ~CurlRun();
    CurlRun(const CurlRun&) = delete;
    CurlRun& operator=(const CurlRun&) = delete;

    HttpResult Run();

private:
    bool Prepare();
    void Configure();
    void ConfigureProxy();
    void ConfigureBody();
    void ConfigureHeaders();
    // Runs the multi handle until the transfer ends; curl's own result,
    // unless the loop stopped it (stopped_).
    CURLcode Loop();
    // The moment the next timeout falls due, 0 for none.
    std::uint64_t Deadline() const;
    void Finish(CURLcode code);
    void SetOutcome(HttpResult::Outcome outcome, std::string error);

    void OnHeaderLine(std::string_view line);
    bool OnHeadersEnd();
    std::size_t OnBody(const char* data, std::size_t size);
    bool OnProgress(curl_off_t total, curl_off_t now);

    static std::size_t HeaderThunk(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t BodyThunk(char* data, std::size_t size, std::size_t count, void* self);
    static int ProgressThunk(void* self, curl_off_t downTotal, curl_off_t downNow, curl_off_t, curl_off_t);

    const HttpRequest& request_;
    void* share_;
    const HttpProgressHandler& progress_;
    HttpCancel* cancel_;

    // Set by Prepare; null before, or when libcurl is missing.
    const CurlLibrary* curl_ = nullptr;
    CURL* easy_ = nullptr;
    CURLM* multi_ = nullptr;
    // curl keeps a pointer to this list, not a copy, so it has to live as long as easy_ uses it.
    curl_slist* headers_ = nullptr;
    std::string url_;
    std::string range_;
    char curlError_[CURL_ERROR_SIZE] = {};

    std::optional<DownloadTarget> target_;
    // The answer being received goes to the target file, after base_ bytes.
    bool writing_ = false;
    std::int64_t base_ = 0;
    // Set when the loop or a callback ended the transfer.
    std::optional<HttpResult::Outcome> stopped_;
    std::string stopReason_;

    std::uint64_t startMs_ = 0;
    // Moved on by header lines and body data; the idle timeout counts from here.
    std::uint64_t lastActivityMs_ = 0;
    HttpResult result_;
};

CurlRun::~CurlRun() {
    // The waker holds multi_, so it is withdrawn before that handle is cleaned up. While curl_ is
    // null, the handles and headers_ are null too, so the tests below also guard the calls through
    // it.
    if (cancel_ != nullptr) cancel_->SetWaker({});
    if (multi_ != nullptr && easy_ != nullptr) curl_->multi_remove_handle(multi_, easy_);
    if (easy_ != nullptr) curl_->easy_cleanup(easy_);
    if (multi_ != nullptr) curl_->multi_cleanup(multi_);
    if (headers_ != nullptr) curl_->slist_free_all(headers_);
}

HttpResult CurlRun::Run() {
    if (Prepare()) {
        Configure();
        Finish(Loop());
    }
    // A cancel writes no log line, and neither does an HTTP error status without a target file,
    // which counts as Done.
    if (result_.outcome == HttpResult::Outcome::Failed || result_.outcome == HttpResult::Outcome::TimedOut) {
        const char* method = request_.method == HttpRequest::Method::Post ? "POST " : "GET ";
        const std::string line = "HTTP " + (method + request_.url) + ": " + result_.error;
        WriteRunLogLine(line.c_str());
    }
    return std::move(result_);
}

bool CurlRun::Prepare() {
    if (!IsHttpAddress(request_.url)) {
        SetOutcome(HttpResult::Outcome::Failed, "not an http or https address");
        return false;
    }
    if (cancel_ != nullptr && cancel_->IsCancelled()) {
        SetOutcome(HttpResult::Outcome::Cancelled, "cancelled");
        return false;
    }
    curl_ = CurlLibrary::Get();
    if (curl_ == nullptr) {
        SetOutcome(HttpResult::Outcome::Failed, "libcurl cannot be loaded");
        return false;
    }
    easy_ = curl_->easy_init();
    multi_ = curl_->multi_init();
    if (easy_ == nullptr || multi_ == nullptr) {
        SetOutcome(HttpResult::Outcome::Failed, "out of memory");
        return false;
    }
    // The file is opened last, so a failure above leaves it untouched.
    if (request_.targetFile.empty()) return true;
    target_.emplace();
    if (target_->Open(request_.targetFile, request_.resume)) return true;
    SetOutcome(HttpResult::Outcome::Failed, target_->Error());
    return false;
}

void CurlRun::Configure() {
    url_ = EncodeUrl(request_.url);
    curl_->easy_setopt(easy_, CURLOPT_URL, url_.c_str());
    // Keeps curl from using signals, which belong to the whole process and not just to the calling
    // thread.
    curl_->easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    // Both lists are needed: the first limits the address itself, the second where a redirect may
    // lead.
    curl_->easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_->easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_->easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, request_.followRedirects ? 1L : 0L);
    curl_->easy_setopt(easy_, CURLOPT_MAXREDIRS, static_cast<long>(request_.maxRedirects));
    curl_->easy_setopt(easy_, CURLOPT_ERRORBUFFER, curlError_);
    curl_->easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &CurlRun::HeaderThunk);
    curl_->easy_setopt(easy_, CURLOPT_HEADERDATA, this);
    curl_->easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &CurlRun::BodyThunk);
    curl_->easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    curl_->easy_setopt(easy_, CURLOPT_XFERINFOFUNCTION, &CurlRun::ProgressThunk);
    curl_->easy_setopt(easy_, CURLOPT_XFERINFODATA, this);
    curl_->easy_setopt(easy_, CURLOPT_NOPROGRESS, 0L);
    // Fewer, larger writes: downloads run near a plain transfer's speed.
    curl_->easy_setopt(easy_, CURLOPT_BUFFERSIZE, kReceiveBufferSize);
    if (share_ != nullptr) {
        curl_->easy_setopt(easy_, CURLOPT_SHARE, share_);
        // An empty name switches the cookie engine on without a file.
        curl_->easy_setopt(easy_, CURLOPT_COOKIEFILE, "");
    }
    // An offset of 1000 gives the range "1000-", from byte 1000 to the end; at offset 0 the whole
    // file is asked for.
    if (target_ && request_.resume && target_->Offset() > 0) {
        range_ = std::to_string(target_->Offset()) + "-";
        curl_->easy_setopt(easy_, CURLOPT_RANGE, range_.c_str());
    }
    ConfigureProxy();
    ConfigureBody();
    ConfigureHeaders();
}

void CurlRun::ConfigureProxy() {
    const ProxyRoute& proxy = request_.proxy;
    if (proxy.kind == ProxyRoute::Kind::None) {
        // Not the environment's http_proxy either.
        curl_->easy_setopt(easy_, CURLOPT_PROXY, "");
        return;
    }
    // A colon in the host means an IPv6 address: ::1 with port 1080 becomes [::1]:1080.
    const bool bracket = proxy.host.find(':') != std::string::npos;
    const std::string address = (bracket ? "[" + proxy.host + "]" : proxy.host) + ":" + std::to_string(proxy.port);
    curl_->easy_setopt(easy_, CURLOPT_PROXY, address.c_str());
    // With SOCKS5_HOSTNAME the proxy looks up the server's name, not this machine.
    curl_->easy_setopt(easy_, CURLOPT_PROXYTYPE,
                     proxy.kind == ProxyRoute::Kind::Socks5 ? static_cast<long>(CURLPROXY_SOCKS5_HOSTNAME)
                                                            : static_cast<long>(CURLPROXY_HTTP));
    // Without this, the proxy's reply to CONNECT would reach HeaderThunk and be taken for the
    // server's answer.
    curl_->easy_setopt(easy_, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    if (!proxy.user.empty()) {
        curl_->easy_setopt(easy_, CURLOPT_PROXYUSERNAME, proxy.user.c_str());
        curl_->easy_setopt(easy_, CURLOPT_PROXYPASSWORD, proxy.password.c_str());
    }
}

void CurlRun::ConfigureBody() {
    if (request_.method != HttpRequest::Method::Post) return;
    const bool form = !request_.form.empty();
    // Form fields win over body when both are given.
    const std::string body = form ? EncodeForm(request_.form) : request_.body;
    curl_->easy_setopt(easy_, CURLOPT_POST, 1L);
    // The size has to be set before COPYPOSTFIELDS: curl then copies that many bytes, NUL bytes
    // included, instead of stopping at the first one. The copy is needed because body is gone when
    // this method returns.
    curl_->easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_->easy_setopt(easy_, CURLOPT_COPYPOSTFIELDS, body.c_str());
    const std::string type = form ? "application/x-www-form-urlencoded" : request_.contentType;
    headers_ = curl_->slist_append(headers_, ("Content-Type: " + type).c_str());
    // No wait for a "100 Continue" before a longer body.
    headers_ = curl_->slist_append(headers_, "Expect:");
}

void CurlRun::ConfigureHeaders() {
    for (const HttpHeader& header : request_.headers) {
        // "Name;" is how curl sends a header with an empty value.
        const std::string line = header.value.empty() ? header.name + ";" : header.name + ": " + header.value;
        headers_ = curl_->slist_append(headers_, line.c_str());
    }
    if (headers_ != nullptr) curl_->easy_setopt(easy_, CURLOPT_HTTPHEADER, headers_);
}

CURLcode CurlRun::Loop() {
    curl_->multi_add_handle(multi_, easy_);
    // multi_wakeup may be called from other threads. A cancel before this line is caught by the
    // IsCancelled test in the loop, and a wake-up that comes while nothing polls makes the next
    // multi_poll return at once.
    if (cancel_ != nullptr) cancel_->SetWaker([curl = curl_, multi = multi_] { curl->multi_wakeup(multi); });
    startMs_ = lastActivityMs_ = NetClock::NowMs();
    for (;;) {
        int running = 0;
        curl_->multi_perform(multi_, &running);
        // Tested before cancel and deadline, so a transfer that ended in this turn keeps its own
        // result even when it ran late.
        if (running == 0 || stopped_) break;
        if (cancel_ != nullptr && cancel_->IsCancelled()) {
            stopped_ = HttpResult::Outcome::Cancelled;
            stopReason_ = "cancelled";
            break;
        }
        const std::uint64_t now = NetClock::NowMs();
        const std::uint64_t deadline = Deadline();
        if (deadline != 0 && now >= deadline) {
            stopped_ = HttpResult::Outcome::TimedOut;
            stopReason_ = "timed out after " + std::to_string(now - startMs_) + " ms";
            break;
        }
        long curlWaitMs = -1;
        curl_->multi_timeout(multi_, &curlWaitMs);
        // A negative value means curl has no timer set. When curl asks for 300 ms and the deadline
        // is 120 ms off, the wait is 120; the subtraction cannot wrap, as now is below deadline
        // here.
        std::uint64_t waitMs = curlWaitMs < 0 ? kLongestCurlWaitMs : static_cast<std::uint64_t>(curlWaitMs);
        if (deadline != 0) waitMs = std::min(waitMs, deadline - now);
        if (NetClock::IsHeld()) waitMs = std::min(waitMs, kHeldClockSliceMs);
        curl_->multi_poll(multi_, nullptr, 0, static_cast<int>(waitMs), nullptr);
    }
    int left = 0;
    const CURLMsg* message = curl_->multi_info_read(multi_, &left);
    // When the loop stopped the transfer itself, curl has no message for it; the CURLE_OK then
    // goes unread, because Finish looks at stopped_ first.
    return message != nullptr && message->msg == CURLMSG_DONE ? message->data.result : CURLE_OK;
}

std::uint64_t CurlRun::Deadline() const {
    std::uint64_t deadline = 0;
    if (request_.idleTimeoutMs != 0) deadline = lastActivityMs_ + request_.idleTimeoutMs;
    if (request_.totalTimeoutMs != 0) {
        const std::uint64_t total = startMs_ + request_.totalTimeoutMs;
        // The earlier moment counts: a start at 1000 with a total of 8000, and last activity at
        // 6000 with an idle limit of 5000, give min(11000, 9000) = 9000.
        deadline = deadline == 0 ? total : std::min(deadline, total);
    }
    return deadline;
}

void CurlRun::Finish(CURLcode code) {
    long status = 0;
    curl_->easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
    result_.status = status;
    curl_off_t received = 0;
    if (curl_->easy_getinfo(easy_, CURLINFO_SIZE_DOWNLOAD_T, &received) == CURLE_OK) {
        // curl counts only the bytes of this transfer; base_ adds those the file already had.
        result_.progress.received = base_ + received;
    }
    // Tested first: a callback that breaks off shows up in code as a write or abort error, which
    // would hide the real cause.
    if (stopped_) {
        SetOutcome(*stopped_, stopReason_);
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        SetOutcome(HttpResult::Outcome::TimedOut, "timed out");
    } else if (code != CURLE_OK) {
        std::string error = curl_->easy_strerror(code);
        if (curlError_[0] != '\0') error += std::string(": ") + curlError_;
        SetOutcome(HttpResult::Outcome::Failed, error);
    } else if (target_ && !IsSuccessStatus(status)) {
        // Only a download to a file fails on the status. Without a target, a 404 is Done and the
        // caller finds status and body in the result.
        SetOutcome(HttpResult::Outcome::Failed, "HTTP status " + std::to_string(status));
    } else if (target_ && !target_->Commit()) {
        SetOutcome(HttpResult::Outcome::Failed, target_->Error());
    } else {
        SetOutcome(HttpResult::Outcome::Done, {});
    }
    // What arrived of a 2xx answer (or nothing at all) is kept for a resume.
    if (target_ && !result_.Succeeded()) target_->Discard(request_.resume && (status == 0 || IsSuccessStatus(status)));
}

void CurlRun::SetOutcome(HttpResult::Outcome outcome, std::string error) {
    result_.outcome = outcome;
    result_.error = std::move(error);
}

void CurlRun::OnHeaderLine(std::string_view line) {
    lastActivityMs_ = NetClock::NowMs();
    if (StartsWithNoCase(line, "HTTP/")) {
        // A new answer (after an interim one or a redirect).
        result_.headers.clear();
        result_.body.clear();
        writing_ = false;
        return;
    }
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return;
    result_.headers.push_back({std::string(TrimBlanks(line.substr(0, colon))),
                               std::string(TrimBlanks(line.substr(colon + 1)))});
}

// Runs at the end of each header block, so also for interim answers and redirects; their status is
// not 2xx, and nothing is written for them. False makes HeaderThunk fail the transfer.
bool CurlRun::OnHeadersEnd() {
    long status = 0;
    curl_->easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
    base_ = 0;
    if (!target_ || !IsSuccessStatus(status)) return true;
    writing_ = true;
    // A 200 to a range request brings the whole file, so a partial one has to start over; at
    // offset 0 there is nothing to drop.
    if (status != 206) return target_->Offset() == 0 || target_->Restart();
    // A range answer continues the partial file only where it ends.
    if (RangeStart(result_.Header("Content-Range")) != target_->Offset()) {
        stopReason_ = "the server sent another range than asked for";
        return false;
    }
    base_ = target_->Offset();
    return true;
}

std::size_t CurlRun::OnBody(const char* data, std::size_t size) {
    lastActivityMs_ = NetClock::NowMs();
    if (!target_) {
        result_.body.append(data, size);
        return size;
    }
    // The body of an error answer is taken and dropped; returning a count other than size would
    // make curl end the transfer.
    if (!writing_) return size;
    if (target_->Write(data, size)) {
        if (request_.bodyObserver) request_.bodyObserver(std::string_view(data, size));
        return size;
    }
    stopped_ = HttpResult::Outcome::Failed;
    stopReason_ = target_->Error();
    return 0;
}

bool CurlRun::OnProgress(curl_off_t total, curl_off_t now) {
    // When resuming at 1000 with 4000 bytes to come, curl's 500 of 4000 becomes 1500 of 5000. A
    // total of 0 means curl knows no length, which is passed on as -1.
    HttpProgress progress{base_ + now, total > 0 ? base_ + total : -1};
    if (progress.received != result_.progress.received || progress.total != result_.progress.total) {
        result_.progress = progress;
        if (progress_) progress_(progress);
    }
    // Catches a cancel in the middle of multi_perform, before Loop gets to its own test.
    if (cancel_ == nullptr || !cancel_->IsCancelled()) return true;
    stopped_ = HttpResult::Outcome::Cancelled;
    stopReason_ = "cancelled";
    return false;
}

std::size_t CurlRun::HeaderThunk(char* data, std::size_t size, std::size_t count, void* self) {
    auto& run = *static_cast<CurlRun*>(self);
    const std::string_view line(data, size * count);
    // curl hands over header lines one at a time with their line break, so a bare line break ends
    // the block.
    if (line == "\r\n" || line == "\n") {
        if (!run.OnHeadersEnd()) {
            run.stopped_ = HttpResult::Outcome::Failed;
            return 0;
        }
    } else {
        run.OnHeaderLine(line);
    }
    return size * count;
}

std::size_t CurlRun::BodyThunk(char* data, std::size_t size, std::size_t count, void* self) {
    return static_cast<CurlRun*>(self)->OnBody(data, size * count);
}

int CurlRun::ProgressThunk(void* self, curl_off_t downTotal, curl_off_t downNow, curl_off_t, curl_off_t) {
    return static_cast<CurlRun*>(self)->OnProgress(downTotal, downNow) ? 0 : 1;
}

}  // namespace

HttpResult RunHttpTransfer(const HttpRequest& request, void* share, const HttpProgressHandler& progress,
                           HttpCancel* cancel) {
    // The result is moved out of the temporary before its destructor withdraws the waker and frees
    // curl's handles.
    return CurlRun(request, share, progress, cancel).Run();
}

}  // namespace plat::detail
