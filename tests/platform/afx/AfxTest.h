#pragma once
// The fixture of the framework's tests: a headless 1024 x 768 screen, the
// virtual clock, no modal hook, and no window or queued message left
// behind by a test.

#include <gtest/gtest.h>

#include <memory>

#include "platform/win/HeadlessBackend.h"

namespace afxtest {

class AfxTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Dispatches everything waiting for this thread.
    static void Pump();

    std::shared_ptr<plat::HeadlessBackend> backend_;
};

}  // namespace afxtest
