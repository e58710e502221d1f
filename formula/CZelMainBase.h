#pragma once
// The main data object that the chart library asks for stock lists, the
// active object and the current stock. It keeps the operations of the code
// hash index it derives from and its own address; the operations of the
// main-object interface answer nothing here, and the objects of the
// application override them.

#include <string>
#include <vector>

#include "comm/CCodeHashIndex.h"
#include "comm/CStockInfo.h"
#include "comm/StockCode.h"

class CKxBase;
struct CommEvent;
struct ViewParamBlock;

class CZelMainBase : public CCodeHashIndex {
public:
    CZelMainBase() : self(this) {}
    ~CZelMainBase() override = default;

    virtual CZelMainBase* GetMainObject() { return self; }
    virtual CZelMainBase* GetActiveObject() { return nullptr; }
    virtual void SetActiveObject(CZelMainBase*) {}
    // The link's own stock code; null when there is none.
    virtual const StockCode* GetLinkStock() { return nullptr; }
    // The record of the stock shown now; null when there is none.
    virtual CStockInfo* GetCurrentStockRecord() { return nullptr; }
    // The stocks the request asks for, appended to list when one is given
    // (count: how many); see CZelMainLink.
    virtual CStockInfo* GetStocks(const ViewParamBlock* request, int& count, std::vector<CStockInfo*>* list,
                                  int* position) {
        (void)request, (void)list, (void)position;
        count = 0;
        return nullptr;
    }
    // A page or its data was loaded: the object's page asks for its data
    // again.
    virtual void OnAfterLoad() {}
    // The state word of the page the object serves; 0 here.
    virtual int GetPageState() { return 0; }
    // The request packet goes to the information site over HTTP; nothing
    // here.
    virtual void ZelInfoCommand(const BYTE* packet, int length) { (void)packet, (void)length; }
    // Whether the answer came from the offline provider (without one:
    // whether the program is offline now), so that a window waiting for
    // the servers' first answer lets it pass; FALSE here.
    virtual BOOL IsOfflineAnswer(const CommEvent* event) {
        (void)event;
        return FALSE;
    }
    // A chart object's command with its record (0xD10: an order a quote
    // table hands to the trading side); the answer, 0 here.
    virtual int OnChartCommand(UINT id, const void* data) {
        (void)id, (void)data;
        return 0;
    }

    // The main module's further requests under the request index: their
    // packets appended to packets (dropped without them) and the stocks
    // they want pushed appended to stocks, whose size is answered; 0 here.
    virtual int BuildReportRequests(std::vector<const CStockInfo*>& stocks, int requestIndex,
                                    std::vector<std::string>* packets) const {
        (void)stocks, (void)requestIndex, (void)packets;
        return 0;
    }

    // The figures of the right-hand panel's two cost charts (0 and 1),
    // into which the K-line side draws the cost distribution; null when
    // none is shown.
    CKxBase* GetCostFigure(int which) const { return m_costFigures[which]; }
    void SetCostFigure(int which, CKxBase* figure) { m_costFigures[which] = figure; }

    CZelMainBase* self;

private:
    CKxBase* m_costFigures[2] = {};
};
