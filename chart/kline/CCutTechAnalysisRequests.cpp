// The technical-analysis region's bar requests: one 0x0402 packet per
// data block, the main block's asking for as many bars as the figures
// need, sent through the request dispatcher with the region's other
// requests.

#include <algorithm>
#include <cstring>

#include "chart/core/CKxView.h"
#include "chart/core/RequestDispatchApi.h"
#include "chart/core/RightPanelRegion.h"
#include "chart/core/StockRequestPacket.h"
#include "chart/kline/CCutTechAnalysis.h"
#include "chart/kline/CDrawTechKLine.h"
#include "comm/CStockInfo.h"
#include "comm/MarketVocabulary.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "comm/RequestHeader.h"
#include "comm/RequestIndexApi.h"
#include "comm/StockLookup.h"
#include "disk/files/BarRequest.h"
#include "foundation/PageWord.h"

namespace {

// The full packet length, header and bar specification, to which the request is padded.
constexpr std::size_t kRequestBarRequestSize = kPayloadAt + sizeof(BarRequestSpec);
constexpr std::int16_t kRequestBarRequestUnits = 3;
constexpr WORD kRequestBarRequestOption = 0x80;
// Fewer bars than this are not worth a request: so many are asked instead.
constexpr int kRequestFewestBarsAsked = 30;
constexpr int kRequestBarsAskedForFew = 80;
constexpr int kRequestMostBarsAsked = 32767;
constexpr int kRequestBarsAskedForMany = 32000;
constexpr UINT kRequestSendPlain = 1;

// Takes a long long so that the caller's product is not cut before the test. 400 bars at a
// multiplier of 100 are 40000 and become 32000; 32767 itself passes.
WORD CappedAsked(long long asked) {
    return static_cast<WORD>(asked > kRequestMostBarsAsked ? kRequestBarsAskedForMany : asked);
}

}  // namespace

BarRequestSpec CCutTechAnalysis::PeriodRequestBlock::Spec() const {
    BarRequestSpec spec{};
    spec.period = static_cast<std::int16_t>(multiplier);
    spec.leaveOut = localBars;
    // The history position travels in the field named unused1, copied as raw bytes.
    std::memcpy(spec.unused1, &held, sizeof held);
    spec.wanted = asked;
    spec.kind = kind;
    spec.code = stock;
    return spec;
}

// Reads into locals first, so a period without a name leaves the caption, sub-kind and request
// fields as they were.
bool CCutTechAnalysis::TakePeriodName() {
    WORD multiplier = 1;
    WORD kind = 0;
    CString caption;
    int subKind = 0;
    if (!GetPeriodName(m_nPeriod, &multiplier, &kind, &caption, &subKind)) return false;
    m_strPeriodCaption = caption;
    m_nPeriodSubKind = subKind;
    m_periodRequest.multiplier = multiplier;
    m_periodRequest.kind = kind;
    return true;
}

// Only a main request may change m_periodRequest, apart from the period fields; an overlay's is
// built from what the main one left there. Formula-line mode, an empty code or an unnamed period
// gives an empty string.
std::string CCutTechAnalysis::BuildBarRequest(const StockCode& code, BYTE index, BOOL main) {
    if (m_nMode == kModeFormulaLine || code == StockCode()) return {};
    // Must come before the count below, which multiplies by the multiplier it sets.
    if (!TakePeriodName()) return {};
    if (main) {
        PeriodRequestBlock& period = m_periodRequest;
        // A history position of -1 (the server has no older bars) stays
        // until the stock or the period changes, so the older bars are
        // not asked for again.
        if (period.held <= 0) {
            if (period.held != -1) period.held = 0;
            m_bHistoryPending = 0;
            const int needed = m_pMainFigure != nullptr ? m_pMainFigure->BarsNeeded() : 0;
            // Bars are counted in the shown period, then turned into units by the multiplier: 20
            // needed become 80, and with a multiplier of 12 the request asks for 960. 30 needed
            // stay 30.
            const long long bars = needed < kRequestFewestBarsAsked ? kRequestBarsAskedForFew : needed;
            period.asked = CappedAsked(bars * period.multiplier);
        }
        period.stock = code;
    }
    // The request names the code asked for and the history position held,
    // at least 0.
    PeriodRequestBlock asked = m_periodRequest;
    // Changed in the copy only, so the member keeps its -1.
    asked.held = std::max(asked.held, 0);
    asked.stock = code;
    RequestHeader header;
    header.type = kPacketBars;
    header.requestIndex = index;
    header.key = m_nRequestKey;
    header.code = code;
    header.count = kRequestBarRequestUnits;
    header.option = kRequestBarRequestOption;
    PacketWriter out(header);
    out.Put(asked.Spec());
    out.PadTo(kRequestBarRequestSize);
    return out.Take();
}

// Returns the main block's packet and adds those of the overlays to the list, so the caller
// decides where the main one goes. A null stock means the region's own.
std::string CCutTechAnalysis::BuildRequests(const CStockInfo* stock, BYTE index, std::vector<std::string>* packets) {
    if (m_nMode == kModeFormulaLine) return {};
    CKxView* view = GetView();
    if (stock == nullptr) stock = GetStockInfo();
    if (stock == nullptr) return {};
    if (m_nPeriod == kPeriodDay && !m_bInfoArrived && packets != nullptr && view != nullptr &&
        !view->IsPageKind(viewkind::kTablePane)) {
        std::vector<int> sizes;
        view->BuildInfoPathRequest(stock, index, pageword::kStockKLine, packets, &sizes);
    }
    // Built before the overlays because it settles the count and position their requests start
    // from.
    std::string main = BuildBarRequest(stock->code, index, TRUE);
    for (std::size_t i = 1; i < m_arrBlocks.size(); ++i) {
        KLineDataBlock& overlay = *m_arrBlocks[i];
        const PeriodRequestBlock kept = m_periodRequest;
        // A new overlay's first request reaches back over the whole range
        // the main stock shows.
        if (!overlay.requestExtended) {
            // With 400 asked and 1000 held, the overlay asks for 1400 from position 0.
            m_periodRequest.asked =
                CappedAsked(static_cast<long long>(m_periodRequest.asked) + std::max(m_periodRequest.held, 0));
            m_periodRequest.held = 0;
        }
        std::string packet = BuildBarRequest(overlay.stock, index, FALSE);
        // Puts the main block's values back, so one overlay's wider range reaches neither the next
        // overlay nor later main requests.
        m_periodRequest = kept;
        if (packet.empty()) continue;
        // Set only once a packet exists; an overlay whose request came out empty still gets its
        // wide range next time.
        overlay.requestExtended = 1;
        if (packets != nullptr) packets->push_back(std::move(packet));
    }
    m_bRequestsSent = 1;
    return main;
}

// Passes no list, so the caller receives the main block's packet alone. The stock is reported only
// along with a packet.
std::string CCutTechAnalysis::BuildRequests(int requestIndex, std::vector<const CStockInfo*>* stocks) {
    const CStockInfo* stock = GetStockInfo();
    std::string packet = BuildRequests(stock, static_cast<BYTE>(requestIndex), nullptr);
    if (stocks != nullptr && stock != nullptr && !packet.empty()) stocks->push_back(stock);
    return packet;
}

// Adds nothing when the view has no right panel.
void CCutTechAnalysis::AppendMoreRequests(int requestIndex, std::vector<std::string>* packets,
                                          std::vector<const CStockInfo*>* stocks) {
    if (RightPanelRegion* panel = RightPanelOf(GetView())) panel->AppendQuoteRequests(requestIndex, packets, stocks);
}

// Sends once until m_bRequestsSent is cleared, as SetStock and Reload do; a call in between
// returns at once. An index of -1 draws a new one.
void CCutTechAnalysis::SendRequests(BOOL refresh, int index) {
    if (m_nMode == kModeFormulaLine || m_bRequestsSent) return;
    m_bBarNotesRead = false;
    const CStockInfo* stock = GetStockInfo();
    RequestList list;
    list.requestIndex = index == -1 ? NextRequestIndex(1) : index;
    // Packets carry the low byte of the index while the list keeps it whole: 300 goes out as 44.
    const BYTE sequence = static_cast<BYTE>(list.requestIndex);
    std::string main = BuildRequests(stock, sequence, &list.packets);
    // Put in front, since BuildRequests has already added the overlays' packets.
    if (!main.empty()) list.packets.insert(list.packets.begin(), std::move(main));
    // A refresh asks for no subscription and leaves out the right panel's requests and the stock's
    // quote.
    if (refresh) {
        list.flags = kRequestSendPlain | kRequestNoSubscription;
    } else {
        list.flags = kRequestSendPlain;
        CKxView* view = GetView();
        if (CKxDrawObj* panel = view != nullptr ? view->GetRMainManager() : nullptr) {
            std::string theirs = panel->BuildRequests(sequence, &list.codes);
            if (!theirs.empty()) list.packets.push_back(std::move(theirs));
        }
        if (stock != nullptr) {
            list.packets.push_back(StockRequestPacket(kPacketQuotes, sequence, m_nRequestKey, stock->code, 1));
            list.codes.push_back(stock);
        }
    }
    SendRequestPackets(list);
    m_bRequestsSent = 1;
}

// The stock passed in plays no part: an answer is accepted if any block, main or overlay, holds
// its code.
BOOL CCutTechAnalysis::IsAnswerForStock(const PacketReader& answer, const CStockInfo* stock) {
    (void)stock;
    const StockCode named = answer.Code();
    const CStockInfo* found = FindStockByCode(&named, FALSE);
    // The code of the found stock record is preferred to the one in the answer, which serves when
    // no record is found.
    const StockCode code = found != nullptr ? found->code : named;
    return HasBlock(code);
}
