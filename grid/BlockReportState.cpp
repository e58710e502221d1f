/*
 * Keeps one record per block and saves them with the owner grid's result rows. Store and Read must
 * agree field for field, as the archive has no names or tags to go by. On loading, ReadBlock finds
 * each pseudo-stock by its long name, fills its row in the owner and records it through
 * SetBlockResult. The records only point to their pseudo-stocks, and Store uses that pointer to
 * find the row.
 */
#include "grid/BlockReportState.h"

#include <cstring>

#include "comm/CMarketTable.h"
#include "comm/CStockInfoEx.h"
#include "comm/FixedText.h"
#include "comm/MarketType.h"
#include "comm/StockLookup.h"
#include "foundation/DateTime.h"
#include "grid/CGridReportAnalysisBase.h"
#include "platform/core/CArchive.h"

namespace {

constexpr int kStaleMinutes = 60;

CString LongNameOf(const CStockInfo& stock) {
    const auto* block = dynamic_cast<const CStockInfoEx*>(&stock);
    if (block == nullptr) return CString(stock.NameView());
    // A name that fills the whole field has no ending zero, so the length is bounded by the array.
    return CString(std::string_view(block->longName, strnlen(block->longName, sizeof block->longName)));
}

// The short name field: exactly its 16 bytes, zero padded.
CString ShortNameField(const CString& name) {
    std::string field(CStockInfo::kNameLength, '\0');
    std::memcpy(field.data(), name.GetString(), std::min<std::size_t>(name.GetLength(), field.size()));
    return CString(std::move(field));
}

}  // namespace

bool BlockReportState::IsValid() const {
    return version == kVersion && words[1] >= 0 && !IsStale(kStaleMinutes) && !m_blocks.empty();
}

bool BlockReportState::IsStale(int minutes) const {
    if (date != GetTodayDate()) return true;
    // The last two digits are dropped and the limit is turned into the same HHMM form: 60 minutes
    // become 100, so a report saved at 93000 is stale at 103000, as 10000 / 100 = 100.
    return (GetNowTime() - time) / 100 >= minutes % 60 + minutes / 60 * 100;
}

void BlockReportState::SetBlockResult(const CStockInfo& stock) {
    BlockRecord& record = m_blocks[stock.code.GetCode().str()];
    record.code = stock.code;
    record.shortName = CString(stock.NameView());
    record.longName = LongNameOf(stock);
    record.stock = &stock;
}

void BlockReportState::Stamp() {
    version = kVersion;
    date = GetTodayDate();
    time = GetNowTime();
    words[0] = words[1] = 0;
}

bool BlockReportState::Save(const CString& path) const {
    return SaveArchiveFile(path, [this](CArchive& ar) { Store(ar); });
}

void BlockReportState::Store(CArchive& ar) const {
    // The zero after the five values is a count of further values. Read skips that many, then
    // takes the block count.
    ar << static_cast<LONG>(version) << static_cast<LONG>(date) << static_cast<LONG>(time) << static_cast<LONG>(words[0])
       << static_cast<LONG>(words[1]) << DWORD{0} << static_cast<DWORD>(m_blocks.size());
    for (const auto& [key, record] : m_blocks) {
        ar << WORD{kMarketBlockQuotes} << record.code.GetCode() << record.longName << ShortNameField(record.shortName);
        const CGridReportAnalysisBase::ResultRow* row =
            record.stock != nullptr ? m_owner.FindResultRow(record.stock) : nullptr;
        // The cell count is written even without a row, as 0, because ReadBlock expects it before
        // the next block.
        ar << static_cast<DWORD>(row != nullptr ? row->size() : 0);
        if (row == nullptr) continue;
        for (const auto& [field, cell] : *row) {
            const CGridReportAnalysisBase::CellText text = CGridReportAnalysisBase::FormatCell(cell);
            // Cells go out as formatted text with their flag, not as numbers; SavedCell rebuilds
            // them from that text.
            ar << static_cast<DWORD>(field) << BYTE{cell.flag} << text.number << text.unit;
        }
    }
}

ArchiveLoad BlockReportState::Load(const CString& path) {
    // Rows and records are emptied before the file is opened, so nothing of the earlier report
    // stays when the load fails.
    m_owner.ClearResults(true, -1);
    m_blocks.clear();
    return LoadArchiveFile(path, [this](CArchive& ar) { Read(ar); });
}

void BlockReportState::Read(CArchive& ar) {
    LONG values[5] = {};
    for (LONG& value : values) ar >> value;
    version = values[0];
    date = values[1];
    time = values[2];
    words[0] = values[3];
    words[1] = values[4];
    // Counts come from the file: the reads end at its end, nothing is
    // made room for ahead.
    DWORD unused = 0;
    ar >> unused;
    for (LONG value = 0; unused > 0; --unused) ar >> value;
    DWORD count = 0;
    ar >> count;
    for (; count > 0; --count) ReadBlock(ar);
}

void BlockReportState::ReadBlock(CArchive& ar) {
    // The market type and the code are not needed: the long name finds
    // the block.
    WORD marketType = 0;
    CString code;
    CString longName;
    CString shortName;
    DWORD cellCount = 0;
    ar >> marketType >> code >> longName >> shortName >> cellCount;
    longName = CString(CutFixedText(longName.str(), CStockInfoEx::kLongNameLength));
    CStockInfo* stock = FindSpecialMarketStock(longName, kFindByName);
    // The row is asked for before the cells, so a block saved with no cells is given one too.
    if (stock != nullptr) m_owner.ResultRowFor(stock);
    for (; cellCount > 0; --cellCount) {
        DWORD field = 0;
        BYTE flag = 0;
        CString number;
        CString unit;
        ar >> field >> flag >> number >> unit;
        if (stock != nullptr) m_owner.SetResultCell(stock, static_cast<int>(field), CGridReportAnalysisBase::SavedCell(flag, number, unit));
    }
    // A block the table does not know is read and dropped.
    if (stock != nullptr) SetBlockResult(*stock);
}
