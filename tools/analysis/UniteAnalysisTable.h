#pragma once
// What "联动分析" shows: the companies listed in several markets, each
// with its A, B and H share (read from "UniteAnalyseStock.ini"), the
// columns the user chose (kept in "UniteAnalyseColName.def") and one row
// of texts per company, computed from the A share's share capital and the
// shares' last prices (the A/B and A/H ratios of prices in yuan, once the
// rates of 外汇-基本汇率 are known, else as quoted).

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"
#include "tools/analysis/ExchangeRates.h"

class CStockInfo;
class PacketReader;

// One company's shares; each may be missing.
struct UniteStockTriple {
    CStockInfo* a = nullptr;
    CStockInfo* b = nullptr;
    CStockInfo* h = nullptr;
};

// A column: the field id of the "联动分析" group and its header text.
struct UniteColumn {
    WORD field = 0;
    CString header;
};

// A company's texts, one per column.
struct UniteRow {
    std::vector<CString> texts;
    UniteStockTriple triple;
};

class UniteAnalysisTable {
public:
    static constexpr char kStockFile[] = "UniteAnalyseStock.ini";
    static constexpr char kColumnFile[] = "UniteAnalyseColName.def";

    // Reads the sections "0", "1", ... until one names none of the three
    // shares; a share whose code is in no table is left out. False (and
    // no company) when the file does not exist.
    bool LoadTriples(const CString& path);
    void SetTriples(std::vector<UniteStockTriple> triples);
    static std::vector<UniteColumn> DefaultColumns();
    // The file's columns replace the table's; false (nothing changed) when
    // it is missing, short or damaged.
    bool LoadColumns(const CString& path);
    bool SaveColumns(const CString& path) const;
    void SetColumns(std::vector<UniteColumn> columns);

    // One row per company, every text computed.
    void RebuildRows();
    void DeleteColumn(int index);
    // A column of the field replaces the one at index, or is appended when
    // there is none there.
    void PutColumn(int index, WORD field, const CString& header);

    // The 0x0201 request of every company's A, B and H share (zeros for a
    // missing one) with the request index.
    std::string QuoteRequest(BYTE requestIndex) const;
    // Takes the last prices of a quote answer's records (the rates' too),
    // up to the answer's end, and recomputes the rows.
    void TakeQuotes(const PacketReader& answer);

    // Row indexes ordered by the column's texts, byte-wise.
    std::vector<int> SortedRows(int column, bool descending) const;

    const std::vector<UniteStockTriple>& Triples() const { return m_triples; }
    const std::vector<UniteColumn>& Columns() const { return m_columns; }
    const std::vector<UniteRow>& Rows() const { return m_rows; }

private:
    CString CellText(WORD field, const UniteStockTriple& triple) const;
    CString ShareRatioText(const CStockInfo* a, int field) const;
    CString PriceText(const CStockInfo* stock) const;
    CString PriceRatioText(const CStockInfo* top, const CStockInfo* bottom) const;
    // The last price in yuan (or dollars); 0 while unknown.
    double LastPrice(const CStockInfo* stock) const;
    void ComputeColumn(int column);

    std::vector<UniteStockTriple> m_triples;
    std::vector<UniteColumn> m_columns;
    std::vector<UniteRow> m_rows;
    // Last prices as the answers store them, by code.
    std::unordered_map<std::uint64_t, std::int32_t> m_lastPrices;
    // The ratios compare the prices in yuan once the rates are known.
    ExchangeRates m_rates;
};
