/*
 * Builds the main window, application object and page frame that the shell tests share, and a view
 * that records the messages it gets. Recorded keys are also passed on to the view's parent. SetUp
 * goes from the outermost window inwards, and TearDown starts from the same main window.
 */
#include "tests/shell/PageFrameFixture.h"

#include <string>

#include "messages/RegisteredMessages.h"
#include "platform/gdi/CDC.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "platform/win/InputApi.h"

namespace shelltest {

IMPLEMENT_DYNCREATE(RecordingPageView, CView)

void RecordingPageView::OnDraw(CDC* pDC) {
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, RGB(255, 255, 255));
}

LRESULT RecordingPageView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN) {
        calls.push_back("key " + std::to_string(wParam));
        MSG key{m_hWnd, message, wParam, lParam, 0, {}};
        // SendMessage returns only after the parent has handled the key, so passing the address of
        // a local MSG works; a posted message would outlive it.
        GetParent()->SendMessage(g_msgParent, static_cast<WPARAM>(m_hWnd.value), reinterpret_cast<LPARAM>(&key));
        return 0;
    }
    if (message == WM_CHAR) calls.push_back("char " + std::to_string(wParam));
    if (message == g_msgCommData) calls.push_back("answer " + std::to_string(wParam));
    return CView::WindowProc(message, wParam, lParam);
}

void PageFrameTest::SetUp() {
    UiTest::SetUp();
    app_ = std::make_unique<CWinApp>();
    main_ = new CMDIFrameWnd;
    ASSERT_TRUE(main_->Create(nullptr, "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 900, 700)));
    app_->m_pMainWnd = main_;
    page_ = new FixturePageFrame;
    ASSERT_TRUE(page_->Create(nullptr, "page", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600), main_));
    page_->m_entry.autoZoom = 1;
    ::SetActiveWindow(main_->m_hWnd);
    Pump();
}

void PageFrameTest::TearDown() {
    // Destroying the main window takes its child windows along, while the application object still
    // exists.
    if (main_ && main_->m_hWnd) main_->DestroyWindow();
    app_.reset();
    UiTest::TearDown();
}

}  // namespace shelltest
