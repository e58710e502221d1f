// The Hong Kong tables of the bottom region: the choice of the top table,
// the tables of the Hong Kong modes and the broker tables' language
// commands.

#include "chart/core/CKxView.h"
#include "chart/right/CCutRBottom.h"
#include "chart/right/CDrawRHKBidAsk.h"
#include "chart/right/CDrawRHKBrokers.h"
#include "chart/right/CDrawRHKOrderQuote.h"
#include "chart/right/CDrawRHKQuote.h"
#include "chart/right/CDrawRHKRelated.h"
#include "chart/right/CDrawRHKStatic.h"
#include "chart/right/CDrawRHKTextQuote.h"
#include "chart/right/CDrawRTickDetail.h"
#include "chart/right/HkQuote.h"
#include "foundation/ViewFlagBits.h"

namespace {

// Hong Kong warrants end their market type in 3.
constexpr WORD kWarrantKind = 3;

}  // namespace

// These are the modes for which RequestsOfMode calls AppendRequests on the result of HkModeTable
// without a null check, so a mode accepted here must have a case in HkModeTable. The two text
// modes stay out because the request switch serves them through m_pTop.
bool CCutRBottom::AsksForHkTable(int mode) {
    return (mode >= kModeHkOrders && mode <= kModeHkAskNames) || mode == kModeHkStatic || mode == kModeHkBidAsk ||
           mode == kModeHkWarrantStatic || mode == kModeHkWarrantBidAsk;
}

// The argument 1 or 0 picks the ordinary or the warrant variant of a table. LayoutByMode depends
// on the null for other modes: it lets its chain of tests move on to the pane modes.
CDrawRTable* CCutRBottom::HkModeTable(int mode) {
    switch (mode) {
        case kModeHkTextQuote: return HkTextQuote(1);
        case kModeHkOrders: return HkOrderQuote();
        case kModeHkBidCodes:
        case kModeHkAskCodes:
        case kModeHkBidNames:
        case kModeHkAskNames: return HkBrokers(mode);
        case kModeHkRelated: return HkRelated();
        case kModeHkStatic: return HkStatic(1);
        case kModeHkBidAsk: return HkBidAsk(1);
        case kModeHkWarrantText: return HkTextQuote(0);
        case kModeHkWarrantStatic: return HkStatic(0);
        case kModeHkWarrantBidAsk: return HkBidAsk(0);
        default: return nullptr;
    }
}

void CCutRBottom::SelectHongKongTables() {
    if (HkQuote::TallStyle() && ViewHasFlag(viewflag::kNested)) {
        // Only the low four bits of the market type count here: a type ending in hex digit 3 gives
        // variant 0, any other ending gives variant 1.
        m_pTop = HkTextQuote((OwnStock()->code.marketType & 0xF) == kWarrantKind ? 0 : 1);
    } else {
        m_pTop = HkQuoteTable();
    }
    m_pBottomTable = TickList(CDrawRTickDetail::kLayoutStock);
}

void CCutRBottom::GiveHongKongTablesStock(CStockInfo* stock) {
    // The tables sit in separate members and arrays, so they are gathered first and treated alike.
    // A slot that is still null is skipped, which means that giving a stock does not make a table.
    std::vector<CDrawRTable*> tables{m_pHkOrders, m_pHkRelated};
    tables.insert(tables.end(), std::begin(m_pHkText), std::end(m_pHkText));
    tables.insert(tables.end(), std::begin(m_pHkBrokers), std::end(m_pHkBrokers));
    tables.insert(tables.end(), std::begin(m_pHkStatic), std::end(m_pHkStatic));
    tables.insert(tables.end(), std::begin(m_pHkBidAsk), std::end(m_pHkBidAsk));
    for (CDrawRTable* table : tables) {
        if (table != nullptr) table->SetStocks(stock, 1, m_pView);
    }
}

// The range test needs the broker command ids to stay consecutive. The result is 0 for a handled
// command as well, so a caller cannot tell from it whether anything changed.
int CCutRBottom::OnCommand(UINT id) {
    return id >= kBrokerChinese && id <= kBrokerCodes ? OnBrokerCommand(id) : 0;
}

int CCutRBottom::OnBrokerCommand(UINT id) {
    // Codes can only be switched on from a names mode, and the side is kept: bid names become bid
    // codes, ask names become ask codes.
    if (id == kBrokerCodes) {
        if (m_nMode == kModeHkBidNames || m_nMode == kModeHkAskNames) {
            SwitchBrokerMode(m_nMode, m_nMode == kModeHkBidNames ? kModeHkBidCodes : kModeHkAskCodes);
        }
        return 0;
    }
    const int language = id == kBrokerChinese ? CDrawRHKBrokers::kChineseNames : CDrawRHKBrokers::kEnglishNames;
    if (m_nMode == kModeHkBidCodes || m_nMode == kModeHkAskCodes) {
        const int to = m_nMode == kModeHkBidCodes ? kModeHkBidNames : kModeHkAskNames;
        // The language must be set before the switch, because SwitchBrokerMode builds the list of
        // the target table.
        HkBrokers(to)->SetNameMode(language);
        SwitchBrokerMode(m_nMode, to);
        return 0;
    }
    // Without a change from codes to names there is no new mode, layout or request: the tables in
    // slots 2 and 3 just rebuild their lists in the new language, if they exist.
    for (CDrawRTable* slot : {m_pHkBrokers[2], m_pHkBrokers[3]}) {
        if (auto* table = static_cast<CDrawRHKBrokers*>(slot)) {
            table->SetNameMode(language);
            table->BuildList();
        }
    }
    return 0;
}

void CCutRBottom::SwitchBrokerMode(int from, int to) {
    (void)from;
    HkBrokers(to)->BuildList();
    // The mode has to change before the calls below, since RequestData and Layout both choose
    // their table by m_nMode. Clearing m_pBottomFigure keeps ShowTables from leaving that figure
    // visible.
    m_nMode = to;
    m_pBottomFigure = nullptr;
    RequestData();
    NotifyMode();
    Layout(m_rect, m_pView, 0);
}
