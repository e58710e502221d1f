#include "info/PageLinkPickerApi.h"

namespace {

PageLinkPicker g_pageLinkPicker = nullptr;

}  // namespace

void SetPageLinkPicker(PageLinkPicker picker) { g_pageLinkPicker = picker; }

BOOL RunPageLinkPicker(CWnd* pOwner, WORD mode, ViewParamBlock& record) {
    return g_pageLinkPicker && g_pageLinkPicker(pOwner, mode, record);
}
