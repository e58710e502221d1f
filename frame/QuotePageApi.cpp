/*
 * Passes the current stock of one page view to the quote page, reaching both views through casts
 * to PageViewCommands that give null for other windows.
 */
#include "frame/QuotePageApi.h"

#include "frame/CKxChildFrame.h"
#include "frame/PageViewCommands.h"
#include "shell/CKxControlApp.h"
#include "shell/PageTypeApi.h"

CWnd* OpenQuotePageForCurrentStock(CKxChildFrame* frame, CWnd* view) {
    if (view == nullptr && frame != nullptr) view = frame->GetActivePageView();
    auto* commands = dynamic_cast<PageViewCommands*>(view);
    CStockInfo* stock = commands != nullptr ? commands->GetCurrentStockInfo() : nullptr;
    PageFrame* quote = FindOpenPageView(kPageTypeQuote, TRUE);
    if (quote == nullptr || quote == static_cast<PageFrame*>(frame)) return nullptr;
    CWnd* quoteView = quote->GetActivePageView();
    auto* quoteCommands = dynamic_cast<PageViewCommands*>(quoteView);
    if (quoteCommands == nullptr) return nullptr;
    // Without a stock the quote page is not told anything, but its view is still returned.
    if (stock != nullptr) quoteCommands->ShowPageStock(stock);
    return quoteView;
}
