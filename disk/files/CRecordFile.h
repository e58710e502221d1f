#pragma once
// Access to a market's record file (RecordFileFormat.h). The market table
// owns the open file (its trendFile) and the in-memory index (its
// trendMap: the 6 code characters of each stock to a copy of its
// RecordHead), so a record file object is a view bound to one table;
// callers hold LockMarketTables() while they use it.
//
// A stock's record is found through its code's stock in the market tables
// (FindStockByCode) and that stock's code characters in the index; a
// stock of the tables that the index lacks has no record. File errors are
// caught: the operation reports failure and the file stays open.

#include <string>
#include <vector>

#include "comm/CMarketTable.h"
#include "disk/files/RecordFileFormat.h"
#include "platform/core/CObject.h"

class CFile;
class FileJournal;

using RecordIndex = std::unordered_map<std::string, std::shared_ptr<void>>;

class CRecordFile : public CObject {
public:
    // No table: no file and no index.
    CRecordFile() = default;
    // Binds the table and opens its record file ("fen"), emptied with truncate.
    CRecordFile(CMarketTable* table, BOOL truncate);

    // Without an open file: opens the path (created when missing, emptied
    // with truncate). TRUE when a file is open and the index holds entries.
    BOOL Open(const CString& path, BOOL truncate);
    // Binds the table; TRUE at once when its file is open and valid, else Open.
    BOOL Reopen(CMarketTable* table, BOOL truncate);
    // Closes the table's file.
    virtual void Close();

    // Makes the file hold the records of the table's stock list (at most
    // 10000; header->count is set to the number kept) and indexes them.
    // With the same header stored, and no rebuild, the records and data
    // areas stay; otherwise the file starts over with zero records. 1 on
    // success, 0 without a file, header or stock, -1 on a file error.
    virtual int BuildIndex(RecordFileHeader* header, const CMarketTable& stocks, BOOL rebuild);
    // 0 when the 16 bytes are equal, -1 when a sorts first, else 1 (also
    // when either is missing).
    virtual int CompareHeader(const RecordFileHeader* a, const RecordFileHeader* b) const;
    virtual BOOL WriteHeader(const RecordFileHeader& header);
    virtual BOOL ReadHeader(RecordFileHeader& header);

    // Writes the stock's data area. The first write appends an area of
    // max(capacity, length) bytes taken from data (which holds that many).
    // Later: a length above 432 replaces bytes 432 to length and becomes
    // the area's length (the ticks stay); a shorter one replaces the first
    // length bytes and the length stays. An area that would overflow what
    // was reserved for it moves to the end of the file.
    virtual BOOL WriteData(const StockCode& code, const void* data, int length, int capacity);
    // The stock's data area into out and the first recordLength bytes of its
    // quote record into record (when given); null unless both were read.
    virtual const std::vector<BYTE>* ReadData(const StockCode& code, std::vector<BYTE>& out, void* record,
                                              int recordLength);
    // Writes length bytes at payloadOffset after the record's head; the
    // bytes must lie within the quote record.
    virtual BOOL WritePart(const StockCode& code, const void* data, int payloadOffset, int length);
    // The first length bytes (1 to 310) of the stock's quote record.
    virtual BOOL ReadRecord(const StockCode& code, void* buffer, int length);
    // Every stock record (code and quote record, 318 bytes each) in a
    // buffer of the calling thread, valid until its next ReadAll; null
    // (count 0) without a file or its magic.
    virtual const BYTE* ReadAll(int& count);
    // The table's index; null without a table.
    virtual RecordIndex* GetIndex() const;
    // The subclass's test of whether the file can answer.
    virtual BOOL IsValid(INT_PTR argument) const = 0;

    CFile* GetFile() const;

private:
    RecordHead* FindHead(const StockCode& code) const;
    bool HoldsRecordsOf(const RecordFileHeader& header);
    bool Recreate();
    int ReadIndex(const RecordFileHeader& header);
    int WriteRecords(const RecordFileHeader& header, const CMarketTable& stocks);
    void AddToIndex(const StockCode& code, const RecordHead& head);
    void SetAreaCapacities(LONGLONG fileLength);
    bool MoveArea(RecordHead& head, const BYTE* data, int from, int to, int reserve, FileJournal& journal);

    CMarketTable* table_ = nullptr;
};

// Whether the record file exists, has an open file and passes its
// validity test.
BOOL IsRecordFileReady(const CRecordFile* file, INT_PTR argument);
