// The working stand-in of "RecvSend.dll": its ten entry points over the
// transport (RecvSendApi.h describes them).

#include "platform/core/LibraryRegistry.h"
#include "platform/base/ObjectIdTable.h"
#include "platform/net/RecvSendApi.h"
#include "platform/net/detail/Transport.h"

namespace {

// Neither the name nor the contents of the record are looked at.
LONG ZelCommInit(LPCSTR, void* record) { return record != nullptr ? 1 : 0; }

LONG ZelConnect(void* record) { return static_cast<LONG>(plat::detail::Transport::Instance().Connect(record)); }

LONG ZelIsConnect(DWORD handle) { return plat::detail::Transport::Instance().IsConnected(handle) ? 1 : 0; }

LONG ZelDisconnect(DWORD handle) { return plat::detail::Transport::Instance().Disconnect(handle); }

// The probe, no data with length -1, is passed on like a send; telling them apart is left to the
// transport.
LONG ZelSendData(DWORD handle, const void* data, LONG length) {
    return plat::detail::Transport::Instance().SendData(handle, data, length) ? 1 : 0;
}

// Only value 0 releases the handle; with another value nothing happens and the result is 0.
LONG ZelSendFile(DWORD handle, DWORD value) {
    return value == 0 ? plat::detail::Transport::Instance().Release(handle) : 0;
}

LONG ZelGetLastError(DWORD handle, DWORD) { return plat::detail::Transport::Instance().LastError(handle); }

// Command 5 turns the packet timing over; the sample server reads timed
// batches as plain ones.
LONG TogglePacketTiming(HWND listId) {
    // For this command the window argument carries a table id, not a window.
    const auto* list = plat::ObjectIdTable::Instance().Find<plat::LinkPointerList>(static_cast<DWORD>(listId.value));
    // The server name in entry 0 is not read, so the call also works when it is null.
    if (list == nullptr || list->entries[1] == nullptr) return 0;
    BYTE& timing = *static_cast<BYTE*>(list->entries[1]);
    // Changes the caller's own byte in place. Any nonzero value counts as on: 0 becomes 1, while 1
    // or 7 becomes 0.
    timing = timing != 0 ? 0 : 1;
    return 1;
}

LONG ZelSetCommOptions(DWORD, void* record, HWND window, DWORD option, void*) {
    // The null record marks a link command; option 5 given with a record is accepted below like
    // any other option.
    if (record == nullptr && option == plat::kLinkPacketTimingCommand) return TogglePacketTiming(window);
    return record != nullptr ? 1 : 0;
}

void SetControlColor(DWORD, DWORD) {}

LONG ZelGetConnectStatus(DWORD handle, DWORD) { return plat::detail::Transport::Instance().ConnectStatus(handle); }

using Registrar = plat::LibraryRegistry::EntryRegistrar;
// These objects are built during static initialization and hand each function over under the
// module's name. The names must match those in RecvSendEntries::LookUp letter for letter, or the
// lookup there does not find the entry.
const Registrar kZelCommInit(plat::kRecvSendModule, "ZelCommInit", &ZelCommInit);
const Registrar kZelConnect(plat::kRecvSendModule, "ZelConnect", &ZelConnect);
const Registrar kZelIsConnect(plat::kRecvSendModule, "ZelIsConnect", &ZelIsConnect);
const Registrar kZelDisconnect(plat::kRecvSendModule, "ZelDisconnect", &ZelDisconnect);
const Registrar kZelSendData(plat::kRecvSendModule, "ZelSendData", &ZelSendData);
const Registrar kZelSendFile(plat::kRecvSendModule, "ZelSendFile", &ZelSendFile);
const Registrar kZelGetLastError(plat::kRecvSendModule, "ZelGetLastError", &ZelGetLastError);
const Registrar kZelSetCommOptions(plat::kRecvSendModule, "ZelSetCommOptions", &ZelSetCommOptions);
const Registrar kSetControlColor(plat::kRecvSendModule, "SetControlColor", &SetControlColor);
const Registrar kZelGetConnectStatus(plat::kRecvSendModule, "ZelGetConnectStatus", &ZelGetConnectStatus);

}  // namespace
