#include "widgets/CMemoBrowseDialogBase.h"

#include <atomic>

namespace {

std::atomic<CMemoBrowseDialogBase::Maker>& MemoMaker() {
    static std::atomic<CMemoBrowseDialogBase::Maker> maker{nullptr};
    return maker;
}

// The one memo browser; it clears this when it is gone.
CMemoBrowseDialogBase* g_pMemoBrowser = nullptr;

}  // namespace

void CMemoBrowseDialogBase::SetMaker(Maker maker) { MemoMaker() = maker; }

CMemoBrowseDialogBase* OpenMemoBrowseDialog(CWnd* pParent, const StockCode* pStock, int nReserved, BOOL bHidden) {
    if (!g_pMemoBrowser) {
        const CMemoBrowseDialogBase::Maker maker = MemoMaker();
        if (!maker) return nullptr;
        g_pMemoBrowser = maker(pParent, &g_pMemoBrowser, pStock, nReserved);
        if (!g_pMemoBrowser) return nullptr;
    }
    g_pMemoBrowser->SetStock(pStock, nReserved);
    g_pMemoBrowser->AnimateShowWindow(bHidden ? SW_HIDE : (g_pMemoBrowser->IsIconic() ? SW_RESTORE : SW_SHOW));
    return g_pMemoBrowser;
}
