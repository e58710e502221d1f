#pragma once
// The submenu of a channel's servers in the channel menu.

#include "platform/base/WinTypes.h"

class CMenu;

// Command id of a server item: the i-th listed server of the channel.
constexpr UINT ServerMenuCommand(int index, WORD channel) { return (0x1000 + 16 * index) | channel; }

// A new popup menu of the servers of the channel's site type, the current
// one checked and labelled with the action word before its name; FALSE
// (no menu) when the type has at most one server.
BOOL BuildServerSubmenu(CMenu* menu, WORD channel, LPCTSTR currentServer, LPCTSTR action);
