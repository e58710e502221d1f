/*
 * Runs the editor and its toolbar on the real WebKit control, in a GTK window on an X display, to
 * check that filtering, table editing and formatting work there too. The fixture builds a frame, a
 * placeholder and the editor, and then waits for the editor's poll to report a ready page. Loading
 * works in real time, so progress is tracked by the poll notifications that the frame procedure
 * counts in g_editorPolls, and WaitUntil waits for them. Message boxes, menus and the table dialog
 * are answered by a modal hook that lives as long as the fixture.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <vector>

#include "info/htmledit/CHtmlEditor.h"
#include "info/htmledit/CHtmlTable.h"
#include "info/htmledit/CHtmlTableRow.h"
#include "info/htmledit/CHyperTableProperties.h"
#include "info/htmledit/CHyperToolBar.h"
#include "platform/controls/ComboBoxConstants.h"
#include "platform/controls/ToolBarConstants.h"
#include "platform/afx/CWinThread.h"
#include "platform/afx/FrameworkMessages.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/gtk/GtkBackend.h"
#include "platform/html/HtmlControl.h"
#include "platform/html/webkit/WebKitHtmlControl.h"
#include "platform/sys/Clock.h"
#include "platform/win/ModalHook.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowClassApi.h"
#include "tests/support/ui/WaitUntil.h"

namespace htmleditdesktoptest {
namespace {

constexpr LPCSTR kEditorFrameClass = "WebKitEditorTestFrame";

// The polls the frame heard of since the last look.
int g_editorPolls = 0;

// Counts the editor's poll notifications and still passes every message on, so the frame otherwise
// behaves as a default window.
LRESULT EditorFrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_IDLEUPDATECMDUI && wParam == CHtmlEditor::kNotifyPolled) ++g_editorPolls;
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// The editor over a placeholder of a window on the test's X display, its
// first page ready; message boxes are answered and kept.
class WebKitHtmlEditorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Keeps GTK from starting its accessibility bridge. It is set before the first connection
        // because GTK reads it while it initializes.
        setenv("NO_AT_BRIDGE", "1", 1);
        // The static makes the registration happen once in the process, since registering the same
        // class name a second time would fail.
        static const bool registered = [] {
            WNDCLASS cls{};
            cls.lpfnWndProc = EditorFrameProc;
            cls.lpszClassName = kEditorFrameClass;
            return RegisterClass(&cls) != 0;
        }();
        ASSERT_TRUE(registered);
    }

    void SetUp() override {
        // WebKit loads pages in real time, so a clock moved by hand would not carry the editor's
        // timers along with it.
        plat::Clock::InstallReal();
        const auto backend = plat::GtkBackend::Connect();
        ASSERT_TRUE(backend) << "no X display";
        plat::Backend::Install(backend);
        ASSERT_TRUE(plat::WebKitHtmlControl::InstallForDesktop());
        // Dialogs other than the table dialog are cancelled, and the table dialog gets 3 rows and
        // 3 columns. Returning nullopt leaves further kinds of request to their normal handling.
        answers_.emplace([this](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
            if (request.kind == plat::ModalKind::PopupMenu) return menuChoice_;
            if (request.kind == plat::ModalKind::Dialog) {
                auto* table = dynamic_cast<CHyperTableProperties*>(request.object);
                if (!table) return IDCANCEL;
                table->m_strRows = "3";
                table->m_strColumns = "3";
                return IDOK;
            }
            if (request.kind != plat::ModalKind::MessageBox) return std::nullopt;
            // Keeps the caption, not the text, so the expectations on boxes_ compare captions.
            boxes_.push_back(request.caption);
            return IDOK;
        });
        frame_.Attach(CreateWindowEx(0, kEditorFrameClass, "editor", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 640,
                                     480, HWND(), HMENU(), HINSTANCE{}, nullptr));
        placeholder_.Attach(CreateWindowEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 10, 10, 600, 400,
                                           frame_.GetSafeHwnd(), HMENU(), HINSTANCE{}, nullptr));
        ASSERT_TRUE(editor_.CreateEditor(&placeholder_, &frame_, &frame_, FALSE, TRUE, TRUE));
        // The order of the two conditions matters: Polled() resets the counter, so it is asked
        // once the body exists and no earlier notification is used up in vain.
        ASSERT_TRUE(testsupport::WaitUntil([&] { return editor_.GetDocument().GetBody(FALSE).IsValid() && Polled(); },
                                           "the first page"));
    }

    void TearDown() override {
        // The editor goes before the windows it was created over. The placeholder is detached
        // because it is a child of the frame and is destroyed along with it.
        editor_.DestroyWindow();
        placeholder_.Detach();
        if (frame_.GetSafeHwnd()) ::DestroyWindow(frame_.Detach());
        // An empty factory takes the WebKit control out again, so later tests in the process do
        // not get it by accident.
        plat::HtmlControl::InstallFactory({});
    }

    // Whether the poll has found the page ready since the last call.
    static bool Polled() {
        const bool polled = g_editorPolls > 0;
        g_editorPolls = 0;
        return polled;
    }

    // Loads the page and waits until the editor has filtered it.
    void Load(const CString& html) {
        // Throws away notifications from the page before; without this the wait could end before
        // the new page is filtered.
        Polled();
        editor_.GetDocument().SetDocumentHtml(html);
        ASSERT_TRUE(testsupport::WaitUntil([&] { return Polled(); }, "the filtered page"));
    }

    std::size_t Count(LPCTSTR tag) { return editor_.GetDocument().GetElementsByTagName(tag).size(); }

    CWnd frame_;
    CWnd placeholder_;
    CHtmlEditor editor_;
    std::vector<CString> boxes_;
    std::optional<plat::ModalHook::Scope> answers_;
    INT_PTR menuChoice_ = 0;
};

// Follows one page through loading, filtering, typing and table editing. Later steps work on what
// earlier ones left, so they cannot be reordered freely.
TEST_F(WebKitHtmlEditorTest, ALoadedPageIsFilteredAndItsTablesEdited) {
    Load("<html><head><script>window.x = 1;</script></head><body><h1>标题</h1>"
         "<p onclick=\"x()\">正文</p></body></html>");
    // The script, the heading and the event handler are all removed, yet the user is told with a
    // single box.
    EXPECT_EQ(boxes_, std::vector<CString>{"Unsupported Tags"});
    EXPECT_EQ(Count("SCRIPT"), 0u);
    EXPECT_EQ(Count("H1"), 0u);
    CHtmlDocument& document = editor_.GetDocument();
    // Takes the last paragraph, the one that held the onclick attribute; its text must survive
    // while the handler goes.
    const CHtmlElement text = document.GetElementsByTagName("P").back();
    EXPECT_EQ(text.GetAttribute("onclick"), "");
    EXPECT_NE(document.GetDocumentHtml().Find("正文"), -1);

    ASSERT_TRUE(editor_.GetDocument().GetControl()->SelectText("正文"));
    EXPECT_EQ(editor_.GetViewMode(), 2127);
    // The key is handed to the framework's message filter, where the editor turns a space into
    // &nbsp;. Sending it straight to the window would bypass that step.
    MSG key{};
    key.hwnd = document.GetControl()->Window();
    key.message = WM_KEYDOWN;
    key.wParam = VK_SPACE;
    ASSERT_TRUE(AfxPreTranslateMessage(&key));
    EXPECT_NE(document.GetBody(FALSE).GetInnerHtml().Find("&nbsp;"), -1);
    ASSERT_TRUE(document.InsertTable(2, 2));
    EXPECT_EQ(Count("TD"), 4u);
    const CHtmlTable table(document.GetElementsByTagName("TABLE").front());
    // From 2 x 2 the table grows to 2 x 3 with a column and to 3 x 3 with a row, hence the 9
    // cells.
    table.InsertColumn(1);
    table.InsertRow(2, -1);
    EXPECT_EQ(Count("TD"), 9u);
    ASSERT_TRUE(table.GetCell(0, 0, FALSE).MergeRight());
    EXPECT_EQ(table.GetCell(0, 0, FALSE).GetColSpan(), 2);
    // The table was inserted after the page had been filtered, so a second run is needed to give
    // it the standard look.
    document.FilterDocument();
    EXPECT_EQ(table.GetAttribute("rules"), "all");
    EXPECT_EQ(table.GetDom()->StyleProperty(table.GetId(), "border-collapse"), "collapse");
}

TEST_F(WebKitHtmlEditorTest, FontSizesInPixelsAndTheBodyRule) {
    Load("<body><p>一二三</p></body>");
    CHtmlDocument& document = editor_.GetDocument();
    ASSERT_TRUE(document.GetControl()->SelectText("二"));
    // The size is given in pixels and must read back as the same number, not as one of the HTML
    // font sizes 1 to 7.
    ASSERT_TRUE(editor_.ExecCommand(5005, 20, TRUE));
    CString value;
    ASSERT_TRUE(editor_.QueryCommandValue(5005, value));
    EXPECT_EQ(value, "20");
    ASSERT_TRUE(document.SetStyleRule("BODY", 5, "12pt"));
    // At 96 pixels to the inch 12pt is 12 * 96 / 72 = 16 pixels.
    EXPECT_EQ(document.GetBodyFontSize(), 16);
    // Switching to the source view writes the page out as text, which shows that the size is
    // stored in px in the markup.
    editor_.SetViewMode(TRUE, TRUE);
    CString source;
    editor_.GetSourceView().GetWindowText(source);
    EXPECT_NE(source.Find("font-size: 20px"), -1) << source.str();
}

// Repeats the main toolbar paths on the real control: a button, both combo boxes and the table
// menu.
TEST_F(WebKitHtmlEditorTest, TheBarFormatsTextAndEditsATable) {
    Load("<body><p>一二三</p></body>");
    CWnd address;
    address.Attach(CreateWindowEx(0, "STATIC", "", WS_CHILD, 0, 0, 10, 10, frame_.GetSafeHwnd(), HMENU(), HINSTANCE{},
                                  nullptr));
    CHyperToolBar bar;
    ASSERT_TRUE(bar.Create(&frame_));
    ASSERT_TRUE(bar.CreateButtons(468, &editor_, &address, FALSE));
    CHtmlDocument& document = editor_.GetDocument();
    ASSERT_TRUE(document.GetControl()->SelectText("二"));
    bar.OnToolCommand(33375);
    EXPECT_EQ(Count("B"), 1u);
    bar.UpdateButtonStates(CHtmlEditor::kNotifyUpdateUi);
    EXPECT_NE(bar.SendMessage(TB_ISBUTTONCHECKED, 33375), 0);
    // 宋体 and 16 pixels from the boxes.
    CComboBox& names = bar.GetFontNameCombo();
    names.SetCurSel(names.FindStringExact(-1, "宋体"));
    // SetCurSel does not notify the parent, so the selection change is sent by hand.
    bar.SendMessage(WM_COMMAND, MAKEWPARAM(CHyperToolBar::kFontNameCombo, CBN_SELCHANGE),
                    static_cast<LPARAM>(names.GetSafeHwnd().value));
    EXPECT_EQ(document.GetElementsByTagName("FONT").front().GetAttribute("face"), "宋体");
    bar.GetFontSizeCombo().SetWindowText("16");
    bar.SendMessage(WM_COMMAND, MAKEWPARAM(CHyperToolBar::kFontSizeCombo, CBN_EDITCHANGE),
                    static_cast<LPARAM>(bar.GetFontSizeCombo().GetSafeHwnd().value));
    // The size is applied by a timer, and the clock here is the real one, so the test waits for
    // the markup instead of moving the time.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return document.GetBody(FALSE).GetInnerHtml().Find("16px") >= 0; },
                                       "the pixel size"));
    EXPECT_TRUE(boxes_.empty());
    // A 3 x 3 table from the table menu, then two cells merged.
    ASSERT_TRUE(document.GetControl()->SelectText("三"));
    // The menu choice opens the table dialog, which the fixture's hook answers with 3 x 3, so 9
    // cells follow.
    menuChoice_ = 0x1002;
    bar.OnToolCommand(33384);
    ASSERT_EQ(Count("TD"), 9u);
    // The caret goes into the first cell, which has a right neighbour to merge with.
    ASSERT_TRUE(document.GetControl()->Dom().PlaceCaret(document.GetElementsByTagName("TD").front().GetId(), false));
    menuChoice_ = 0x100B;
    bar.OnToolCommand(33384);
    EXPECT_EQ(Count("TD"), 8u);
    // Merging takes the count from 9 to 8. The other rows still have three cells, so the merged
    // one must span 2 columns.
    EXPECT_EQ(CHtmlTableCell(document.GetElementsByTagName("TD").front()).GetColSpan(), 2);
    // The bar lives on the stack and was given address and editor_, so its window goes before the
    // address box is let go.
    bar.DestroyWindow();
    address.Detach();
}

}  // namespace
}  // namespace htmleditdesktoptest
