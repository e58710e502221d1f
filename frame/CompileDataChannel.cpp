/*
 * Sorts each "Compile Data" request by its code and hands back the chosen method's result as the
 * message result. Answer is the entry point: job, block and alarm codes go to their own methods,
 * lookups to AnswerDataQuery, and whatever is left to AnswerWindowRequest. The type behind lParam
 * depends on the code alone, so sender and case must agree on it. Many results are pointers
 * carried in an LRESULT, and a quote points into static storage that the next quote request
 * overwrites.
 */
#include "frame/CompileDataChannel.h"

#include <cstring>

#include "comm/CStockInfo.h"
#include "comm/ExRightsData.h"
#include "comm/FinanceData.h"
#include "comm/LiveQuoteRecord.h"
#include "comm/MarketAttributes.h"
#include "comm/StockLookup.h"
#include "disk/files/BarFiles.h"
#include "disk/files/StockSnapshot.h"
#include "formula/CZelMainLink.h"
#include "formula/FormulaValueExt.h"
#include "formula/PublicFormulaObjects.h"
#include "formula/SourceStockRecord.h"
#include "foundation/ClassRoleApi.h"
#include "frame/CKxChildFrame.h"
#include "frame/ChildFrameApi.h"
#include "frame/CompileDataRecords.h"
#include "frame/CompileDataServices.h"
#include "frame/CompileDataState.h"
#include "frame/FrameServices.h"
#include "frame/InitialRequestApi.h"
#include "frame/KeyboardSpiritApi.h"
#include "frame/NamedDialogApi.h"
#include "frame/PageViewCommands.h"
#include "frame/RequestSenderApi.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CWnd.h"
#include "platform/base/WinTypes.h"
#include "platform/win/WindowApi.h"
#include "shell/FrameDialogBarApi.h"

namespace {

// The block manager: as the formula manager opens it, and over the
// screening results.
constexpr int kBlockManagerMode = 0x40;
constexpr int kResultBlockManagerMode = 0xF300F3;
// The push codes go at once, under request index 0.
constexpr int kPushCodeRequestIndex = 0;
constexpr UINT kPushCodeSendFlags = 1;
// The answers of the fixed codes 39 and 69.
constexpr LRESULT kCode39Answer = 1;
constexpr LRESULT kCode69Answer = 2;

// The cast checks nothing and lets null through, so a case that reads the record needs its own
// null test or the one in Answer.
template <class T>
T* Record(LPARAM lParam) {
    return reinterpret_cast<T*>(lParam);
}

// LRESULT is as wide as a pointer, so no bits are lost; a null pointer becomes the answer 0.
LRESULT Result(const void* pointer) { return reinterpret_cast<LRESULT>(pointer); }

// The formula data source's quote of a stock: the record files' quote
// head and body in the live-quote layout.
const LiveQuoteRecord* QuoteSnapshot(const StockCode& code) {
    // Both objects are static because the caller gets a pointer that must outlive this call. It
    // has to read or copy the quote before asking for another stock.
    static LiveQuoteRecord quote;
    static ShareData shares;
    const StockSnapshot* snapshot = BuildStockSnapshot(code);
    if (snapshot == nullptr) return nullptr;
    const std::int32_t* body = snapshot->body;
    // Resetting first keeps fields that are not filled below from showing the previous stock's
    // values.
    quote = LiveQuoteRecord();
    quote.previousClose = snapshot->info.referencePrice;
    quote.averageVolume5 = static_cast<std::uint32_t>(snapshot->info.extraValue);
    quote.open = body[0];
    quote.high = body[1];
    quote.low = body[2];
    quote.price = body[3];
    quote.totalVolume = static_cast<std::uint32_t>(body[4]);
    // This slot holds the bits of a float, not a whole number, so they are copied. Bits 0x3F800000
    // give 1.0, where a plain conversion would give 1065353216.
    float amount = 0;
    std::memcpy(&amount, &body[5], sizeof amount);
    quote.amount = amount;
    // Price and volume alternate, with five buy pairs from body[6] and five sell pairs from
    // body[16]. Level 2 reads body[10] and body[11] for buy, body[20] and body[21] for sell; the
    // last slot used is body[25].
    for (int level = 0; level < 5; ++level) {
        quote.buy[level] = {body[6 + 2 * level], static_cast<std::uint32_t>(body[7 + 2 * level])};
        quote.sell[level] = {body[16 + 2 * level], static_cast<std::uint32_t>(body[17 + 2 * level])};
    }
    quote.lastVolume = static_cast<std::uint32_t>(snapshot->head[1]);
    quote.outerVolume = static_cast<std::uint32_t>(snapshot->head[2]);
    quote.innerVolume = static_cast<std::uint32_t>(snapshot->head[3]);
    quote.tradingMinutes = snapshot->tradingMinutes;
    shares = {snapshot->circulatingShares, snapshot->earningsPerShare};
    // The quote keeps only a pointer to the shares, which is why they are static as well.
    quote.shares = &shares;
    return &quote;
}

// A listed stock decides its own decimals; for an unknown one they are derived from the code.
int StockDecimals(const StockCode& code) {
    const CStockInfo* stock = FindStockByCode(&code, FALSE);
    return stock != nullptr ? GetStockPriceDecimals(stock) : GetPriceDecimals(&code);
}

}  // namespace

LRESULT CompileDataChannel::Answer(WPARAM code, LPARAM lParam) {
    // The null test for these eight codes is made here once; the cases in AnswerDataQuery, such as
    // 0x10003 and 0x10004, dereference lParam relying on it.
    if (code >= 0x10001 && code <= 0x10008) return lParam != 0 ? AnswerDataQuery(code, lParam) : 0;
    if (code >= 29864 && code <= 29917) return AnswerJobRequest(code, lParam);
    switch (code) {
        case 4: case 5: case 9: case 16: case 17: case 18: case 21: case 25: case 26: case 37: case 70: case 72:
            return AnswerJobRequest(code, lParam);
        case 66: return RunExchangeCalculation(lParam);
        case 10: case 11: case 12: case 13: case 14: case 15: case 22: case 24: case 30: case 31: case 34: case 36:
        case 46: case 80:
            return AnswerBlockRequest(code, lParam);
        case 27: case 28: case 29: case 33: case 40: case 41: case 42:
            return AnswerAlarmRequest(code, lParam);
        case 0: case 6: case 7: case 19: case 67: case 68: case 71:
            return AnswerDataQuery(code, lParam);
        // Unknown codes also end up here and get 0 from that method's default.
        default: return AnswerWindowRequest(code, lParam);
    }
}

LRESULT CompileDataChannel::AnswerDataQuery(WPARAM code, LPARAM lParam) {
    switch (code) {
        case 0: return Result(GetPublicFormulaObjects().GetFormulaTable(0));
        case 6: return Result(FormulaValueExt::New(Record<const FormulaValueExt>(lParam)));
        // Code 6 hands the caller a value it then holds; code 7 is the way to give it back, so
        // creation and deletion both go through FormulaValueExt.
        case 7:
            if (auto* value = Record<FormulaValueExt>(lParam)) {
                value->Clear();
                FormulaValueExt::Delete(value);
            }
            return 0;
        case 19: return lParam != 0 ? Result(FindStockByCode(Record<const StockCode>(lParam), TRUE)) : 0;
        case 67: {
            const CompileDataServices& services = GetCompileDataServices();
            return lParam != 0 && services.collectRange != nullptr ? Result(services.collectRange(Record<void>(lParam)))
                                                                   : 0;
        }
        // Here lParam is the type itself, cut to 16 bits, not a pointer, so 0 is passed on like
        // any other type.
        case 68: return GetPriceUnitOfType(static_cast<WORD>(lParam));
        case 71: {
            auto* view = dynamic_cast<PageViewCommands*>(frame_.GetActivePageView());
            // The result is 0 when the active view does not offer PageViewCommands, or when there
            // is no active view.
            return view != nullptr ? Result(view->GetCurrentStockInfo()) : 0;
        }
        case 0x10001: return Result(FindStock(Record<const char>(lParam), 0, 1, TRUE));
        case 0x10002: return GetPriceUnit(Record<const StockCode>(lParam));
        case 0x10003: return static_cast<std::int16_t>(StockDecimals(*Record<const StockCode>(lParam)));
        case 0x10004: return Result(ReadLocalDayData(Record<const SourceStockRecord>(lParam)->code));
        case 0x10005: return Result(FindFinanceRecord(Record<const StockCode>(lParam)));
        case 0x10006: return Result(GetOrCreateExRights(Record<const StockCode>(lParam)));
        case 0x10007: {
            const CStockInfo* stock = FindStock(Record<const char>(lParam), 0, 1, TRUE);
            return stock != nullptr ? Result(QuoteSnapshot(stock->code)) : 0;
        }
        case 0x10008: return Result(FindStockOrCurrent(Record<const StockCode>(lParam), FALSE));
        default: return 0;
    }
}

LRESULT CompileDataChannel::AnswerWindowRequest(WPARAM code, LPARAM lParam) {
    CompileDataState& state = GetCompileDataState();
    switch (code) {
        case 1: return RunNamedDialog(ClassRole::kBlockManager, Record<CWnd>(lParam), kBlockManagerMode);
        case 2:
            GetFrameServices().selectRange(Record<CWnd>(lParam));
            return 0;
        case 8:
            // FromHandlePermanent finds only a window object that already exists and creates no
            // temporary one. The stored handle may be older than the grid's life, hence the second
            // test.
            if (CWnd* grid = CWnd::FromHandlePermanent(state.screeningGrid); grid != nullptr && ::IsWindow(grid->m_hWnd))
                return RunNamedDialog(ClassRole::kBlockManager, grid, kResultBlockManagerMode);
            return 0;
        case 23: {
            const auto* trigger = Record<const SpiritTrigger>(lParam);
            return trigger != nullptr ? TriggerKeyboardSpirit(trigger->window, trigger->message).value : 0;
        }
        case 32: {
            CWnd* view = frame_.GetActiveContentView();
            const CompileDataServices& services = GetCompileDataServices();
            if (view == nullptr || services.listFigures == nullptr) return 0;
            void* list = nullptr;
            const LRESULT result = services.listFigures(view, &list);
            // An lParam of -1 asks for the result alone; otherwise it names the window that also
            // receives the list.
            if (list != nullptr && lParam != -1) SendCompileData(RequestWindow(lParam), 0, Result(list));
            return result;
        }
        case 39: return kCode39Answer;
        case 43: return RequestPushCodes();
        case 44: return Answer(43, 0);
        case 45: state.code45Flag = true; return 0;
        case 47:
            if (lParam == 0) return 0;
            // The name goes through "%s" so that a percent sign in it is copied as text and not
            // read as a format.
            state.currentFormulaName.Format("%s", Record<const char>(lParam));
            // Code 43 does not read its lParam, so the -1 makes no difference to the request.
            return Answer(43, -1);
        case 69: return kCode69Answer;
        default: return 0;
    }
}

// Collects the push code packets first, lets the page's reports add theirs to the same list, and
// sends everything in one go. The answer is 1 whatever was collected.
LRESULT CompileDataChannel::RequestPushCodes() {
    std::vector<std::string> packets;
    AppendPushCodeRequests(packets);
    // The page's own reports ask again with them.
    StockRecordList stocks;
    frame_.MainLink().BuildReportRequests(stocks, kPushCodeRequestIndex, &packets);
    SendRequestList(kPushCodeRequestIndex, packets, kPushCodeSendFlags, stocks);
    return 1;
}
