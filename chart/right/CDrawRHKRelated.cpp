/*
 * Lists the securities related to a Hong Kong stock in pages, with a note below, and opens the one
 * that is clicked. SetStocks passes the stock's static record to BuildList, which takes the note
 * and up to three sections from it and hands the entries to the paging base. BuildRows must have
 * set the list shape by then, since the page count and the note's place depend on it.
 * OnLButtonDown reads the stock code back from the cell's text, so it relies on the entry format
 * made in BuildList.
 */
#include "chart/right/CDrawRHKRelated.h"

#include "chart/core/ChartPenSelection.h"
#include "chart/right/HkQuote.h"
#include "chart/right/RTableColours.h"
#include "comm/MarketCategoryNames.h"
#include "comm/StockLookup.h"
#include "formula/DragDataRecord.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CWinThread.h"
#include "platform/afx/CWnd.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/TextConstants.h"

IMPLEMENT_DYNCREATE(CDrawRHKRelated, CDrawRHKPageTable)

namespace {

constexpr DWORD kRelatedStyle = 0x4001000;
constexpr int kFindOptions = 0x11;
constexpr int kNoteRows = 2;
constexpr const char* kSectionHeaders[] = {"股票", "认购证", "认沽证"};

// Searches the whole text because a heading in a cell follows a colour prefix and a blank.
bool IsSectionHeader(const CString& text) {
    return std::ranges::any_of(kSectionHeaders, [&](const char* header) { return text.Find(header) >= 0; });
}

}  // namespace

CDrawRHKRelated::CDrawRHKRelated() {
    RemoveStyle(~DWORD{0});
    AddStyle(kRelatedStyle);
    m_header = "相关证券";
    SetTitle("[港股-相关股票页]");
}

BOOL CDrawRHKRelated::IsKindOfClass() const { return IsKindOf(RUNTIME_CLASS(CDrawRHKRelated)); }

int CDrawRHKRelated::BuildRows(CKxView* view, int rowsPerColumn) {
    std::vector<RTableLineDef> columns(kColumns);
    for (RTableLineDef& column : columns) {
        column.Set(0, "123456", RTableLineDef::kStretch | RTableLineDef::kShown | RTableLineDef::kEqualShare, DT_LEFT,
                   nullptr, nullptr);
    }
    RTableLineDef row;
    row.Set(0, "", RTableLineDef::kPercent, DT_RIGHT, nullptr, nullptr);
    SetListShape(rowsPerColumn, kColumns);
    Setup setup = PanelSetup(kColumns, rowsPerColumn + 1 + kNoteRows, 1, rtable::kTableFontItem);
    setup.styleBits = kKeepStyle;
    const int result = SetupTable(setup, columns, {row}, view);
    // One header row, the list rows and two note rows: 10 list rows make 13.
    m_nRowCount = rowsPerColumn + 1 + kNoteRows;
    return result;
}

void CDrawRHKRelated::SetStocks(const CStockInfo* records, int count, CKxView* view) {
    CDrawRHKPageTable::SetStocks(records, count, view);
    if (records != nullptr) BuildList(HkStaticRecordOf(records->code));
}

void CDrawRHKRelated::BuildList(const PacketReader& record) {
    // Comes first because it empties the table's cells, the note rows included.
    ClearList();
    // The note rows stay blank under the note.
    for (int row = m_nListRows + 1; row < m_nRowCount; ++row) {
        for (int column = 0; column < m_nColumns; ++column) SetCellText(column, row, " ");
    }
    m_note = CString(record.TextAt(kNoteAt, kNoteLength));
    if (record.Length() == 0) {
        ShowPage(0);
        return;
    }
    std::vector<CString> entries;
    // The codes of the sections lie back to back, so this position runs on from one section to the
    // next. A section with a count below 1 gets no heading and does not move it.
    std::size_t at = kCodesAt;
    int securities = 0;
    for (int section = 0; section < 3; ++section) {
        const int count = record.Get<std::int16_t>(kCountsAt + 2 * section);
        if (count < 1) continue;
        CString entry;
        entry.Format("%c %s", GroupPrefix(section), kSectionHeaders[section]);
        entries.push_back(entry);
        // Holds ends the loop when the record is shorter than its count says.
        for (int k = 0; k < count && record.Holds(at, sizeof(StockCode)); ++k, at += sizeof(StockCode)) {
            const StockCode code = record.CodeAt(at);
            entry.Format("%c %s", GroupPrefix(section), GetStockCodeText(&code).GetString());
            entries.push_back(entry);
            ++securities;
        }
    }
    // Three headings are counted, present or not: 18 codes give 21, which makes two pages of 20.
    SetList(std::move(entries), securities + 3);
    ShowPage(0);
}

int CDrawRHKRelated::NoteTop() const {
    CRect note;
    GetCellRect(0, m_nListRows + 1, &note);
    return note.top;
}

void CDrawRHKRelated::Draw(CDC* dc, const RECT& clip) {
    CDrawRHKPageTable::Draw(dc, clip);
    const int noteTop = NoteTop();
    {
        CPen dotted(PS_DOT, 1, *rtable::ColourOf(rtable::kRowLineItem));
        const ChartPenSelection selection(dc, &dotted, nullptr);
        // Starts at 1 because each line marks the border between two neighbouring columns.
        for (int column = 1; column < m_nColumns; ++column) {
            CRect cell;
            if (!GetCellRect(column, 0, &cell)) continue;
            dc->MoveTo(cell.left, HeaderRect().bottom);
            dc->LineTo(cell.left, noteTop);
        }
    }
    CPen line(PS_SOLID, 1, *rtable::ColourOf(rtable::kRowLineItem));
    const ChartPenSelection selection(dc, &line, nullptr);
    dc->MoveTo(m_rect.left, noteTop);
    dc->LineTo(m_rect.right, noteTop);
    const int mode = dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(*rtable::ColourOf(rtable::kFixedTextItem));
    CRect note(m_rect.left, noteTop + 2, m_rect.right, m_rect.bottom);
    dc->DrawText(m_note, &note, DT_LEFT | DT_WORDBREAK);
    dc->SetBkMode(mode);
}

int CDrawRHKRelated::OnLButtonDown(UINT, int x, int y) {
    const int hit = HitTestPage(x, y);
    if (hit == kNoHit) return 0;
    if (hit == kPageTurnHit) return 1;
    CString text;
    GetCellText(hit - 1, text);
    // A blank cell or note row ends here as a taken click; an entry needs a prefix, a blank and
    // then the code.
    if (IsSectionHeader(text) || text.GetLength() <= 3) return 1;
    // Mid(2) drops the prefix and the blank, so "~ 12345" is looked up as "12345".
    const CStockInfo* stock = FindStock(text.Mid(2), 0, kFindOptions, FALSE);
    CWnd* main = AfxGetMainWnd();
    if (stock == nullptr || main == nullptr) return 1;
    // PostMessage returns before the message is handled, so the record must outlive this call; a
    // local one would be gone by then.
    DragDataRecord& record = GetSharedDragData();
    record.SetStockCode(&stock->code);
    main->PostMessage(g_msgCompileDragData, kOpenStock, reinterpret_cast<LPARAM>(&record));
    return 1;
}
