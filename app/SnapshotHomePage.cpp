#include "app/SnapshotHomePage.h"

#include "platform/afx/CWinApp.h"
#include "shell/CKxDocManager.h"
#include "shell/PageTypeApi.h"

SnapshotHomePage::SnapshotHomePage() {
    CWinApp* app = AfxGetApp();
    auto* manager = app ? dynamic_cast<CKxDocManager*>(app->m_pDocManager) : nullptr;
    if (manager) manager->FindPageView(kPageTypeBlockHot, TRUE, nullptr, nullptr);
}
