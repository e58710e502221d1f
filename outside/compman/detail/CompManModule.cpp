// The entry points of the formula manager library "CompMan.dll", our
// working stand-in, registered in the named-library registry.

#include "outside/compman/CompManEntries.h"
#include "outside/compman/detail/CompManLibrary.h"
#include "platform/core/LibraryRegistry.h"

namespace {

LRESULT ZelOpenExpress(LONG_PTR code, CompManRequest* request) {
    return CompManLibrary::Instance().OpenExpress(code, request);
}

// The argument (0 from the program's clean-up) is not used.
void ZelCloseCompile(LONG_PTR) { CompManLibrary::Instance().CloseWindows(); }

const plat::LibraryRegistry::EntryRegistrar kCompManOpenExpress(kCompManModule, kZelOpenExpressEntry, &ZelOpenExpress);
const plat::LibraryRegistry::EntryRegistrar kCompManCloseCompile(kCompManModule, kZelCloseCompileEntry,
                                                                 &ZelCloseCompile);

}  // namespace
