/*
 * Applies server answers to stock records and picks single entries out of quote answers. Both
 * readers wrap the raw bytes in a PacketReader and walk a record array whose length is the
 * header's count. The update path writes the changed records, has NotifyDocumentViews pass each
 * one to the views of the page's document, and ends with one call to the frame.
 */
#include "frame/StockAnswerApi.h"

#include <bit>

#include "comm/CStockInfo.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketReader.h"
#include "comm/RequestHeader.h"
#include "comm/StockCode.h"
#include "comm/StockLookup.h"
#include "frame/CKxChildFrame.h"
#include "frame/PageViewCommands.h"
#include "platform/afx/CDocument.h"
#include "platform/afx/CView.h"

namespace {

// The count (16 bits) in the header's count of both answers.
template <class T>
PacketRecords<T> EntriesOf(const PacketReader& answer, std::size_t first) {
    return answer.Records<T>(first, answer.Get<std::uint16_t>(offsetof(RequestHeader, count)));
}

}  // namespace

int UpdateStockFromAnswer(CKxChildFrame* frame, const BYTE* answer, std::size_t length) {
    if (answer == nullptr) return 0;
    const PacketReader packet(answer, static_cast<int>(length));
    bool changed = false;
    for (const StockUpdateRecord& entry : EntriesOf<StockUpdateRecord>(packet, stockupdatelayout::kEntriesAt)) {
        CStockInfo* stock = FindStockByCode(&entry.code, FALSE);
        // A record that already holds either value is left as it is.
        if (stock == nullptr || stock->referencePrice == entry.referencePrice || stock->extraValue == entry.extraValue) {
            continue;
        }
        stock->referencePrice = entry.referencePrice;
        stock->extraValue = entry.extraValue;
        // Both fields are written before the views are told, so a handler reading the record finds
        // the new pair.
        NotifyDocumentViews(frame, stock);
        changed = true;
    }
    // Runs once after the loop, however many records changed.
    if (changed && frame) frame->OnAfterLoad();
    return 1;
}

int NotifyDocumentViews(CKxChildFrame* frame, const CStockInfo* stock) {
    auto* first = frame ? dynamic_cast<CView*>(frame->GetFirstContentView()) : nullptr;
    CDocument* document = first ? first->GetDocument() : nullptr;
    if (document == nullptr) return 0;
    // GetNextView moves pos on and makes it null after the last view, which ends the loop.
    for (POSITION pos = document->GetFirstViewPosition(); pos;) {
        if (auto* view = dynamic_cast<PageViewCommands*>(document->GetNextView(pos))) view->OnStockRecordChanged(stock);
    }
    return 1;
}

int FindQuoteEntry(const StockCode& code, QuoteEntryValues* record, const BYTE* answer, std::size_t length) {
    if (record == nullptr || answer == nullptr) return 0;
    const CString wanted = code.GetCode();
    const PacketReader packet(answer, static_cast<int>(length));
    for (const IndexTickerRecord& entry : EntriesOf<IndexTickerRecord>(packet, indextickerlayout::kRecordsAt)) {
        // The first entry with this text wins. Its amount keeps its 32-bit pattern through
        // bit_cast, so a reader must cast it back the same way.
        if (entry.code.GetCode().CompareNoCase(wanted) != 0) continue;
        *record = {{entry.last, static_cast<std::int32_t>(entry.volume), std::bit_cast<std::int32_t>(entry.amount)},
                   {entry.advancing, entry.declining, static_cast<std::uint16_t>(entry.averageRatio),
                    static_cast<std::uint16_t>(entry.leadRising), static_cast<std::uint16_t>(entry.leadFalling),
                    entry.members}};
        return 1;
    }
    return 0;
}
