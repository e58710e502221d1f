#pragma once
// A technical-analysis chart for the stock a page shows.

class CKxChildFrame;
class CWnd;

// The stock of the view (none: the frame's active page view) shown on the
// technical-analysis page, opened when none is open. The page view that
// took the stock when the page is another frame than the given one; null
// otherwise (the given frame's own view keeps its stock).
CWnd* OpenQuotePageForCurrentStock(CKxChildFrame* frame, CWnd* view);
