#pragma once
// Menu command numbers of sub-markets: the sub-markets of all tables of a
// market class are numbered consecutively from the class's base, in the
// walk order of the table map. The Shanghai table also carries the
// cross-exchange groups (all indexes, all A shares...) in records 30-35.

#include "comm/CMarketTable.h"

inline constexpr int kStockCommandBase = 26637;
inline constexpr int kFirstGroupRecord = 30;

// The base of the type's class, -1 for a class without sub-market menus.
int GetSubMarketCommandBase(WORD marketType);
// Numbers the named or populated sub-markets of every table of the class.
void AssignSubMarketCommands(WORD marketType);
// The command of a sub-market type, -1 when none.
int GetSubMarketCommand(const CMarketTable* table, WORD subMarketType);
int FindSubMarketCommand(WORD marketType, int subMarket);
// The sub-market type of a command, -1 when none.
int GetSubMarketTypeOfCommand(int command, const CMarketTable* table);
int FindSubMarketTypeByCommand(int command);
// The name of a cross-exchange group type (0x1140 all indexes...), as the
// Shanghai table stores it; empty for other types.
CString GetAllStockGroupName(WORD type);
// Puts the six cross-exchange groups into the Shanghai table (else the
// 0x1000 table) when it has a stock list.
void AddAllStockGroups();
