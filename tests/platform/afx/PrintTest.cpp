#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/afx/CCreateContext.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CPreviewView.h"
#include "platform/afx/CPrintInfo.h"
#include "platform/afx/PrintDialogApi.h"
#include "platform/afx/CToolBar.h"
#include "platform/afx/CView.h"
#include "platform/controls/DialogConstants.h"
#include "platform/controls/ToolBarConstants.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/TextConstants.h"
#include "platform/base/GbkText.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/ThreadApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowTreeApi.h"
#include "tests/platform/afx/AfxTest.h"
#include "tests/support/ui/PdfPages.h"

namespace afxtest {
namespace {

constexpr char kPrintFile[] = "C:\\JolenStar\\报表.pdf";

// A view of three pages: page p has a black band 600 dots wide at
// x = 300 × p, y = 200 and the text "第 p 页" under it, in printer dots.
// Its first page is also what it shows on the screen.
class PagesView : public CView {
    DECLARE_DYNCREATE(PagesView)
public:
    std::vector<std::string> calls;
    UINT pages = 3;
    // Pressing Cancel of the printing dialog while this page prints.
    UINT cancelAt = 0;
    std::string output = kPrintFile;

    void OnDraw(CDC* pDC) override { pDC->FillSolidRect(10, 10, 50, 20, RGB(0, 0, 0)); }
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override {
        calls.push_back(pInfo->m_bPreview ? "prepare preview" : "prepare");
        pInfo->SetMaxPage(pages);
        pInfo->m_strOutputFile = output.c_str();
        return DoPreparePrinting(pInfo);
    }
    void OnBeginPrinting(CDC*, CPrintInfo*) override { calls.push_back("begin"); }
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override {
        calls.push_back("print " + std::to_string(pInfo->m_nCurPage));
        const int x = 300 * static_cast<int>(pInfo->m_nCurPage);
        pDC->FillSolidRect(x, 200, 600, 100, RGB(0, 0, 0));
        // The fill left black as the background colour: opaque text would
        // print as a black box.
        pDC->SetBkMode(TRANSPARENT);
        CFont font;
        font.CreateFont(-80, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "宋体");
        CFont* old = pDC->SelectObject(&font);
        CString text;
        text.Format("第 %u 页", pInfo->m_nCurPage);
        pDC->TextOut(x, 400, text);
        pDC->SelectObject(old);
        if (pInfo->m_nCurPage == cancelAt) PressCancel();
    }
    void OnEndPrinting(CDC*, CPrintInfo*) override { calls.push_back("end"); }

private:
    // The printing dialog is the thread's window captioned "打印".
    static void PressCancel() {
        ::EnumThreadWindows(::GetCurrentThreadId(),
                            [](HWND hwnd, LPARAM) -> BOOL {
                                char caption[16] = {};
                                ::GetWindowText(hwnd, caption, sizeof caption);
                                if (std::string(caption) == "打印") ::PostMessage(hwnd, WM_COMMAND, IDCANCEL, 0);
                                return TRUE;
                            },
                            0);
    }

    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(PagesView, CView)

BEGIN_MESSAGE_MAP(PagesView, CView)
    ON_COMMAND(ID_FILE_PRINT, &CView::OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, &CView::OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, &CView::OnFilePrintPreview)
END_MESSAGE_MAP()

class PrintTest : public AfxTest {
protected:
    void SetUp() override {
        AfxTest::SetUp();
        frame_ = MakeFrame(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 640, 480});
        ASSERT_TRUE(frame_);
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(PagesView);
        view_ = static_cast<PagesView*>(frame_->CreateView(&context));
        ASSERT_TRUE(view_);
        frame_->SetActiveView(view_);
        frame_->RecalcLayout();
        Pump();
    }

    CPreviewView* Preview() const { return dynamic_cast<CPreviewView*>(frame_->GetActiveView()); }
    // Clicks the preview tool bar's button of a command.
    void Press(UINT command) {
        CToolBar* bar = Preview()->GetToolBar();
        CRect rect;
        bar->GetItemRect(bar->CommandToIndex(command), &rect);
        Click(bar->m_hWnd, rect.CenterPoint());
    }
    bool Enabled(UINT command) const {
        return Preview()->GetToolBar()->SendMessage(TB_ISBUTTONENABLED, command) != 0;
    }

    CFrameWnd* frame_ = nullptr;
    PagesView* view_ = nullptr;
};

// Printing runs the hooks in order, one OnPrint per page, and writes one
// PDF page per printed page: each with its band where the page put it and
// its text.
TEST_F(PrintTest, AViewPrintsEachPageIntoThePdfFile) {
    std::vector<plat::ModalKind> asked;
    CString told;
    plat::ModalHook::Install([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        asked.push_back(request.kind);
        if (request.kind == plat::ModalKind::MessageBox) told = request.text;
        return IDOK;
    });
    view_->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    // The print dialog, then where the file went.
    EXPECT_EQ(asked, (std::vector<plat::ModalKind>{plat::ModalKind::PrintDialog, plat::ModalKind::MessageBox}));
    EXPECT_EQ(told, ("已打印到文件：\n" + plat::Utf8ToGbk(plat::HostPath(kPrintFile).string())).c_str());
    EXPECT_EQ(view_->calls, (std::vector<std::string>{"prepare", "begin", "print 1", "print 2", "print 3", "end"}));
    testsupport::PdfPages pdf(kPrintFile);
    ASSERT_EQ(pdf.Count(), 3);
    EXPECT_EQ(pdf.Size(0).cx, 595);  // A4 in points
    EXPECT_EQ(pdf.Size(0).cy, 842);
    for (int page = 0; page < 3; ++page) {
        EXPECT_NE(pdf.Text(page).find("第 " + std::to_string(page + 1) + " 页"), std::string::npos) << page;
        // At 300 dots per inch the page is the printer's: the band at its
        // place, offset by the printable area's 50 dots.
        const auto drawn = pdf.Draw(page, 300);
        const int x = 50 + 300 * (page + 1);
        EXPECT_EQ(drawn.Ink({x + 10, 260, x + 590, 340}), 580 * 80) << page;
        EXPECT_EQ(drawn.Ink({x + 10, 210, x + 590, 240}), 0) << page;
    }
}

// A file that cannot be written is no print: the user is told so.
TEST_F(PrintTest, AFileThatCannotBeWrittenIsReported) {
    std::vector<CString> told;
    plat::ModalHook::Install([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.kind == plat::ModalKind::MessageBox) told.push_back(request.text);
        return IDOK;
    });
    view_->output = "C:\\JolenStar\\无此目录\\报表.pdf";
    view_->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    EXPECT_EQ(told, std::vector<CString>{("打印文件无法写入：\n" +
                                          plat::Utf8ToGbk(plat::HostPath(view_->output).string())).c_str()});
}

// The pages chosen in the print dialog print, and only they.
TEST_F(PrintTest, ThePrintDialogsPageRangePrints) {
    plat::ModalHook::Install([](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.kind != plat::ModalKind::PrintDialog) return IDOK;
        auto* dialog = static_cast<PRINTDLG*>(request.record);
        EXPECT_EQ(dialog->nMaxPage, 3);
        dialog->Flags |= PD_PAGENUMS;
        dialog->nFromPage = 2;
        dialog->nToPage = 3;
        return IDOK;
    });
    view_->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    EXPECT_EQ(view_->calls, (std::vector<std::string>{"prepare", "begin", "print 2", "print 3", "end"}));
    EXPECT_EQ(testsupport::PdfPages(kPrintFile).Count(), 2);
}

// The print dialog's Cancel prints nothing; the printing dialog's Cancel
// drops the document after the page it was pressed on.
TEST_F(PrintTest, CancellingPrintsNothing) {
    plat::ModalHook::Install([](const plat::ModalRequest&) -> std::optional<INT_PTR> { return IDCANCEL; });
    view_->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    EXPECT_EQ(view_->calls, (std::vector<std::string>{"prepare"}));
    // Printing directly asks no dialog.
    view_->calls.clear();
    view_->cancelAt = 2;
    view_->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
    EXPECT_EQ(view_->calls, (std::vector<std::string>{"prepare", "begin", "print 1", "print 2", "end"}));
    EXPECT_FALSE(plat::ReadFileContents(kPrintFile));
    EXPECT_TRUE(frame_->IsWindowEnabled());
}

// A view that does not say how many pages it has prints one.
TEST_F(PrintTest, AViewOfUnknownLengthPrintsOnePage) {
    plat::ModalHook::Install([](const plat::ModalRequest&) -> std::optional<INT_PTR> { return IDOK; });
    view_->pages = 0xFFFF;
    view_->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
    EXPECT_EQ(view_->calls, (std::vector<std::string>{"prepare", "begin", "print 1", "end"}));
    EXPECT_EQ(testsupport::PdfPages(kPrintFile).Count(), 1);
}

// The preview covers the frame's pane with the pages as they print; its
// buttons page, show two pages, zoom and close, enabled as they can act.
TEST_F(PrintTest, ThePreviewsButtonsPageZoomAndClose) {
    view_->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    Pump();
    CPreviewView* preview = Preview();
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->GetDlgCtrlID(), static_cast<int>(AFX_IDW_PANE_FIRST));
    EXPECT_FALSE(view_->IsWindowVisible());
    EXPECT_EQ(view_->calls, (std::vector<std::string>{"prepare preview", "begin", "print 1"}));
    ASSERT_EQ(preview->GetToolBar()->GetCount(), 7);
    EXPECT_EQ(preview->GetToolBar()->GetButtonText(preview->GetToolBar()->CommandToIndex(AFX_ID_PREVIEW_NUMPAGE)),
              "两页(&T)");
    EXPECT_FALSE(Enabled(AFX_ID_PREVIEW_PREV));
    EXPECT_TRUE(Enabled(AFX_ID_PREVIEW_NEXT));
    EXPECT_FALSE(Enabled(AFX_ID_PREVIEW_ZOOMOUT));

    // The page's band shows scaled where it prints.
    std::vector<CRect> pages = preview->GetPageRects();
    ASSERT_EQ(pages.size(), 1u);
    const double scale = static_cast<double>(pages[0].Width()) / 2480;
    const CPoint band(pages[0].left + static_cast<int>((50 + 300 + 300) * scale),
                      pages[0].top + static_cast<int>((50 + 250) * scale));
    EXPECT_EQ(ScreenPixel(preview->m_hWnd, band), RGB(0, 0, 0));
    EXPECT_EQ(ScreenPixel(preview->m_hWnd, {band.x, pages[0].top + static_cast<int>(150 * scale)}), RGB(255, 255, 255));
    // Its text, 80 dots high, shrinks to a few pixels whose grey is the
    // average of the strokes and the paper: never black, never all white.
    int darkest = 255;
    for (int y = static_cast<int>((50 + 400) * scale); y < static_cast<int>((50 + 480) * scale); ++y) {
        for (int x = static_cast<int>((50 + 300) * scale); x < static_cast<int>((50 + 580) * scale); ++x) {
            darkest = std::min<int>(darkest, GetRValue(ScreenPixel(preview->m_hWnd, pages[0].TopLeft() + CPoint(x, y))));
        }
    }
    EXPECT_GT(darkest, 0);
    EXPECT_LT(darkest, 192);

    Press(AFX_ID_PREVIEW_NEXT);
    EXPECT_EQ(preview->GetCurrentPage(), 2u);
    EXPECT_TRUE(Enabled(AFX_ID_PREVIEW_PREV));
    Press(AFX_ID_PREVIEW_NUMPAGE);
    EXPECT_EQ(preview->GetPagesShown(), 2u);
    EXPECT_EQ(preview->GetPageRects().size(), 2u);
    EXPECT_EQ(preview->GetToolBar()->GetButtonText(preview->GetToolBar()->CommandToIndex(AFX_ID_PREVIEW_NUMPAGE)),
              "一页(&O)");
    EXPECT_FALSE(Enabled(AFX_ID_PREVIEW_NEXT)) << "pages 2 and 3 show: there is no next";
    Press(AFX_ID_PREVIEW_PREV);
    EXPECT_EQ(preview->GetCurrentPage(), 1u);
    if (const char* png = std::getenv("JS_PREVIEW_PNG")) {
        std::ofstream(png, std::ios::binary) << *backend_->Png(frame_->m_hWnd);
    }

    // Zoomed, one page shows larger and the numbers of pages cannot change.
    const int fitted = preview->GetPageRects()[0].Width();
    Press(AFX_ID_PREVIEW_ZOOMIN);
    Press(AFX_ID_PREVIEW_ZOOMIN);
    EXPECT_EQ(preview->GetZoomState(), CPreviewView::ZOOM_IN);
    EXPECT_EQ(preview->GetPageRects().size(), 1u);
    EXPECT_EQ(preview->GetPageRects()[0].Width(), 794);  // the page's real size: 2480 dots at 300 per inch
    EXPECT_GT(preview->GetPageRects()[0].Width(), fitted);
    EXPECT_FALSE(Enabled(AFX_ID_PREVIEW_ZOOMIN));
    EXPECT_FALSE(Enabled(AFX_ID_PREVIEW_NUMPAGE));
    EXPECT_TRUE(preview->GetStyle() & WS_VSCROLL);
    Press(AFX_ID_PREVIEW_ZOOMOUT);
    EXPECT_EQ(preview->GetZoomState(), CPreviewView::ZOOM_MIDDLE);

    Press(AFX_ID_PREVIEW_CLOSE);
    Pump();
    EXPECT_EQ(frame_->GetActiveView(), view_);
    EXPECT_TRUE(view_->IsWindowVisible());
    EXPECT_EQ(view_->GetDlgCtrlID(), static_cast<int>(AFX_IDW_PANE_FIRST));
    EXPECT_FALSE(frame_->GetDlgItem(AFX_IDW_PREVIEW_BAR));
    EXPECT_EQ(view_->calls.back(), "end");
}

// Print in the preview closes it and prints; Escape closes it.
TEST_F(PrintTest, ThePreviewPrintsAndEscapeCloses) {
    plat::ModalHook::Install([](const plat::ModalRequest&) -> std::optional<INT_PTR> { return IDOK; });
    view_->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    Pump();
    Press(AFX_ID_PREVIEW_PRINT);
    Pump();
    EXPECT_EQ(frame_->GetActiveView(), view_);
    EXPECT_EQ(testsupport::PdfPages(kPrintFile).Count(), 3);

    view_->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    Pump();
    ASSERT_TRUE(Preview());
    Preview()->SetFocus();
    PressKey(VK_ESCAPE);
    Pump();
    EXPECT_EQ(frame_->GetActiveView(), view_);
}

}  // namespace
}  // namespace afxtest
