#pragma once
// The bars of one stock in one period as formulas read them: eight series
// (open, high, low, close, volume, amount, date and the eighth bar field)
// converted from the 40-byte bars with the stock's units divided out,
// beside the stock's finance record and the geometry of the figure being
// calculated. The data source of another stock aligns its bars by date to
// those of a base source. It asks the data window for stock data and
// never opens files itself.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "comm/DataBufferPair.h"
#include "disk/files/KLineRecord.h"
#include "formula/SeriesSpan.h"
#include "formula/SourceStockRecord.h"
#include "platform/base/CRect.h"
#include "platform/base/CString.h"
#include "platform/core/CObject.h"

class CKxDataSource : public CObject {
    DECLARE_DYNCREATE(CKxDataSource)
public:
    // Ask for the finance record again after every bar update: the first
    // finance value read after it does (pushes update the bars far more
    // often than formulas read the record).
    static constexpr std::uint32_t kReloadFinance = 0x100000;
    static constexpr std::uint32_t kDefaultFlags = 0x120000;

    // Series ids.
    enum SeriesId { kOpen = 1, kHigh, kLow, kClose, kVolume, kAmount, kDate, kExtra };
    static constexpr int kSeriesCount = 8;

    // loadOtherStock results besides 1 (built).
    static constexpr int kStockNotFound = 0;
    static constexpr int kNoBase = -1;
    static constexpr int kNoBars = -3;

    // No stock record, flags 0x120000.
    CKxDataSource();
    CKxDataSource(const SourceStockRecord* record, std::uint32_t flags);
    ~CKxDataSource() override;
    CKxDataSource(const CKxDataSource&) = delete;
    CKxDataSource& operator=(const CKxDataSource&) = delete;

    // Names this source in the line context word of evaluation records.
    DWORD Id() const { return id_; }
    // Bits read by the technical-analysis region are carried unchanged.
    std::uint32_t Flags() const { return flags_; }
    void SetFlags(std::uint32_t flags) { flags_ = flags; }

    const SourceStockRecord& StockRecord() const { return record_; }
    int Period() const { return period_; }
    // Null clears the record.
    void SetStockCode(const SourceStockRecord* record, int period);

    // A bar update: divisors are kept when not 0, the decimals when not
    // negative. With append, only the bars after the previous update's
    // count are converted. Returns 1.
    int SetKLineData(const KLineRecord* bars, int count, int volumeDivisor, int amountDivisor, int priceDivisor,
                     int decimals, bool append);
    // A whole bar update read in place instead of copied: the caller keeps
    // the bars alive and unchanged until the next update to some bars has
    // returned, or ClearSeriesCache. A screening shows thousands of
    // stocks' bars, each computed on at once. Returns 1.
    int LendKLineData(const KLineRecord* bars, int count, int volumeDivisor, int amountDivisor, int priceDivisor,
                      int decimals);
    // A bar update in which only the bars from first on changed (or were
    // added): only they are converted again, with the divisors kept.
    // Anything else is a whole update.
    int UpdateBars(const KLineRecord* bars, int count, int first);
    // Null when the series was never built or has no elements.
    FormulaSeries* GetSeries(int id);
    // The bar count of the last update.
    int Count() const { return convertedCount_; }
    virtual void ClearSeriesCache();
    // The price decimals handed in with the bars.
    int Decimals() const { return decimals_; }

    // A number of the finance record by field id, asked of the data window
    // while the record is empty; the missing value when it stays empty.
    double GetFinanceValue(int fieldId);
    // Empties the finance record, so the next finance value asks for it:
    // an empty record is one whose first value is 0, which the readers
    // look at first.
    void ForgetFinance() { finance_[0] = 0.0f; }
    // A real-time quote field of the own stock (field ids 10000 and up),
    // in the stock's price unit; the missing value without a quote.
    double GetQuoteValue(int fieldId);
    // The circulating shares from the finance record: 0 for an index,
    // the missing value when the figure is missing.
    double GetCirculatingShares();

    // The figure about to be calculated.
    void SetDrawArea(int left, int top, int right, int bottom, int a, int b, int c);
    const CRect& DrawArea() const { return drawArea_; }
    const std::array<int, 3>& DrawValues() const { return drawValues_; }

    // The source whose bars this one aligns to. Either index of the two
    // exchanges becomes the index of the base stock's exchange.
    void SetBaseSource(CKxDataSource* base);
    // Builds the bars of the stock (code, when not empty, replaces the
    // record's) aligned to the base's dates. 1 when built, else
    // kStockNotFound, kNoBase or kNoBars; the series are cleared then,
    // so no earlier stock's bars are read as this one's.
    int LoadOtherStock(const CString& code);

    // Extra data of the stock (records of a data-source answer) kept by
    // key as a copy; null data frees every buffer.
    void SetDataBuffer(int key, const std::string_view* data);
    // The bytes kept under the key; empty when none.
    std::string_view GetDataBuffer(int key) const;

    // The formulas the server's user rights name ("express" of "限制查看"),
    // emptied and filled again by each completed login.
    const std::vector<CString>& ExpressList() const { return expressList_; }
    void ClearExpressList() { expressList_.clear(); }
    void AppendExpress(const CString& name) { expressList_.push_back(name); }

    // The blocks a chart or report object attaches to the source, taken
    // from the value memory; the source releases them.
    DataBufferPair& Buffer() { return buffer_; }
    // Releases the attached blocks through the value memory and empties
    // the pair.
    void FreeBuffer() { buffer_.Release(); }

    // Set by a calculation scope for its duration.
    std::uint32_t Owner() const { return owner_; }
    void SetOwner(std::uint32_t owner) { owner_ = owner; }

private:
    // Converts the bars of the series not converted yet.
    void ConvertSeries(int id);
    void ConvertPendingSeries();
    // Whether divisors given with bars (0 keeps one) are those held.
    bool KeepsUnits(int volumeDivisor, int amountDivisor, int priceDivisor) const;
    int TakeBars(const KLineRecord* bars, int count, int volumeDivisor, int amountDivisor, int priceDivisor,
                 int decimals, bool append, bool lent);
    void ReloadFinance();
    int BuildOtherStock(const CString& code);
    void BuildAlignedBars(const KLineArray& other, int unit, int decimals);

    DWORD id_ = 0;
    std::uint32_t flags_ = kDefaultFlags;
    SourceStockRecord record_;
    double volumeDivisor_ = 1.0;
    double amountDivisor_ = 1.0;
    double priceDivisor_ = 1.0;
    int decimals_ = 0;
    int period_ = 0;
    double extraDivisor_ = 1000.0;
    std::array<SeriesSpan, kSeriesCount> series_;
    int convertedCount_ = 0;
    // The bars of the updates (a copy, or the lent bars), and for each
    // series the first bar not yet converted into it.
    KLineArray raw_;
    const KLineRecord* bars_ = nullptr;
    bool lent_ = false;
    std::array<int, kSeriesCount> pendingFrom_{};
    CKxDataSource* base_ = nullptr;
    std::uint32_t owner_ = 0;
    std::array<float, 40> finance_{};
    DataBufferPair buffer_;
    std::map<int, std::string> dataBuffers_;
    std::vector<CString> expressList_;
    CRect drawArea_;
    std::array<int, 3> drawValues_{};
};
