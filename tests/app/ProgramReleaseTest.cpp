#include <gtest/gtest.h>

#include "disk/offline/CLocalCommProvider.h"
#include "frame/NavigatorBarApi.h"
#include "frame/ProgramInitApi.h"
#include "frame/ProgramReleaseApi.h"
#include "platform/afx/CWinThread.h"
#include "platform/afx/CWnd.h"
#include "platform/win/WindowApi.h"
#include "shell/CCompManLib.h"
#include "shell/FrameDialogBarApi.h"
#include "shell/NewsTickerApi.h"
#include "tests/app/SampleReportFixture.h"
#include "tests/app/WiredProgram.h"

namespace programreleasetest {
namespace {

using ProgramReleaseTest = apptest::SampleReportTest;

// The started program's shared objects let go while its windows live: the
// main window still closes, its status bar finding its window gone.
TEST_F(ProgramReleaseTest, TheStartedProgramLetsGoOfItsSharedObjectsAndStillCloses) {
    const apptest::WiredProgram wired;
    // The one-time set-up again, now with the ticker's maker wired.
    RearmProgramInit();
    InitProgramOnce();
    ASSERT_NE(ProgramStatusWindow(), nullptr);
    ASSERT_NE(ProgramOfflineTarget(), nullptr);
    ASSERT_NE(GetNavigatorBar(true), nullptr);
    const HWND status = ProgramStatusWindow()->m_hWnd;
    ASSERT_NE(ProgramNewsTicker(), nullptr);
    const HWND ticker = ProgramNewsTicker()->m_hWnd;

    ReleaseProgramObjects();
    EXPECT_FALSE(::IsWindow(status));
    EXPECT_EQ(ProgramStatusWindow(), nullptr);
    EXPECT_FALSE(::IsWindow(ticker));
    EXPECT_EQ(ProgramNewsTicker(), nullptr);
    EXPECT_EQ(ProgramOfflineTarget(), nullptr);
    EXPECT_EQ(GetNavigatorBar(false), nullptr);
    ReleaseProgramObjects();

    CWnd* main = AfxGetMainWnd();
    ASSERT_NE(main, nullptr);
    const HWND mainWindow = main->m_hWnd;
    main->DestroyWindow();
    EXPECT_FALSE(::IsWindow(mainWindow));
    // What the next test's program takes as made at start-up.
    g_OfflineProvider = new CLocalCommProvider;
    GetCompManLib()->Load();
}

}  // namespace
}  // namespace programreleasetest
