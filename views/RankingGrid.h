#pragma once
// What the comprehensive ranking page (CViewMulti) asks of the grids in
// its nine cells, which a layer above makes by their class name: each
// shows the leading stocks of one ranking kind.

#include <string>

#include "platform/base/WinTypes.h"

class CStockInfo;

class RankingGrid {
public:
    virtual ~RankingGrid() = default;
    // The grid shows the ranking of the page's cell (its title the page's,
    // CViewMulti::GetRankingTitle) and of the kind bit.
    virtual void BindRanking(int cell, WORD kind) = 0;
    // One kind's part of an answer: the 24-byte header with that kind
    // alone in its mask, then its records of 16 bytes.
    virtual void OnRankingData(const BYTE* part, int length) = 0;
    // The request of all nine rankings of the market with the request
    // index; empty while the grid is bound to none.
    virtual std::string BuildRankingRequest(BYTE requestIndex, WORD market) = 0;
    // The stock of the focus row; null without one.
    virtual CStockInfo* GetFocusRowStock() const { return nullptr; }
};
