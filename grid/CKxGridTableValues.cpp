// The cells of a report row by field: those outside the quote, written
// when rows are built, and those of a quote or a 0x0509 record.

#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "comm/CStockInfo.h"
#include "comm/MarketAttributes.h"
#include "comm/MarketCategoryNames.h"
#include "comm/QuoteFields.h"
#include "disk/files/StockSnapshot.h"
#include "foundation/ValueText.h"
#include "frame/ReportInfoCodeSet.h"
#include "grid/CKxGridTable.h"
#include "grid/GridPaintApi.h"
#include "grid/GridRowWriter.h"
#include "grid/ReportFieldIds.h"

namespace {

// Answer 0x0509: the 16-bit kind of its records, and their sizes.
constexpr std::size_t kRecordKindOffset = 16;
constexpr std::size_t kIncreaseRecordSize = 20;  // kind 100
constexpr std::size_t kMarkRecordSize = 18;      // kind 101

// One row of the table as the row writer writes it.
class TableRowTarget final : public GridRowWriter::Target {
public:
    // The code text and market type are read once here because every field lookup of the row needs
    // them. The table and the style are only referred to, so both must outlive this object.
    TableRowTarget(CKxGridTable& table, int row, const CStockInfo& stock, const GridCellStyle* style)
        : m_table(table), m_row(row), m_codeText(StockInfo::GetCodeText(stock)),
          m_marketType(stock.code.marketType), m_style(style) {}

    // The table picks the column and the fixed text together, using the row's own code and market,
    // so the same field can carry a fixed text for one row and none for the next.
    int FindFieldColumn(WORD fieldId, CString& fixedText) override {
        return m_table.GetFieldMarketText(fieldId, m_codeText, m_marketType, fixedText);
    }
    void WriteText(int column, const CString& text, unsigned flags) override {
        m_table.SetCellText(m_row, column, text, flags, m_style);
    }
    void WriteNumber(int column, int value, int reference, int divisor, short decimals, unsigned flags) override {
        m_table.SetCellNumber(m_row, column, value, reference, divisor, decimals, flags, m_style);
    }
    void WriteValue(int column, float value, int reference, int divisor, short decimals, unsigned flags) override {
        m_table.SetCellValue(m_row, column, value, reference, divisor, decimals, flags, m_style);
    }

private:
    CKxGridTable& m_table;
    int m_row;
    CString m_codeText;
    WORD m_marketType;
    const GridCellStyle* m_style;
};

// A null part becomes an empty span rather than a null pointer with a length. A non-null part must
// hold at least size bytes, since the length is the caller's constant and not measured.
std::span<const BYTE> RecordPart(const BYTE* part, std::size_t size) {
    return part ? std::span<const BYTE>(part, size) : std::span<const BYTE>();
}

// Deferred silver contracts show whole prices; other stocks the decimals
// of their market.
int StockPriceDecimals(const CStockInfo& stock) {
    // This is a prefix match, so every code that begins with either spelling gets 0 decimals
    // before its market is asked.
    const std::string_view code = stock.code.CodeView();
    if (code.starts_with("AGTD") || code.starts_with("AGT+D")) return 0;
    return GetPriceDecimals(&stock.code);
}

// The previous close signed against itself: no sign mark.
CString PreviousCloseText(const CStockInfo& stock) {
    // The decimals come from StockPriceDecimals and not straight from GetPriceDecimals, otherwise
    // the silver contracts would lose their whole-price form in this column.
    return FormatIntText(stock.referencePrice, stock.referencePrice, GetPriceUnit(&stock.code),
                         static_cast<short>(StockPriceDecimals(stock)), 0);
}

// A finance or share-capital figure: empty for none or 0.
CString FinanceCellText(const CStockInfo& stock, WORD fieldId) {
    const FinanceRecord* finance = GetFinanceRecord(stock.code);
    if (!finance) return CString();
    // The lookup works on a local copy of the record, not on the one GetFinanceRecord points to.
    FinanceRecord copy = *finance;
    double value = GetQuoteFieldValue(copy.values, fieldId);
    // Both sides are compared as whole numbers, so a fraction cannot keep the missing marker from
    // being recognised. A missing figure then takes the same empty-text path as 0.
    if (static_cast<long long>(value) == static_cast<long long>(kMissingValue)) value = 0;
    CString text;
    // The test is on the unrounded value: 0.0004 is not 0 and shows as "0.000", while an exact 0
    // leaves the cell empty.
    if (value != 0) text.Format("%.3f", value);
    return text;
}

// The market's fixed text for the field and stock, else the text.
CString MarketTextOr(CKxGridTable& table, WORD fieldId, const CStockInfo& stock, const CString& text) {
    CString fixedText;
    // Only the fixed text matters here; the returned column is dropped because the caller already
    // knows its cell.
    table.GetFieldMarketText(fieldId, StockInfo::GetCodeText(stock), stock.code.marketType, fixedText);
    return fixedText.IsEmpty() ? text : fixedText;
}

// The text of a cell outside the quote; redraw is dropped when nothing is
// written.
CString OutsideQuoteText(CKxGridTable& table, int row, WORD fieldId, GridCell& cell, CStockInfo* stock, int listIndex,
                         BOOL& redraw) {
    CString text;
    if (IsFinanceColumnField(fieldId)) {
        const LocalSortCache& sort = table.GetLocalSortCache();
        // When the sort cache holds keys for this field, the figure is taken from it by list
        // index, so it matches what the rows are sorted by. Otherwise it is worked out from the
        // stock, and with neither there is nothing to paint.
        if (sort.GetFinanceKeys(fieldId)) {
            text.Format("%.3f", sort.GetFinanceValue(listIndex, stock));
        } else if (stock) {
            text = FinanceCellText(*stock, fieldId);
        } else {
            redraw = FALSE;
        }
        // A negative figure gets a leading space, so "-1.250" becomes " -1.250" and the text does
        // not begin with the minus sign.
        if (text.Left(1) == "-") text = " " + text;
        return text;
    }
    switch (fieldId) {
        case kFieldName:
            // Without a stock the text stays empty but redraw is kept, so the emptied cell is
            // still painted. The code and previous close cases do the same.
            if (!stock) break;
            text = MarketTextOr(table, fieldId, *stock, stock->GetName());
            // The cell keeps the bare pointer and does not own it, so the stock must live as long
            // as something reads it from the cell.
            cell.data = reinterpret_cast<LPARAM>(stock);
            break;
        case kFieldCode:
            if (!stock) break;
            text = GetStockCodeText(&stock->code);
            cell.data = reinterpret_cast<LPARAM>(stock);
            break;
        case kFieldPreviousClose:
            if (!stock) break;
            text = MarketTextOr(table, fieldId, *stock, PreviousCloseText(*stock));
            break;
        // A list index is shown as given. With -1 the number is counted from the first row below
        // the fixed ones: with 1 fixed row, row 1 gives 1 - 1 + 1 = 1 and row 5 gives 5.
        case kFieldSerial: text.Format("%i", listIndex != -1 ? listIndex : row - table.GetFixedRowCount() + 1); break;
        case kFieldReportInfo: text = stock && HasReportInfo(stock->code) ? "*" : " "; break;
        case kFieldDirectionMark: text = "!"; break;
        // Any other field gets empty text and no repaint here.
        default: redraw = FALSE; break;
    }
    return text;
}

// A quote record's parts: the quote part of a layout and the extra part.
struct QuoteParts {
    // Either pointer may be null and then reaches the writer as an empty span. Only the quote's
    // size differs between layouts; the extra part has one size for all of them.
    const BYTE* quote;
    std::size_t quoteSize;
    const BYTE* extra;
};

using RowLayoutWrite = void (GridRowWriter::*)(std::span<const BYTE>, std::span<const BYTE>);

// Writes one quote record into the row through the row writer.
void WriteQuoteRow(CKxGridTable& table, int row, CStockInfo* stock, int priceUnit, int priceDecimals,
                   int referencePrice, const QuoteParts& parts, const GridCellStyle* style, UINT flags,
                   RowLayoutWrite write) {
    // This must come first, because the target reads the stock's code and the writer's settings
    // dereference the pointer.
    if (!stock) return;
    TableRowTarget target(table, row, *stock, style);
    // The writer is told only whether a style was given; the style itself reaches the cells
    // through the target.
    GridRowWriter writer(target, {*stock, priceUnit, static_cast<short>(priceDecimals), referencePrice, flags,
                                  style != nullptr});
    (writer.*write)(RecordPart(parts.quote, parts.quoteSize), RecordPart(parts.extra, GridRowWriter::kExtraPartSize));
}

}  // namespace

// Clears the cell, asks OutsideQuoteText for its text and then fits the column. The redraw
// argument is a local copy that OutsideQuoteText may turn off, so the caller's value does not
// change.
void CKxGridTable::FillCell(int row, int column, GridCell* cell, CStockInfo* stock, int listIndex, BOOL redraw,
                            CDC* dc) {
    const GridItem* item = GetColumnItem(column);
    if (!item || !cell) return;
    cell->state = 0;
    cell->text.Empty();
    cell->text2.Empty();
    cell->text = OutsideQuoteText(*this, row, item->fieldId, *cell, stock, listIndex, redraw);
    // The width is taken from the text without its sub marks, and is ensured even when the cell is
    // not repainted.
    EnsureColumnWidth(column, gridpaint::StripSubMarks(cell->text).GetLength());
    if (redraw) RedrawCell(row, column, dc);
}

// The size constant and the writer method must name the same layout, because the size decides how
// many bytes of quote the method may see. The four functions below follow the same rule with their
// own pairs.
void CKxGridTable::UpdateStockRow(int row, CStockInfo* stock, int priceUnit, int priceDecimals, int referencePrice,
                                  const BYTE* quote, const BYTE* extra, const GridCellStyle* style, UINT flags) {
    WriteQuoteRow(*this, row, stock, priceUnit, priceDecimals, referencePrice,
                  {quote, GridRowWriter::kStockQuoteSize, extra}, style, flags, &GridRowWriter::WriteStockRow);
}

void CKxGridTable::UpdateIndexRow(int row, CStockInfo* stock, int priceUnit, int priceDecimals, int referencePrice,
                                  const BYTE* quote, const BYTE* extra, const GridCellStyle* style, UINT flags) {
    WriteQuoteRow(*this, row, stock, priceUnit, priceDecimals, referencePrice,
                  {quote, GridRowWriter::kIndexQuoteSize, extra}, style, flags, &GridRowWriter::WriteIndexRow);
}

void CKxGridTable::UpdateFuturesRow(int row, CStockInfo* stock, int priceUnit, int priceDecimals, int referencePrice,
                                    const BYTE* quote, const BYTE* extra, const GridCellStyle* style, UINT flags) {
    WriteQuoteRow(*this, row, stock, priceUnit, priceDecimals, referencePrice,
                  {quote, GridRowWriter::kFuturesQuoteSize, extra}, style, flags, &GridRowWriter::WriteFuturesRow);
}

void CKxGridTable::UpdateForexRow(int row, CStockInfo* stock, int priceUnit, int priceDecimals, int referencePrice,
                                  const BYTE* quote, const BYTE* extra, const GridCellStyle* style, UINT flags) {
    WriteQuoteRow(*this, row, stock, priceUnit, priceDecimals, referencePrice,
                  {quote, GridRowWriter::kForexQuoteSize, extra}, style, flags, &GridRowWriter::WriteForexRow);
}

void CKxGridTable::UpdateHKRow(int row, CStockInfo* stock, int priceUnit, int priceDecimals, int referencePrice,
                               const BYTE* quote, const BYTE* extra, const GridCellStyle* style, UINT flags) {
    WriteQuoteRow(*this, row, stock, priceUnit, priceDecimals, referencePrice,
                  {quote, GridRowWriter::kHKQuoteSize, extra}, style, flags, &GridRowWriter::WriteHKRow);
}

// The unnamed parameters are not used: the texts come from the record alone, and its kind from the
// answer that contains it.
void CKxGridTable::UpdateRowFromRecord(int row, CStockInfo*, int, int, int, const BYTE* answer, const BYTE* record,
                                       const GridCellStyle* style, UINT flags) {
    if (!answer || !record) return;
    std::int16_t kind = 0;
    // Copied bytewise, so the answer need not be aligned for a 16-bit read. It must hold at least
    // 18 bytes, 16 before the kind and 2 for it.
    std::memcpy(&kind, answer + kRecordKindOffset, sizeof kind);
    // Every kind other than 100 is given the 18-byte size, so the record must hold at least that
    // much.
    const std::size_t size = kind == 100 ? kIncreaseRecordSize : kMarkRecordSize;
    for (const auto& [fieldId, text] : GridRowWriter::RecordTexts(kind, std::span<const BYTE>(record, size))) {
        const int column = FindColumnByField(fieldId);
        // A field the table has no column for is skipped, so the same record serves tables with
        // different columns.
        if (column >= 0) SetCellText(row, column, text, flags, style);
    }
}
