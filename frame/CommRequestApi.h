#pragma once
// Every request packet leaves through SendCommRequest: on the connected
// channel of the packet's server kind, or to the offline provider, which
// answers from the local files with the same "ZEL Comm Data" a server
// sends, so a view behaves the same connected or not. Also the frame's
// small questions about the connections. Main thread only.

#include <cstdint>

#include "platform/base/WinTypes.h"

class CString;
class CommConnection;

// Flags of SendCommRequest; other bits are ignored there.
inline constexpr UINT kSendAlsoOffline = 0x1;    // also to the offline provider after a server took it
inline constexpr UINT kSendOfflineOnly = 0x8;    // no server connection at all
inline constexpr UINT kSendExactChannel = 0x400;  // only the kind's own channel, no substitute

// While 0, every request goes to server kind 1. 1 at start; nothing in
// the program changes it.
int GetMultiServerSwitch();
void SetMultiServerSwitch(int on);

// data: a complete request or batch packet, kept by the caller; kind: the
// server kind 1 to 6. Dropped off the main thread and while a page file
// is being opened; a packet nobody takes is lost silently.
void SendCommRequest(const void* data, int length, UINT flags, int kind);
// SendCommRequest, except while a page file is being opened; kind 0 takes
// the packet's own server kind (nothing is sent when it has none).
void SendRequest(const void* data, int length, UINT flags, int kind);

// The number of connected channels.
short GetCommStatus();
// The user name (or password) of the connection's server record, of
// channel 1's connection when none is given; empty without channel 1.
void GetLoginUser(CString& out, const CommConnection* connection);
void GetLoginPassword(CString& out, const CommConnection* connection);
// The trading date of the markets 0x1100 and 0x1200 when both exist and
// agree, else 0.
std::int32_t GetCommonTradeDate();
