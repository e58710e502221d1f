/*
 * Keeps one CCommSession for the whole program, made on demand, and frees it at exit together with
 * the market data tables.
 */
#include "disk/offline/SharedDataTables.h"

#include <memory>
#include <new>

#include "comm/BrokerTable.h"
#include "comm/ExRightsData.h"
#include "comm/FinanceData.h"
#include "comm/MarketTables.h"
#include "disk/offline/CCommSession.h"
#include "disk/files/StockSnapshot.h"

namespace {

std::unique_ptr<CCommSession>& LocalDataReader() {
    static std::unique_ptr<CCommSession> reader;
    return reader;
}

}  // namespace

CCommSession* GetLocalDataReader() {
    std::unique_ptr<CCommSession>& reader = LocalDataReader();
    // A failed allocation leaves the pointer empty, so the next call tries again; a call after the
    // release would make a new reader.
    if (!reader) reader.reset(new (std::nothrow) CCommSession());
    return reader.get();
}

void FreeSharedDataTables() {
    DestroyAllMarketTables();
    LocalDataReader().reset();
    ClearFinanceData(TRUE);
    ClearExRightsData(TRUE);
    ClearBrokerTable(TRUE);
    FreeProviderAnswerObject();
}
