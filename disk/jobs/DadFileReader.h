#pragma once
// Reader of ".dad" day-bar files of another analysis program family, and
// the base of the ".vtq" reader: opens a file of many stocks' blocks,
// indexes the blocks by stock, and hands out one stock's bars.
//
// ".dad": no header (bytes before the first i32 -1, looked for in steps of
// 4 bytes, are skipped); a block is a 32-byte head {i32 -1, 8 code
// characters such as "SH600000", padded with blanks} and 32-byte records
// {i32 seconds since 1970; f32 open, high, low, close; f32 amount at 20;
// volume at 24, an f32, or an i32 for index codes; 4 bytes}, up to the
// next block's -1 (looked for in steps of a record) or the end of file.
//
// A block counts only when the i32 after its records is -1 or the file
// ends right there, so a last block cut short is dropped. Blocks are
// indexed by market and code: the first block of a stock wins.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "comm/StockCode.h"
#include "disk/files/CBarSource.h"

class CFile;

class DadFileReader : public CBarSource {
public:
    DadFileReader();
    ~DadFileReader() override;
    DadFileReader(const DadFileReader&) = delete;
    DadFileReader& operator=(const DadFileReader&) = delete;

    // 1 when the file is open and indexed (or, for an empty path, when the
    // reader is closed and empty). 0 when the file is missing, does not end
    // in the reader's extension (any case), cannot be read or is not of
    // the reader's format. Indexing reports to the data job window and
    // stops early, keeping what it indexed, once proceed turns 0.
    BOOL Open(const CString& path, const ContinueFlag& proceed) override;
    // The bars of the stock whose StockCode follows the 20-byte request
    // header, one per whole record; null when the file has no block of it.
    const KLineArray* ReadBars(const void* request, int priceUnit) override;
    // The stock's records as 30-byte ".vtq" records (dates as yyyymmdd);
    // null when absent.
    virtual const std::string* ReadShortRecords(const StockCode& code);
    // The raw records of the stock's block; empty when absent. Valid until
    // the next call.
    std::string_view ReadBlock(const StockCode& code);

protected:
    DadFileReader(std::size_t headSize, std::size_t recordSize, const char* extension);

    // After the file opened: whether it is of the reader's format.
    virtual bool AcceptsFile();
    // The code of the block at the offset; false when it names no stock.
    virtual bool ReadBlockCode(ULONGLONG blockOffset, StockCode& code);
    // The byte length of the records of the block at position, moving
    // position to the block after it; false when no block starts there.
    virtual bool NextBlock(ULONGLONG& position, ULONGLONG& recordBytes);

    // The bar of one record of the stock; prices times the unit.
    virtual KLineRecord BarOfRecord(const char* record, int priceUnit, const StockCode& code) const;

    // Reads n bytes at the offset; false when the file ends first.
    bool ReadAt(ULONGLONG offset, void* bytes, std::size_t n);
    ULONGLONG FileLength() const { return fileLength_; }
    // Logs a block that does not fit the file.
    void LogDamagedBlock(ULONGLONG blockOffset) const;

    // The result of the last ReadShortRecords.
    std::string shortRecords_;

private:
    struct BlockEntry {
        ULONGLONG offset;
        ULONGLONG recordBytes;
    };

    void Close();
    void BuildIndex(const ContinueFlag& proceed);
    bool FindFirstMarker(ULONGLONG& position);
    bool EndsAtBlockBoundary(ULONGLONG position);

    const std::size_t headSize_;
    const std::size_t recordSize_;
    const char* const extension_;
    std::unique_ptr<CFile> file_;
    ULONGLONG fileLength_ = 0;
    // The stretch of the file last read.
    std::string window_;
    ULONGLONG windowStart_ = 0;
    std::unordered_map<std::uint64_t, BlockEntry> index_;
    std::string block_;
    KLineArray bars_;
};
