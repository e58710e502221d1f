#pragma once
// The record file every market table has for its stocks (CRecordFile):
// it can answer once its index holds entries.

#include "disk/files/CRecordFile.h"

class CMassDataFile : public CRecordFile {
public:
    CMassDataFile() = default;
    CMassDataFile(CMarketTable* table, BOOL truncate) : CRecordFile(table, truncate) {}

    // TRUE when the index exists and holds at least one entry.
    BOOL IsValid(INT_PTR argument) const override;
};
