/*
 * Drives the print and page setup dialogs in two ways and checks the record each hands back. The
 * first test installs a modal hook that edits the record and returns IDOK in place of a user. The
 * others queue steps with Then before the blocking call, and the steps type, click and press
 * Return while the dialog is open. Each check on the record therefore comes after the call has
 * returned.
 */
#include <optional>
#include <string>
#include <vector>

#include "platform/afx/CPageSetupDialog.h"
#include "platform/afx/CPrintDialog.h"
#include "platform/afx/PrintDialogApi.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/DialogItemApi.h"
#include "platform/gdi/DeviceContextApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowApi.h"
#include "tests/platform/afx/CommonDialogTest.h"

namespace afxtest {
namespace {

// The print dialog's items.
constexpr int kPrinter = 0x473;
// The same number as kLandscape; each is looked up only while its own dialog is open.
constexpr int kSelection = 0x421;
constexpr int kFrom = 0x480;
constexpr int kTo = 0x481;
constexpr int kCopies = 0x482;
constexpr int kCollate = 0x411;
// The page setup dialog's.
constexpr int kLandscape = 0x421;
constexpr int kLeftMargin = 0x483;

using PrintDialogTest = CommonDialogTest;

TEST_F(PrintDialogTest, TheHookAnswersBothDialogsWithTheirRecords) {
    std::vector<plat::ModalKind> kinds;
    plat::ModalHook::Scope hook([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        kinds.push_back(request.kind);
        // The record's type follows from the kind, so the kind is tested before the cast. The else
        // branch relies on page setup being the only other request made here.
        if (request.kind == plat::ModalKind::PrintDialog) {
            auto* pd = static_cast<PRINTDLG*>(request.record);
            pd->nCopies = 3;
            // Or-ing keeps the flags given to the constructor; PD_RETURNDC among them is what
            // makes GetPrinterDC return a context below.
            pd->Flags |= PD_PAGENUMS;
        } else {
            static_cast<PAGESETUPDLG*>(request.record)->rtMargin.left = 1000;
        }
        return IDOK;
    });
    CPrintDialog print(FALSE, PD_ALLPAGES | PD_RETURNDC | PD_NOSELECTION, CWnd::FromHandle(owner_));
    ASSERT_EQ(print.DoModal(), IDOK);
    EXPECT_EQ(print.GetCopies(), 3);
    EXPECT_TRUE(print.PrintRange());
    EXPECT_TRUE(print.GetPrinterDC());
    // A context asked for with PD_RETURNDC belongs to the caller, who has to delete it.
    DeleteDC(print.GetPrinterDC());

    CPageSetupDialog setup(PSD_MARGINS, CWnd::FromHandle(owner_));
    ASSERT_EQ(setup.DoModal(), IDOK);
    RECT margins{};
    setup.GetMargins(&margins, nullptr);
    EXPECT_EQ(margins.left, 1000);
    // The hook changed only the left margin, so the top keeps its default: 2500 hundredths of a
    // millimetre, or 25 mm.
    EXPECT_EQ(margins.top, 2500);
    EXPECT_EQ(kinds, (std::vector<plat::ModalKind>{plat::ModalKind::PrintDialog, plat::ModalKind::PageSetupDialog}));
}

// A page range outside the document is refused; a range, copies and
// collation typed and clicked come back in the record.
TEST_F(PrintDialogTest, ThePrintDialogTakesARangeCopiesAndCollation) {
    plat::ModalHook::Scope hook(BoxAnswer(IDOK));
    PRINTDLG pd;
    pd.hwndOwner = owner_;
    pd.Flags = PD_NOSELECTION;
    pd.nMinPage = 1;
    pd.nMaxPage = 10;
    std::vector<std::string> shown;
    Then([&] {
        char printer[32] = {};
        GetWindowText(Item(kPrinter), printer, sizeof printer);
        shown = {printer, IsWindowEnabled(Item(kSelection)) ? "selection" : "no selection"};
        // 12 is above nMaxPage, 10, so Return brings up the message box and leaves the dialog open
        // for the next step.
        TypeInto(kFrom, "12");
        backend_->PressKey(VK_RETURN);
    });
    Then([&] {
        TypeInto(kFrom, "3");
        TypeInto(kTo, "5");
        TypeInto(kCopies, "2");
        Click(Item(kCollate), {3, 3});
        backend_->PressKey(VK_RETURN);
    });
    ASSERT_TRUE(PrintDlg(&pd));
    EXPECT_EQ(shown, (std::vector<std::string>{"PDF 打印机", "no selection"}));
    EXPECT_EQ(boxes_, std::vector<std::string>{"页码超出范围。\n请输入 1 到 10 之间的页码。"});
    // The record came in without PD_PAGENUMS and no step clicks a range button: typing page
    // numbers is enough to choose the range.
    EXPECT_EQ(pd.Flags & (PD_PAGENUMS | PD_SELECTION | PD_COLLATE), PD_PAGENUMS | PD_COLLATE);
    EXPECT_EQ(pd.nFromPage, 3);
    EXPECT_EQ(pd.nToPage, 5);
    EXPECT_EQ(pd.nCopies, 2);
    EXPECT_FALSE(pd.hDC);
}

// Landscape turns the paper round; margins are typed in millimetres and
// answered in the record's unit.
TEST_F(PrintDialogTest, PageSetupAnswersPaperAndMarginsInTheRecordsUnit) {
    CPageSetupDialog metric(PSD_INHUNDREDTHSOFMILLIMETERS, CWnd::FromHandle(owner_));
    Then([&] {
        Click(Item(kLandscape), {3, 3});
        TypeInto(kLeftMargin, "10");
        backend_->PressKey(VK_RETURN);
    });
    ASSERT_EQ(metric.DoModal(), IDOK);
    // A4 upright is 21000 by 29700 hundredths of a millimetre; landscape swaps the two.
    EXPECT_EQ(metric.GetPaperSize(), CSize(29700, 21000));
    RECT margins{};
    metric.GetMargins(&margins, nullptr);
    EXPECT_EQ(margins.left, 1000);
    EXPECT_EQ(margins.right, 2500);

    PAGESETUPDLG inches;
    // PSD_RETURNDEFAULT fills the record without opening the dialog, so no step is queued.
    inches.Flags = PSD_INTHOUSANDTHSOFINCHES | PSD_RETURNDEFAULT;
    ASSERT_TRUE(PageSetupDlg(&inches));
    // 210 mm / 25.4 = 8.268 inches, 297 mm gives 11.693, and the 25 mm margin gives 0.984, each in
    // thousandths.
    EXPECT_EQ(inches.ptPaperSize.x, 8268);
    EXPECT_EQ(inches.ptPaperSize.y, 11693);
    EXPECT_EQ(inches.rtMargin.top, 984);
}

}  // namespace
}  // namespace afxtest
