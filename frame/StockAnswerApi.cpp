#include "frame/StockAnswerApi.h"

#include <algorithm>

#include "comm/CStockInfo.h"
#include "comm/RequestHeader.h"
#include "comm/StockCode.h"
#include "comm/StockLookup.h"
#include "frame/CKxChildFrame.h"
#include "frame/PageViewCommands.h"
#include "platform/afx/CDocument.h"
#include "platform/afx/CView.h"
#include "platform/base/ByteReader.h"

namespace {

constexpr std::size_t kCountOffset = offsetof(RequestHeader, count);
constexpr std::size_t kEntrySize = 32;
constexpr std::size_t kUpdateEntries = 36;
constexpr std::size_t kQuoteEntries = kPayloadAt;

// The number of whole entries the answer holds from the offset, at most
// its count.
std::size_t EntriesWithin(const BYTE* answer, std::size_t length, std::size_t first) {
    plat::ByteReader reader(answer, length);
    if (!reader.Seek(kCountOffset)) return 0;
    const std::size_t count = reader.U16();
    if (!reader.Ok() || length < first) return 0;
    return std::min(count, (length - first) / kEntrySize);
}

StockCode ReadCode(plat::ByteReader& reader) {
    StockCode code;
    reader.Bytes(&code, sizeof code);
    return code;
}

}  // namespace

int UpdateStockFromAnswer(CKxChildFrame* frame, const BYTE* answer, std::size_t length) {
    if (answer == nullptr) return 0;
    const std::size_t entries = EntriesWithin(answer, length, kUpdateEntries);
    bool changed = false;
    for (std::size_t index = 0; index < entries; ++index) {
        plat::ByteReader reader(answer, length);
        reader.Seek(kUpdateEntries + index * kEntrySize);
        const StockCode code = ReadCode(reader);
        const std::int32_t first = reader.I32();
        const std::int32_t second = reader.I32();
        CStockInfo* stock = FindStockByCode(&code, FALSE);
        // A record that already holds either value is left as it is.
        if (stock == nullptr || stock->referencePrice == first || stock->extraValue == second) continue;
        stock->referencePrice = first;
        stock->extraValue = second;
        NotifyDocumentViews(frame, stock);
        changed = true;
    }
    if (changed && frame) frame->OnAfterLoad();
    return 1;
}

int NotifyDocumentViews(CKxChildFrame* frame, const CStockInfo* stock) {
    auto* first = frame ? dynamic_cast<CView*>(frame->GetFirstContentView()) : nullptr;
    CDocument* document = first ? first->GetDocument() : nullptr;
    if (document == nullptr) return 0;
    for (POSITION pos = document->GetFirstViewPosition(); pos;) {
        if (auto* view = dynamic_cast<PageViewCommands*>(document->GetNextView(pos))) view->OnStockRecordChanged(stock);
    }
    return 1;
}

int FindQuoteEntry(const StockCode& code, QuoteEntryValues* record, const BYTE* answer, std::size_t length) {
    if (record == nullptr || answer == nullptr) return 0;
    const CString wanted = code.GetCode();
    const std::size_t entries = EntriesWithin(answer, length, kQuoteEntries);
    for (std::size_t index = 0; index < entries; ++index) {
        plat::ByteReader reader(answer, length);
        reader.Seek(kQuoteEntries + index * kEntrySize);
        if (ReadCode(reader).GetCode().CompareNoCase(wanted) != 0) continue;
        for (std::int32_t& value : record->values) value = reader.I32();
        for (std::uint16_t& word : record->words) word = reader.U16();
        return 1;
    }
    return 0;
}
