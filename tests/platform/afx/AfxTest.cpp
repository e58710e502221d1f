/*
 * Opens a headless screen for each framework test and afterwards clears the modal hook before
 * closing that screen.
 */
#include "tests/platform/afx/AfxTest.h"

#include "platform/afx/ModalHook.h"
#include "platform/win/MessageApi.h"
#include "tests/platform/win/HeadlessScreen.h"

namespace afxtest {

void AfxTest::SetUp() { backend_ = testsupport::OpenHeadlessScreen(); }

void AfxTest::TearDown() {
    plat::ModalHook::Install({});
    testsupport::CloseHeadlessScreen();
}

void AfxTest::Pump() { plat::PumpWaitingMessages(); }

}  // namespace afxtest
