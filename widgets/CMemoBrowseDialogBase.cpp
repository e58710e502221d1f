/*
 * Keeps one memo browser for the whole program, reached through a pointer whose address the maker
 * is given for clearing.
 */
#include "widgets/CMemoBrowseDialogBase.h"

#include "widgets/WidgetServices.h"

namespace {

// The one memo browser; it clears this when it is gone.
CMemoBrowseDialogBase* g_pMemoBrowser = nullptr;

}  // namespace

CMemoBrowseDialogBase* OpenMemoBrowseDialog(CWnd* pParent, const StockCode* pStock, int nReserved, BOOL bHidden) {
    if (!g_pMemoBrowser) {
        const CMemoBrowseDialogBase::Maker maker = GetWidgetServices().makeMemoBrowser;
        if (!maker) return nullptr;
        g_pMemoBrowser = maker(pParent, &g_pMemoBrowser, pStock, nReserved);
        if (!g_pMemoBrowser) return nullptr;
    }
    // A browser already open is switched to this stock; a new one is given it again after the
    // maker.
    g_pMemoBrowser->SetStock(pStock, nReserved);
    g_pMemoBrowser->AnimateShowWindow(bHidden ? SW_HIDE : (g_pMemoBrowser->IsIconic() ? SW_RESTORE : SW_SHOW));
    return g_pMemoBrowser;
}
