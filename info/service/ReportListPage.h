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
    // The placeholders a template or link address may hold.
    enum Mark { kCode, kClass, kAddress, kTitle, kFile, kAttachment, kType, kMarkCount };
    // A template's text up to a placeholder (kMarkCount after the last).
    struct Piece {
        std::string text;
        Mark mark = kMarkCount;
    };
    using Pieces = std::vector<Piece>;
    // What each placeholder is filled with.
    struct Values {
        std::string_view code = {};
        std::string_view rowClass = {};
        std::string_view address = {};
        std::string_view title = {};
        std::string_view file = {};
        std::string_view attachment = {};
        std::string_view type = {};

        std::string_view At(Mark mark) const;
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
    // memory is made once.
    struct Report {
        // The line with its quoted values taken out, and its fields.
        std::string_view text;
        std::vector<std::string_view> fields;
        std::string wj;
        std::string title;
        // Where the line is kept when it has to be changed: three quotes
        // made two, the quoted values taken out.
        std::string unquoted;
        std::string rest;
        // A line going on in the next ones.
        std::string joined;
        std::string address;
    };

    // The template cut at the placeholders it is filled with.
    static Pieces Cut(const CString& text, std::initializer_list<Mark> marks);
    static std::size_t FilledLength(const Pieces& pieces, const Values& values);
    static void Fill(std::string& out, const Pieces& pieces, const Values& values);
    // As Fill, with what code(out) writes in place of "@@@CODE@@@".
    template <class Code>
    static void FillAround(std::string& out, const Pieces& pieces, const Values& values, const Code& code);
    bool ReadHeader(const CString& line, std::string& out);
    void ReadReport(std::string_view line, Report& report) const;
    void AppendRow(Report& report, std::string& out);
    void AppendCells(Report& report, std::string& out) const;

    Pieces m_body;
    Pieces m_table;
    Pieces m_row;
    Pieces m_titleCell;
    Pieces m_codeCell;
    Pieces m_linkCell;
    Pieces m_fileUrl;
    Pieces m_attachUrl;
    bool m_bAttachLinks;
    bool m_bExpress;
    std::vector<CString> m_header;
    Columns m_columns;
    int m_nRowCount = 0;
};
