#pragma once
// The Hong Kong static data of "hkstatic.dat" in the settings folder: an
// index of per-security records, read once, and the records themselves,
// read from the file (kept open) when asked for. The lot sizes of the
// records read and of SetHkStaticEntry are remembered per code text. One
// process-wide table, used on the user-interface thread only.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "comm/StockCode.h"
#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"
#include "platform/sys/CFile.h"

struct HkStaticIndexEntry {
    StockCode code;
    std::int32_t offset = 0;  // of the record from the start of the file
    std::int32_t length = 0;  // of the record in bytes
};

class HkStaticTable {
public:
    static constexpr std::int32_t kMagic = 12344321;
    // Within a record: the note on its related securities (zero padded),
    // the board lot, a warrant's strike price (a double) and implied
    // volatility (a float; the file puts it inside the strike's 8 bytes),
    // the counts (16 bits each) of the related stocks, calls and puts, and
    // their codes.
    static constexpr std::size_t kNoteOffset = 80;
    static constexpr std::size_t kNoteLength = 40;
    static constexpr std::size_t kLotSizeOffset = 124;
    static constexpr std::size_t kStrikeOffset = 128;
    static constexpr std::size_t kImpliedVolatilityOffset = 132;
    static constexpr std::size_t kRelatedCountsOffset = 144;
    static constexpr std::size_t kRelatedCodesOffset = 152;

    // LoadHkStatic: reads the index of the path (the default file for an
    // empty one) and keeps the file open. The entry count when loaded
    // already, 1 after a load, -1 after a failure, which is logged.
    int Load(const CString& path);
    // The code's record, valid until the next read; null when there is no
    // open file or entry, or the record does not lie within the file.
    const BYTE* FindRecord(const StockCode& code);
    // The length of the record FindRecord found last.
    std::size_t RecordSize() const { return recordBuffer_.size(); }
    // The code's lot size, remembered or read from its record; 1 without.
    int FindLotSize(const StockCode& code);
    void SetLotSize(const StockCode& code, int lotSize);

private:
    // The reason the index cannot be read, or null once it is.
    LPCTSTR ReadIndex();
    int Fail(LPCTSTR description);
    bool RecordFits(const HkStaticIndexEntry& entry);

    std::unordered_map<std::string, HkStaticIndexEntry> entryMap_;
    bool loaded_ = false;
    CFile file_;
    std::vector<BYTE> recordBuffer_;
    std::unordered_map<std::string, int> lotSizeMap_;
};

// The table, created and loaded from the default file on first use (a
// failed load is not retried).
HkStaticTable* GetHkStaticTable();
// Deletes the table; the next use creates and loads it afresh.
void DestroyHkStaticTable();
int LoadHkStatic(HkStaticTable* table, const CString& path);
// The table's record of the code; null for no code. Its length goes to
// size when one is given.
const BYTE* FindHkStaticRecord(const StockCode* code, std::size_t* size = nullptr);
// The code's lot size; 1 for no code.
int FindHkStaticEntry(const StockCode* code);
// Remembers the code's lot size; 1, or 0 for no code.
int SetHkStaticEntry(const StockCode* code, int lotSize);
