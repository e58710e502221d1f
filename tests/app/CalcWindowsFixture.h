#pragma once

#include <optional>
#include <string>

#include "formula/CalcJobContext.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/DialogItemApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "shell/CCompManLib.h"
#include "tests/app/SampleReportFixture.h"
#include "tests/app/WiredProgram.h"
#include "tests/formula/SystemFormulaScope.h"
#include "tests/support/ui/WaitUntil.h"

namespace apptest {

// The program on the sample market as it starts (its services filled, its
// formulas in place), for the formula manager's windows that have it
// compute; the library's windows are closed after each test.
class CalcWindowsTest : public SampleReportTest {
protected:
    void SetUp() override {
        wired_.emplace();
        SampleReportTest::SetUp();
        formulas_.emplace();
    }
    void TearDown() override {
        EXPECT_TRUE(testsupport::WaitUntil([] { return GetCalcJobContext().state.load() == 0; }, "the job's end"));
        GetCompManLib()->CloseCompile(0);
        formulas_.reset();
        SampleReportTest::TearDown();
        wired_.reset();
    }

    // A click on the dialog's button.
    static void Click(HWND dialog, int id) {
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), static_cast<LPARAM>(GetDlgItem(dialog, id).value));
        Pump();
    }
    static std::string Text(HWND dialog, int id) {
        char text[256] = {};
        GetDlgItemText(dialog, id, text, sizeof text);
        return text;
    }

    std::optional<formulatest::SystemFormulaScope> formulas_;
    std::optional<WiredProgram> wired_;
};

}  // namespace apptest
