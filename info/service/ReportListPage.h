#pragma once
// The table rows of a report list from the report web server, filled into
// the sections of the template file "Style_HTML.dat". The answer is text
// lines separated by CR LF: the column codes, then one report a line. The
// title (and the file identifier standing before it) may be quoted to
// hold commas; a line with too few fields continues on the next one.
// Cell texts are HTML-escaped and the parts put into links URL-encoded.
// Each template is cut at its placeholders once; the values go between the
// pieces and are never searched for placeholders themselves.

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
    // Rows of the last build, the header row included.
    int RowCount() const { return m_nRowCount; }
    // The whole page around the rows.
    CString Page(const CString& rows, const CString& title) const;

private:
    // The placeholders a template may hold.
    enum Mark { kCode, kClass, kAddress, kTitle, kMarkCount };
    // A template's text up to a placeholder (kMarkCount after the last).
    struct Piece {
        std::string text;
        Mark mark = kMarkCount;
    };
    using Pieces = std::vector<Piece>;
    using Values = std::string_view[kMarkCount];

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
    // One report line taken apart.
    struct Report {
        std::vector<CString> fields;
        CString wj;
        CString title;
    };

    // The template cut at the placeholders it is filled with.
    static Pieces Cut(const CString& text, std::initializer_list<Mark> marks);
    static std::size_t FilledLength(const Pieces& pieces, const Values& values);
    static void Fill(std::string& out, const Pieces& pieces, const Values& values);
    bool ReadHeader(const CString& line, std::string& out);
    Report ReadReport(const CString& line) const;
    void AppendRow(const Report& report, std::string& out);
    void AppendLinkCell(std::string& cells, std::string_view text, std::string_view address,
                        std::string_view rowClass) const;
    void AppendCodeCell(std::string& cells, std::string_view value, std::string_view rowClass) const;

    Pieces m_body;
    Pieces m_table;
    Pieces m_row;
    Pieces m_titleCell;
    Pieces m_codeCell;
    Pieces m_linkCell;
    CString m_fileUrl;
    CString m_attachUrl;
    bool m_bExpress;
    std::vector<CString> m_header;
    Columns m_columns;
    int m_nRowCount = 0;
};
