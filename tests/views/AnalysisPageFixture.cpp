/*
 * Starts the application for a test and opens one split page through a document template, as the
 * views need a real frame and document around them. SetUp must have run before OpenAnalysisPage.
 */
#include "tests/views/AnalysisPageFixture.h"

#include "comm/CommDataManager.h"
#include "comm/MarketTables.h"
#include "frame/CChildFrame.h"
#include "platform/afx/CWinApp.h"
#include "shell/COrielDoc.h"
#include "shell/PageEntry.h"
#include "shell/PageTypeApi.h"

namespace viewstest {

void AnalysisPageTest::SetUp() {
    UiTest::SetUp();
    // Installed before the application starts, so a dialog raised during the start cannot hold up
    // the test.
    hook_.emplace([](const plat::ModalRequest&) -> std::optional<INT_PTR> { return IDCANCEL; });
    AfxWinInit(HINSTANCE(), HINSTANCE(), const_cast<LPTSTR>(""), SW_SHOW);
    ASSERT_TRUE(app_.InitInstance());
}

void AnalysisPageTest::TearDown() {
    // The channels the application's start made go with it.
    GetCommDataManager().CloseAllChannels();
    DestroyAllMarketTables();
    hook_.reset();
    UiTest::TearDown();
}

CChildFrame* AnalysisPageTest::OpenAnalysisPage(CRuntimeClass* frameClass, CRuntimeClass* viewClass) {
    // Kept in a member because the document and the frame go on using their template after this
    // call.
    template_ = std::make_unique<CKxMultiDocTemplate>(129, RUNTIME_CLASS(COrielDoc), frameClass, viewClass);
    document_ = template_->CreateNewDocument();
    PageEntry entry;
    entry.pageType = kPageTypeSplit;
    auto* frame = static_cast<CChildFrame*>(template_->CreateNewFrame(document_, nullptr, &entry));
    // Skipped when no frame was made, so the caller gets the null.
    if (frame) template_->InitialUpdateFrame(frame, document_, TRUE);
    return frame;
}

}  // namespace viewstest
