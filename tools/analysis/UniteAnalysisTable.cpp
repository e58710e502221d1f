/*
 * Builds a grid of texts from share triples, chosen columns and last prices. Triples come first:
 * LoadTriples and SetTriples leave the rows as they were, and the next RebuildRows, which
 * SetColumns and a successful LoadColumns also run, takes them over. TakeQuotes sorts incoming
 * prices into exchange rates and share prices and rebuilds the rows. PutColumn and DeleteColumn
 * change one column in place. All of these keep each row's texts as long as m_columns, because
 * cells are found by column index.
 */
#include "tools/analysis/UniteAnalysisTable.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "comm/CStockInfo.h"
#include "comm/FieldIds.h"
#include "comm/FinanceData.h"
#include "comm/MarketAttributes.h"
#include "comm/PacketReader.h"
#include "comm/QuoteFields.h"
#include "comm/StockLookup.h"
#include "disk/offline/QuotePriceWalk.h"
#include "foundation/ArchiveBytes.h"
#include "foundation/ProfileFiles.h"
#include "platform/core/CArchive.h"
#include "platform/sys/ProfileApi.h"
#include "tools/analysis/QuoteRequestApi.h"

namespace {

// The field ids of the "联动分析" group that give values.
enum UniteField : WORD {
    // SaveColumns writes these numbers into the column file, so changing one would make saved
    // columns show another value or stay empty.
    kUniteACode = 11223,
    kUniteAName = 11224,
    kUniteAPrice = 11225,
    kUniteARatio = 11228,
    kUniteBCode = 11237,
    kUniteBName = 11238,
    kUniteBPrice = 11239,
    kUniteBRatio = 11242,
    kUniteHCode = 11251,
    kUniteHName = 11252,
    kUniteHPrice = 11253,
    kUniteHRatio = 11256,
    kUniteABRatio = 11265,
    kUniteAHRatio = 11266,
    kUniteTotalShares = 11267,
};

// Counts the closing zero, so a value is cut after 99 characters.
constexpr std::size_t kUniteKeyLength = 100;
// The largest column count LoadColumns accepts.
constexpr std::int32_t kUniteColumnLimit = 1000;
// The finance figures' missing value.
constexpr double kUniteMissingTotal = -2147483648.0;

CString ReadUniteKey(const CString& path, const CString& section, const char* key) {
    char buffer[kUniteKeyLength] = {};
    GetPrivateProfileString(section, key, "", buffer, sizeof buffer, path);
    return CString(buffer);
}

// The share of a section's "<letter>-Type" and "<letter>-Code"; null when
// either is empty or the code is in no table.
CStockInfo* ReadUniteShare(const CString& path, const CString& section, char letter, bool& named) {
    const CString type = ReadUniteKey(path, section, CString(letter) + "-Type");
    CString text = ReadUniteKey(path, section, CString(letter) + "-Code");
    text.TrimLeft();
    if (type.IsEmpty() || text.IsEmpty()) return nullptr;
    // Set before the lookup, so a share found in no table still counts as named and LoadTriples
    // does not take its section for the end of the list.
    named = true;
    StockCode code;
    // The type is read as a decimal number; text that does not begin with one gives market type 0.
    code.marketType = static_cast<WORD>(std::atoi(type));
    // At most six characters go into the code, so longer text is cut.
    code.SetCode(std::string_view(text.GetString(), static_cast<std::size_t>(std::min(text.GetLength(), 6))));
    return FindStockByCode(&code, FALSE);
}

CString UniteNumber(const char* format, double value) {
    CString text;
    text.Format(format, value);
    return text;
}

}  // namespace

bool UniteAnalysisTable::LoadTriples(const CString& path) {
    m_triples.clear();
    if (!ProfileFileExists(path)) return false;
    for (int n = 0;; ++n) {
        CString section;
        section.Format("%d", n);
        bool named = false;
        UniteStockTriple triple;
        triple.a = ReadUniteShare(path, section, 'A', named);
        triple.b = ReadUniteShare(path, section, 'B', named);
        triple.h = ReadUniteShare(path, section, 'H', named);
        // A gap in the numbering ends the list: with sections "0", "1" and "3", only the first two
        // are read.
        if (!named) break;
        m_triples.push_back(triple);
    }
    return true;
}

void UniteAnalysisTable::SetTriples(std::vector<UniteStockTriple> triples) { m_triples = std::move(triples); }

std::vector<UniteColumn> UniteAnalysisTable::DefaultColumns() {
    return {{kUniteAName, "A股名称"}, {kUniteAPrice, "A股价"}, {kUniteARatio, "A比例"},
            {kUniteBName, "B股名称"}, {kUniteBPrice, "B股价"}, {kUniteBRatio, "B比例"},
            {kUniteHName, "H股名称"}, {kUniteHPrice, "H股价"}, {kUniteHRatio, "H比例"},
            {kUniteABRatio, "A/B"},   {kUniteAHRatio, "A/H"}, {kUniteTotalShares, "总股本"}};
}

bool UniteAnalysisTable::LoadColumns(const CString& path) {
    std::vector<UniteColumn> columns;
    bool bounded = true;
    const ArchiveLoad load = LoadArchiveFile(path, [&](CArchive& ar) {
        std::int32_t count = 0;
        ar >> count;
        // A count out of range reads no column at all, and the flag fails the load below whatever
        // the archive itself reports.
        bounded = count >= 0 && count <= kUniteColumnLimit;
        for (std::int32_t i = 0; bounded && i < count; ++i) {
            UniteColumn column;
            ar >> column.field >> column.header;
            columns.push_back(column);
        }
    });
    // The columns were gathered apart from the table, so giving up here leaves its columns and
    // rows untouched.
    if (load != ArchiveLoad::Whole || !bounded) return false;
    SetColumns(std::move(columns));
    return true;
}

bool UniteAnalysisTable::SaveColumns(const CString& path) const {
    return SaveArchiveFile(path, [this](CArchive& ar) {
        // LoadColumns reads in this same order, a 32-bit count and then field and header of each
        // column, so both must change together.
        ar << static_cast<std::int32_t>(m_columns.size());
        for (const UniteColumn& column : m_columns) ar << column.field << column.header;
    });
}

void UniteAnalysisTable::SetColumns(std::vector<UniteColumn> columns) {
    m_columns = std::move(columns);
    RebuildRows();
}

void UniteAnalysisTable::RebuildRows() {
    m_rows.assign(m_triples.size(), UniteRow());
    for (std::size_t i = 0; i < m_triples.size(); ++i) {
        m_rows[i].triple = m_triples[i];
        // Every row needs a slot per column before ComputeColumn runs, as it assigns by index and
        // does not grow the texts.
        m_rows[i].texts.resize(m_columns.size());
    }
    for (int column = 0; column < static_cast<int>(m_columns.size()); ++column) ComputeColumn(column);
}

void UniteAnalysisTable::ComputeColumn(int column) {
    const WORD field = m_columns[static_cast<std::size_t>(column)].field;
    for (UniteRow& row : m_rows) row.texts[static_cast<std::size_t>(column)] = CellText(field, row.triple);
}

void UniteAnalysisTable::DeleteColumn(int index) {
    if (index < 0 || index >= static_cast<int>(m_columns.size())) return;
    m_columns.erase(m_columns.begin() + index);
    // Each row loses the text at the same place, so the remaining texts still match their columns
    // without being computed again.
    for (UniteRow& row : m_rows) row.texts.erase(row.texts.begin() + index);
}

void UniteAnalysisTable::PutColumn(int index, WORD field, const CString& header) {
    if (index < 0 || index >= static_cast<int>(m_columns.size())) {
        // An index out of range, -1 included, appends. The empty column and empty texts are added
        // first, so that the assignment and ComputeColumn below find their places.
        index = static_cast<int>(m_columns.size());
        m_columns.push_back({});
        for (UniteRow& row : m_rows) row.texts.emplace_back();
    }
    m_columns[static_cast<std::size_t>(index)] = {field, header};
    ComputeColumn(index);
}

std::string UniteAnalysisTable::QuoteRequest(BYTE requestIndex) const {
    std::vector<StockCode> codes;
    for (const UniteStockTriple& triple : m_triples) {
        // Empty codes hold the places of missing shares, so company n takes codes 3n to 3n + 2.
        for (const CStockInfo* stock : {triple.a, triple.b, triple.h}) codes.push_back(stock != nullptr ? stock->code : StockCode());
    }
    return CodesQuoteRequest(codes, requestIndex, 0);
}

void UniteAnalysisTable::TakeQuotes(const PacketReader& answer) {
    ForEachQuotePrice(answer, nullptr, [this](const StockCode& code, std::int32_t price) {
        // Take claims a rate's code even when it does not use the price, which keeps rates out of
        // the share prices. A share's price is stored as it comes, so a 0 would replace an earlier
        // price and read as unknown again.
        if (!m_rates.Take(code, price)) m_lastPrices[StockCodeKey(code)] = price;
    });
    // One new rate can change the ratios of many companies, so every row is computed again.
    RebuildRows();
}

std::vector<int> UniteAnalysisTable::SortedRows(int column, bool descending) const {
    std::vector<int> order(m_rows.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    // For a column that does not exist the rows stay in company order.
    if (column < 0 || column >= static_cast<int>(m_columns.size())) return order;
    const auto text = [&](int row) { return m_rows[static_cast<std::size_t>(row)].texts[static_cast<std::size_t>(column)].GetString(); };
    std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
        // Texts are compared, not numbers, so "10.00" comes before "9.50". Descending turns the
        // test around, not the finished order, so rows with equal texts keep their company order
        // both ways.
        const int order = std::strcmp(text(x), text(y));
        return descending ? order > 0 : order < 0;
    });
    return order;
}

CString UniteAnalysisTable::CellText(WORD field, const UniteStockTriple& triple) const {
    const auto code = [](const CStockInfo* stock) { return stock != nullptr ? stock->code.GetCode() : CString(); };
    const auto name = [](const CStockInfo* stock) { return stock != nullptr ? CString(stock->NameView()) : CString(); };
    switch (field) {
    case kUniteACode: return code(triple.a);
    case kUniteBCode: return code(triple.b);
    case kUniteHCode: return code(triple.h);
    case kUniteAName: return name(triple.a);
    case kUniteBName: return name(triple.b);
    case kUniteHName: return name(triple.h);
    case kUniteAPrice: return PriceText(triple.a);
    case kUniteBPrice: return PriceText(triple.b);
    case kUniteHPrice: return PriceText(triple.h);
    case kUniteARatio: return ShareRatioText(triple.a, kFieldCirculatingAShares);
    // The B and H ratios also come from the A share's finance record, so they can be shown when
    // the triple has no B or H share.
    case kUniteBRatio: return ShareRatioText(triple.a, kFieldBShares);
    case kUniteHRatio: return ShareRatioText(triple.a, kFieldHShares);
    case kUniteABRatio: return PriceRatioText(triple.a, triple.b);
    case kUniteAHRatio: return PriceRatioText(triple.a, triple.h);
    case kUniteTotalShares: return ShareRatioText(triple.a, 0);
    default: return CString();
    }
}

// The share count of the field over the total, in percent; the total
// itself for field 0. Empty without an A share or its finance record.
CString UniteAnalysisTable::ShareRatioText(const CStockInfo* a, int field) const {
    const FinanceRecord* record = a != nullptr ? FindFinanceRecord(&a->code) : nullptr;
    if (record == nullptr) return CString();
    double total = GetQuoteFieldValue(record->values, kFieldTotalShares);
    // A missing total becomes 0, which shows as "0.000000" for the total and as "0.00%" for a
    // ratio, without a division by it.
    if (total == kUniteMissingTotal) total = 0;
    if (field == 0) return UniteNumber("%f", total);
    const double part = GetQuoteFieldValue(record->values, field);
    // For example, 300 shares of a total of 1200 give "25.00%".
    return UniteNumber("%2.2f%%", total != 0 ? part / total * 100 : 0);
}

double UniteAnalysisTable::LastPrice(const CStockInfo* stock) const {
    if (stock == nullptr) return 0;
    const auto found = m_lastPrices.find(StockCodeKey(stock->code));
    if (found == m_lastPrices.end()) return 0;
    // The cast keeps the decimals: a stored 1234 with a price unit of 100 is 12.34.
    return static_cast<double>(found->second) / GetPriceUnit(&stock->code);
}

CString UniteAnalysisTable::PriceText(const CStockInfo* stock) const {
    const double price = LastPrice(stock);
    if (price == 0) return CString();
    CString text;
    // The record's own number of decimals is held between 0 and 4; with 2, a price of 12.3 shows
    // as "12.30".
    text.Format("%.*f", std::clamp(GetRecordPriceDecimals(stock), 0, 4), price);
    return text;
}

CString UniteAnalysisTable::PriceRatioText(const CStockInfo* top, const CStockInfo* bottom) const {
    const double over = LastPrice(top);
    const double under = LastPrice(bottom);
    // LastPrice gives 0 for a null share, so past this line both pointers can be followed and the
    // divisor is not 0.
    if (over == 0 || under == 0) return CString();
    const std::optional<double> overInYuan = m_rates.InYuan(over, top->code);
    const std::optional<double> underInYuan = m_rates.InYuan(under, bottom->code);
    // The yuan prices are used only when both are known, so a converted price is not set against
    // an unconverted one. With A at 10 yuan, B at 0.8 US dollars and a rate of 7.2, the ratio is
    // 10 / 5.76, "1.736"; without the rate it is 10 / 0.8, "12.500".
    if (overInYuan && underInYuan) return UniteNumber("%.3f", *overInYuan / *underInYuan);
    return UniteNumber("%.3f", over / under);
}
