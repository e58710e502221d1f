/*
 * Prints and exports a grid and checks the files that come out. MakeLabelledGrid gives the body
 * rows distinct labels, so that a row can be looked up in the text of a PDF page. A ModalHook
 * scope answers the dialogs in place of a user, so it has to be in force before PrintGrid is
 * called.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "comm/FieldIds.h"
#include "foundation/AppPath.h"
#include "grid/CKxGridCtrl.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/ModalHook.h"
#include "tests/grid/GridFixture.h"
#include "tests/support/ui/PdfPages.h"
#include "widgets/PrintLayout.h"

namespace gridprint_test {

class GridPrintTest : public gridtest::GridFixture {
protected:
    // One header row over rows labelled "行01" on, in three price columns.
    CKxGridCtrl* MakeLabelledGrid(int rows) {
        CKxGridCtrl* grid = MakeGrid(rows + 1, 3, 1, 0, 400, 300);
        for (int column = 0; column < 3; ++column) {
            // The cell receives a bare pointer, so the fixture owns the item; unique_ptr keeps its
            // address when the vector grows.
            auto& item = items_.emplace_back(std::make_unique<GridItem>(WORD(kFieldPrice)));
            item->text = "现价";
            grid->SetItemData(0, column, reinterpret_cast<LPARAM>(item.get()));
        }
        for (int row = 1; row <= rows; ++row) grid->SetItemText(row, 0, Label(row).c_str());
        return grid;
    }
    static std::string Label(int row) {
        char label[16];
        // The leading zero keeps labels apart for a plain find up to 99 rows: 行01 is not part of
        // 行10, while 行1 would be.
        std::snprintf(label, sizeof label, "行%02d", row);
        return label;
    }
    // The file is named after the title printed.
    static std::string PrintFile(const std::string& title) {
        return "C:\\JolenStar\\Print\\" + (title.empty() ? std::string("Print") : title) + ".pdf";
    }

    std::vector<std::unique_ptr<GridItem>> items_;
};

TEST_F(GridPrintTest, EveryPageHasTheTitleAndHeadingsAndEveryRowPrintsOnce) {
    CKxGridCtrl* grid = MakeLabelledGrid(90);
    GetDrawSettings()->title = "报价表标题";
    plat::ModalHook::Scope hook([](const plat::ModalRequest&) -> std::optional<INT_PTR> { return IDOK; });
    grid->GetPrinter().PrintGrid();
    GetDrawSettings()->title.Empty();

    testsupport::PdfPages pdf(PrintFile("报价表标题"));
    const int pages = pdf.Count();
    // With a single page the repeated title and headings would prove nothing.
    ASSERT_GE(pages, 2);
    std::vector<int> printed(91, 0);
    for (int page = 0; page < pages; ++page) {
        const std::string text = pdf.Text(page);
        EXPECT_NE(text.find("报价表标题"), std::string::npos) << page;
        EXPECT_NE(text.find("现价"), std::string::npos) << page;
        const std::string footer = "第 " + std::to_string(page + 1) + " 页,共 " + std::to_string(pages) + " 页";
        EXPECT_NE(text.find(footer), std::string::npos) << page;
        // The match stops after the hour, so the minutes may be anything.
        EXPECT_NE(text.find("2024/03/15-10:"), std::string::npos) << page;
        // Adds one for each page that shows the label, so a lost row ends at 0 and one repeated on
        // a second page at 2.
        for (int row = 1; row <= 90; ++row) printed[row] += text.find(Label(row)) != std::string::npos;
    }
    for (int row = 1; row <= 90; ++row) EXPECT_EQ(printed[row], 1) << row;
}

TEST_F(GridPrintTest, ACancelledPrintDialogPrintsNothing) {
    CKxGridCtrl* grid = MakeLabelledGrid(3);
    plat::ModalHook::Scope hook([](const plat::ModalRequest&) -> std::optional<INT_PTR> { return IDCANCEL; });
    grid->GetPrinter().PrintGrid();
    EXPECT_FALSE(plat::ReadFileContents(PrintFile(grid->GetTitle().str())).has_value());
}

TEST_F(GridPrintTest, TheBitmapKindSavesTheClientAreaAsABitmapFile) {
    CKxGridCtrl* grid = MakeLabelledGrid(3);
    const CString path = GetAppPath(kPathSetting) + "grid.bmp";
    ASSERT_EQ(grid->GetFileExport().SaveToFile(path, GridFileExport::kSaveBitmap), 1);
    const auto file = plat::ReadFileContents(path.str());
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(file->substr(0, 2), "BM");
    // 14 bytes of file header and 40 of info header, then 400 by 300 pixels of 4 bytes: 480054 in
    // all.
    EXPECT_EQ(file->size(), 54u + 400u * 300u * 4u);
}

}  // namespace gridprint_test
