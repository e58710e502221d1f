#pragma once
// A data window for the formula tests: a real window that answers the
// data source's "Compile Data" requests from stocks set up in memory, and
// is the registered data window for the stub's life.

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "comm/CStockInfo.h"
#include "comm/LiveQuoteRecord.h"
#include "formula/FormulaDataWindow.h"

class FormulaDataWindowStub {
public:
    FormulaDataWindowStub();
    ~FormulaDataWindowStub();
    FormulaDataWindowStub(const FormulaDataWindowStub&) = delete;
    FormulaDataWindowStub& operator=(const FormulaDataWindowStub&) = delete;

    // A stock known by its code text, with its bars sorted by date.
    void AddStock(WORD market, const char* code, std::vector<KLineRecord> bars, int unit = 100, int decimals = 2);
    // A Shanghai share of one day bar per close, whose bars are also
    // written to its bar file as the jobs' readers find them; false when
    // the file was not written.
    bool StoreDayBarShare(CStockInfo& stock, const char* code, const std::vector<int>& closes);
    void SetFinance(const char* code, const std::array<float, 40>& values);
    void SetQuote(const char* code, const LiveQuoteRecord& quote);
    // The request codes received, in order.
    const std::vector<WPARAM>& Requests() const { return requests_; }

private:
    struct Stock {
        CStockInfo info;
        KLineArray bars;
        int unit = 1;
        int decimals = 0;
        std::array<float, 40> finance{};
        bool hasFinance = false;
        LiveQuoteRecord quote;
        bool hasQuote = false;
    };

    static LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Answer(WPARAM code, LPARAM argument);
    Stock* Find(const StockCode& code);

    std::map<std::string, std::unique_ptr<Stock>> stocks_;
    std::vector<WPARAM> requests_;
    HWND window_;
};
