#include "platform/win/Desktop.h"

#include "platform/win/HeadlessDesktop.h"
#include "platform/win/detail/InstalledService.h"

namespace plat {
namespace {

detail::InstalledService<Desktop, HeadlessDesktop>& InstalledDesktop() {
    // Never destroyed: threads ending at exit may still ask for it.
    static auto* installed = new detail::InstalledService<Desktop, HeadlessDesktop>;
    return *installed;
}

}  // namespace

std::shared_ptr<Desktop> Desktop::Current() { return InstalledDesktop().Get(); }

void Desktop::Install(std::shared_ptr<Desktop> desktop) { InstalledDesktop().Set(std::move(desktop)); }

}  // namespace plat
