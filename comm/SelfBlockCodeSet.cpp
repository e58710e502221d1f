/*
 * Keeps one shared set of code texts and rebuilds it from the self-select block's file. Callers
 * get a reference to that same set, so a reload invalidates iterators they still hold.
 */
#include "comm/SelfBlockCodeSet.h"

#include "comm/BlockStockFile.h"
#include "foundation/BlockFolder.h"
#include "foundation/CPublicData.h"
#include "platform/afx/CWinThread.h"
#include "platform/afx/CWnd.h"
#include "platform/win/PaintApi.h"

std::set<CString>& SelfBlockCodeSet() {
    static std::set<CString> codes;
    return codes;
}

CString SelfSelectBlockName() {
    const CString name = GetPublicData()->GetSelfBlockName();
    return name.IsEmpty() ? CString(kSelfBlockName) : name;
}

void ReloadSelfSelectedSet() {
    std::set<CString>& codes = SelfBlockCodeSet();
    codes.clear();
    for (const StockCode& code : ReadBlockCodes(SelfSelectBlockName()).value_or(std::vector<StockCode>{})) {
        codes.insert(code.GetCode());
    }
    CWnd* main = AfxGetMainWnd();
    // Without a main window the set is still filled; just the repaint is skipped.
    if (main != nullptr && main->GetSafeHwnd() != HWND()) main->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}
