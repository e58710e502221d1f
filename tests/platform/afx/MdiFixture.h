#pragma once
// A small MDI program for the frame, document and template tests: an
// application with a main frame (resource 9010) and two templates, notes
// (9011: document name "笔记", a shared menu and accelerators) and lists
// (9012: no document name, list views that scroll). Every document, view
// and frame notes what happens to it in one log.

#include <memory>
#include <string>
#include <vector>

#include "platform/afx/CDocument.h"
#include "platform/afx/CMDIChildWnd.h"
#include "platform/afx/CMDIFrameWnd.h"
#include "platform/afx/CMultiDocTemplate.h"
#include "platform/afx/CScrollView.h"
#include "platform/afx/CView.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/MessageBoxApi.h"
#include "tests/platform/afx/AfxTest.h"

namespace afxtest {

inline constexpr UINT kMainResource = 9010;
inline constexpr UINT kNoteResource = 9011;
inline constexpr UINT kListResource = 9012;
// Commands: one each for view, document, child frame, main frame and
// application, and one that all of them take.
inline constexpr UINT kViewCommand = 30210;
inline constexpr UINT kDocCommand = 30211;
inline constexpr UINT kChildCommand = 30212;
inline constexpr UINT kMainCommand = 30213;
inline constexpr UINT kAppCommand = 30214;
inline constexpr UINT kSharedCommand = 30215;

std::vector<std::string>& Log();
// The caption of a window.
std::string TextOf(HWND hwnd);

class NoteDoc : public CDocument {
    DECLARE_DYNCREATE(NoteDoc)
public:
    NoteDoc() { Log().push_back("doc made"); }

    std::string text;
    // Serialize throws an end-of-file exception while loading.
    static bool failLoading;

    void Serialize(CArchive& ar) override;
    void DeleteContents() override { text.clear(); }

protected:
    void OnCommand() { Log().push_back("doc"); }

    DECLARE_MESSAGE_MAP()
};

class NoteView : public CView {
    DECLARE_DYNCREATE(NoteView)
public:
    NoteView() { Log().push_back("view made"); }

    std::vector<LPARAM> updates;
    std::vector<bool> activations;
    // OnCreate fails.
    static bool refuseCreation;

    void OnDraw(CDC* pDC) override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnCommand() { Log().push_back("view"); }

    DECLARE_MESSAGE_MAP()
};

class ListDoc : public CDocument {
    DECLARE_DYNCREATE(ListDoc)
};

class ListView : public CScrollView {
    DECLARE_DYNCREATE(ListView)
public:
    void OnDraw(CDC* pDC) override;
    void OnInitialUpdate() override;
};

class NoteFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(NoteFrame)
public:
    NoteFrame() { Log().push_back("frame made"); }

protected:
    void OnCommand() { Log().push_back("child frame"); }

    DECLARE_MESSAGE_MAP()
};

class MainFrame : public CMDIFrameWnd {
    DECLARE_DYNCREATE(MainFrame)
protected:
    void OnCommand() { Log().push_back("main frame"); }

    DECLARE_MESSAGE_MAP()
};

class MdiApp : public CWinApp {
protected:
    void OnCommand() { Log().push_back("app"); }

    DECLARE_MESSAGE_MAP()
};

class MdiTest : public AfxTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new untitled document of the template; its frame is the active child.
    CDocument* OpenNote();
    CDocument* OpenList();
    // The client's children in creation order.
    std::vector<CMDIChildWnd*> Children() const;
    CMDIChildWnd* Active() const { return main_->MDIGetActive(); }
    // The texts of a menu's items (a popup by its text too).
    static std::vector<std::string> MenuTexts(HMENU menu);
    // Presses a key with the modifiers held.
    void PressWith(std::initializer_list<int> modifiers, int vk);
    // The modal hook records every message box and answers it with answer.
    void RecordMessageBoxes(int answer = IDOK);

    std::unique_ptr<MdiApp> app_;
    MainFrame* main_ = nullptr;
    CMultiDocTemplate* notes_ = nullptr;
    CMultiDocTemplate* lists_ = nullptr;
    std::vector<std::string> messageBoxes_;
};

}  // namespace afxtest
