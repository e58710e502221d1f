/*
 * Implements the small MDI program the tests run against and the helpers they read it with.
 * MdiTest::SetUp builds the application, its loaded main frame and two document templates;
 * OpenNote and OpenList then create documents with their frames and views. Constructors and
 * command handlers append to the shared Log, while views keep their own lists of updates and
 * activations. The static failure switches and the log outlive a test, so SetUp resets them each
 * time.
 */
#include "tests/platform/afx/MdiFixture.h"

#include "platform/afx/CWinThread.h"
#include "platform/afx/MenuApi.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/core/CArchive.h"
#include "platform/core/CArchiveException.h"
#include "platform/core/StringTable.h"
#include "platform/gdi/CDC.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowTreeApi.h"

namespace afxtest {
namespace {

// Newlines separate the fields of a template's string. The note's first field is empty and its
// second names new documents, while the list has a first field but an empty document name, so its
// documents are untitled.
const plat::StringTable::Entry kStrings[] = {
    {kMainResource, "行情测试"},
    {kNoteResource, "\n笔记\n笔记\n笔记文件 (*.note)\n.note"},
    {kListResource, "列表窗口\n"},
};
const plat::StringTable::Registrar kRegisterStrings(kStrings);

}  // namespace

std::vector<std::string>& Log() {
    // A local static is built on first use, so the log is ready whenever a constructor first
    // writes to it.
    static std::vector<std::string> log;
    return log;
}

IMPLEMENT_DYNCREATE(NoteDoc, CDocument)
BEGIN_MESSAGE_MAP(NoteDoc, CDocument)
    ON_COMMAND(kDocCommand, &NoteDoc::OnCommand)
    ON_COMMAND(kSharedCommand, &NoteDoc::OnCommand)
END_MESSAGE_MAP()

bool NoteDoc::failLoading = false;

void NoteDoc::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << CString(text.c_str());
        return;
    }
    CString read;
    ar >> read;
    // The throw comes after the read but before the assignment, so a failed load leaves text as it
    // was.
    if (failLoading) AfxThrowArchiveException(CArchiveException::endOfFile);
    text = static_cast<LPCTSTR>(read);
}

IMPLEMENT_DYNCREATE(NoteView, CView)
BEGIN_MESSAGE_MAP(NoteView, CView)
    ON_WM_CREATE()
    ON_COMMAND(kViewCommand, &NoteView::OnCommand)
    ON_COMMAND(kSharedCommand, &NoteView::OnCommand)
END_MESSAGE_MAP()

bool NoteView::refuseCreation = false;

int NoteView::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    // Returning -1 from WM_CREATE makes the window's creation fail, and the base class handler is
    // not run.
    if (refuseCreation) return -1;
    return CView::OnCreate(lpCreateStruct);
}

void NoteView::OnDraw(CDC* pDC) {
    CRect client;
    GetClientRect(&client);
    // The whole client is painted white first, also for a view without a document. A test in
    // MdiFrameTest.cpp reads that white back from the screen.
    pDC->FillSolidRect(&client, RGB(255, 255, 255));
    const auto* doc = static_cast<NoteDoc*>(GetDocument());
    if (doc) pDC->TextOut(4, 4, doc->text.c_str(), static_cast<int>(doc->text.size()));
}

void NoteView::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) {
    updates.push_back(lHint);
    CView::OnUpdate(pSender, lHint, pHint);
}

void NoteView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) {
    // Compared with FALSE so that any nonzero BOOL is recorded as true.
    activations.push_back(bActivate != FALSE);
    CView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

IMPLEMENT_DYNCREATE(ListDoc, CDocument)

IMPLEMENT_DYNCREATE(ListView, CScrollView)

void ListView::OnDraw(CDC* pDC) {
    // Rows of 20 logical units, alternately shaded.
    for (int row = 0; row < 50; ++row) {
        // Fifty rows of 20 units make 1000, and each is 600 wide, which matches the scroll sizes
        // set in OnInitialUpdate. Row 3, for example, spans 60 to 80 and is shaded.
        const CRect rect(0, row * 20, 600, row * 20 + 20);
        pDC->FillSolidRect(&rect, row % 2 ? RGB(230, 230, 230) : RGB(255, 255, 255));
    }
}

void ListView::OnInitialUpdate() {
    // CScrollView needs its mapping mode and sizes before its first update, so they are set ahead
    // of the base call.
    SetScrollSizes(MM_TEXT, CSize(600, 1000));
    CScrollView::OnInitialUpdate();
}

IMPLEMENT_DYNCREATE(NoteFrame, CMDIChildWnd)
BEGIN_MESSAGE_MAP(NoteFrame, CMDIChildWnd)
    ON_COMMAND(kChildCommand, &NoteFrame::OnCommand)
    ON_COMMAND(kSharedCommand, &NoteFrame::OnCommand)
END_MESSAGE_MAP()

IMPLEMENT_DYNCREATE(MainFrame, CMDIFrameWnd)
BEGIN_MESSAGE_MAP(MainFrame, CMDIFrameWnd)
    ON_COMMAND(kMainCommand, &MainFrame::OnCommand)
    ON_COMMAND(kSharedCommand, &MainFrame::OnCommand)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(MdiApp, CWinApp)
    ON_COMMAND(kAppCommand, &MdiApp::OnCommand)
    ON_COMMAND(kSharedCommand, &MdiApp::OnCommand)
END_MESSAGE_MAP()

void MdiTest::SetUp() {
    AfxTest::SetUp();
    Log().clear();
    NoteDoc::failLoading = false;
    NoteView::refuseCreation = false;
    // The application is made before the frame, and m_pMainWnd is set only once the frame has
    // loaded. A failed ASSERT_TRUE leaves SetUp early, with no templates registered.
    app_ = std::make_unique<MdiApp>();
    main_ = new MainFrame;
    ASSERT_TRUE(main_->LoadFrame(kMainResource));
    app_->m_pMainWnd = main_;
    main_->ShowWindow(SW_SHOW);
    notes_ = new CMultiDocTemplate(kNoteResource, RUNTIME_CLASS(NoteDoc), RUNTIME_CLASS(NoteFrame),
                                   RUNTIME_CLASS(NoteView));
    // The application takes over the template; notes_ and lists_ are plain pointers that must not
    // be used after app_ is reset.
    app_->AddDocTemplate(notes_);
    lists_ = new CMultiDocTemplate(kListResource, RUNTIME_CLASS(ListDoc), RUNTIME_CLASS(NoteFrame),
                                   RUNTIME_CLASS(ListView));
    app_->AddDocTemplate(lists_);
}

void MdiTest::TearDown() {
    // The base class tears down first, while the application object still exists.
    AfxTest::TearDown();
    app_.reset();
}

// A null path asks the template for a new, untitled document.
CDocument* MdiTest::OpenNote() { return notes_->OpenDocumentFile(nullptr); }

CDocument* MdiTest::OpenList() { return lists_->OpenDocumentFile(nullptr); }

std::vector<CMDIChildWnd*> MdiTest::Children() const {
    std::vector<CMDIChildWnd*> children;
    // Stops at the first id without a window, which works because the client keeps its children's
    // ids consecutive, renumbering them when one closes.
    for (UINT id = AFX_IDM_FIRST_MDICHILD;; ++id) {
        const HWND child = GetDlgItem(main_->m_hWndMDIClient, static_cast<int>(id));
        if (!child) return children;
        children.push_back(static_cast<CMDIChildWnd*>(CWnd::FromHandlePermanent(child)));
    }
}

std::vector<std::string> MdiTest::MenuTexts(HMENU menu) {
    std::vector<std::string> texts;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        // A popup's state holds its item count in the high byte.
        const bool popup = GetSubMenu(menu, i) != HMENU();
        UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        // Without the mask the count could pass for a flag: a popup of 8 items has 0x0800 there,
        // which equals MF_SEPARATOR.
        if (popup) state = (state & 0xFF) | MF_POPUP;
        if (state & MF_SEPARATOR) {
            texts.push_back("-");
        } else if (state & MF_BITMAP) {
            MENUITEMINFO info;
            info.fMask = MIIM_BITMAP | MIIM_ID;
            GetMenuItemInfo(menu, static_cast<UINT>(i), TRUE, &info);
            // A bitmap item has no text, so it is described by its bitmap's number and, unless it
            // is a popup, its command id. The minimise button gives "bitmap 3 61472".
            std::string text = "bitmap " + std::to_string(info.hbmpItem.value);
            if (!(state & MF_POPUP)) text += " " + std::to_string(info.wID);
            texts.push_back(text);
        } else {
            char text[128] = {};
            GetMenuString(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
            // The star marks a checked item, which in the window list is the active child.
            texts.push_back(std::string(text) + ((state & MF_CHECKED) ? " *" : ""));
        }
    }
    return texts;
}

void MdiTest::PressWith(std::initializer_list<int> modifiers, int vk) {
    for (int key : modifiers) backend_->KeyDown(key);
    backend_->PressKey(vk);
    // Modifiers are released in the reverse of the order they were pressed, after the key itself.
    for (auto key = std::rbegin(modifiers); key != std::rend(modifiers); ++key) backend_->KeyUp(*key);
    // Through the framework's loop, so that frames translate the keys.
    MSG msg;
    // Peeking first ends the loop on an empty queue, where AfxPumpMessage would wait for a
    // message. PM_NOREMOVE leaves the message for the pump to take.
    while (PeekMessage(&msg, HWND(), 0, 0, PM_NOREMOVE) && AfxPumpMessage()) {
    }
}

std::string TextOf(HWND hwnd) {
    // A caption longer than 255 characters is cut off.
    char text[256] = {};
    GetWindowText(hwnd, text, sizeof text);
    return text;
}

void MdiTest::RecordMessageBoxes(int answer) {
    // The hook keeps this, so it must not be called after the fixture is gone. An empty optional
    // declines every request that is not a message box.
    plat::ModalHook::Install([this, answer](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.kind != plat::ModalKind::MessageBox) return std::nullopt;
        messageBoxes_.push_back(static_cast<LPCTSTR>(request.text));
        return answer;
    });
}

}  // namespace afxtest
