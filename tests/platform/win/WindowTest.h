#pragma once
// The window manager's tests run on the user-interface fixture.

#include "tests/support/ui/UiTest.h"

namespace wintest {

using testsupport::Handler;
using testsupport::kNoDoubleClickClass;
using testsupport::kTestClass;
using testsupport::Record;
using WindowTest = testsupport::UiTest;

}  // namespace wintest
