#pragma once
// The former-name table (market type 0xF000): one record per former name
// of a stock, read from "oldname.ini" of the settings folder, carrying the
// stock's own code (so that a lookup by the record's code leads to the
// stock) under the old name, in one sub-market "曾用名". The records are
// not indexed.
//
// "oldname.ini": sections "股票曾用名" (codes of any market), "期货曾用名",
// "外汇曾用名", "外盘曾用名" and "港股曾用名" (codes of the futures, foreign
// exchange, foreign and Hong Kong markets); key: a code; value: former
// names separated by ",".
//
// User-interface thread; the market tables are locked while they change.

inline constexpr char kFormerNameFile[] = "oldname.ini";
inline constexpr char kShareFormerNames[] = "股票曾用名";

// Loads the table when forced or when the file's modification minute
// changed since the last load; 1 also when there was nothing to do. 0
// without the file or the table, when the file names no code, or without
// room.
int LoadFormerNames(bool force);
