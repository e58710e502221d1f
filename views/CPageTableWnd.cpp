#include "views/CPageTableWnd.h"

#include "platform/base/WinStructs.h"

IMPLEMENT_DYNAMIC(CPageTableWnd, CWnd)

BOOL CPageTableWnd::CreateTable(const PageInfo& page, const RECT& rect, CWnd* parent, UINT id) {
    (void)page;
    return Create(nullptr, "", WS_CHILD | WS_VISIBLE, rect, parent, id);
}
