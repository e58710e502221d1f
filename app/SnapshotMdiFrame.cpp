/*
 * Sets up a small MFC application with an MDI frame, a document template and a view that draws
 * fixed text. Opening an empty document through the template creates the child frame and the view
 * from their runtime classes. The application object is made before the frame and outlives it,
 * since framework code reaches it through global state.
 */
#include "app/SnapshotMdiFrame.h"

#include "platform/afx/CDocument.h"
#include "platform/afx/CMDIChildWnd.h"
#include "platform/afx/CMDIFrameWnd.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/CMultiDocTemplate.h"
#include "platform/afx/CView.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/CommandIds.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/win/WindowApi.h"

namespace {

class SnapshotDoc : public CDocument {
    DECLARE_DYNCREATE(SnapshotDoc)
};

IMPLEMENT_DYNCREATE(SnapshotDoc, CDocument)

// A quote table: a header row and rows of codes, names and prices.
class SnapshotView : public CView {
    DECLARE_DYNCREATE(SnapshotView)
public:
    void OnDraw(CDC* pDC) override {
        static constexpr const char* kRows[][3] = {
            {"代码", "名称", "最新"},   {"000001", "平安银行", "10.52"}, {"000002", "万科Ａ", "8.17"},
            {"600000", "浦发银行", "7.35"}, {"600036", "招商银行", "33.80"},
        };
        CRect client;
        GetClientRect(&client);
        pDC->FillSolidRect(&client, RGB(0, 0, 0));
        pDC->FillSolidRect(0, 0, client.Width(), 20, GetSysColor(COLOR_3DFACE));
        pDC->SetBkMode(TRANSPARENT);
        // The header row is the one at top 3. Rows are 22 pixels apart, so they start at 3, 25,
        // 47, 69 and 91, and the columns at 8, 108 and 208.
        int top = 3;
        for (const auto& row : kRows) {
            pDC->SetTextColor(top == 3 ? RGB(0, 0, 0) : RGB(255, 255, 0));
            for (int column = 0; column < 3; ++column) pDC->TextOut(8 + column * 100, top, CString(row[column]));
            top += 22;
        }
    }
};

IMPLEMENT_DYNCREATE(SnapshotView, CView)

// The menu bar, its last popup the window menu.
HMENU MakeMenuBar() {
    CMenu bar;
    bar.CreateMenu();
    for (const char* title : {"系统(&S)", "报价(&Q)", "分析(&A)"}) {
        CMenu popup;
        popup.CreatePopupMenu();
        popup.AppendMenu(MF_STRING, ID_APP_ABOUT, title);
        // Detach hands the popup over to the bar. Otherwise the CMenu destructor would destroy a
        // menu that the bar still uses.
        bar.AppendMenu(MF_POPUP, popup.Detach().value, title);
    }
    CMenu window;
    window.CreatePopupMenu();
    window.AppendMenu(MF_STRING, ID_WINDOW_CASCADE, "层叠(&C)");
    bar.AppendMenu(MF_POPUP, window.Detach().value, "窗口(&W)");
    return bar.Detach();
}

}  // namespace

SnapshotMdiFrame::SnapshotMdiFrame(LPCSTR title) : app_(std::make_unique<CWinApp>(title)) {
    // The frame is made with new and not deleted here, because an MFC frame window deletes itself
    // when its window is destroyed.
    auto* frame = new CMDIFrameWnd;
    frame->SetTitle(title);
    const HMENU bar = MakeMenuBar();
    if (!frame->CreateEx(0, nullptr, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE | FWS_ADDTOTITLE, 0, 0, 800,
                         600, HWND(), bar)) {
        // A menu is destroyed along with the window it is attached to. No window took this one, so
        // it is freed by hand.
        DestroyMenu(bar);
        return;
    }
    // MFC puts this menu back when no child frame supplies its own.
    frame->m_hMenuDefault = bar;
    app_->m_pMainWnd = frame;
    window_ = frame->m_hWnd;
    auto* pages = new CMultiDocTemplate(0, RUNTIME_CLASS(SnapshotDoc), RUNTIME_CLASS(CMDIChildWnd),
                                        RUNTIME_CLASS(SnapshotView));
    // The application takes ownership of the template.
    app_->AddDocTemplate(pages);
    pages->OpenDocumentFile(nullptr);
    if (CMDIChildWnd* child = frame->MDIGetActive()) frame->MDIMaximize(child);
}

SnapshotMdiFrame::~SnapshotMdiFrame() {
    // The frame may already have been closed, so the handle is tested before use. app_ is released
    // after this body.
    if (IsWindow(window_)) DestroyWindow(window_);
}
