/*
 * Borrows or creates a device context, selects the font and undoes both in reverse order.
 */
#include "chart/right/RTableTextDC.h"

#include "chart/core/CKxView.h"
#include "foundation/FontItem.h"
#include "platform/gdi/TextConstants.h"
#include "platform/win/PaintApi.h"

RTableTextDC::RTableTextDC(CKxView* view, FontItem* font)
    : window_(view != nullptr ? view->GetSafeHwnd() : HWND()) {
    if (window_) {
        dc_.Attach(::GetDC(window_));
    } else {
        dc_.CreateCompatibleDC(nullptr);
    }
    if (font != nullptr && font->GetFont() != nullptr) previous_ = dc_.SelectObject(font->GetFont());
}

RTableTextDC::~RTableTextDC() {
    // The font goes back first, while the context is still attached.
    if (previous_ != nullptr) dc_.SelectObject(previous_);
    // Detached, since a window's context is released, not deleted.
    if (window_) ::ReleaseDC(window_, dc_.Detach());
}

int RTableTextDC::TextHeight() const {
    TEXTMETRIC metrics{};
    dc_.GetTextMetrics(&metrics);
    return metrics.tmHeight;
}
