/*
 * Forwards to the installed picker, looked up anew at each call.
 */
#include "info/PageLinkPickerApi.h"

#include "info/InfoServices.h"

BOOL RunPageLinkPicker(CWnd* pOwner, WORD mode, ViewParamBlock& record) {
    const PageLinkPicker picker = GetInfoServices().pageLinkPicker;
    return picker && picker(pOwner, mode, record);
}
