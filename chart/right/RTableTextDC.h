#pragma once
// A device context for measuring a table's texts: a client DC of the
// view's window, or a memory DC when there is no window, with the table's
// font selected for its life.

#include "platform/base/Handle.h"
#include "platform/gdi/CDC.h"

class CFont;
class CKxView;
class FontItem;

class RTableTextDC {
public:
    RTableTextDC(CKxView* view, FontItem* font);
    RTableTextDC(const RTableTextDC&) = delete;
    RTableTextDC& operator=(const RTableTextDC&) = delete;
    ~RTableTextDC();

    CDC* Get() { return &dc_; }
    // The font's line height.
    int TextHeight() const;

private:
    CDC dc_;
    HWND window_;
    CFont* previous_ = nullptr;
};
