/*
 * Fills the table by asking the module for each exported name.
 */
#include "platform/net/RecvSendEntries.h"

#include "platform/core/LibraryApi.h"

namespace plat {
namespace {

template <class Proc>
void LookUpEntry(HMODULE module, LPCSTR name, Proc& proc) {
    // The type comes from the field and the cast checks nothing: a name paired with the wrong
    // field would compile and be called with the wrong signature. A null module is never passed to
    // GetProcAddress; its entries become null here.
    proc = module ? reinterpret_cast<Proc>(GetProcAddress(module, name)) : nullptr;
}

}  // namespace

RecvSendEntries RecvSendEntries::LookUp(HMODULE module) {
    RecvSendEntries entries;
    LookUpEntry(module, "ZelCommInit", entries.commInit);
    LookUpEntry(module, "ZelConnect", entries.connect);
    LookUpEntry(module, "ZelIsConnect", entries.isConnect);
    LookUpEntry(module, "ZelDisconnect", entries.disconnect);
    LookUpEntry(module, "ZelSendData", entries.sendData);
    LookUpEntry(module, "ZelSendFile", entries.sendFile);
    LookUpEntry(module, "ZelGetLastError", entries.getLastError);
    LookUpEntry(module, "ZelSetCommOptions", entries.setCommOptions);
    LookUpEntry(module, "SetControlColor", entries.setControlColor);
    LookUpEntry(module, "ZelGetConnectStatus", entries.getConnectStatus);
    return entries;
}

}  // namespace plat
