#pragma once
// Server kinds, the channels that serve them and the route of a request.
// Kinds 1 to 7 are "行情", "期货", "资讯", "外汇", "港股", "外盘" and
// "交易"; kinds 1 to 6 are also the channel numbers. Byte 3 of a request
// header, the route byte, holds a kind in its upper six bits; its lower
// two bits belong to the sender.
//
// Two program-wide tables of seven entries (index = kind) are written on
// the main thread only: the flags word of the last login answer of each
// kind's channel, saying which other kinds its server also serves, and
// whether each kind's channel is connected.

#include "comm/SiteConfig.h"
#include "comm/StockCode.h"
#include "platform/base/WinTypes.h"

inline constexpr int kServerKindQuotes = 1;
inline constexpr int kServerKindFutures = 2;
inline constexpr int kServerKindInfo = 3;
inline constexpr int kServerKindForex = 4;
inline constexpr int kServerKindHongKong = 5;
inline constexpr int kServerKindForeign = 6;
inline constexpr int kServerKindTrading = 7;
inline constexpr int kServerKindCount = 7;

// The site-type word of kinds 1 to 7 (a server's name begins with it);
// null for any other kind.
LPCTSTR GetSiteTypeWord(int kind);
// The login request type of the channel of kinds 1 to 6, else 0.
DWORD GetLoginTypeOfKind(int kind);
// The kind of a channel's login request type, 0 for none.
int GetKindOfLoginType(DWORD loginType);

// The kind of the code's market class; -1 for none or a null code.
int GetServerKindOfMarket(const StockCode* code);
// The kind a request packet goes to: its route kind, else that of its
// private key's market (or of its first code's when the key has none);
// -1 for a packet too short to tell and for a batch without a route kind.
int GetRequestServerKind(const void* packet, int length);
// Writes the kind of the login request type into the route byte of a
// packet of at least 28 bytes.
void SetRequestServerKind(void* packet, int length, DWORD loginType);
// The route byte with the kind of the login request type in its upper six
// bits, the sender's two lower bits kept.
BYTE RouteOfLoginType(BYTE route, DWORD loginType);

// Index 0-6 stores and returns the value; -1 clears (the flags: both
// tables) and returns 0; any other index returns 0.
LONG SetServerKindFlags(int index, LONG value);
LONG SetServerKindStatus(int index, LONG value);
// 0 for an index outside 0-6.
LONG GetServerKindFlags(int index);
LONG GetServerKindStatus(int index);
// Whether a server whose flags word is flags also serves the kind; kind 3
// (information) is never served by another kind's server.
BOOL KindFlagMatches(int kind, DWORD flags);
// KindFlagMatches on the kind's own flags entry; 0 outside kinds 0-6.
BOOL IsServerKindFlagged(int kind);

// The channel of the site's main quotes: the 8-bit sum of the site
// record's main-kind bytes; 1 when the record cannot be read.
int GetMainServerKind();
// The random-start byte of kinds 1 to 7, 0 for any other kind.
int GetRandomStart(const SiteConfig& config, int kind);
