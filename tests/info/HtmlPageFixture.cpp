/*
 * Sets up the screen the HTML view tests run on and turns what reaches the page frame into text
 * and bytes a test can compare. SetUp makes an application object, a main window and a recording
 * frame, and names that frame the last page frame; TearDown takes this apart again. OpenSystemPage
 * adds further recording frames, which pages_ holds until TearDown. The request sequence, the home
 * URL and the first-navigation flag are globals, so SetUp gives them known values before each
 * test.
 */
#include "tests/info/HtmlPageFixture.h"

#include <gtest/gtest.h>

#include "comm/RequestIndexApi.h"
#include "formula/DragDataRecord.h"
#include "info/CKxHtmlView.h"
#include "info/InfoModuleApi.h"
#include "info/InfoModuleOperation.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CDocument.h"
#include "platform/base/CRect.h"
#include "platform/net/CommEvent.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "shell/CKxDocManager.h"
#include "shell/CKxMultiDocTemplate.h"
#include "shell/PageEntry.h"
#include "shell/PageFrameApi.h"
#include "shell/PageTypeApi.h"

namespace infotest {

LRESULT RecordingPageFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == g_msgZiXunDataRequest) {
        handed.push_back("request");
        // wParam is the length and lParam the first byte. Passing the length keeps zero bytes
        // inside the record, where a plain C string would end at the first.
        requests.emplace_back(reinterpret_cast<const char*>(lParam), wParam);
        return 0;
    }
    if (message == g_msgCompileDragData) {
        const auto* record = reinterpret_cast<const DragDataRecord*>(lParam);
        handed.push_back("drag " + std::to_string(wParam) + " " + std::to_string(record->type) + " " + record->name);
        return 0;
    }
    if (message == WM_COMMAND) {
        handed.push_back("wm_command " + std::to_string(LOWORD(wParam)));
        return 0;
    }
    if (message == WM_CHAR) {
        handed.push_back("char " + std::to_string(wParam));
        return 0;
    }
    if (message == g_msgInfoModuleOperate) {
        const auto* operation = reinterpret_cast<const InfoModuleOperation*>(lParam);
        handed.push_back("module " + std::to_string(operation->operation) + " " + std::to_string(operation->dataKind));
        // Only for this kind is the data pointer read as an InfoTreeItem; other kinds note just
        // the two numbers. The folder and title extend the entry just added, so one message stays
        // one entry.
        if (operation->dataKind == InfoModuleOperation::kTreeItemData) {
            const auto* item = static_cast<const InfoTreeItem*>(operation->data);
            handed.back() += std::string(" ") + item->folder.GetString() + " " + item->title.GetString();
        }
        // Unlike the messages above, this one is answered as well as noted, so the sender gets a
        // real result.
        return AnswerInfoModuleOperation(this, wParam, lParam);
    }
    return CFrameWnd::WindowProc(message, wParam, lParam);
}

CRect WindowRect(CWnd* window) {
    CRect rect;
    window->GetWindowRect(&rect);
    return rect;
}

void SendCompleteAnswer(CWnd* window, const std::string& answer) {
    CommEvent event;
    event.eventCode = CommEvent::kAnswerData;
    event.state = CommEvent::kComplete;
    event.packet = reinterpret_cast<const BYTE*>(answer.data());
    // Equal lengths mark the answer as having arrived whole. SendMessage returns after the window
    // has handled the event, so the event and the bytes need to live only for this call.
    event.totalLength = event.receivedLength = static_cast<LONG>(answer.size());
    window->SendMessage(g_msgCommData, 0, reinterpret_cast<LPARAM>(&event));
}

void HtmlPageTest::SetUp() {
    UiTest::SetUp();
    app_ = std::make_unique<CWinApp>();
    main_ = new CMDIFrameWnd;
    ASSERT_TRUE(main_->Create(nullptr, "main", WS_OVERLAPPEDWINDOW, CRect(0, 0, 600, 400)));
    app_->m_pMainWnd = main_;
    frame_ = new RecordingPageFrame;
    // A failed assertion leaves SetUp early with later members still null, which is why TearDown
    // tests the pointers.
    ASSERT_TRUE(frame_->Create(nullptr, "page", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)));
    SetLastPageFrame(frame_);
    // Most tests look at later navigations; the first is its own case.
    g_bFirstNavigationSeen = TRUE;
    InfoRequestSequence = 0;
    g_strHomeUrl.Empty();
}

void HtmlPageTest::TearDown() {
    for (RecordingPageFrame* page : pages_) page->DestroyWindow();
    // The frame is withdrawn before it is destroyed, so the last page frame never names a dead
    // window.
    SetLastPageFrame(nullptr);
    if (frame_) frame_->DestroyWindow();
    app_->m_pMainWnd = nullptr;
    if (main_) main_->DestroyWindow();
    app_.reset();
    UiTest::TearDown();
}

CString HtmlPageTest::WritePage(const char* name, const char* html) {
    const CString path = CString("C:\\JolenStar\\") + name;
    plat::ReplaceFileContents(static_cast<LPCTSTR>(path), html);
    return path;
}

RecordingPageFrame* HtmlPageTest::OpenSystemPage(int pageType, CView* view) {
    // The first call makes the manager; later calls add their templates to the same one.
    if (!app_->m_pDocManager) app_->m_pDocManager = new CKxDocManager;
    auto* pageTemplate = new CKxMultiDocTemplate(0, RUNTIME_CLASS(CDocument), nullptr, nullptr);
    app_->m_pDocManager->AddDocTemplate(pageTemplate);
    RegisterTemplatePageType(pageType, pageTemplate);
    auto* page = new RecordingPageFrame;
    // ASSERT_TRUE needs a function returning void, so failures here are noted and the function
    // goes on.
    EXPECT_TRUE(page->Create(nullptr, "page", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100)));
    PageEntry entry;
    entry.name = PageTypeNameFromId(pageType);
    page->SetPageEntry(entry);
    EXPECT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), page, 1));
    auto* document = new CDocument;
    pageTemplate->AddDocument(document);
    document->AddView(view);
    pages_.push_back(page);
    return page;
}

}  // namespace infotest
