#include "platform/win/Backend.h"

#include <mutex>

#include "platform/win/HeadlessBackend.h"

namespace plat {
namespace {

struct InstalledBackend {
    std::mutex lock;
    std::shared_ptr<Backend> backend = std::make_shared<HeadlessBackend>();
};

InstalledBackend& Installed() {
    // Never destroyed: threads ending at exit still tell the backend.
    static auto* installed = new InstalledBackend;
    return *installed;
}

}  // namespace

std::shared_ptr<Backend> Backend::Current() {
    auto& installed = Installed();
    std::lock_guard guard(installed.lock);
    return installed.backend;
}

void Backend::Install(std::shared_ptr<Backend> backend) {
    auto& installed = Installed();
    std::lock_guard guard(installed.lock);
    installed.backend = backend ? std::move(backend) : std::make_shared<HeadlessBackend>();
}

}  // namespace plat
