#pragma once
// The record of the block quote table: a stock record with a long name,
// which stands in for the short name wherever a name is asked for.

#include "comm/CStockInfo.h"

class CStockInfoEx : public CStockInfo {
public:
    static constexpr int kLongNameLength = 32;

    // The long name, untrimmed.
    CString GetName() const override;
    // Copies the long name too when the source has one.
    void Copy(const CStockInfo* source) override;
    // The stock record's form followed by the long name.
    void Serialize(CArchive& ar) override;

    char longName[kLongNameLength] = {};
};
