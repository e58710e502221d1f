/*
 * Opens the information page in the terminal that the terminal_ member has already started, then
 * adds the split bar to the page's frame.
 */
#include "app/SnapshotInfoPage.h"

#include "frame/CKxChildFrame.h"
#include "platform/afx/CWinApp.h"
#include "shell/CDlgToolBarBase.h"
#include "shell/CKxDocManager.h"
#include "shell/FrameDialogBarApi.h"
#include "shell/PageFrame.h"
#include "shell/PageTypeApi.h"

SnapshotInfoPage::SnapshotInfoPage() {
    CWinApp* app = AfxGetApp();
    auto* manager = app ? dynamic_cast<CKxDocManager*>(app->m_pDocManager) : nullptr;
    PageFrame* page = manager ? manager->FindPageView(kPageTypeInfo, TRUE, nullptr, nullptr) : nullptr;
    // A dynamic_cast of null is null, so the one test below covers a missing application, manager
    // or page as well as another frame type.
    auto* frame = dynamic_cast<CKxChildFrame*>(page);
    if (!frame) return;
    if (CDlgToolBarBase* bar = CreateFrameDialogBar(frame->GetBarTable(), frame, CKxChildFrame::kInfoSplitBarId)) {
        bar->ShowForPageKind(1, kPageTypeInfo, nullptr);
    }
}
