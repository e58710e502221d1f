/*
 * Prints through a printer DC into PDF files and checks the fixed metrics, the order of calls and
 * the ways a job can stop. A job runs StartDoc, then StartPage and EndPage for each page, then
 * EndDoc, after which the file is read back. The calls tried outside that order return SP_ERROR. A
 * job ended by AbortDoc or by the abort procedure leaves no file.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/gdi/CDC.h"
#include "platform/gdi/PrintApi.h"
#include "platform/gdi/TextConstants.h"
#include "platform/sys/FileSystem.h"
#include "tests/platform/gdi/Canvas.h"
#include "tests/platform/gdi/Ink.h"

namespace gditest {
namespace {

// The search resumes one character after each hit, so overlapping matches count: "aaa" holds "aa"
// twice.
int Occurrences(const std::string& text, const std::string& word) {
    int count = 0;
    for (auto at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++count;
    return count;
}

TEST(PrintTest, PrinterMetricsAreFixed) {
    CDC printer;
    ASSERT_TRUE(printer.Attach(plat::CreatePrinterDC()));
    // The values hang together. The physical width of 2480 less an offset of 50 on both sides
    // leaves 2380, and 3508 less 100 leaves 3408. At 300 dots per inch 2380 pixels are 201.5 mm,
    // cut to 201, and 3408 are 288.5 mm, cut to 288. Changing one means changing the others.
    const struct {
        int index;
        int value;
    } caps[] = {{TECHNOLOGY, DT_RASPRINTER},
                {LOGPIXELSX, 300},
                {LOGPIXELSY, 300},
                {HORZRES, 2380},
                {VERTRES, 3408},
                {PHYSICALWIDTH, 2480},
                {PHYSICALHEIGHT, 3508},
                {PHYSICALOFFSETX, 50},
                {PHYSICALOFFSETY, 50},
                {HORZSIZE, 201},
                {VERTSIZE, 288}};
    for (const auto& c : caps) EXPECT_EQ(printer.GetDeviceCaps(c.index), c.value) << c.index;
    // The last pixel of the 2380x3408 printable area, so the page is readable up to its corner.
    EXPECT_EQ(printer.GetPixel(2379, 3407), kWhite);
    CDC memory;
    memory.CreateCompatibleDC(&printer);
    EXPECT_EQ(memory.GetDeviceCaps(LOGPIXELSX), 300);
    // Fonts are device pixels on the printer as on the screen.
    FontScope font(printer, "宋体", -12);
    // The full-width character takes 12 pixels and the digit half of that, 18 together.
    EXPECT_EQ(printer.GetTextExtent(CString("文0")).cx, 18);
}

TEST(PrintTest, DocumentsBecomePdfFilesOnePagePerPage) {
    CDC printer;
    ASSERT_TRUE(printer.Attach(plat::CreatePrinterDC()));
    DOCINFO nowhere;
    EXPECT_EQ(printer.StartDoc(&nowhere), SP_ERROR);  // no output path, no default
    EXPECT_EQ(printer.StartPage(), SP_ERROR);

    DOCINFO doc;
    doc.lpszDocName = "报价表";
    doc.lpszOutput = "C:\\JolenStar\\打印.pdf";
    EXPECT_GT(printer.StartDoc(&doc), 0);
    EXPECT_EQ(printer.StartDoc(&doc), SP_ERROR);  // one document at a time
    FontScope font(printer, "宋体", -48);
    for (const char* footer : {"第 1 页,共 2 页", "第 2 页,共 2 页"}) {
        EXPECT_GT(printer.StartPage(), 0);
        EXPECT_EQ(printer.GetPixel(100, 100), kWhite);  // a fresh page
        printer.FillSolidRect(100, 100, 500, 20, kBlack);
        CRect band(0, 3000, 2380, 3100);
        printer.DrawText(CString(footer), &band, 0x924);
        EXPECT_GT(printer.EndPage(), 0);
    }
    EXPECT_GT(printer.EndDoc(), 0);
    auto pdf = plat::ReadFileContents("C:\\JolenStar\\打印.pdf");
    ASSERT_TRUE(pdf);
    EXPECT_EQ(pdf->rfind("%PDF-", 0), 0u);
    // "/Type /Page" also matches the start of "/Type /Pages", so the page tree nodes are
    // subtracted to leave the pages alone.
    EXPECT_EQ(Occurrences(*pdf, "/Type /Page") - Occurrences(*pdf, "/Type /Pages"), 2);
    EXPECT_EQ(Occurrences(*pdf, "/Count 2"), 1);
    // 2480 / 300 * 72 = 595.2 and 3508 / 300 * 72 = 841.92, so the box covers the physical page
    // and not just the printable area.
    EXPECT_EQ(Occurrences(*pdf, "/MediaBox [ 0 0 595.2 841.92 ]"), 2);  // A4 in points
    EXPECT_EQ(printer.EndDoc(), SP_ERROR);

    // An aborted document writes nothing; the default output serves
    // documents that name none.
    CDC fallback;
    ASSERT_TRUE(fallback.Attach(plat::CreatePrinterDC("C:\\JolenStar\\default.pdf")));
    EXPECT_GT(fallback.StartDoc("报价表"), 0);
    fallback.StartPage();
    EXPECT_GT(fallback.AbortDoc(), 0);
    EXPECT_FALSE(plat::ReadFileContents("C:\\JolenStar\\default.pdf"));
    // The same DC must accept a new document after an abort.
    EXPECT_GT(fallback.StartDoc("报价表"), 0);
    fallback.StartPage();
    fallback.EndPage();
    EXPECT_GT(fallback.EndDoc(), 0);
    EXPECT_TRUE(plat::ReadFileContents("C:\\JolenStar\\default.pdf"));
}

// The abort procedure is asked before each page goes in; FALSE drops the
// document.
TEST(PrintTest, TheAbortProcedureCanStopTheJob) {
    // The callback is a plain function pointer and its lambda cannot capture, so the counter is
    // static. It is reset because a static keeps its value when the test is repeated in one
    // process.
    static int asked = 0;
    asked = 0;
    CDC printer;
    ASSERT_TRUE(printer.Attach(plat::CreatePrinterDC("C:\\JolenStar\\stopped.pdf")));
    // The first page makes asked 1 and returns TRUE; the second makes it 2 and returns FALSE. A
    // nonzero code would return FALSE without counting.
    EXPECT_GT(printer.SetAbortProc([](HDC, int code) -> BOOL { return code == 0 && ++asked < 2; }), 0);
    EXPECT_GT(printer.StartDoc("报价表"), 0);
    printer.StartPage();
    EXPECT_GT(printer.EndPage(), 0);
    printer.StartPage();
    EXPECT_EQ(printer.EndPage(), SP_APPABORT);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(printer.EndDoc(), SP_ERROR);  // the document is gone
    EXPECT_FALSE(plat::ReadFileContents("C:\\JolenStar\\stopped.pdf"));
    CDC screen;
    screen.CreateCompatibleDC(nullptr);
    // A memory DC is no printer, so it refuses an abort procedure.
    EXPECT_EQ(screen.SetAbortProc(nullptr), SP_ERROR);
}

}  // namespace
}  // namespace gditest
