#pragma once
// The program's shared reader of the local data files, and the release at
// exit of every table the market data keeps in memory.

class CCommSession;

// The shared reader, made on first use (null when it cannot be made).
CCommSession* GetLocalDataReader();
// At exit, in this order: the market tables, the shared reader, the
// finance, ex-rights and broker tables, and the offline provider's shared
// answer object.
void FreeSharedDataTables();
