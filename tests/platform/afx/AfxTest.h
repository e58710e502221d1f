#pragma once
// The framework's tests run on the user-interface fixture; no modal hook
// outlives a test.

#include "platform/win/ModalHook.h"
#include "tests/support/ui/UiTest.h"

namespace afxtest {

class AfxTest : public testsupport::UiTest {
protected:
    void TearDown() override {
        plat::ModalHook::Install({});
        UiTest::TearDown();
    }
};

}  // namespace afxtest
