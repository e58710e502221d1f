#pragma once
// The saved block report ("BlockReport.dat" in the settings folder): when
// and by which version it was written, and per block its pseudo-stock
// and the cells of its result row, so that the report opened again
// within the hour shows without a new calculation.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "comm/StockCode.h"
#include "foundation/ArchiveBytes.h"
#include "platform/base/CString.h"

class CArchive;
class CGridReportAnalysisBase;
class CStockInfo;

class BlockReportState {
public:
    static constexpr std::int32_t kVersion = 1001;

    // A block of the report: its pseudo-stock's code and names, and the
    // pseudo-stock whose result row of the grid holds its cells.
    struct BlockRecord {
        StockCode code;
        CString shortName;
        CString longName;
        const CStockInfo* stock = nullptr;
    };

    explicit BlockReportState(CGridReportAnalysisBase& owner) : m_owner(owner) {}
    BlockReportState(const BlockReportState&) = delete;
    BlockReportState& operator=(const BlockReportState&) = delete;

    // Version 1001, the second word not negative, not stale after an
    // hour and at least one block.
    bool IsValid() const;
    // Saved on another day, or the minutes (in the HHMM arithmetic of the
    // saved and current times) have gone by.
    bool IsStale(int minutes) const;
    // The block's record, made for a code not seen yet.
    void SetBlockResult(const CStockInfo& stock);
    // The records go; the grid's rows stay.
    void ClearBlocks() { m_blocks.clear(); }
    const std::map<std::string, BlockRecord>& Blocks() const { return m_blocks; }

    // Stamps the state with the current date and time.
    void Stamp();
    // Writes through a temporary file; false when it could not.
    bool Save(const CString& path) const;
    // The grid's results are cleared and each saved block whose
    // pseudo-stock the block quote table has gets its row back.
    ArchiveLoad Load(const CString& path);

    std::int32_t version = kVersion;
    std::int32_t date = 0;
    std::int32_t time = 0;
    std::int32_t words[2] = {};

private:
    void Store(CArchive& ar) const;
    void Read(CArchive& ar);
    void ReadBlock(CArchive& ar);

    CGridReportAnalysisBase& m_owner;
    // By the block's code text.
    std::map<std::string, BlockRecord> m_blocks;
};
