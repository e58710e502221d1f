/*
 * Creates the rich edit child control for raw HTML text.
 */
#include "info/htmledit/CHtmlSourceEdit.h"

#include "platform/controls/EditConstants.h"
#include "platform/controls/RichEditConstants.h"
#include "platform/win/WinStyles.h"

BOOL CHtmlSourceEdit::Create(const RECT& rect, CWnd* pParentWnd, UINT nID) {
    // Without WS_VISIBLE the control starts hidden; ES_DISABLENOSCROLL keeps unneeded scroll bars
    // in place, greyed.
    const DWORD style = WS_CHILD | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL |
                        ES_AUTOHSCROLL | ES_WANTRETURN | ES_DISABLENOSCROLL;
    return CreateEx(WS_EX_CLIENTEDGE, "RichEdit20A", "", style, rect, pParentWnd, nID);
}
