#pragma once
// The two code-list requests of one list of codes (CodeListRequestApi.h),
// for any sequence number and server kind: the distinct codes are found
// once, and each request is written straight into the caller's buffer, so
// a page that sends to several server kinds pays for its codes once.

#include <cstddef>
#include <memory>
#include <string>

#include "frame/CodeListRequestApi.h"

class CodeListRequests {
public:
    explicit CodeListRequests(const StockCodeList& codes);

    // The length of the 0x0A01 request and of the kind's 0x0209 request.
    std::size_t CodeListSize() const;
    std::size_t MarketCodeListSize(int kind) const;
    // Writes the request (its size in bytes) at out, with the low byte of
    // index as its sequence number.
    void WriteCodeList(char* out, int index, int kind) const;
    void WriteMarketCodeList(char* out, int index, int kind) const;

    std::string CodeList(int index, int kind) const;
    std::string MarketCodeList(int index, int kind) const;

private:
    StockCodeList distinct_;
    // The distinct codes of the markets that need their own subscription.
    StockCodeList separate_;
};

// The requests of the records' codes. Those of the last list asked for
// are kept: a page hands the same stocks with every request it sends.
std::shared_ptr<const CodeListRequests> CodeListRequestsOf(const StockRecordList& records);
