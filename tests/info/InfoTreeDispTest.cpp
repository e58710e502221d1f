/*
 * Checks that a CInfoTreeDisp view makes its browser child in OnInitialUpdate, resizes it along
 * with itself and destroys it with its own window. Both tests build the view by its runtime class
 * name as a child of frame_ and must call OnInitialUpdate before GetBrowser returns a browser.
 * Each test ends by destroying the view's window.
 */
#include <gtest/gtest.h>

#include "info/CDlgKxInfoDataBrowse.h"
#include "info/CInfoTextCtrl.h"
#include "info/CInfoTreeDisp.h"
#include "info/CViewInfo.h"
#include "platform/core/CRuntimeClass.h"
#include "platform/base/CRect.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "tests/info/HtmlPageFixture.h"

namespace infotreedisptest {
namespace {

using InfoTreeDispTest = infotest::HtmlPageTest;

TEST_F(InfoTreeDispTest, TheViewMakesItsEmbeddedBrowserOnceKeepsItFillingAndTakesItAlong) {
    auto* view = static_cast<CInfoTreeDisp*>(CRuntimeClass::CreateObject("CInfoTreeDisp"));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), frame_, 9));
    EXPECT_EQ(view->GetBrowser(), nullptr);
    view->OnInitialUpdate();
    CDlgKxInfoDataBrowse* browser = view->GetBrowser();
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->GetParent(), view);
    EXPECT_EQ(browser->m_pHost, view);
    // A second initial update must keep the first browser, or two children would share the view.
    view->OnInitialUpdate();
    EXPECT_EQ(view->GetBrowser(), browser);

    view->MoveWindow(0, 0, 240, 150);
    CRect client;
    view->GetClientRect(&client);
    CRect shown;
    browser->GetWindowRect(&shown);
    // GetWindowRect answers in screen coordinates, so the rectangle is mapped to the view's client
    // area before the two are compared.
    view->ScreenToClient(&shown);
    EXPECT_EQ(shown, client);

    // The handle is copied now so that the check after DestroyWindow need not touch the browser
    // object.
    const HWND browserWindow = browser->m_hWnd;
    view->DestroyWindow();
    EXPECT_FALSE(::IsWindow(browserWindow));
}

// A click in the embedded browser's text leaves the display the frame's
// view, so that the frame's commands and keys still reach it.
TEST_F(InfoTreeDispTest, AClickInTheBrowsersTextKeepsTheDisplayTheFramesView) {
    auto* view = static_cast<CInfoTreeDisp*>(CRuntimeClass::CreateObject("CInfoTreeDisp"));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), frame_, 9));
    view->OnInitialUpdate();
    CDlgKxInfoDataBrowse* browser = view->GetBrowser();
    ASSERT_NE(browser, nullptr);
    // The view is made active first, so the last check shows that the click left this choice
    // alone.
    frame_->SetActiveView(view);
    CInfoTextCtrl* text = browser->m_pContent->GetTextPane();
    ASSERT_NE(text, nullptr);
    text->ShowText("正文");
    text->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    text->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(frame_->GetActiveView(), view);
    view->DestroyWindow();
}

}  // namespace
}  // namespace infotreedisptest
