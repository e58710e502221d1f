#pragma once
// The table rows of a report list from the report web server, filled into
// the sections of the template file "Style_HTML.dat". The answer is text
// lines separated by CR LF: the column codes, then one report a line. The
// title (and the file identifier standing before it) may be quoted to
// hold commas; a line with too few fields continues on the next one.
// Cell texts are HTML-escaped and the parts put into links URL-encoded.
// Each template is cut at its placeholders once, and the cells of a row are
// joined into one template per kind of row when the header is read; the
// values go between the pieces and are never searched for placeholders
// themselves.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/CString.h"

class ReportListPage {
public:
    // The template sections the page is made of.
    struct Templates {
        CString body;
        CString table;
        CString row;
        CString titleCell;
        CString codeCell;
        CString linkCell;

        // The sections of the template file (CQorReplaceText).
        static Templates Load();
    };
    enum class Outcome { Built, NoTitles, Stopped };
    // Told the percentage of the lines done before each line; false stops
    // the build.
    using Progress = std::function<bool(int percent)>;

    // fileUrl holds "[WJ]", attachUrl "[WZWJ]" and "[LX]" (empty: no
    // attachment links); express links name attachment type 0.
    ReportListPage(Templates templates, const CString& fileUrl, const CString& attachUrl, bool express);

    // The header row and the rows of the answer.
    Outcome BuildRows(const CString& answer, CString& rows, const Progress& progress = {});
    // The whole page of the answer's rows, made in one piece of memory;
    // empty when the rows are.
    Outcome BuildPage(const CString& answer, const CString& title, CString& page, const Progress& progress = {});
    // Rows of the last build, the header row included.
    int RowCount() const { return m_nRowCount; }
    // The whole page around the rows.
    CString Page(const CString& rows, const CString& title) const;

private:
    // The placeholders of the templates and link addresses, then the slots
    // of a row: the link parts (URL-encoded), the attachment icon, the
    // title and one per header column (HTML-escaped).
    enum Slot : int {
        kNone = -1,
        kCode,
        kClass,
        kAddress,
        kTitle,
        kFile,
        kAttachment,
        kType,
        kIcon,
        kReportTitle,
        kFirstColumn
    };
    // A template's text up to a slot (kNone after the last).
    struct Piece {
        std::string text;
        int slot = kNone;
    };
    using Pieces = std::vector<Piece>;
    // A row's cells of one row class, with their class, link addresses and
    // line breaks filled in; the cell text is kCode.
    struct CellTemplates {
        Pieces title;
        Pieces attachment;
        Pieces text;
    };

    // Where each known column stands in the header; -1 when absent.
    struct Columns {
        int wj = -1;
        int wzwj = -1;
        int bbrq = -1;
        int lx = -1;
        int bt = -1;
        int cc = -1;
        int zz = -1;
        int pj = -1;
        int code = -1;
        int jc = -1;
    };
    // One report line taken apart; kept from line to line so that its
    // memory is made once. The views point into the answer or into the
    // buffers below.
    struct Report {
        // Where the quotes and commas of the text being cut stand.
        std::vector<std::uint32_t> quotes;
        std::vector<std::uint32_t> commas;
        std::vector<std::string_view> fields;
        std::string_view wj;
        std::string_view title;
        // Where the line is kept when it has to be changed: three quotes
        // made two, the quoted values taken out, a title of several pieces.
        std::string unquoted;
        std::string rest;
        std::string titleText;
        // A line going on in the next ones.
        std::string joined;
    };

    // The template cut at the placeholders it is filled with.
    static Pieces Cut(const CString& text, std::initializer_list<Slot> slots);
    // The pieces with every placeholder of the slot replaced by the inner
    // pieces.
    static Pieces Substitute(const Pieces& pieces, int slot, const Pieces& inner);
    // The back pieces after the front ones.
    static Pieces Joined(Pieces front, const Pieces& back);
    // The cells of a row class.
    static CellTemplates CellsOf(std::string_view rowClass, const Templates& templates, const Pieces& fileLink,
                                 const Pieces& attachLink);
    // The template's text with fill(out, slot) writing each placeholder.
    template <class SlotFill>
    static void Fill(std::string& out, const Pieces& pieces, const SlotFill& fill);
    // The template's own text and the placeholders' lengths by slotLength(slot).
    template <class SlotLength>
    static std::size_t FilledLength(const Pieces& pieces, const SlotLength& slotLength);
    // The page's length around rows of that length.
    std::size_t WrappedLength(const CString& title, std::size_t rowsLength) const;
    // The page around what rows(out) writes, rowsLength long at most.
    template <class Rows>
    std::string Wrapped(const CString& title, std::size_t rowsLength, const Rows& rows) const;
    // The header row and the rows after out, with room for after more.
    Outcome AppendRows(std::string_view answer, std::string& out, const Progress& progress, std::size_t after);
    bool ReadHeader(const CString& line, std::string& out);
    // The whole row of a row class, with or without the title's cell and
    // the attachment's link, its placeholders the row's slots.
    Pieces RowTemplate(const CellTemplates& cells, bool titled, bool attachLinked) const;
    void ReadReport(std::string_view line, Report& report) const;
    void AppendRow(const Report& report, std::string& out);

    Pieces m_body;
    Pieces m_table;
    Pieces m_row;
    Pieces m_titleCell;
    // By row class: "lb5" for odd rows, "lb6" for even ones.
    CellTemplates m_rowCells[2];
    bool m_bAttachLinks;
    std::vector<CString> m_header;
    Columns m_columns;
    // The rows of this header by row class, title cell and attachment
    // link (RowIndex).
    std::vector<Pieces> m_rows;
    int m_nRowCount = 0;
    // The URL-encoded link parts of the row being written and what each
    // slot before kReportTitle holds. The parts are kept in allocated
    // memory, not on the stack: short texts read from the stack while a row
    // is written made the writing slow at some stack positions.
    std::string m_file;
    std::string m_type;
    std::string m_attachment;
    std::array<std::string_view, kReportTitle> m_values{};
};
