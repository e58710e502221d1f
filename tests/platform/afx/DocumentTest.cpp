/*
 * Runs documents through their whole life, from opening and titling to saving and closing, first
 * in a multiple-document program, then in a single-document one, and last through a bare document
 * manager. The tests act through templates, the application object or window messages, and then
 * check captions, child frames, document counts and recorded message boxes. Tests that need a file
 * on disk write it first with SavedNote or directly, and open it again through a template or the
 * application. A test that expects a message box installs its recorder or hook before the step
 * that raises it.
 */
#include <string>
#include <vector>

#include "platform/afx/CCommandLineInfo.h"
#include "platform/afx/CDocManager.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CSingleDocTemplate.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/VirtualKeys.h"
#include "tests/platform/afx/MdiFixture.h"

namespace afxtest {
namespace {

using Texts = std::vector<std::string>;

// The tests that write a note share this path. Its extension is what lets the application pick the
// note template, and its last part is the title expected after opening.
constexpr char kNotePath[] = "C:\\JolenStar\\便笺.note";

// GetNextDoc moves pos on by reference, so the loop needs no other step. A template without
// documents starts with a null position and counts 0.
int DocumentCount(const CDocTemplate* docTemplate) {
    int count = 0;
    for (POSITION pos = docTemplate->GetFirstDocPosition(); pos; docTemplate->GetNextDoc(pos)) ++count;
    return count;
}

// The cast is unchecked, so pass only documents whose views are all NoteView. The result is a
// snapshot of borrowed pointers: take it again after a frame is added or closed.
std::vector<NoteView*> ViewsOf(const CDocument* document) {
    std::vector<NoteView*> views;
    for (POSITION pos = document->GetFirstViewPosition(); pos;) {
        views.push_back(static_cast<NoteView*>(document->GetNextView(pos)));
    }
    return views;
}

class DocumentTest : public MdiTest {
protected:
    // Writes a note file with the text through a document that then closes.
    void SavedNote(const char* text) {
        auto* doc = static_cast<NoteDoc*>(OpenNote());
        doc->text = text;
        EXPECT_TRUE(doc->OnSaveDocument(kNotePath));
        // The document is finished with here, so doc must not be used after this call.
        doc->OnCloseDocument();
    }
};

TEST_F(DocumentTest, UpdateAllViewsReachesEveryViewButTheSenderAndFramesAreNumbered) {
    CDocument* doc = OpenNote();
    // The document comes first, then its frame, which makes the view.
    EXPECT_EQ(Log(), (Texts{"doc made", "frame made", "view made"}));
    CFrameWnd* first = ViewsOf(doc).front()->GetParentFrame();
    // A second frame on the same document brings a second view with it. InitialUpdateFrame then
    // completes the frame before its caption is read.
    CFrameWnd* second = notes_->CreateNewFrame(doc, first);
    ASSERT_TRUE(second);
    notes_->InitialUpdateFrame(second, doc);
    const auto views = ViewsOf(doc);
    ASSERT_EQ(views.size(), 2u);
    EXPECT_EQ(TextOf(first->m_hWnd), "笔记1:1");
    EXPECT_EQ(TextOf(second->m_hWnd), "笔记1:2");
    // Drop whatever the views have recorded so far, so that the checks below see only the call
    // that follows.
    views[0]->updates.clear();
    views[1]->updates.clear();
    // The first argument is the sender, which is skipped; 7 is the hint the other view must
    // receive, exactly once.
    doc->UpdateAllViews(views[0], 7);
    EXPECT_TRUE(views[0]->updates.empty());
    EXPECT_EQ(views[1]->updates, std::vector<LPARAM>{7});
    // One frame closed: the other is the only one again, and the document stays.
    second->SendMessage(WM_CLOSE);
    EXPECT_EQ(TextOf(first->m_hWnd), "笔记1");
    EXPECT_EQ(DocumentCount(notes_), 1);
}

TEST_F(DocumentTest, ASavedDocumentOpensByItsExtensionAndOnlyOnce) {
    SavedNote("收盘价");
    CDocument* doc = app_->OpenDocumentFile(kNotePath);
    ASSERT_TRUE(doc);
    EXPECT_TRUE(doc->IsKindOf(RUNTIME_CLASS(NoteDoc)));
    EXPECT_EQ(static_cast<NoteDoc*>(doc)->text, "收盘价");
    EXPECT_EQ(doc->GetTitle(), "便笺.note");
    EXPECT_FALSE(doc->IsModified());
    // A new note takes the activation, so the reopening below has a frame to bring back. The count
    // of 2 is this note plus the file; a second copy would make it 3.
    OpenNote();
    // Opening it again brings its frame back instead of a second copy.
    EXPECT_EQ(app_->OpenDocumentFile(kNotePath), doc);
    EXPECT_EQ(Active()->GetActiveDocument(), doc);
    EXPECT_EQ(DocumentCount(notes_), 2);
}

TEST_F(DocumentTest, AnEmptyFileOpensAsANewDocument) {
    // A file of zero length must open as an empty note and not count as a failed load.
    ASSERT_TRUE(plat::ReplaceFileContents(kNotePath, ""));
    auto* doc = static_cast<NoteDoc*>(notes_->OpenDocumentFile(kNotePath));
    ASSERT_TRUE(doc);
    EXPECT_TRUE(doc->text.empty());
}

TEST_F(DocumentTest, AFileThatFailsToLoadIsReportedAndLeavesNothingBehind) {
    RecordMessageBoxes();
    SavedNote("x");
    // The flag makes loading fail for a file that does exist. The second open names a path that no
    // test writes, and both end in the same message.
    NoteDoc::failLoading = true;
    EXPECT_FALSE(notes_->OpenDocumentFile(kNotePath));
    EXPECT_FALSE(notes_->OpenDocumentFile("C:\\JolenStar\\无此文件.note"));
    EXPECT_EQ(messageBoxes_, (Texts{"打开文档失败。", "打开文档失败。"}));
    // The failed opens must leave neither a frame nor a document in the template's list.
    EXPECT_TRUE(Children().empty());
    EXPECT_EQ(DocumentCount(notes_), 0);
    // A save that cannot write leaves the old file and reports it.
    auto* doc = static_cast<NoteDoc*>(OpenNote());
    doc->text = "新";
    doc->SetModifiedFlag();
    EXPECT_FALSE(doc->OnSaveDocument("C:\\JolenStar\\无此文件夹\\a.note"));
    EXPECT_EQ(messageBoxes_.back(), "保存文档失败。");
    // The flag must survive a failed save, or closing the document would no longer ask about the
    // unsaved text.
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(DocumentTest, UnknownClassesOrAFailingViewReportTheFailureAndLeaveNothingBehind) {
    RecordMessageBoxes();
    // An unknown name gives a null class, so the first two templates below each lack one class
    // they need.
    const CRuntimeClass* unknown = CRuntimeClass::FromName("NoSuchClass");
    EXPECT_FALSE(unknown);
    auto* noView = new CMultiDocTemplate(kNoteResource, RUNTIME_CLASS(NoteDoc), RUNTIME_CLASS(NoteFrame),
                                         CRuntimeClass::FromName("NoSuchView"));
    auto* noDoc = new CMultiDocTemplate(kNoteResource, CRuntimeClass::FromName("NoSuchDoc"),
                                        RUNTIME_CLASS(NoteFrame), RUNTIME_CLASS(NoteView));
    // A frame class that is no frame.
    auto* notFrame = new CMultiDocTemplate(kNoteResource, RUNTIME_CLASS(NoteDoc), RUNTIME_CLASS(NoteDoc),
                                           RUNTIME_CLASS(NoteView));
    app_->AddDocTemplate(noView);
    app_->AddDocTemplate(noDoc);
    app_->AddDocTemplate(notFrame);
    EXPECT_FALSE(noView->OpenDocumentFile(nullptr));
    EXPECT_FALSE(noDoc->OpenDocumentFile(nullptr));
    EXPECT_FALSE(notFrame->OpenDocumentFile(nullptr));
    // Here the classes are all valid and creating the view is what fails, which takes a later path
    // than the three templates above.
    NoteView::refuseCreation = true;
    EXPECT_FALSE(OpenNote());
    // With parentheses this is the vector's count and value constructor: four equal messages, one
    // for each failed open above.
    EXPECT_EQ(messageBoxes_, Texts(4, "建立空文档失败。"));
    EXPECT_TRUE(Children().empty());
    EXPECT_EQ(app_->GetOpenDocumentCount(), 0);
}

TEST_F(DocumentTest, ClosingAChangedDocumentAsksWhetherToSaveIt) {
    auto* doc = static_cast<NoteDoc*>(OpenNote());
    doc->SetModifiedFlag();
    // Each pair holds the answer given and the number of child frames left. The order matters: the
    // same document must survive the first two answers to be asked again, so IDNO comes last.
    const std::pair<int, std::size_t> answers[] = {
        // Cancel keeps it open; Yes cannot save without a name (no file
        // dialog chooses one), so it stays too; No closes it unsaved.
        {IDCANCEL, 1},
        {IDYES, 1},
        {IDNO, 0},
    };
    for (const auto& [answer, childrenLeft] : answers) {
        // Cleared each round, so that exactly one question is expected for each attempt to close.
        messageBoxes_.clear();
        RecordMessageBoxes(answer);
        PressWith({VK_CONTROL}, VK_F4);
        EXPECT_EQ(messageBoxes_, Texts{"是否保存对 笔记1 的修改？"}) << answer;
        EXPECT_EQ(Children().size(), childrenLeft) << answer;
    }
}

TEST_F(DocumentTest, ASavedDocumentSavesToItsPathWhenClosed) {
    SavedNote("旧");
    auto* doc = static_cast<NoteDoc*>(notes_->OpenDocumentFile(kNotePath));
    ASSERT_TRUE(doc);
    doc->text = "新";
    doc->SetModifiedFlag();
    // The document was opened from a file and so has a path: Yes can save without asking for a
    // name, unlike the unnamed note in the test above.
    RecordMessageBoxes(IDYES);
    main_->SendMessage(WM_COMMAND, ID_FILE_CLOSE);
    EXPECT_TRUE(Children().empty());
    // The text is read back from disk through a fresh document, since the old one went with its
    // frame.
    auto* reread = static_cast<NoteDoc*>(notes_->OpenDocumentFile(kNotePath));
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->text, "新");
}

TEST_F(DocumentTest, TheShellCommandOpensANewDocumentOrTheNamedFile) {
    // Left at its defaults, the command line information asks for a new document.
    CCommandLineInfo fileNew;
    EXPECT_TRUE(app_->ProcessShellCommand(fileNew));
    ASSERT_EQ(Children().size(), 1u);
    EXPECT_EQ(TextOf(Active()->m_hWnd), "笔记1");
    SavedNote("开盘");
    CCommandLineInfo fileOpen;
    fileOpen.m_nShellCommand = CCommandLineInfo::FileOpen;
    fileOpen.m_strFileName = kNotePath;
    EXPECT_TRUE(app_->ProcessShellCommand(fileOpen));
    EXPECT_EQ(Active()->GetActiveDocument()->GetTitle(), "便笺.note");
    // The failing open reports itself in a message box, so the recorder must be in place first.
    RecordMessageBoxes();
    fileOpen.m_strFileName = "C:\\JolenStar\\无此文件.note";
    EXPECT_FALSE(app_->ProcessShellCommand(fileOpen));
}

TEST_F(DocumentTest, CloseAllDocumentsClosesEveryFrame) {
    OpenNote();
    OpenList();
    OpenNote();
    EXPECT_EQ(app_->GetOpenDocumentCount(), 3);
    app_->CloseAllDocuments(FALSE);
    EXPECT_TRUE(Children().empty());
    EXPECT_EQ(app_->GetOpenDocumentCount(), 0);
}

// A single-document program: one frame, reused for every document.
class SingleDocumentTest : public AfxTest {
protected:
    // No program start-up runs here, so the show command is set by hand before the first document
    // creates the main window.
    void SetUp() override {
        AfxTest::SetUp();
        app_ = std::make_unique<MdiApp>();
        app_->m_nCmdShow = SW_SHOW;
        single_ = new CSingleDocTemplate(kMainResource, RUNTIME_CLASS(NoteDoc), RUNTIME_CLASS(CFrameWnd),
                                         RUNTIME_CLASS(NoteView));
        app_->AddDocTemplate(single_);
    }
    // The base class tears down while app_ still exists; the application goes last.
    void TearDown() override {
        AfxTest::TearDown();
        app_.reset();
    }

    std::unique_ptr<MdiApp> app_;
    // Borrowed: the template is handed over to app_ in SetUp and is not deleted here.
    CSingleDocTemplate* single_ = nullptr;
};

TEST_F(SingleDocumentTest, NewDocumentsReuseTheOneFrameWhichIsTheMainWindow) {
    CDocument* doc = single_->OpenDocumentFile(nullptr);
    ASSERT_TRUE(doc);
    CWnd* frame = app_->m_pMainWnd;
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->IsWindowVisible());
    // The frame's caption puts the document first.
    EXPECT_EQ(TextOf(frame->m_hWnd), "无标题 - 行情测试");
    // The same pointer comes back because the template reuses its one document object as well as
    // the frame.
    EXPECT_EQ(single_->OpenDocumentFile(nullptr), doc);
    EXPECT_EQ(app_->m_pMainWnd, frame);
    EXPECT_TRUE(single_->IsKindOf(RUNTIME_CLASS(CSingleDocTemplate)));
    // The main frame closing closes the documents and ends the program.
    frame->SendMessage(WM_CLOSE);
    // The closed frame must not be touched again, so the checks go through app_ and single_.
    EXPECT_FALSE(app_->m_pMainWnd);
    EXPECT_FALSE(single_->GetFirstDocPosition());
}

TEST_F(SingleDocumentTest, AFailedOpenKeepsTheCurrentDocument) {
    // Answers every modal request with OK, so that the failure report cannot hold up the test.
    plat::ModalHook::Install([](const plat::ModalRequest&) -> std::optional<INT_PTR> { return IDOK; });
    auto* doc = static_cast<NoteDoc*>(single_->OpenDocumentFile(nullptr));
    ASSERT_TRUE(doc);
    doc->text = "保留";
    EXPECT_FALSE(single_->OpenDocumentFile("C:\\JolenStar\\无此文件.note"));
    // This is the object the template would have reused for the new file, so its text shows that
    // the failed open did not empty it.
    EXPECT_EQ(doc->text, "保留");
    EXPECT_TRUE(app_->m_pMainWnd);
}

TEST(DocManagerTest, FileNewWithoutTemplatesReportsTheFailure) {
    std::vector<std::string> boxes;
    // Declared after boxes, the hook is removed before the vector its lambda refers to is
    // destroyed.
    plat::ModalHook::Scope hook([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        boxes.push_back(static_cast<LPCTSTR>(request.text));
        return IDOK;
    });
    CDocManager manager;
    manager.OnFileNew();
    EXPECT_EQ(boxes, Texts{"建立空文档失败。"});
}

}  // namespace
}  // namespace afxtest
