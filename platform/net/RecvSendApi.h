#pragma once
// The entry points of the transport stand-in "RecvSend.dll", as a binder
// looks them up by name (LoadLibrary, GetProcAddress) and calls them.
// Records are the 830-byte server records (see TransportRecord.h for
// what the transport reads of them); events arrive as "ZEL Comm Data"
// with a CommEvent (CommEvent.h).
//
//   ZelCommInit(ini, record)        nonzero for a record
//   ZelConnect(record)              the new handle, also written into the
//                                   record's handle field; 0 on failure
//   ZelIsConnect(handle)            nonzero while logged in
//   ZelDisconnect(handle)           0 (1 for an unknown handle); no more
//                                   events for the handle
//   ZelSendData(handle, data, n)    nonzero when taken; no data with
//                                   n = -1 probes: nonzero while alive
//   ZelSendFile(handle, 0)          forgets the handle (after event 8)
//   ZelGetLastError(handle, 0)      last socket error (errno) or 0
//   ZelSetCommOptions(0, record, window, option, record)   accepted: 1
//   ZelSetCommOptions(0, 0, list, 5, 0)   the link's command 5: list is
//                                   the ObjectIdTable id of a
//                                   LinkPointerList {server name, packet-
//                                   timing switch}; the switch is turned
//                                   over: 1, or 0 without a usable list
//   SetControlColor(a, b)           nothing
//   ZelGetConnectStatus(handle, 0)  1 connecting, 2 logging in, else 0

#include "platform/base/Handle.h"
#include "platform/base/WinTypes.h"

namespace plat {

inline constexpr LPCSTR kRecvSendModule = "RecvSend.dll";

// The link's command that turns the packet timing of its requests over.
inline constexpr DWORD kLinkPacketTimingCommand = 5;
// The pointer list of a link command: for command 5 the server's name
// (text) and the program's packet-timing switch (a byte).
struct LinkPointerList {
    void* entries[2];
};

using ZelCommInitProc = LONG (*)(LPCSTR iniName, void* record);
using ZelConnectProc = LONG (*)(void* record);
using ZelIsConnectProc = LONG (*)(DWORD handle);
using ZelDisconnectProc = LONG (*)(DWORD handle);
using ZelSendDataProc = LONG (*)(DWORD handle, const void* data, LONG length);
using ZelSendFileProc = LONG (*)(DWORD handle, DWORD value);
using ZelGetLastErrorProc = LONG (*)(DWORD handle, DWORD value);
using ZelSetCommOptionsProc = LONG (*)(DWORD zero, void* record, HWND window, DWORD option, void* sameRecord);
using SetControlColorProc = void (*)(DWORD first, DWORD second);
using ZelGetConnectStatusProc = LONG (*)(DWORD handle, DWORD value);

}  // namespace plat
