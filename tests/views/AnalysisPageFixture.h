#pragma once
// A started application with one split analysis page open, for the views
// that live on such pages. Modal loops end with IDCANCEL.

#include <memory>
#include <optional>

#include "platform/win/ModalHook.h"
#include "shell/CKxMultiDocTemplate.h"
#include "shell/COrielApp.h"
#include "tests/support/FakeProcessControl.h"
#include "tests/support/ui/UiTest.h"

class CChildFrame;
class CDocument;
class CRuntimeClass;

namespace viewstest {

class AnalysisPageApp : public COrielApp {
protected:
    void EndOtherCopies() override {}
};

class AnalysisPageTest : public testsupport::UiTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Opens the page in a frame of the class whose view is of the class;
    // null when the frame could not be made.
    CChildFrame* OpenAnalysisPage(CRuntimeClass* frameClass, CRuntimeClass* viewClass);

    testsupport::FakeProcessControl processes_;
    std::optional<plat::ModalHook::Scope> hook_;
    AnalysisPageApp app_;
    std::unique_ptr<CKxMultiDocTemplate> template_;
    CDocument* document_ = nullptr;
};

}  // namespace viewstest
