#pragma once
// Finding securities in the market tables by code text, name or pinyin
// initials (the flags of CMarketTable.h choose the index), the special
// index codes, and the current stock that failed lookups may fall back to.
// All lookups answer null or kStockNotFound for empty input, a missing
// table or a position beyond the list.

#include "comm/CMarketTable.h"
#include "comm/StockCode.h"

// The current stock ({0x1101, "000001"} until the comm services'
// fillCurrentStock fills it).
CStockInfo* GetCurrentStock();

// The first position found among the tables whose key agrees with the
// type in every bit but the sub-market bits (all tables for type 0); the
// table found, or null.
WORD FindStockInMarket(CMarketTable*& table, LPCTSTR text, WORD marketType, int flags);
// The same over every table but the block quote and former-name tables.
WORD FindStockInAnyMarket(CMarketTable*& table, LPCTSTR text, WORD marketType, int flags);
// The record found; else the current stock when orCurrent is set and the
// flags lack kFindNoCurrent, else null.
CStockInfo* FindStock(LPCTSTR text, WORD marketType, int flags, BOOL orCurrent);
// The record of exactly that code's text in its market.
CStockInfo* FindStockByCode(const StockCode* code, BOOL orCurrent);
// FindStock after giving fillCurrentStock a scratch record.
CStockInfo* FindStockByCodeText(LPCTSTR text, WORD marketType, int flags, BOOL orCurrent);
CStockInfo* FindStockInAnyMarketRecord(LPCTSTR text, WORD marketType, int flags);
// Only in the first block quote table of the walk.
CStockInfo* FindSpecialMarketStock(LPCTSTR text, int flags);
// The record of the code, or the current stock when the code is unknown.
CStockInfo* FindStockInfo(const StockCode* code);

// The next (previous) security of the type's sub-market after the text's,
// wrapping around, skipping records without a code; null when there is
// none other.
CStockInfo* NextStockInSubMarket(LPCTSTR text, WORD marketType, int flags);
CStockInfo* PrevStockInSubMarket(LPCTSTR text, WORD marketType, int flags);

// The index code of a special index kind (type 0xFFFF and no code for an
// unknown kind) and its record.
StockCode GetIndexCodeForKind(int kind);
CStockInfo* FindIndexStock(int kind);
// The kind of a special index code text, -1 for others.
int GetIndexKindOfCode(LPCTSTR text);
// 96 for no code or a code that is no stock-market index; else the kind
// of its text, 40 for other indexes.
int GetIndexCodeKind(const StockCode* code);
