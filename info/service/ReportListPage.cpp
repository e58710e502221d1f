#include "info/service/ReportListPage.h"

#include <string>
#include <string_view>
#include <utility>

#include "foundation/TextSplit.h"
#include "info/CQorReplaceText.h"
#include "platform/net/UrlEncodingApi.h"

namespace {

// By ReportListPage's marks.
constexpr std::string_view kMarkTexts[] = {"@@@CODE@@@", "@@@CLASS@@@", "@@@HREFADDRESS@@@", "@@@TITLE@@@"};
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
void AppendEscaped(std::string& out, std::string_view text) {
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
}

CString EncodedLinkPart(const CString& text) { return CString(plat::EncodeUrlPart(text.str())); }

std::string_view AttachmentIcon(const CString& type) {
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
    : m_body(Cut(templates.body, {kCode, kTitle})),
      m_table(Cut(templates.table, {kCode})),
      m_row(Cut(templates.row, {kCode})),
      m_titleCell(Cut(templates.titleCell, {kCode})),
      m_codeCell(Cut(templates.codeCell, {kCode, kClass})),
      m_linkCell(Cut(templates.linkCell, {kCode, kClass, kAddress})),
      m_fileUrl(fileUrl),
      m_attachUrl(attachUrl),
      m_bExpress(express) {}

ReportListPage::Pieces ReportListPage::Cut(const CString& text, std::initializer_list<Mark> marks) {
    Pieces pieces;
    int from = 0;
    for (;;) {
        int at = -1;
        Mark found = kMarkCount;
        for (const Mark mark : marks) {
            const int hit = text.Find(kMarkTexts[mark].data(), from);
            if (hit >= 0 && (at < 0 || hit < at)) {
                at = hit;
                found = mark;
            }
        }
        const int end = at < 0 ? text.GetLength() : at;
        pieces.push_back({text.str().substr(static_cast<std::size_t>(from), static_cast<std::size_t>(end - from)), found});
        if (at < 0) return pieces;
        from = at + static_cast<int>(kMarkTexts[found].size());
    }
}

std::size_t ReportListPage::FilledLength(const Pieces& pieces, const Values& values) {
    std::size_t length = 0;
    for (const Piece& piece : pieces) length += piece.text.size() + (piece.mark != kMarkCount ? values[piece.mark].size() : 0);
    return length;
}

void ReportListPage::Fill(std::string& out, const Pieces& pieces, const Values& values) {
    for (const Piece& piece : pieces) {
        out += piece.text;
        if (piece.mark != kMarkCount) out += values[piece.mark];
    }
}

ReportListPage::Outcome ReportListPage::BuildRows(const CString& answer, CString& rows, const Progress& progress) {
    rows.Empty();
    std::vector<CString> lines;
    std::string out;
    if (CQorReplaceText::SplitString(answer, kLineBreak, lines) <= 1 || !ReadHeader(lines[0], out)) {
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
        AppendRow(report, out);
    }
    rows = CString(std::move(out));
    return Outcome::Built;
}

CString ReportListPage::Page(const CString& rows, const CString& title) const {
    // The rows are most of the page: each text is made in one piece of memory.
    const Values tableValues{rows.str()};
    std::string table;
    table.reserve(FilledLength(m_table, tableValues));
    Fill(table, m_table, tableValues);
    const Values pageValues{table, {}, {}, title.str()};
    std::string page;
    page.reserve(FilledLength(m_body, pageValues));
    Fill(page, m_body, pageValues);
    return CString(std::move(page));
}

bool ReportListPage::ReadHeader(const CString& line, std::string& out) {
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
    std::string cells;
    for (int column = 0; column < static_cast<int>(m_header.size()); ++column) {
        CString code = m_header[column];
        code.Trim();
        for (const Known& known : kKnown) {
            if (code.CompareNoCase(known.code) != 0) continue;
            m_columns.*known.place = column;
            if (known.caption != nullptr) {
                Fill(cells, m_titleCell, {known.caption});
                cells += kLineBreak;
            }
        }
    }
    if (m_columns.bt < 0 || m_columns.wj < 0) return false;
    Fill(out, m_row, {cells});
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

void ReportListPage::AppendRow(const Report& report, std::string& out) {
    CString type = FieldAt(report.fields, m_columns.lx);
    if (type.IsEmpty()) type = "0";
    const std::string_view rowClass = m_nRowCount % 2 == 1 ? "lb5" : "lb6";
    const CString attachment = FieldAt(report.fields, m_columns.wzwj);
    const CString file = EncodedLinkPart(report.wj);
    std::string cells;
    std::string text;
    for (int column = 0; column < static_cast<int>(m_header.size()); ++column) {
        if (column == m_columns.wj || column == m_columns.lx) continue;
        if (column == m_columns.bt) {
            if (report.wj.IsEmpty()) continue;
            const CString address = CQorReplaceText::ReplaceText(m_fileUrl, "[WJ]", file) + kLinkMark + file + "&" +
                                    (m_bExpress ? CString("0") : EncodedLinkPart(type));
            text.clear();
            AppendEscaped(text, report.title.str());
            AppendLinkCell(cells, text, address.str(), rowClass);
        } else if (column == m_columns.wzwj) {
            if (attachment.IsEmpty() || m_attachUrl.IsEmpty()) {
                AppendCodeCell(cells, {}, rowClass);
            } else {
                const CString encodedType = EncodedLinkPart(type);
                CString address = CQorReplaceText::ReplaceText(m_attachUrl, "[WZWJ]", EncodedLinkPart(attachment));
                address = CQorReplaceText::ReplaceText(address, "[LX]", encodedType);
                AppendLinkCell(cells, AttachmentIcon(type), (address + kLinkMark + file + "&" + encodedType).str(),
                               rowClass);
            }
        } else if (column == m_columns.bbrq || column == m_columns.cc || column == m_columns.zz ||
                   column == m_columns.pj || column == m_columns.code || column == m_columns.jc) {
            text.clear();
            AppendEscaped(text, FieldAt(report.fields, column).str());
            AppendCodeCell(cells, text, rowClass);
        } else {
            continue;
        }
        cells += kLineBreak;
    }
    ++m_nRowCount;
    Fill(out, m_row, {cells});
    out += kLineBreak;
}

void ReportListPage::AppendLinkCell(std::string& cells, std::string_view text, std::string_view address,
                                    std::string_view rowClass) const {
    Fill(cells, m_linkCell, {text, rowClass, address});
}

void ReportListPage::AppendCodeCell(std::string& cells, std::string_view value, std::string_view rowClass) const {
    Fill(cells, m_codeCell, {value, rowClass});
}
