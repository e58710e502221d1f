// The working stand-in of "Download.dll": its four entry points over the
// download library (DownloadApi.h describes them).

#include "platform/core/LibraryRegistry.h"
#include "platform/net/DownloadApi.h"
#include "platform/net/detail/DownloadLibrary.h"

namespace {

LONG ZelStart() { return 1; }

LONG ZelEnd() {
    plat::detail::DownloadLibrary::Instance().CancelAll();
    return 1;
}

LONG ZelSetOption(DWORD, DWORD) { return 0; }

LONG OperatorA(FourTextRecord* record) { return plat::detail::DownloadLibrary::Instance().Operate(record); }

using DownloadRegistrar = plat::LibraryRegistry::EntryRegistrar;
const DownloadRegistrar kZelStart(plat::kDownloadModule, "ZelStart", &ZelStart);
const DownloadRegistrar kZelEnd(plat::kDownloadModule, "ZelEnd", &ZelEnd);
const DownloadRegistrar kZelSetOption(plat::kDownloadModule, "ZelSetOption", &ZelSetOption);
const DownloadRegistrar kOperatorA(plat::kDownloadModule, "OperatorA", &OperatorA);

}  // namespace
