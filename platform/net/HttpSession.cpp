/*
 * Runs a session's requests through one libcurl share handle, which is how cookies and name
 * lookups carry over from one transfer to the next. The Share sets up its lock callbacks when the
 * session is made, and Perform passes the handle to each transfer. Transfers on several threads
 * may use the handle at once, so libcurl calls back into the Share's mutexes around each access.
 */
#include "platform/net/HttpSession.h"

#include <array>
#include <mutex>

#include "platform/net/detail/CurlLibrary.h"
#include "platform/net/detail/HttpTransfer.h"
#include "platform/sys/ProjectLock.h"

namespace plat {

// The session's cookies and name lookups, shared by its transfers.
class HttpSession::Share {
public:
    // Without libcurl there is nothing to share: each transfer fails.
    Share() : curl_(detail::CurlLibrary::Get()), handle_(curl_ ? curl_->share_init() : nullptr) {
        if (handle_ == nullptr) return;
        curl_->share_setopt(handle_, CURLSHOPT_LOCKFUNC, &Share::Lock);
        curl_->share_setopt(handle_, CURLSHOPT_UNLOCKFUNC, &Share::Unlock);
        // The callbacks get this pointer back as self, so the Share has to stay at one address.
        curl_->share_setopt(handle_, CURLSHOPT_USERDATA, this);
        curl_->share_setopt(handle_, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
        curl_->share_setopt(handle_, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    }
    ~Share() {
        if (handle_ != nullptr) curl_->share_cleanup(handle_);
    }
    Share(const Share&) = delete;
    Share& operator=(const Share&) = delete;

    CURLSH* Handle() const { return handle_; }

private:
    static void Lock(CURL*, curl_lock_data data, curl_lock_access, void* self) {
        static_cast<Share*>(self)->locks_[Slot(data)].lock();
    }
    static void Unlock(CURL*, curl_lock_data data, void* self) {
        static_cast<Share*>(self)->locks_[Slot(data)].unlock();
    }
    // The remainder keeps the index within locks_, one mutex for each kind of data.
    static std::size_t Slot(curl_lock_data data) { return static_cast<std::size_t>(data) % CURL_LOCK_DATA_LAST; }

    const detail::CurlLibrary* curl_;
    CURLSH* handle_;
    std::array<Mutex, CURL_LOCK_DATA_LAST> locks_;
};

HttpSession::HttpSession() : share_(std::make_unique<Share>()) {}

HttpSession::~HttpSession() = default;

HttpResult HttpSession::Perform(const HttpRequest& request, const HttpProgressHandler& progress, HttpCancel* cancel) {
    return detail::RunHttpTransfer(request, share_->Handle(), progress, cancel);
}

}  // namespace plat
