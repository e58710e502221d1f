#pragma once
// The table rows of a report list from the report web server, filled into
// the sections of the template file "Style_HTML.dat". The answer is text
// lines separated by CR LF: the column codes, then one report a line. The
// title (and the file identifier standing before it) may be quoted to
// hold commas; a line with too few fields continues on the next one.
// Cell texts are HTML-escaped and the parts put into links URL-encoded.

#include <functional>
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

    bool ReadHeader(const CString& line, CString& headerRow);
    Report ReadReport(const CString& line) const;
    CString ReportRow(const Report& report);
    CString LinkCell(const CString& text, const CString& address) const;
    CString CodeCell(const CString& value) const;

    Templates m_templates;
    CString m_fileUrl;
    CString m_attachUrl;
    bool m_bExpress;
    std::vector<CString> m_header;
    Columns m_columns;
    int m_nRowCount = 0;
};
