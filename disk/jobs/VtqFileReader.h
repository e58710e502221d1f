#pragma once
// Reader of the ".vtq" day-bar files that the export writes (VtqFormat.h):
// the ".dad" reader with the ".vtq" header, block heads and records.
// Block lengths are taken in full 32 bits; a block whose length runs past
// the end of the file ends the index with a run-log line.

#include "disk/jobs/DadFileReader.h"

class VtqFileReader : public DadFileReader {
public:
    VtqFileReader();

    const std::string* ReadShortRecords(const StockCode& code) override;

protected:
    // At least the header, starting with the magic number.
    bool AcceptsFile() override;
    bool ReadBlockCode(ULONGLONG blockOffset, StockCode& code) override;
    bool NextBlock(ULONGLONG& position, ULONGLONG& recordBytes) override;
    // The record's bytes as they are; the field at offset 28 reads
    // 0x7FFFFFFF.
    KLineRecord BarOfRecord(const char* record, int priceUnit, const StockCode& code) const override;
};
