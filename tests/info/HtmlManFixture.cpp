/*
 * Opens an analysis page whose frame notes chosen messages, and gives tests helpers to write page
 * files and read the tabs. SetUp gets the frame first, then the view from the frame and the strip
 * from the view, as each step needs the one before. Notes pile up in noted until a test clears
 * them.
 */
#include "tests/info/HtmlManFixture.h"

#include <gtest/gtest.h>

#include "formula/DragDataRecord.h"
#include "info/CKxHtmlManView.h"
#include "info/CKxIEView.h"
#include "messages/RegisteredMessages.h"
#include "platform/core/CRuntimeClass.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/WinMessages.h"
#include "views/CZelCoolTab.h"
#include "views/CoolTabItem.h"

namespace infotest {

IMPLEMENT_DYNCREATE(CNotingChildFrame, CChildFrame)

LRESULT CNotingChildFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Noted characters stop here and do not reach the base frame.
    if (message == WM_CHAR) {
        noted.push_back("char " + std::to_string(wParam));
        return 0;
    }
    if (message == g_msgTitleChange) {
        noted.push_back("title " + std::string(*reinterpret_cast<const CString*>(lParam)));
        return 0;
    }
    if (message == CKxIEView::kNewPaneMessage) {
        noted.push_back("new tab " + std::to_string(wParam));
        // The sender gets the test's newTab as its answer, which is null unless a test sets it.
        return reinterpret_cast<LRESULT>(newTab);
    }
    if (message == g_msgCompileDragData) {
        noted.push_back("drag " + std::to_string(wParam) + " " + reinterpret_cast<const DragDataRecord*>(lParam)->Name().str());
        return 0;
    }
    // A non-zero lParam marks a control's notification, so those go unnoted. Unlike the messages
    // above, a noted command still runs in the base frame.
    if (message == WM_COMMAND && lParam == 0) noted.push_back("command " + std::to_string(LOWORD(wParam)));
    return CChildFrame::WindowProc(message, wParam, lParam);
}

void HtmlManTest::SetUp() {
    AnalysisPageTest::SetUp();
    frame_ = static_cast<CNotingChildFrame*>(
        OpenAnalysisPage(RUNTIME_CLASS(CNotingChildFrame), RUNTIME_CLASS(CKxHtmlManView)));
    ASSERT_NE(frame_, nullptr);
    manager_ = dynamic_cast<CKxHtmlManView*>(frame_->GetActiveView());
    ASSERT_NE(manager_, nullptr);
    manager_->MoveWindow(0, 0, 480, 360);
    strip_ = manager_->GetTabStripWnd();
    ASSERT_NE(strip_, nullptr);
    Pump();
}

CString HtmlManTest::WritePage(const char* name, const char* html) {
    const CString path = CString("C:\\JolenStar\\") + name;
    plat::ReplaceFileContents(static_cast<LPCTSTR>(path), html);
    return path;
}

CString HtmlManTest::WriteTitledPage(const char* name, const char* title, const char* body) {
    // The joined string is a temporary that lives until WritePage has returned, so the pointer
    // stays valid.
    return WritePage(name, (std::string("<html><head><title>") + title + "</title></head><body>" + body +
                            "</body></html>").c_str());
}

std::vector<std::string> HtmlManTest::TabTitles() const {
    std::vector<std::string> titles;
    for (int index = 0; index < strip_->GetItemCount(); ++index) titles.emplace_back(strip_->GetItemRecord(index)->text);
    return titles;
}

CKxIEView* HtmlManTest::Pane(int index) const {
    const auto& windows = manager_->GetTabWindows();
    // With two tabs, index 2 gives null, and so does a window of another class.
    return index < static_cast<int>(windows.size()) ? dynamic_cast<CKxIEView*>(windows[static_cast<std::size_t>(index)])
                                                    : nullptr;
}

}  // namespace infotest
