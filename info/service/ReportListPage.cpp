#include "info/service/ReportListPage.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "foundation/TextSplit.h"
#include "info/CQorReplaceText.h"
#include "platform/net/UrlEncodingApi.h"

namespace {

// By ReportListPage's marks.
constexpr std::string_view kMarkTexts[] = {"@@@CODE@@@", "@@@CLASS@@@", "@@@HREFADDRESS@@@", "@@@TITLE@@@",
                                           "[WJ]",       "[WZWJ]",      "[LX]"};
constexpr std::string_view kLineBreak = "\r\n";
constexpr char kLinkMark[] = "&KXINFOKXURL&";
constexpr int kFewestColumns = 4;
// The attachment icons by type; any other type shows the PDF one.
constexpr std::string_view kAttachmentIcons[] = {
    "<IMG boder:none border=0 height=16 width=16 src=\"images\\图标TXT.bmp\">",
    "<IMG boder:none border=0 height=16 width=16 src=\"images\\图标HTM.bmp\">",
    "<IMG boder:none border=0 height=16 width=16 src=\"images\\图标PDF.bmp\">",
    "<IMG boder:none border=0 height=16 width=16 src=\"images\\图标DOC.bmp\">",
    "<IMG boder:none border=0 height=16 width=16 src=\"images\\图标XLS.bmp\">",
};
constexpr int kPdfIcon = 2;
// The separators the answer is cut at lie below every second byte of a
// double-byte character, so they are searched for byte by byte.
constexpr char kQuote = '"';
constexpr char kComma = ',';
constexpr std::string_view kTripleQuote = "\"\"\"";
constexpr std::string_view kEmptyQuoted = "\"\"";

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

std::string_view AttachmentIcon(std::string_view type) {
    const bool known = type.size() == 1 && type[0] >= '0' && type[0] <= '4';
    return kAttachmentIcons[known ? type[0] - '0' : kPdfIcon];
}

std::string_view FieldAt(const std::vector<std::string_view>& fields, int column) {
    return column >= 0 && column < static_cast<int>(fields.size()) ? fields[static_cast<std::size_t>(column)]
                                                                    : std::string_view();
}

// The text cut at every separator, empty pieces kept.
void CutAt(std::string_view text, char separator, std::vector<std::string_view>& pieces) {
    pieces.clear();
    for (std::size_t from = 0;;) {
        const std::size_t at = text.find(separator, from);
        pieces.push_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos) return;
        from = at + 1;
    }
}

// The answer's lines; a last line break ends the last line. None without
// a line break.
std::vector<std::string_view> AnswerLines(std::string_view answer) {
    std::vector<std::string_view> lines;
    for (std::size_t from = 0; from < answer.size();) {
        const std::size_t at = answer.find(kLineBreak, from);
        if (at == std::string_view::npos) {
            if (!lines.empty()) lines.push_back(answer.substr(from));
            break;
        }
        lines.push_back(answer.substr(from, at - from));
        from = at + kLineBreak.size();
    }
    return lines;
}

// Two empty pieces between quotes: three quotes in a row.
bool HasTripleQuote(const std::vector<std::string_view>& pieces) {
    for (std::size_t i = 1; i + 2 < pieces.size(); ++i) {
        if (pieces[i].empty() && pieces[i + 1].empty()) return true;
    }
    return false;
}

// Three quotes in a row read as two.
void AppendWithoutTripleQuotes(std::string& out, std::string_view text) {
    for (std::size_t from = 0;;) {
        const std::size_t at = text.find(kTripleQuote, from);
        out.append(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos) return;
        out += kEmptyQuoted;
        from = at + kTripleQuote.size();
    }
}

}  // namespace

ReportListPage::Templates ReportListPage::Templates::Load() {
    const CString text = CQorReplaceText::ReadTemplate();
    const auto section = [&text](LPCTSTR tag) { return CQorReplaceText::TemplateSectionOf(text, tag); };
    return {section("[HTML_BODY]"),  section("[BODY_TABLE]"),   section("[TABLE_TR]"),
            section("[TABLE_TITLETD]"), section("[TABLE_CODETD]"), section("[TABLE_HREFTD]")};
}

ReportListPage::ReportListPage(Templates templates, const CString& fileUrl, const CString& attachUrl, bool express)
    : m_body(Cut(templates.body, {kCode, kTitle})),
      m_table(Cut(templates.table, {kCode})),
      m_row(Cut(templates.row, {kCode})),
      m_titleCell(Cut(templates.titleCell, {kCode})),
      m_codeCell(Cut(templates.codeCell, {kCode, kClass})),
      m_linkCell(Cut(templates.linkCell, {kCode, kClass, kAddress})),
      m_fileUrl(Cut(fileUrl, {kFile})),
      m_attachUrl(Cut(attachUrl, {kAttachment, kType})),
      m_bAttachLinks(!attachUrl.IsEmpty()),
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

std::string_view ReportListPage::Values::At(Mark mark) const {
    switch (mark) {
        case kCode: return code;
        case kClass: return rowClass;
        case kAddress: return address;
        case kTitle: return title;
        case kFile: return file;
        case kAttachment: return attachment;
        case kType: return type;
        default: return {};
    }
}

std::size_t ReportListPage::FilledLength(const Pieces& pieces, const Values& values) {
    std::size_t length = 0;
    for (const Piece& piece : pieces) length += piece.text.size() + (piece.mark != kMarkCount ? values.At(piece.mark).size() : 0);
    return length;
}

template <class Code>
void ReportListPage::FillAround(std::string& out, const Pieces& pieces, const Values& values, const Code& code) {
    for (const Piece& piece : pieces) {
        out += piece.text;
        if (piece.mark == kCode) {
            code(out);
        } else if (piece.mark != kMarkCount) {
            out += values.At(piece.mark);
        }
    }
}

void ReportListPage::Fill(std::string& out, const Pieces& pieces, const Values& values) {
    FillAround(out, pieces, values, [&values](std::string& text) { text += values.code; });
}

ReportListPage::Outcome ReportListPage::BuildRows(const CString& answer, CString& rows, const Progress& progress) {
    rows.Empty();
    const std::vector<std::string_view> lines = AnswerLines(answer.str());
    std::string out;
    if (lines.size() <= 1 || !ReadHeader(CString(lines[0]), out)) return Outcome::NoTitles;
    const int count = static_cast<int>(lines.size());
    int shown = -1;
    Report report;
    for (int line = 1; line < count; ++line) {
        const int percent = line * 100 / count;
        if (progress && percent != shown && !progress(percent)) return Outcome::Stopped;
        shown = percent;
        if (lines[static_cast<std::size_t>(line)].empty()) continue;
        ReadReport(lines[static_cast<std::size_t>(line)], report);
        // A line break inside a value: the line goes on in the next one.
        if (report.fields.size() + 1 < m_header.size() && line + 1 < count) {
            report.joined = lines[static_cast<std::size_t>(line)];
            while (report.fields.size() + 1 < m_header.size() && line + 1 < count) {
                report.joined.append(kLineBreak).append(lines[static_cast<std::size_t>(++line)]);
                ReadReport(report.joined, report);
                if (report.fields.size() > m_header.size()) {
                    ReadReport(lines[static_cast<std::size_t>(line)], report);
                    break;
                }
            }
        }
        AppendRow(report, out);
    }
    rows = CString(std::move(out));
    return Outcome::Built;
}

CString ReportListPage::Page(const CString& rows, const CString& title) const {
    const Values tableValues{.code = rows.str()};
    const Values pageValues{.title = title.str()};
    // The rows are most of the page: it is made in one piece of memory.
    std::string page;
    page.reserve(FilledLength(m_body, pageValues) + FilledLength(m_table, tableValues));
    FillAround(page, m_body, pageValues, [&](std::string& out) { Fill(out, m_table, tableValues); });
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
                Fill(cells, m_titleCell, {.code = known.caption});
                cells += kLineBreak;
            }
        }
    }
    if (m_columns.bt < 0 || m_columns.wj < 0) return false;
    Fill(out, m_row, {.code = cells});
    m_nRowCount = 1;
    return true;
}

void ReportListPage::ReadReport(std::string_view line, Report& report) const {
    report.wj.clear();
    report.title.clear();
    report.text = line;
    std::vector<std::string_view>& pieces = report.fields;
    CutAt(report.text, kQuote, pieces);
    if (HasTripleQuote(pieces)) {
        report.unquoted.clear();
        AppendWithoutTripleQuotes(report.unquoted, line);
        report.text = report.unquoted;
        CutAt(report.text, kQuote, pieces);
    }
    if (pieces.size() >= 3) {
        // Between the first and the last quote: the quoted file identifier
        // (when its quote opens its field) and the title. They leave an
        // empty quoted value in their place.
        const std::size_t last = pieces.size() - 1;
        std::size_t piece = 1;
        std::string& rest = report.rest;
        rest.assign(pieces[0]).append(kEmptyQuoted);
        if (m_columns.wj < m_columns.bt && std::count(pieces[0].begin(), pieces[0].end(), kComma) == m_columns.wj) {
            while (piece < last && pieces[piece].empty()) ++piece;
            if (piece < last) report.wj = pieces[piece];
            if (piece + 1 < last) rest.append(pieces[piece + 1]).append(kEmptyQuoted);
            piece += 2;
        }
        for (; piece < last; ++piece) report.title.append(pieces[piece].empty() ? kEmptyQuoted : pieces[piece]);
        rest += pieces[last];
        report.text = rest;
    }
    CutAt(report.text, kComma, report.fields);
    if (report.title.empty()) report.title = FieldAt(report.fields, m_columns.bt);
    if (report.wj.empty()) report.wj = FieldAt(report.fields, m_columns.wj);
}

void ReportListPage::AppendRow(Report& report, std::string& out) {
    FillAround(out, m_row, {}, [&](std::string& cells) { AppendCells(report, cells); });
    out += kLineBreak;
    ++m_nRowCount;
}

void ReportListPage::AppendCells(Report& report, std::string& cells) const {
    std::string_view type = FieldAt(report.fields, m_columns.lx);
    if (type.empty()) type = "0";
    const std::string encodedType = plat::EncodeUrlPart(type);
    const std::string_view rowClass = m_nRowCount % 2 == 1 ? "lb5" : "lb6";
    const std::string_view attachment = FieldAt(report.fields, m_columns.wzwj);
    const std::string file = plat::EncodeUrlPart(report.wj);
    std::string& address = report.address;
    for (int column = 0; column < static_cast<int>(m_header.size()); ++column) {
        if (column == m_columns.wj || column == m_columns.lx) continue;
        address.clear();
        if (column == m_columns.bt) {
            if (report.wj.empty()) continue;
            Fill(address, m_fileUrl, {.file = file});
            address.append(kLinkMark).append(file).append("&").append(m_bExpress ? std::string_view("0") : encodedType);
            FillAround(cells, m_linkCell, {.rowClass = rowClass, .address = address},
                       [&report](std::string& out) { AppendEscaped(out, report.title); });
        } else if (column == m_columns.wzwj) {
            if (attachment.empty() || !m_bAttachLinks) {
                Fill(cells, m_codeCell, {.rowClass = rowClass});
            } else {
                Fill(address, m_attachUrl, {.attachment = plat::EncodeUrlPart(attachment), .type = encodedType});
                address.append(kLinkMark).append(file).append("&").append(encodedType);
                Fill(cells, m_linkCell, {.code = AttachmentIcon(type), .rowClass = rowClass, .address = address});
            }
        } else if (column == m_columns.bbrq || column == m_columns.cc || column == m_columns.zz ||
                   column == m_columns.pj || column == m_columns.code || column == m_columns.jc) {
            const std::string_view value = FieldAt(report.fields, column);
            FillAround(cells, m_codeCell, {.rowClass = rowClass}, [value](std::string& out) { AppendEscaped(out, value); });
        } else {
            continue;
        }
        cells += kLineBreak;
    }
}
