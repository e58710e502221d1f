/*
 * Resolves frames, windows and page objects into one another through null checks and a dynamic
 * cast, passing null through.
 */
#include "views/PageParts.h"

#include "shell/PageFrame.h"
#include "platform/afx/CWnd.h"

PageParts* ActivePage(PageFrame* frame) {
    return frame != nullptr ? PageOfWindow(frame->GetActivePageView()) : nullptr;
}

PageParts* PageOfWindow(CWnd* window) { return dynamic_cast<PageParts*>(window); }

CViewCutPage* ViewOfPage(PageParts* page) { return page != nullptr ? page->View() : nullptr; }
