/*
 * Passes mouse and keyboard events of the bottom region to the objects that belong to the current
 * mode. Where several objects may want an event, they are asked in a fixed order and the first
 * non-zero answer ends the search. m_nMode decides who is asked, and KeyObject names the target
 * for cursor keys and, in part, for double clicks. A double click that nobody takes can switch the
 * mode between its split and its maximised layout.
 */
#include "chart/right/CCutRBottom.h"

#include "chart/core/CKxView.h"
#include "chart/right/CCutRCostChart.h"
#include "chart/right/CDrawRHKBrokers.h"
#include "chart/right/CDrawRNameCode.h"
#include "chart/right/CDrawRPriceTable.h"
#include "chart/right/CDrawRTable.h"
#include "chart/right/IndexPanelApi.h"
#include "chart/trend/CCutStockTrend.h"

namespace {

// A null object counts as one that did not take the event, so callers can pass optional tables
// directly. Any non-zero answer becomes 1.
int Routed(CKxBase* object, auto handler) { return object != nullptr && handler(object) != 0 ? 1 : 0; }

// The Hong Kong modes whose table takes presses, and those of the broker
// tables.
bool TakesPresses(int mode) { return mode >= CCutRBottom::kModeHkTextQuote && mode <= CCutRBottom::kModeHkStatic; }

bool IsBrokerMode(int mode) { return mode >= CCutRBottom::kModeHkBidCodes && mode <= CCutRBottom::kModeHkAskNames; }

}  // namespace

int CCutRBottom::OnLButtonDown(UINT flags, int x, int y) {
    // The name line and the Hong Kong table receive m_nMode where the other tables receive the
    // mouse flags.
    if (m_pNameCode != nullptr && m_pNameCode->OnLButtonDown(static_cast<UINT>(m_nMode), x, y) != 0) return 1;
    if (TakesPresses(m_nMode) &&
        Routed(HkModeTable(m_nMode), [&](CKxBase* table) { return table->OnLButtonDown(m_nMode, x, y); })) {
        return 1;
    }
    for (CKxBase* table : {m_pTop, m_pBottomTable}) {
        if (Routed(table, [&](CKxBase* object) { return object->OnLButtonDown(flags, x, y); })) return 1;
    }
    return 0;
}

int CCutRBottom::OnLButtonUp(UINT flags, int x, int y) {
    (void)flags;
    if (!IsBrokerMode(m_nMode)) return 0;
    return Routed(HkBrokers(m_nMode), [&](CKxBase* table) { return table->OnLButtonUp(m_nMode, x, y); });
}

int CCutRBottom::OnMouseMove(UINT flags, int x, int y) {
    for (CKxBase* table : {m_pTop, m_pBottomTable}) {
        if (Routed(table, [&](CKxBase* object) { return object->OnMouseMove(flags, x, y); })) return 1;
    }
    return 0;
}

int CCutRBottom::OnSetCursor(UINT flags, int x, int y) {
    (void)flags;
    if (m_pNameCode == nullptr) return 0;
    // The hit area is larger than the name line itself, so the link cursor already appears
    // slightly outside it.
    if (!WidenedForClick(m_pNameCode->GetPosRect()).PtInRect(CPoint(x, y))) return 0;
    SetPanelLinkCursor();
    return 1;
}

int CCutRBottom::OnContextMenu(int x, int y) { return m_pTop != nullptr ? m_pTop->OnContextMenu(x, y) : 0; }

// Callers must expect null, both for a mode without a case and for a member that is not set.
CKxDrawObj* CCutRBottom::KeyObject() {
    switch (m_nMode) {
        case kModeTicks:
        case kModeTicksOnly:
        case kModeFuturesTicks: return m_pBottomTable;
        case kModePriceLevels: return m_pPrice;
        case kModeStockTrend: return m_pStockTrend;
        case kModeIndexTrend: return IndexTrend();
        default: return nullptr;
    }
}

int CCutRBottom::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    CKxDrawObj* object = KeyObject();
    return object != nullptr ? object->OnCursorKey(key, static_cast<int>(repeat), static_cast<int>(flags), m_pView)
                             : 0;
}

int CCutRBottom::OnMouseWheel(UINT flags, short delta, int x, int y) {
    CKxBase* object = nullptr;
    // This list differs from KeyObject: the cost, high-low and bid-ask modes take the wheel but no
    // cursor keys, while the trend charts take cursor keys but no wheel.
    switch (m_nMode) {
        case kModeTicks:
        case kModeTicksOnly:
        case kModeFuturesTicks: object = m_pBottomTable; break;
        case kModePriceLevels: object = m_pPrice; break;
        case kModeCost: object = m_pCost[0]; break;
        case kModeCost2: object = m_pCost[1]; break;
        case kModeHighLow: object = m_pHighLow; break;
        case kModeHkBidAsk:
        case kModeHkWarrantBidAsk: object = HkModeTable(m_nMode); break;
        default: break;
    }
    return object != nullptr ? object->OnMouseWheel(flags, delta, x, y) : 0;
}

int CCutRBottom::OnLButtonDblClk(UINT flags, int x, int y) {
    const bool tickModes = m_nMode == kModeTicks || m_nMode == kModeTicksOnly || m_nMode == kModeFuturesTicks;
    if (m_pTop != nullptr && m_pTop->OnLButtonDblClk(flags, x, y) != 0) return 1;
    if (tickModes && m_pBottomTable != nullptr && m_pBottomTable->OnLButtonDblClk(flags, x, y) != 0) return 1;
    // A visible stock table without the history style swallows a double click inside it, so the
    // click does not reach the toggling below.
    for (CDrawRTable* table : m_pStockTables) {
        if (table != nullptr && table->IsVisible() && !table->HasStyle(kStyleHistory) &&
            table->GetPosRect().PtInRect(CPoint(x, y))) {
            return 1;
        }
    }
    if (m_nMode == kModeStockTrend && m_pView != nullptr && m_pView->IsPageMode(2)) return 0;
    if (IsBrokerMode(m_nMode) && HkBrokers(m_nMode)->OnLButtonDblClk(flags, x, y) != 0) return 1;
    // These modes have no object in KeyObject, so they toggle here, before the null test that
    // would end the method.
    if (m_nMode >= 40030 && m_nMode <= 40035) {
        ToggleMaximised();
        return 0;
    }
    CKxDrawObj* object = m_nMode == kModeIndexTrend ? m_pIndexTrend : KeyObject();
    if (object == nullptr) return 0;
    // Passing null for the top table hides it at once. The Layout call inside ToggleMaximised then
    // sets the final places, so a second double click brings the split back.
    ShowTables(nullptr, object, m_pView, m_nMode, m_rect);
    ToggleMaximised();
    return 0;
}
