/*
 * Edits tables through the wrapper classes and through the document's caret commands, and checks
 * the shape that results. The shape is compared as the column spans of the rows, and a sound table
 * keeps the same sum in each row. Splitting, merging and inserting therefore also change cells in
 * other rows, and columns that no cell needs as its own are dropped. Rows of unequal width or
 * cells over several rows lead to an error box, which the fixture records.
 */
#include <gtest/gtest.h>

#include "info/htmledit/CHtmlTable.h"
#include "info/htmledit/CHtmlTableRow.h"
#include "tests/info/htmledit/HtmlEditorFixture.h"

namespace htmledittest {
namespace {

class HtmlTableTest : public HtmlEditorTest {
protected:
    // Looks the table up anew at each call, so that a check made after a reload does not use the
    // element of the old page.
    CHtmlTable Table() { return CHtmlTable(First("TABLE")); }
    // The column spans of every row, "1 2|3" for two rows.
    CString Spans() {
        CString spans;
        const CHtmlTable table = Table();
        for (int r = 0; r < table.GetRowCount(); ++r) {
            if (r) spans += "|";
            const CHtmlTableRow row = table.GetRow(r);
            for (int c = 0; c < row.GetCellCount(); ++c) {
                CString span;
                span.Format(c ? " %d" : "%d", row.GetCell(c).GetColSpan());
                spans += span;
            }
        }
        return spans;
    }
    // The caret in the cell holding the text.
    CHtmlTableCell CellOf(LPCTSTR text) {
        // The text must match exactly. If no cell has it, an empty cell wrapper is returned.
        for (const CHtmlElement& cell : Document().GetElementsByTagName("TD")) {
            if (cell.GetInnerText() == text) return CHtmlTableCell(cell);
        }
        return {};
    }
    void LoadGrid(LPCTSTR rows) { Load(CString("<body><table>") + rows + "</table></body>"); }
};

TEST_F(HtmlTableTest, AnInsertedTableGetsTheStandardLookAtTheNextFilter) {
    CaretIn("P");
    ASSERT_TRUE(Document().InsertTable(2, 3));
    const CHtmlTable inserted = Table();
    // A fresh table has a cell padding of 3. The filter run further down sets it to 1 together
    // with the rest of the standard look.
    EXPECT_EQ(inserted.GetAttribute("border"), "1");
    EXPECT_EQ(inserted.GetAttribute("cellpadding"), "3");
    EXPECT_EQ(Spans(), "1 1 1|1 1 1");
    EXPECT_EQ(inserted.GetCell(1, 2, FALSE).GetInnerHtml(), "<p>&nbsp;</p>");
    // A table without rows is refused.
    EXPECT_FALSE(Document().InsertTable(0, 3));
    Document().FilterDocument();
    const CHtmlTable table = Table();
    EXPECT_EQ(table.GetRules(), CHtmlTable::kRulesAll);
    EXPECT_EQ(table.GetAttribute("rules"), "all");
    EXPECT_EQ(table.GetBgColor(), "#FFFFFF");
    EXPECT_EQ(table.GetBorderColor(), "#000000");
    EXPECT_EQ(table.GetCellSpacing(), "1");
    EXPECT_EQ(table.GetCellPadding(), "1");
    EXPECT_EQ(table.GetBorder(), "1");
    EXPECT_EQ(table.GetDom()->StyleProperty(table.GetId(), "border-collapse"), "collapse");
}

TEST_F(HtmlTableTest, NormalizeLeavesTheOtherAttributesOfTheStartTagAlone) {
    Load("<body><table summary=\"A Quoted Value\" style=\"color: red; border-collapse: separate\"><tr><td>a</td></tr>"
         "</table></body>");
    const CHtmlTable table = Table();
    // The value with blanks and the color survive, while border-collapse is changed within the
    // same style.
    EXPECT_EQ(table.GetAttribute("summary"), "A Quoted Value");
    EXPECT_EQ(table.GetDom()->StyleProperty(table.GetId(), "color"), "red");
    EXPECT_EQ(table.GetDom()->StyleProperty(table.GetId(), "border-collapse"), "collapse");
}

TEST_F(HtmlTableTest, SplittingKeepsEveryRowAsWide) {
    LoadGrid("<tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr>");
    // Cell a had a span of 1, so a column is added: c below it widens to 2 and both rows come to
    // 3. A cell that already spans is divided without a new column, 4 into 2 and 2, and 5 into 2
    // and 3.
    CellOf("a").Split();
    EXPECT_EQ(Spans(), "1 1 1|2 1");
    LoadGrid("<tr><td colspan=4>a</td></tr>");
    CellOf("a").Split();
    EXPECT_EQ(Spans(), "2 2");
    LoadGrid("<tr><td colspan=5>a</td></tr>");
    CellOf("a").Split();
    EXPECT_EQ(Spans(), "2 3");
}

TEST_F(HtmlTableTest, MergingJoinsTheTextsAndDropsColumnsOnlySpansCover) {
    LoadGrid("<tr><td><p>a&nbsp;</p></td><td><p>&nbsp;b</p></td></tr>");
    CHtmlTableCell left(First("TD"));
    ASSERT_TRUE(left.MergeRight());
    // The only row now spans both columns: they narrow back to one.
    EXPECT_EQ(Spans(), "1");
    // The two non-breaking spaces that meet at the seam become one.
    EXPECT_EQ(First("TD").GetInnerHtml(), "<p>a&nbsp;b</p>");
    // The cell is the last of its row, so there is nothing to merge with.
    EXPECT_FALSE(CHtmlTableCell(First("TD")).MergeRight());
    LoadGrid("<tr><td>a</td><td>b</td><td>c</td></tr><tr><td colspan=2>d</td><td>e</td></tr>");
    // Here no column is dropped: the second column starts a cell in the first row and the third
    // starts one in the second row, so the spans stay at 2.
    ASSERT_TRUE(CellOf("b").MergeRight());
    EXPECT_EQ(Spans(), "1 2|2 1");
}

TEST_F(HtmlTableTest, RowAndColumnEditing) {
    LoadGrid("<tr><td>a</td><td colspan=2>b</td></tr><tr><td>c</td><td>d</td><td>e</td></tr>");
    const CHtmlTable table = Table();
    EXPECT_EQ(table.GetColumnCount(), 3);
    // The first row has two cells, so index 2 has none of its own. With TRUE the last cell is
    // returned, even for index 7, and with FALSE an invalid one.
    EXPECT_EQ(table.GetCell(0, 2, TRUE).GetInnerText(), "b");
    EXPECT_FALSE(table.GetCell(0, 2, FALSE).IsValid());
    EXPECT_EQ(table.GetCell(0, 7, TRUE).GetInnerText(), "b");
    // Inside the spanning cell: it widens.
    ASSERT_TRUE(table.InsertColumn(2));
    EXPECT_EQ(Spans(), "1 3|1 1 1 1");
    // The new row gets four cells of span 1, one for each column, rather than copying the spans
    // above it.
    table.InsertRow(1, -1);
    EXPECT_EQ(Spans(), "1 3|1 1 1 1|1 1 1 1");
    table.DeleteColumn(0);
    EXPECT_EQ(Spans(), "3|1 1 1|1 1 1");
    // The lower row goes first, so that index 1 still means the same row afterwards.
    table.DeleteRow(2);
    table.DeleteRow(1);
    // One row of one spanning cell: its span-only columns go.
    EXPECT_EQ(Spans(), "1");
    // Deleting the last row takes the table with it, and so does deleting the last column below.
    table.DeleteRow(0);
    EXPECT_TRUE(Document().GetElementsByTagName("TABLE").empty());
    LoadGrid("<tr><td>a</td></tr><tr><td>b</td></tr>");
    Table().DeleteColumn(0);
    EXPECT_TRUE(Document().GetElementsByTagName("TABLE").empty());
}

// A page's span is bounded as browsers bound it: inserting a row under a
// cell of colspan=2147483647 makes 1000 cells, not 2^31.
TEST_F(HtmlTableTest, HugeSpansAreBounded) {
    LoadGrid("<tr><td colspan=2147483647>a</td></tr><tr><td rowspan=99999999999>b</td></tr>");
    EXPECT_EQ(Spans(), "1000|1");
    EXPECT_EQ(Table().GetRow(1).GetCell(0).GetRowSpan(), 65534);
    EXPECT_EQ(Table().InsertRow(0, -1).GetCellCount(), 1000);
}

TEST_F(HtmlTableTest, CellMapErrorsAndTheCaretOutsideACell) {
    LoadGrid("<tr><td rowspan=2>a</td><td>b</td></tr><tr><td>c</td></tr>");
    boxes_.clear();
    // The box does not stop the deletion: one row is left afterwards.
    Table().DeleteRow(1);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, "Cells which span over multiple rows are NOT supported !");
    EXPECT_EQ(boxes_[0].caption, "Error");
    EXPECT_EQ(Table().GetRowCount(), 1);
    LoadGrid("<tr><td>a</td><td>b</td></tr><tr><td>c</td></tr>");
    boxes_.clear();
    int rows = 0;
    int cols = 0;
    std::vector<int> map;
    // The first row has two columns and the second one, so no map can be built and the call
    // returns FALSE.
    EXPECT_FALSE(Table().BuildCellMap(rows, cols, map));
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, "All rows must contain the same amount of columns!");
    Load("<body><p>x</p><table><tr><td>a</td></tr></table></body>");
    boxes_.clear();
    // Two ways to be outside a single cell: a caret in the paragraph, and a selection of a whole
    // row. Each gives its own message and leaves the table as it was.
    CaretIn("P");
    Document().InsertRowAtCell(TRUE);
    Dom().SelectElement(First("TR").GetId());
    Document().InsertColumnAtCell(TRUE);
    ASSERT_EQ(boxes_.size(), 2u);
    EXPECT_EQ(boxes_[0].text, "Please set the cursor into a table cell!");
    EXPECT_EQ(boxes_[1].text, "A selection spanning over multiple cells is not allowed.");
    EXPECT_EQ(Spans(), "1");
    CaretIn("TD");
    // TRUE puts the row below the caret's cell and FALSE puts the column to its left, which is why
    // a ends up in row 0, column 1.
    Document().InsertRowAtCell(TRUE);
    Document().InsertColumnAtCell(FALSE);
    EXPECT_EQ(Spans(), "1 1|1 1");
    EXPECT_EQ(Table().GetCell(0, 1, FALSE).GetInnerText(), "a");
}

TEST_F(HtmlTableTest, RulesAndDefaultsReadBack) {
    LoadGrid("<tr><td>a</td></tr>");
    const CHtmlTable table = Table();
    const struct {
        int set;
        int read;
    } rules[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}};
    for (const auto& r : rules) {
        table.SetRules(r.set);
        EXPECT_EQ(table.GetRules(), r.read);
    }
    // A valid HTML value without a number of its own reads as 0, the same as the first case above.
    table.SetAttribute("rules", "groups");
    EXPECT_EQ(table.GetRules(), 0);
    // With the attributes gone the getters return their defaults, which differ from the look the
    // filter had written.
    table.RemoveAttribute("cellSpacing");
    table.RemoveAttribute("cellPadding");
    table.RemoveAttribute("border");
    EXPECT_EQ(table.GetCellSpacing(), "2");
    EXPECT_EQ(table.GetCellPadding(), "1");
    EXPECT_EQ(table.GetBorder(), "0");
}

}  // namespace
}  // namespace htmledittest
