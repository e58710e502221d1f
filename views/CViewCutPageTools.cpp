// The view's own export (a picture of its window), the Gann tool dialogs
// and the finance graphics page.

#include <memory>

#include "chart/special/CDlgGannHexagon.h"
#include "chart/special/CDlgGannSquareParam.h"
#include "foundation/DibFiles.h"
#include "platform/afx/CDialog.h"
#include "platform/afx/MessageBoxApi.h"
#include "shell/CKxControlApp.h"
#include "shell/PageFrame.h"
#include "shell/PageTypeApi.h"
#include "views/CViewCutPage.h"

namespace {

constexpr char kToolsFinanceGraphicsView[] = "CKxGraphicFinanceView";

}  // namespace

int CViewCutPage::ExportOwnData(LPCTSTR file, int, CWnd*) {
    // The picture is taken from the window handle alone; the other two parameters are not used.
    // Failure is told to the user here and answered with -1, not 0.
    if (SaveWindowAsBitmap(file, m_hWnd)) return 1;
    AfxMessageBox("保存失败");
    return -1;
}

int CViewCutPage::OpenGannDialog(int code, void* record) {
    std::unique_ptr<CDialog> dialog;
    // The code decides which type the untyped record is cast to, so it must point to the
    // parameters of that same dialog. With another code no dialog is made and the result is 0, as
    // on cancel.
    if (code == kGannSquareDialogCode) {
        dialog = std::make_unique<CDlgGannSquareParam>(this, static_cast<GannSquareParams*>(record));
    } else if (code == kGannHexagonDialogCode) {
        dialog = std::make_unique<CDlgGannHexagon>(this, static_cast<GannHexagonParams*>(record));
    }
    return dialog && dialog->DoModal() == IDOK ? 1 : 0;
}

void CViewCutPage::OpenFinanceGraphics() {
    CViewCutPage* active = ActivePageViewOfFrame();
    // Taken before the finance page is looked up, so the stock is that of the view active at the
    // call; it is null without such a view.
    CStockInfo* stock = active != nullptr ? active->GetCurrentStockInfo() : nullptr;
    if (active != nullptr && active->IsViewOfClass(kToolsFinanceGraphicsView)) {
        active->ShowStock(stock, 1);
        active->Refresh();
        return;
    }
    PageFrame* page = FindOpenPageView(kPageTypeFinanceGraph, TRUE);
    auto* graphics = page != nullptr ? dynamic_cast<CViewCutPage*>(page->GetActivePageView()) : nullptr;
    if (graphics != nullptr && graphics->IsViewOfClass(kToolsFinanceGraphicsView)) graphics->ShowStock(stock, 1);
}
