#include "info/service/ReportListPage.h"

#include <string>
#include <utility>

#include "foundation/TextSplit.h"
#include "info/CQorReplaceText.h"
#include "platform/net/UrlEncodingApi.h"

namespace {

constexpr char kCodeMark[] = "@@@CODE@@@";
constexpr char kClassMark[] = "@@@CLASS@@@";
constexpr char kAddressMark[] = "@@@HREFADDRESS@@@";
constexpr char kTitleMark[] = "@@@TITLE@@@";
constexpr char kLineBreak[] = "\r\n";
constexpr char kLinkMark[] = "&KXINFOKXURL&";
constexpr int kFewestColumns = 4;
// The attachment icons by type; any other type shows the PDF one.
constexpr const char* kAttachmentIcons[] = {
    "<IMG boder:none border=0 height=16 width=16 src=\"images\\图标TXT.bmp\">",
    "<IMG boder:none border=0 height=16 width=16 src=\"images\\图标HTM.bmp\">",
    "<IMG boder:none border=0 height=16 width=16 src=\"images\\图标PDF.bmp\">",
    "<IMG boder:none border=0 height=16 width=16 src=\"images\\图标DOC.bmp\">",
    "<IMG boder:none border=0 height=16 width=16 src=\"images\\图标XLS.bmp\">",
};
constexpr int kPdfIcon = 2;

// Server text as it may stand in an HTML cell.
CString EscapedCellText(const CString& text) {
    std::string escaped;
    escaped.reserve(static_cast<std::size_t>(text.GetLength()));
    for (const char c : text.str()) {
        switch (c) {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '"': escaped += "&quot;"; break;
            case '\'': escaped += "&#39;"; break;
            default: escaped += c;
        }
    }
    return CString(std::move(escaped));
}

CString EncodedLinkPart(const CString& text) { return CString(plat::EncodeUrlPart(text.str())); }

CString AttachmentIcon(const CString& type) {
    const bool known = type.GetLength() == 1 && type[0] >= '0' && type[0] <= '4';
    return kAttachmentIcons[known ? type[0] - '0' : kPdfIcon];
}

CString FieldAt(const std::vector<CString>& fields, int column) {
    return column >= 0 && column < static_cast<int>(fields.size()) ? fields[column] : CString();
}

int CommaCount(const CString& text) {
    int count = 0;
    for (const char c : text.str()) count += c == ',' ? 1 : 0;
    return count;
}

}  // namespace

ReportListPage::Templates ReportListPage::Templates::Load() {
    return {CQorReplaceText::GetTemplateSection("[HTML_BODY]"),    CQorReplaceText::GetTemplateSection("[BODY_TABLE]"),
            CQorReplaceText::GetTemplateSection("[TABLE_TR]"),     CQorReplaceText::GetTemplateSection("[TABLE_TITLETD]"),
            CQorReplaceText::GetTemplateSection("[TABLE_CODETD]"), CQorReplaceText::GetTemplateSection("[TABLE_HREFTD]")};
}

ReportListPage::ReportListPage(Templates templates, const CString& fileUrl, const CString& attachUrl, bool express)
    : m_templates(std::move(templates)), m_fileUrl(fileUrl), m_attachUrl(attachUrl), m_bExpress(express) {}

ReportListPage::Outcome ReportListPage::BuildRows(const CString& answer, CString& rows, const Progress& progress) {
    rows.Empty();
    std::vector<CString> lines;
    CString headerRow;
    if (CQorReplaceText::SplitString(answer, kLineBreak, lines) <= 1 || !ReadHeader(lines[0], headerRow)) {
        return Outcome::NoTitles;
    }
    const int count = static_cast<int>(lines.size());
    int shown = -1;
    for (int line = 1; line < count; ++line) {
        const int percent = line * 100 / count;
        if (progress && percent != shown && !progress(percent)) return Outcome::Stopped;
        shown = percent;
        if (lines[line].IsEmpty()) continue;
        CString text = lines[line];
        Report report = ReadReport(text);
        // A line break inside a value: the line goes on in the next one.
        while (report.fields.size() + 1 < m_header.size() && line + 1 < count) {
            text += kLineBreak + lines[++line];
            report = ReadReport(text);
            if (report.fields.size() > m_header.size()) {
                report = ReadReport(lines[line]);
                break;
            }
        }
        rows += ReportRow(report);
    }
    rows = headerRow + rows;
    return Outcome::Built;
}

CString ReportListPage::Page(const CString& rows, const CString& title) const {
    const CString table = CQorReplaceText::ReplaceText(m_templates.table, kCodeMark, rows);
    return CQorReplaceText::ReplaceText(CQorReplaceText::ReplaceText(m_templates.body, kCodeMark, table), kTitleMark,
                                        title);
}

bool ReportListPage::ReadHeader(const CString& line, CString& headerRow) {
    m_columns = Columns();
    m_nRowCount = 0;
    if (::SplitString(line, ",", m_header) < kFewestColumns) return false;
    struct Known {
        const char* code;
        int Columns::*place;
        const char* caption;
    };
    static constexpr Known kKnown[] = {
        {"WJ", &Columns::wj, nullptr},     {"WZWJ", &Columns::wzwj, "附件"}, {"BBRQ", &Columns::bbrq, "日期"},
        {"LX", &Columns::lx, nullptr},     {"BT", &Columns::bt, "标题"},     {"CC", &Columns::cc, "出处"},
        {"ZZ", &Columns::zz, "作者"},      {"PJ", &Columns::pj, "评级"},     {"CODE", &Columns::code, "代码"},
        {"JC", &Columns::jc, "名称"},
    };
    CString cells;
    for (int column = 0; column < static_cast<int>(m_header.size()); ++column) {
        CString code = m_header[column];
        code.Trim();
        for (const Known& known : kKnown) {
            if (code.CompareNoCase(known.code) != 0) continue;
            m_columns.*known.place = column;
            if (known.caption != nullptr) {
                cells += CQorReplaceText::ReplaceText(m_templates.titleCell, kCodeMark, known.caption) + kLineBreak;
            }
        }
    }
    if (m_columns.bt < 0 || m_columns.wj < 0) return false;
    headerRow = CQorReplaceText::ReplaceText(m_templates.row, kCodeMark, cells);
    m_nRowCount = 1;
    return true;
}

ReportListPage::Report ReportListPage::ReadReport(const CString& line) const {
    Report report;
    CString text = line;
    text.Replace("\"\"\"", "\"\"");
    std::vector<CString> pieces;
    ::SplitString(text, "\"", pieces);
    if (pieces.size() >= 3) {
        // Between the first and the last quote: the quoted file identifier
        // (when its quote opens its field) and the title.
        const std::size_t last = pieces.size() - 1;
        std::size_t piece = 1;
        CString rest = pieces[0] + "\"\"";
        if (m_columns.wj < m_columns.bt && CommaCount(pieces[0]) == m_columns.wj) {
            while (piece < last && pieces[piece].IsEmpty()) ++piece;
            if (piece < last) report.wj = pieces[piece];
            if (piece + 1 < last) rest += pieces[piece + 1] + "\"\"";
            piece += 2;
        }
        for (; piece < last; ++piece) report.title += pieces[piece].IsEmpty() ? CString("\"\"") : pieces[piece];
        text = rest + pieces[last];
    }
    ::SplitString(text, ",", report.fields);
    if (report.title.IsEmpty()) report.title = FieldAt(report.fields, m_columns.bt);
    if (report.wj.IsEmpty()) report.wj = FieldAt(report.fields, m_columns.wj);
    return report;
}

CString ReportListPage::ReportRow(const Report& report) {
    CString type = FieldAt(report.fields, m_columns.lx);
    if (type.IsEmpty()) type = "0";
    const CString attachment = FieldAt(report.fields, m_columns.wzwj);
    const CString file = EncodedLinkPart(report.wj);
    CString cells;
    for (int column = 0; column < static_cast<int>(m_header.size()); ++column) {
        if (column == m_columns.wj || column == m_columns.lx) continue;
        if (column == m_columns.bt) {
            if (report.wj.IsEmpty()) continue;
            const CString address = CQorReplaceText::ReplaceText(m_fileUrl, "[WJ]", file) + kLinkMark + file + "&" +
                                    (m_bExpress ? CString("0") : EncodedLinkPart(type));
            cells += LinkCell(EscapedCellText(report.title), address);
        } else if (column == m_columns.wzwj) {
            if (attachment.IsEmpty() || m_attachUrl.IsEmpty()) {
                cells += CodeCell(CString());
            } else {
                const CString encodedType = EncodedLinkPart(type);
                CString address = CQorReplaceText::ReplaceText(m_attachUrl, "[WZWJ]", EncodedLinkPart(attachment));
                address = CQorReplaceText::ReplaceText(address, "[LX]", encodedType);
                cells += LinkCell(AttachmentIcon(type), address + kLinkMark + file + "&" + encodedType);
            }
        } else if (column == m_columns.bbrq || column == m_columns.cc || column == m_columns.zz ||
                   column == m_columns.pj || column == m_columns.code || column == m_columns.jc) {
            cells += CodeCell(EscapedCellText(FieldAt(report.fields, column)));
        } else {
            continue;
        }
        cells += kLineBreak;
    }
    cells.Replace(kClassMark, m_nRowCount % 2 == 1 ? "lb5" : "lb6");
    ++m_nRowCount;
    return CQorReplaceText::ReplaceText(m_templates.row, kCodeMark, cells) + kLineBreak;
}

CString ReportListPage::LinkCell(const CString& text, const CString& address) const {
    return CQorReplaceText::ReplaceText(CQorReplaceText::ReplaceText(m_templates.linkCell, kCodeMark, text),
                                        kAddressMark, address);
}

CString ReportListPage::CodeCell(const CString& value) const {
    return CQorReplaceText::ReplaceText(m_templates.codeCell, kCodeMark, value);
}
