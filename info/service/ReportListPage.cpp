#include "info/service/ReportListPage.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "foundation/TextSplit.h"
#include "info/CQorReplaceText.h"
#include "platform/net/UrlEncodingApi.h"

namespace {

// The placeholders by ReportListPage's slots.
constexpr std::string_view kSlotTexts[] = {"@@@CODE@@@", "@@@CLASS@@@", "@@@HREFADDRESS@@@", "@@@TITLE@@@",
                                           "[WJ]",       "[WZWJ]",      "[LX]"};
constexpr std::string_view kLineBreak = "\r\n";
// After a link's address: the mark, the file and the attachment type
// (0 in express links).
constexpr char kLinkTail[] = "&KXINFOKXURL&[WJ]&[LX]";
constexpr char kExpressLinkTail[] = "&KXINFOKXURL&[WJ]&0";
constexpr int kFewestColumns = 4;
// The room a row's link parts are given from the start.
constexpr std::size_t kLinkPartRoom = 64;
// The attachment icons by type; any other type shows the PDF one.
constexpr std::string_view kAttachmentIcons[] = {
    "<IMG boder:none border=0 height=16 width=16 src=\"images\\图标TXT.bmp\">",
    "<IMG boder:none border=0 height=16 width=16 src=\"images\\图标HTM.bmp\">",
    "<IMG boder:none border=0 height=16 width=16 src=\"images\\图标PDF.bmp\">",
    "<IMG boder:none border=0 height=16 width=16 src=\"images\\图标DOC.bmp\">",
    "<IMG boder:none border=0 height=16 width=16 src=\"images\\图标XLS.bmp\">",
};
constexpr int kPdfIcon = 2;
// The attachment type of a report that names none.
constexpr std::string_view kNoType = "0";
// The separators the answer is cut at lie below every second byte of a
// double-byte character, so they are searched for byte by byte.
constexpr char kQuote = '"';
constexpr char kComma = ',';
constexpr std::string_view kTripleQuote = "\"\"\"";
constexpr std::string_view kEmptyQuoted = "\"\"";

// The entities of the bytes that may not stand as they are in an HTML
// cell, by the index kEntityOf gives (0: the byte stands).
constexpr std::string_view kEntities[] = {{}, "&amp;", "&lt;", "&gt;", "&quot;", "&#39;"};
constexpr auto kEntityOf = [] {
    std::array<unsigned char, 256> entityOf{};
    entityOf['&'] = 1;
    entityOf['<'] = 2;
    entityOf['>'] = 3;
    entityOf['"'] = 4;
    entityOf['\''] = 5;
    return entityOf;
}();

bool NeedsEntity(char c) { return kEntityOf[static_cast<unsigned char>(c)] != 0; }

// The first byte from at on that needs an entity, or end. Most text needs
// none: four bytes are looked at in each step.
const char* NextToEscape(const char* at, const char* const end) {
    for (; end - at >= 4; at += 4) {
        if (NeedsEntity(at[0]) || NeedsEntity(at[1]) || NeedsEntity(at[2]) || NeedsEntity(at[3])) break;
    }
    while (at != end && !NeedsEntity(*at)) ++at;
    return at;
}

// Server text as it may stand in an HTML cell: the runs that need nothing
// are appended whole. No byte escaped lies in a double-byte character.
void AppendEscaped(std::string& out, std::string_view text) {
    const char* run = text.data();
    const char* const end = run + text.size();
    for (;;) {
        const char* const at = NextToEscape(run, end);
        out.append(run, static_cast<std::size_t>(at - run));
        if (at == end) return;
        out.append(kEntities[kEntityOf[static_cast<unsigned char>(*at)]]);
        run = at + 1;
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

constexpr std::uint64_t kEveryByte = 0x0101010101010101;
constexpr std::uint64_t kLowBits = 0x7F7F7F7F7F7F7F7F;

// 0x80 in each byte of the word that is c, 0 in the others.
std::uint64_t BytesEqual(std::uint64_t word, char c) {
    const std::uint64_t x = word ^ (kEveryByte * static_cast<unsigned char>(c));
    return ~(((x & kLowBits) + kLowBits) | x | kLowBits);
}

void PushOffsets(std::uint64_t found, std::size_t base, std::vector<std::uint32_t>& offsets) {
    for (; found != 0; found &= found - 1) {
        offsets.push_back(static_cast<std::uint32_t>(base + static_cast<std::size_t>(std::countr_zero(found)) / 8));
    }
}

// The offsets of the text's quotes and commas, in order, found eight bytes
// at a time: the fields are short and a search call per field costs more
// than the field.
void FindSeparators(std::string_view text, std::vector<std::uint32_t>& quotes, std::vector<std::uint32_t>& commas) {
    static_assert(std::endian::native == std::endian::little, "the first byte of a word is its lowest");
    quotes.clear();
    commas.clear();
    const auto find = [&](std::uint64_t word, std::size_t base) {
        PushOffsets(BytesEqual(word, kQuote), base, quotes);
        PushOffsets(BytesEqual(word, kComma), base, commas);
    };
    const std::size_t whole = text.size() / 8 * 8;
    std::uint64_t word = 0;
    for (std::size_t base = 0; base < whole; base += 8) {
        std::memcpy(&word, text.data() + base, sizeof word);
        find(word, base);
    }
    if (whole == text.size()) return;
    // The last word is filled up with zero bytes, which are neither; it is
    // put together byte by byte, as a copy of a few bytes read back as one
    // word stalls.
    word = 0;
    for (std::size_t at = text.size(); at-- > whole;) word = word << 8 | static_cast<unsigned char>(text[at]);
    find(word, whole);
}

// The text's part from..to cut at the separator offsets in it, empty
// pieces kept, after the pieces there are. next is the index of the first
// offset not before from, and is left at the first not before to.
void AppendCut(std::string_view text, std::size_t from, std::size_t to, const std::vector<std::uint32_t>& offsets,
               std::size_t& next, std::vector<std::string_view>& pieces) {
    for (; next < offsets.size() && offsets[next] < to; ++next) {
        pieces.push_back(text.substr(from, offsets[next] - from));
        from = offsets[next] + 1;
    }
    pieces.push_back(text.substr(from, to - from));
}

// The text's fields: it cut at its commas.
void CutFields(std::string_view text, const std::vector<std::uint32_t>& commas, std::vector<std::string_view>& fields) {
    fields.clear();
    std::size_t next = 0;
    AppendCut(text, 0, text.size(), commas, next, fields);
}

// The fields of the text's segments as if joined by an empty quoted value
// each, without joining them: when every quoted value fills its field
// alone, each joint is a field of its own. False when one does not.
bool CutSegments(std::string_view text, const std::vector<std::uint32_t>& commas, const std::string_view* segments,
                 std::size_t count, std::vector<std::string_view>& fields) {
    fields.clear();
    std::size_t next = 0;
    for (std::size_t segment = 0; segment < count; ++segment) {
        const std::size_t first = fields.size();
        const auto from = static_cast<std::size_t>(segments[segment].data() - text.data());
        // The commas inside quoted values are passed over.
        while (next < commas.size() && commas[next] < from) ++next;
        AppendCut(text, from, from + segments[segment].size(), commas, next, fields);
        const bool inner = segment > 0 && segment + 1 < count;
        if (segment > 0) {
            // The segment's first field goes on the joint before it.
            if (!fields[first].empty() || (inner && fields.size() - first < 2)) return false;
            fields.erase(fields.begin() + static_cast<std::ptrdiff_t>(first));
        }
        if (segment + 1 < count) {
            if (!fields.back().empty()) return false;
            fields.back() = kEmptyQuoted;
        }
    }
    return true;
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

// Three quotes in a row, by the quotes' offsets.
bool HasTripleQuote(const std::vector<std::uint32_t>& quotes) {
    for (std::size_t i = 2; i < quotes.size(); ++i) {
        if (quotes[i] == quotes[i - 2] + 2) return true;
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

// The text before the quote of that index, after the one before it (the
// quotes' count: after the last).
std::string_view QuotePiece(std::string_view text, const std::vector<std::uint32_t>& quotes, std::size_t index) {
    const std::size_t from = index == 0 ? 0 : quotes[index - 1] + 1;
    return text.substr(from, (index < quotes.size() ? quotes[index] : text.size()) - from);
}

// The title from the quote pieces from the first title piece up to the
// last quote; an empty piece (two quotes in a row) stands for two quotes.
// Made in title only when it is of several pieces.
std::string_view QuotedTitle(std::string_view text, const std::vector<std::uint32_t>& quotes, std::size_t first,
                             std::string& title) {
    const std::size_t last = quotes.size();
    if (first >= last) return {};
    const auto piece = [&](std::size_t index) {
        const std::string_view between = QuotePiece(text, quotes, index);
        return between.empty() ? kEmptyQuoted : between;
    };
    if (first + 1 == last) return piece(first);
    title.clear();
    for (std::size_t index = first; index < last; ++index) title.append(piece(index));
    return title;
}

// A row of ReportListPage::m_rows.
std::size_t RowIndex(bool odd, bool titled, bool attachLinked) {
    return (odd ? 0 : 4) + (titled ? 2 : 0) + (attachLinked ? 1 : 0);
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
      m_bAttachLinks(!attachUrl.IsEmpty()) {
    const Pieces fileLink = Joined(Cut(fileUrl, {kFile}), Cut(express ? kExpressLinkTail : kLinkTail, {kFile, kType}));
    const Pieces attachLink = Joined(Cut(attachUrl, {kAttachment, kType}), Cut(kLinkTail, {kFile, kType}));
    m_rowCells[0] = CellsOf("lb5", templates, fileLink, attachLink);
    m_rowCells[1] = CellsOf("lb6", templates, fileLink, attachLink);
    // Past the room a string keeps in itself, so the parts are allocated
    // even when the page is on the stack.
    for (std::string* part : {&m_file, &m_type, &m_attachment}) part->reserve(kLinkPartRoom);
}

ReportListPage::Pieces ReportListPage::Cut(const CString& text, std::initializer_list<Slot> slots) {
    Pieces pieces;
    int from = 0;
    for (;;) {
        int at = -1;
        int found = kNone;
        for (const Slot slot : slots) {
            const int hit = text.Find(kSlotTexts[slot].data(), from);
            if (hit >= 0 && (at < 0 || hit < at)) {
                at = hit;
                found = slot;
            }
        }
        const int end = at < 0 ? text.GetLength() : at;
        pieces.push_back({text.str().substr(static_cast<std::size_t>(from), static_cast<std::size_t>(end - from)), found});
        if (at < 0) return pieces;
        from = at + static_cast<int>(kSlotTexts[found].size());
    }
}

ReportListPage::Pieces ReportListPage::Substitute(const Pieces& pieces, int slot, const Pieces& inner) {
    Pieces out;
    std::string text;
    const auto close = [&out, &text](int at) {
        out.push_back({std::move(text), at});
        text.clear();
    };
    for (const Piece& piece : pieces) {
        text += piece.text;
        if (piece.slot != slot) {
            close(piece.slot);
            continue;
        }
        for (const Piece& part : inner) {
            text += part.text;
            // The inner text after its last placeholder goes on with the outer one.
            if (part.slot != kNone) close(part.slot);
        }
    }
    return out;
}

ReportListPage::Pieces ReportListPage::Joined(Pieces front, const Pieces& back) {
    front.back().text += back.front().text;
    front.back().slot = back.front().slot;
    front.insert(front.end(), back.begin() + 1, back.end());
    return front;
}

ReportListPage::CellTemplates ReportListPage::CellsOf(std::string_view rowClass, const Templates& templates,
                                                      const Pieces& fileLink, const Pieces& attachLink) {
    const Pieces classText{{std::string(rowClass), kNone}};
    const Pieces lineBreak{{std::string(kLineBreak), kNone}};
    const Pieces link = Substitute(Cut(templates.linkCell, {kCode, kClass, kAddress}), kClass, classText);
    return {Joined(Substitute(link, kAddress, fileLink), lineBreak), Joined(Substitute(link, kAddress, attachLink), lineBreak),
            Joined(Substitute(Cut(templates.codeCell, {kCode, kClass}), kClass, classText), lineBreak)};
}

template <class SlotFill>
void ReportListPage::Fill(std::string& out, const Pieces& pieces, const SlotFill& fill) {
    for (const Piece& piece : pieces) {
        out += piece.text;
        if (piece.slot != kNone) fill(out, piece.slot);
    }
}

template <class SlotLength>
std::size_t ReportListPage::FilledLength(const Pieces& pieces, const SlotLength& slotLength) {
    std::size_t length = 0;
    for (const Piece& piece : pieces) length += piece.text.size() + (piece.slot != kNone ? slotLength(piece.slot) : 0);
    return length;
}

ReportListPage::Outcome ReportListPage::BuildRows(const CString& answer, CString& rows, const Progress& progress) {
    rows.Empty();
    std::string out;
    const Outcome outcome = AppendRows(answer.str(), out, progress, 0);
    if (outcome == Outcome::Built) rows = CString(std::move(out));
    return outcome;
}

ReportListPage::Outcome ReportListPage::BuildPage(const CString& answer, const CString& title, CString& page,
                                                  const Progress& progress) {
    page.Empty();
    Outcome outcome = Outcome::Built;
    std::size_t rowsAt = std::string::npos;
    std::size_t rowsLength = 0;
    std::string text = Wrapped(title, 0, [&](std::string& out) {
        // A template naming the rows twice has them twice.
        if (rowsAt != std::string::npos) {
            out.append(out, rowsAt, rowsLength);
            return;
        }
        rowsAt = out.size();
        outcome = AppendRows(answer.str(), out, progress, WrappedLength(title, 0));
        rowsLength = out.size() - rowsAt;
    });
    if (outcome == Outcome::Built && rowsLength != 0) page = CString(std::move(text));
    return outcome;
}

CString ReportListPage::Page(const CString& rows, const CString& title) const {
    return CString(Wrapped(title, rows.str().size(), [&rows](std::string& out) { out += rows.str(); }));
}

std::size_t ReportListPage::WrappedLength(const CString& title, std::size_t rowsLength) const {
    const auto tableLength = [rowsLength](int) { return rowsLength; };
    return FilledLength(m_body, [&](int slot) { return slot == kTitle ? title.str().size() : FilledLength(m_table, tableLength); });
}

template <class Rows>
std::string ReportListPage::Wrapped(const CString& title, std::size_t rowsLength, const Rows& rows) const {
    std::string page;
    page.reserve(WrappedLength(title, rowsLength));
    Fill(page, m_body, [&](std::string& out, int slot) {
        if (slot == kTitle) {
            out += title.str();
        } else {
            Fill(out, m_table, [&rows](std::string& table, int) { rows(table); });
        }
    });
    return page;
}

ReportListPage::Outcome ReportListPage::AppendRows(std::string_view answer, std::string& out, const Progress& progress,
                                                   std::size_t after) {
    const std::vector<std::string_view> lines = AnswerLines(answer);
    if (lines.size() <= 1 || !ReadHeader(CString(lines[0]), out)) return Outcome::NoTitles;
    const int count = static_cast<int>(lines.size());
    // Escapes and links make the values longer than in the answer; memory
    // reserved and never written costs nothing.
    const auto none = [](int) { return std::size_t{0}; };
    std::size_t rowLength = 0;
    for (const Pieces& row : m_rows) rowLength = std::max(rowLength, FilledLength(row, none));
    out.reserve(out.size() + 2 * answer.size() + lines.size() * rowLength + after);
    // The progress is told the percentage whenever it has grown.
    int nextPercent = 0;
    Report report;
    for (int line = 1; line < count; ++line) {
        if (progress && line * 100 >= nextPercent * count) {
            const int percent = line * 100 / count;
            if (!progress(percent)) return Outcome::Stopped;
            nextPercent = percent + 1;
        }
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
    return Outcome::Built;
}

bool ReportListPage::ReadHeader(const CString& line, std::string& out) {
    m_columns = Columns();
    m_rows.clear();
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
                Fill(cells, m_titleCell, [&known](std::string& text, int) { text += known.caption; });
                cells += kLineBreak;
            }
        }
    }
    if (m_columns.bt < 0 || m_columns.wj < 0) return false;
    Fill(out, m_row, [&cells](std::string& text, int) { text += cells; });
    m_nRowCount = 1;
    m_rows.resize(RowIndex(false, true, true) + 1);
    for (const bool odd : {true, false}) {
        for (const bool titled : {true, false}) {
            for (const bool attachLinked : {true, false}) {
                m_rows[RowIndex(odd, titled, attachLinked)] = RowTemplate(m_rowCells[odd ? 0 : 1], titled, attachLinked);
            }
        }
    }
    return true;
}

ReportListPage::Pieces ReportListPage::RowTemplate(const CellTemplates& cells, bool titled, bool attachLinked) const {
    const auto slotText = [](int slot) { return Pieces{{std::string(), slot}, {std::string(), kNone}}; };
    const Pieces noText{{std::string(), kNone}};
    Pieces row = noText;
    // A code given twice has its cell in the last of its columns only.
    const Columns& at = m_columns;
    for (int column = 0; column < static_cast<int>(m_header.size()); ++column) {
        if (column == at.wj || column == at.lx) continue;
        if (column == at.bt) {
            if (titled) row = Joined(row, Substitute(cells.title, kCode, slotText(kReportTitle)));
        } else if (column == at.wzwj) {
            row = Joined(row, attachLinked ? Substitute(cells.attachment, kCode, slotText(kIcon))
                                           : Substitute(cells.text, kCode, noText));
        } else if (column == at.bbrq || column == at.cc || column == at.zz || column == at.pj || column == at.code ||
                   column == at.jc) {
            row = Joined(row, Substitute(cells.text, kCode, slotText(kFirstColumn + column)));
        }
    }
    row = Joined(Substitute(m_row, kCode, row), {{std::string(kLineBreak), kNone}});
    // Without the type column every type is "0": it becomes text.
    return at.lx < 0 ? Substitute(row, kType, {{std::string(kNoType), kNone}}) : row;
}

void ReportListPage::ReadReport(std::string_view line, Report& report) const {
    report.wj = {};
    report.title = {};
    std::string_view text = line;
    FindSeparators(text, report.quotes, report.commas);
    if (HasTripleQuote(report.quotes)) {
        report.unquoted.clear();
        AppendWithoutTripleQuotes(report.unquoted, line);
        text = report.unquoted;
        FindSeparators(text, report.quotes, report.commas);
    }
    if (report.quotes.size() < 2) {
        CutFields(text, report.commas, report.fields);
    } else {
        // Between the first and the last quote: the quoted file identifier
        // (when its quote opens its field) and the title. They leave an
        // empty quoted value in their place, between the segments.
        const std::vector<std::uint32_t>& quotes = report.quotes;
        const std::size_t last = quotes.size();
        std::size_t piece = 1;
        std::string_view segments[3];
        std::size_t count = 0;
        segments[count++] = QuotePiece(text, quotes, 0);
        const auto commasBefore = std::lower_bound(report.commas.begin(), report.commas.end(), quotes[0]);
        if (m_columns.wj < m_columns.bt && commasBefore - report.commas.begin() == m_columns.wj) {
            while (piece < last && QuotePiece(text, quotes, piece).empty()) ++piece;
            if (piece < last) report.wj = QuotePiece(text, quotes, piece);
            if (piece + 1 < last) segments[count++] = QuotePiece(text, quotes, piece + 1);
            piece += 2;
        }
        report.title = QuotedTitle(text, quotes, piece, report.titleText);
        segments[count++] = QuotePiece(text, quotes, last);
        if (!CutSegments(text, report.commas, segments, count, report.fields)) {
            std::string& rest = report.rest;
            rest.assign(segments[0]);
            for (std::size_t segment = 1; segment < count; ++segment) rest.append(kEmptyQuoted).append(segments[segment]);
            FindSeparators(rest, report.quotes, report.commas);
            CutFields(rest, report.commas, report.fields);
        }
    }
    if (report.title.empty()) report.title = FieldAt(report.fields, m_columns.bt);
    if (report.wj.empty()) report.wj = FieldAt(report.fields, m_columns.wj);
}

void ReportListPage::AppendRow(const Report& report, std::string& out) {
    std::string_view type = FieldAt(report.fields, m_columns.lx);
    if (type.empty()) type = kNoType;
    if (m_columns.lx >= 0) m_type = plat::EncodeUrlPart(type);
    m_file = plat::EncodeUrlPart(report.wj);
    const std::string_view attachment = FieldAt(report.fields, m_columns.wzwj);
    const bool attachLinked = !attachment.empty() && m_bAttachLinks;
    if (attachLinked) m_attachment = plat::EncodeUrlPart(attachment);
    m_values[kFile] = m_file;
    m_values[kAttachment] = m_attachment;
    m_values[kType] = m_type;
    m_values[kIcon] = AttachmentIcon(type);
    const Pieces& row = m_rows[RowIndex(m_nRowCount % 2 == 1, !report.wj.empty(), attachLinked)];
    for (const Piece& piece : row) {
        out += piece.text;
        if (piece.slot == kNone) break;
        if (piece.slot < kReportTitle) {
            out += m_values[static_cast<std::size_t>(piece.slot)];
        } else {
            AppendEscaped(out, piece.slot == kReportTitle ? report.title : FieldAt(report.fields, piece.slot - kFirstColumn));
        }
    }
    ++m_nRowCount;
}
