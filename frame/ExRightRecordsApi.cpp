/*
 * Switches a stock's ex-rights records on or off, then asks the view for its page again.
 */
#include "frame/ExRightRecordsApi.h"

#include <vector>

#include "comm/CStockInfo.h"
#include "comm/ExRightsData.h"
#include "frame/PageViewCommands.h"
#include "platform/afx/CWnd.h"

namespace {

void AskPageAgain(CWnd* view) {
    // A view that does not implement PageViewCommands is passed over.
    if (auto* page = dynamic_cast<PageViewCommands*>(view)) page->RequestPageAgain();
}

}  // namespace

int ApplyExRightRecords(CWnd* view, const CStockInfo* stock, BYTE flag) {
    if (view == nullptr) return 3;
    if (stock == nullptr) {
        AskPageAgain(view);
        return -1;
    }
    std::vector<ExRightsRecord*> records;
    const int count = GetExRights(&stock->code, records);
    // Written through pointers, before the page is asked for again.
    for (ExRightsRecord* record : records) record->valid = flag;
    AskPageAgain(view);
    return count > 0 ? 0 : -2;
}
