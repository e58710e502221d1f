/*
 * Exercises a rich edit view hosted in a frame: keyboard shortcuts, pasting, the context menu,
 * printing and the find dialog. MakeView builds a frame and a view of the requested class,
 * activates it and pumps messages, after which the tests send keys or commands and read back the
 * text, selection or clipboard. The clipboard is shared by the whole process, so Clipboard has to
 * close it again before the view can copy or paste. Text offsets are in bytes, two for each
 * Chinese character used here.
 */
#include <string>
#include <utility>
#include <vector>

#include "platform/afx/CCreateContext.h"
#include "platform/afx/CFindReplaceDialog.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/MenuStructs.h"
#include "platform/afx/CPrintInfo.h"
#include "platform/afx/CRichEditView.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/core/GlobalMemoryApi.h"
#include "platform/gdi/DrawRecord.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/sys/ThreadApi.h"
#include "platform/win/WindowClassApi.h"
#include "platform/win/ClipboardApi.h"
#include "platform/win/ModalHook.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowTreeApi.h"
#include "platform/win/VirtualKeys.h"
#include "tests/platform/afx/AfxTest.h"

namespace afxtest {
namespace {

// A view that refuses pastes and offers a menu of one item.
class GuardedRichView : public CRichEditView {
    DECLARE_DYNCREATE(GuardedRichView)
public:
    HMENU GetContextMenu(WORD seltype, CHARRANGE* lpchrg) override {
        asked.push_back(seltype);
        // The end of the selection is narrowed to a WORD so that it fits the same list as the
        // selection type; each call therefore adds two entries, type first.
        asked.push_back(static_cast<WORD>(lpchrg->cpMax));
        CMenu menu;
        menu.CreatePopupMenu();
        menu.AppendMenu(MF_STRING, 100, "项");
        // Detach gives up ownership, as the local CMenu would otherwise destroy the menu on return
        // and leave the caller a dead handle.
        return menu.Detach();
    }
    // A negative HRESULT is a failure, which makes the view drop the paste.
    HRESULT QueryAcceptData(UINT, DWORD, BOOL) override { return -1; }

    std::vector<WORD> asked;
};
IMPLEMENT_DYNCREATE(GuardedRichView, CRichEditView)

class RichEditViewTest : public AfxTest {
protected:
    // The view is created from its runtime class, so View must be declared with DYNCREATE. It is
    // activated and laid out before the pump, so the pending messages reach a view already in its
    // final place.
    template <class View>
    View* MakeView() {
        frame_ = MakeFrame(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 400, 300});
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(View);
        auto* view = static_cast<View*>(frame_->CreateView(&context));
        frame_->SetActiveView(view);
        frame_->RecalcLayout();
        Pump();
        return view;
    }

    // Copies the text into a string while the block is still locked, because the pointer is not
    // valid after the unlock. An empty result means no text on the clipboard or a clipboard that
    // could not be opened.
    static std::string Clipboard() {
        if (!OpenClipboard(HWND())) return {};
        const HGLOBAL block = HGLOBAL(GetClipboardData(CF_TEXT).value);
        std::string text = block ? static_cast<const char*>(GlobalLock(block)) : "";
        if (block) GlobalUnlock(block);
        CloseClipboard();
        return text;
    }

    // Ctrl stays down around the whole key press, so the view finds it held when it handles the
    // key.
    void PressWithCtrl(int key) {
        backend_->KeyDown(VK_CONTROL);
        PressKey(key);
        backend_->KeyUp(VK_CONTROL);
        Pump();
    }

    CFrameWnd* frame_ = nullptr;
};

TEST_F(RichEditViewTest, TheViewIsARichEditWhoseShortcutsActOnKeyDown) {
    auto* view = MakeView<CRichEditView>();
    ASSERT_TRUE(view);
    char className[32] = {};
    GetClassName(view->m_hWnd, className, sizeof className);
    EXPECT_STREQ(className, RICHEDIT_CLASS);
    view->SetWindowText("资讯文本");
    view->SetFocus();
    PressWithCtrl('A');
    long start = -1, end = -1;
    view->GetRichEditCtrl().GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 8);
    // The key-down alone copies; the character it makes does nothing more.
    view->SendMessage(WM_KEYDOWN, 'C', 0);
    // Ctrl is not held for this message, so the letter copies nothing and the clipboard is still
    // empty.
    EXPECT_EQ(Clipboard(), "");
    PressWithCtrl('C');
    EXPECT_EQ(Clipboard(), "资讯文本");
    // Drops the selection of the whole text. Were it kept, the paste would replace the text and
    // leave one copy instead of two.
    view->GetRichEditCtrl().SetSel(-1, -1);
    PressWithCtrl('V');
    CString text;
    view->GetWindowText(text);
    EXPECT_EQ(text, "资讯文本资讯文本");
}

TEST_F(RichEditViewTest, AViewDecidesPastesAndItsRightButtonMenu) {
    auto* view = MakeView<GuardedRichView>();
    view->SetWindowText("文本");
    view->GetRichEditCtrl().SetSel(0, 2);
    view->GetRichEditCtrl().Copy();
    view->SetFocus();
    PressWithCtrl('V');
    // Pasting has two ways in, the shortcut and the message; the refusal has to stop both.
    view->SendMessage(WM_PASTE);
    CString text;
    view->GetWindowText(text);
    EXPECT_EQ(text, "文本");

    // Declared before the hook that captures it by reference, so it outlives the hook.
    std::vector<HMENU> shown;
    // Answers the modal menu at once with 0, no item chosen, so the click returns without waiting
    // for a user.
    plat::ModalHook::Scope answer([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.kind == plat::ModalKind::PopupMenu) shown.push_back(request.menu);
        return 0;
    });
    Click(view->m_hWnd, {100, 100}, VK_RBUTTON);
    EXPECT_EQ(shown.size(), 1u);
    // The selection 0 to 2 is one double-byte character, so the type is plain SEL_TEXT without
    // SEL_MULTICHAR. Two entries also show that the menu was asked for once.
    EXPECT_EQ(view->asked, (std::vector<WORD>{static_cast<WORD>(SEL_TEXT), 2}));
}

// Every line prints once, in order, page after page inside the margins,
// and the job ends with the text.
TEST_F(RichEditViewTest, PrintingLaysTheTextOutPageByPage) {
    auto* view = MakeView<CRichEditView>();
    std::string text;
    // The last line ends in a break too, yet the empty line after it must add no drawn text: 150
    // lines are expected, not 151.
    for (int i = 0; i < 150; ++i) text += "行" + std::to_string(i) + "\r\n";
    view->SetWindowText(text.c_str());
    plat::RecordingDC dc(800, 1200);
    const int dpi = dc.GetDeviceCaps(LOGPIXELSY);
    CPrintInfo info;
    view->OnBeginPrinting(&dc, &info);
    std::vector<std::string> lines;
    int pages = 0;
    // The view ends the job by clearing m_bContinuePrinting in OnPrepareDC, which is therefore
    // called before each page is printed. The bound of 10 merely stops a job that never ends.
    for (info.m_nCurPage = 1; info.m_nCurPage < 10; ++info.m_nCurPage) {
        view->OnPrepareDC(&dc, &info);
        if (!info.m_bContinuePrinting) break;
        // The DC keeps the records of earlier pages, so the count taken before printing marks
        // where this page's records begin.
        const std::size_t before = dc.RecordsOf(plat::DrawOp::Text).size();
        view->OnPrint(&dc, &info);
        const auto drawn = dc.RecordsOf(plat::DrawOp::Text);
        for (std::size_t i = before; i < drawn.size(); ++i) {
            lines.push_back(drawn[i].text);
            // Margins and paper size are in twips, 1440 to the inch: at 96 dots per inch, 720
            // twips would be 720 * 96 / 1440 = 48 pixels. The extra pixel in the bottom check
            // allows for rounding.
            EXPECT_GE(drawn[i].points[0].y, view->m_rectMargin.top * dpi / 1440);
            EXPECT_LE(drawn[i].rect.bottom, (view->m_sizePaper.cy - view->m_rectMargin.bottom) * dpi / 1440 + 1);
        }
        ++pages;
    }
    EXPECT_GT(pages, 1);
    // Stops the test on a wrong count, since the loop below indexes 150 entries.
    ASSERT_EQ(lines.size(), 150u);
    for (int i = 0; i < 150; ++i) EXPECT_EQ(lines[static_cast<std::size_t>(i)], "行" + std::to_string(i));
}

}  // namespace
}  // namespace afxtest

namespace afxtest {
namespace {

// Walks the thread's top-level windows until one belongs to a CFindReplaceDialog, and returns null
// if none does. The callback captures nothing, so the address of the result travels in the LPARAM;
// returning FALSE ends the walk.
CFindReplaceDialog* OpenFindDialog() {
    CFindReplaceDialog* found = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM result) -> BOOL {
            auto* dialog = dynamic_cast<CFindReplaceDialog*>(CWnd::FromHandlePermanent(window));
            if (dialog && IsWindow(window)) *reinterpret_cast<CFindReplaceDialog**>(result) = dialog;
            return dialog == nullptr;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// The find dialog starts with the selection and selects each find in turn,
// with the case and the direction chosen; nothing more to find leaves the
// selection.
TEST_F(RichEditViewTest, TheFindDialogSelectsWhatItFinds) {
    auto* view = MakeView<CRichEditView>();
    view->SetWindowText("abc 资讯 ABC abc");
    view->GetRichEditCtrl().SetSel(0, 3);
    view->SendMessage(WM_COMMAND, ID_EDIT_FIND);
    CFindReplaceDialog* dialog = OpenFindDialog();
    ASSERT_NE(dialog, nullptr);
    CString what;
    dialog->GetDlgItemText(CFindReplaceDialog::kFindWhat, what);
    EXPECT_EQ(what, "abc");
    const auto selection = [view] {
        long start = -1, end = -1;
        view->GetRichEditCtrl().GetSel(start, end);
        return std::pair(start, end);
    };
    dialog->SendMessage(WM_COMMAND, IDOK);
    // The search starts behind the selection and ignores case at first. The text has abc at 0, the
    // Chinese word at 4 to 8, ABC at 9 and abc at 13, so the next find is 9 to 12.
    EXPECT_EQ(selection(), std::pair(9L, 12L));
    dialog->CheckDlgButton(CFindReplaceDialog::kMatchCase, BST_CHECKED);
    dialog->SendMessage(WM_COMMAND, IDOK);
    EXPECT_EQ(selection(), std::pair(13L, 16L));
    dialog->SendMessage(WM_COMMAND, IDOK);
    // No match follows 16 and the search does not wrap, so the selection stays.
    EXPECT_EQ(selection(), std::pair(13L, 16L));
    dialog->CheckRadioButton(CFindReplaceDialog::kUp, CFindReplaceDialog::kDown, CFindReplaceDialog::kUp);
    dialog->SendMessage(WM_COMMAND, IDOK);
    // Match case is still checked, so going up from 13 skips the ABC at 9 and lands on 0.
    EXPECT_EQ(selection(), std::pair(0L, 3L));

    // A second find command shows the same dialog; closed, a new one comes.
    view->SendMessage(WM_COMMAND, ID_EDIT_FIND);
    EXPECT_EQ(OpenFindDialog(), dialog);
    dialog->SendMessage(WM_COMMAND, IDCANCEL);
    EXPECT_EQ(OpenFindDialog(), nullptr);
    view->SendMessage(WM_COMMAND, ID_EDIT_FIND);
    ASSERT_NE(OpenFindDialog(), nullptr);
    // It goes with the view.
    frame_->DestroyWindow();
    // The frame's window is gone, so the pointer is cleared rather than left to refer to it.
    frame_ = nullptr;
    EXPECT_EQ(OpenFindDialog(), nullptr);
}

}  // namespace
}  // namespace afxtest
