#include "platform/win/Backend.h"

#include "platform/win/HeadlessBackend.h"
#include "platform/win/detail/InstalledService.h"

namespace plat {
namespace {

detail::InstalledService<Backend, HeadlessBackend>& InstalledBackend() {
    // Never destroyed: threads ending at exit still tell the backend.
    static auto* installed = new detail::InstalledService<Backend, HeadlessBackend>;
    return *installed;
}

}  // namespace

std::shared_ptr<Backend> Backend::Current() { return InstalledBackend().Get(); }

void Backend::Install(std::shared_ptr<Backend> backend) { InstalledBackend().Set(std::move(backend)); }

}  // namespace plat
