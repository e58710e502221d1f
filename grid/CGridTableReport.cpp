/*
 * Fills a quote grid with the stocks of the market, block or list a page record names, and sorts
 * it by asking for a sorted page rather than by moving the rows on screen. ApplyPageInfo collects
 * the stocks into m_rowStocks, filters them and lays out the rows, while OnColumnsChanged builds
 * the columns from a scheme. The sort is shared state made of the sort column, the sort order and
 * m_serverSortField. Ranking commands and the ranking keys set these first, rebuild the columns
 * from m_savedScheme so that the ranked field has its place, and only then call RequestNow.
 */
#include "grid/CGridTableReport.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "comm/CStockInfo.h"
#include "comm/StockLookup.h"
#include "disk/files/QuoteRows.h"
#include "foundation/AppPath.h"
#include "foundation/CPublicData.h"
#include "foundation/IniFile.h"
#include "foundation/PageWord.h"
#include "foundation/TextSplit.h"
#include "formula/CZelMainBase.h"
#include "formula/PublicFormulaObjects.h"
#include "frame/CKxChildFrame.h"
#include "grid/GridItem.h"
#include "grid/RankingMenuItem.h"
#include "foundation/ColorItem.h"
#include "foundation/FontItem.h"
#include "platform/afx/CClientDC.h"
#include "platform/afx/MessageMap.h"
#include "platform/gdi/TextConstants.h"
#include "platform/base/GbkText.h"
#include "platform/core/CRuntimeClass.h"
#include "platform/win/CursorApi.h"
#include "platform/win/InputApi.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/CImageList.h"
#include "platform/gdi/IconApi.h"
#include "platform/gdi/ImageListApi.h"
#include "platform/win/ScrollBarApi.h"
#include "platform/win/VirtualKeys.h"
#include "shell/PageFrameApi.h"

IMPLEMENT_DYNCREATE(CGridTableReport, CKxGridTable)

BEGIN_MESSAGE_MAP(CGridTableReport, CKxGridTable)
    ON_WM_CREATE()
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

namespace {

constexpr char kHiddenCodeSection[] = "DelCode";
constexpr char kColumnTitleFile[] = "TableColMap.cfg";
constexpr char kReportDefaultScheme[] = "缺省";
constexpr WORD kReportDefaultColumns[] = {10075, 10058, 10047, 10076, 10048, 10049, 10050, 10051, 10052, 10053,
                                          10054, 10055, 10056, 10057, 10067, 10122, 10070, 10059, 10060};
// The ranking cycle of a linked report, stepped by "*" and "/".
constexpr int kLinkedRankingCycle[] = {10057, 10070, 10051, 10060, 10067, 10071};
// The sort a linked ranking report starts with; it is also the first entry of the cycle above, so
// the first "*" steps round to the cycle's end.
constexpr int kLinkedRankingField = 10057;
constexpr WORD kIndexFuturesMarket = 0x4500;
constexpr char kIndexFuturesCode[] = "000300";
constexpr UINT kStarKey = 106;
constexpr UINT kDivideKey = 111;
constexpr UINT kSlashKey = 191;
constexpr WORD kSerialField = 10073;
constexpr int kSerialMarkImage = 9;
constexpr int kMarkImageSize = 16;

// List and block reports carry a text of their own, which the column titles can be matched to, and
// ApplyPageInfo reloads them even when the record is the same.
bool IsListKind(DWORD kind) { return kind == CKxGridTable::kBlockReport || kind == CKxGridTable::kListReport; }

// The character-aligned places where part stands in text.
bool FindBlockPart(std::string_view text, std::string_view part, bool leading, bool trailing) {
    // Stepping by whole GBK characters keeps the second byte of one character from being taken for
    // the start of another. The bound includes text.size() so that an empty part can still match
    // at the end, where the step is one byte to leave the loop.
    for (std::size_t at = 0; at <= text.size(); at += at < text.size() ? plat::GbkCharLength(text, at) : 1) {
        if (text.substr(at, part.size()) != part) continue;
        // A leading star demands at least one character before the part, so a match at the very
        // start does not count. Without stars the part may stand anywhere in the text.
        if (leading && at == 0) continue;
        if (trailing && at + part.size() >= text.size()) continue;
        return true;
    }
    return false;
}

// A section name part, with its stars, matches the block name.
bool BlockPartMatches(CString part, const CString& block) {
    // The stars are cut off and become conditions: "AB*" matches "ABC" but not "AB", since
    // something must follow. A lone "*" leaves an empty part with the leading condition, which
    // matches a block name of two or more single-byte characters, or one, but not an empty one.
    const bool leading = !part.IsEmpty() && part[0] == '*';
    if (leading) part = part.Mid(1);
    const bool trailing = !part.IsEmpty() && part[part.GetLength() - 1] == '*';
    if (trailing) part = part.Left(part.GetLength() - 1);
    return FindBlockPart(block.str(), part.str(), leading, trailing);
}

// Picks the section for a four-digit market key by closeness. For "1101" a name holding "1101"
// wins at once, then one holding "110*", then one holding "1***"; the stars are literal text in
// the file. Of several "110*" names the last is taken, of several "1***" names the first. The key
// must not be empty, which the caller ensures by its length check.
CString ChooseMarketSection(const std::vector<CString>& sections, const CString& key) {
    CString chosen;
    const CString oneStar = key.Left(key.GetLength() - 1) + "*";
    const CString threeStars = key.Left(1) + "***";
    for (const CString& name : sections) {
        if (name.Find(key) >= 0) return name;
        if (name.Find(oneStar) >= 0) {
            chosen = name;
        } else if (name.Find(threeStars) >= 0 && chosen.IsEmpty()) {
            chosen = name;
        }
    }
    return chosen;
}

// Section names may list several block names between commas; the first section in file order with
// a matching part wins, and an empty string means none did.
CString ChooseBlockSection(const std::vector<CString>& sections, const CString& block) {
    for (const CString& name : sections) {
        std::vector<CString> parts;
        SplitString(name, ",", parts);
        for (const CString& part : parts) {
            if (BlockPartMatches(part, block)) return name;
        }
    }
    return CString();
}

}  // namespace

CGridTableReport::CGridTableReport() {
    // The scheme is set before any columns exist so that SortByRankingField has one to rebuild
    // from.
    m_savedScheme = GetDefaultTabHeader();
    SetPaged(TRUE);
    LoadHiddenCodes();
}

CGridTableReport::~CGridTableReport() = default;

void CGridTableReport::LoadHiddenCodes() {
    const CString file = GetOptionsFilePath();
    std::vector<CString> keys;
    IniReadSectionKeys(kHiddenCodeSection, keys, file);
    // The lists live in a fixed array, so keys past the tenth are ignored. Slots left over keep
    // market 0 and no prefixes and therefore hide nothing.
    const std::size_t count = std::min<std::size_t>(keys.size(), kHiddenCodeLists);
    for (std::size_t i = 0; i < count; ++i) {
        HiddenCodeList& list = m_hiddenCodes[i];
        // The key is the market type in hexadecimal: "1101" becomes 0x1101, the form the stock
        // codes carry.
        list.marketType = static_cast<int>(std::strtol(keys[i].GetString(), nullptr, 16));
        CString value;
        IniReadString(kHiddenCodeSection, keys[i], value, file);
        SplitString(value, ",", list.prefixes);
    }
}

int CGridTableReport::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CKxGridTable::OnCreate(lpCreateStruct) == -1) return -1;
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    // Both bars get the widest range an int can hold and are then hidden, so the window starts
    // without visible scroll bars.
    info.nMax = 2147483647;
    for (const int bar : {SB_HORZ, SB_VERT}) {
        ::SetScrollInfo(m_hWnd, bar, &info, TRUE);
        ::ShowScrollBar(m_hWnd, bar, FALSE);
    }
    return 0;
}

CString CGridTableReport::GetTitle() const {
    switch (m_report.stockCode.marketType) {
        case 0x1101:
            return "上海Ａ股报价表";
        case 0x1102:
            return "上海Ｂ股报价表";
        case 0x1103:
            return "上海国债报价表";
        case 0x1201:
            return "深圳Ａ股报价表";
        case 0x1202:
            return "深圳Ｂ股报价表";
        case 0x1203:
            return "深圳国债报价表";
        default:
            return "报价表";
    }
}

int CGridTableReport::ApplyPageInfo(const PageInfo& record, int extra) {
    SetPendingRow(-1);
    const DWORD kind = record.secondWord & kReportKindMask;
    // The comparison must come before SetStockRecord takes the new record. It covers every byte of
    // the record, and a grid with only its fixed rows is loaded again even when the record is
    // equal.
    if (!IsListKind(kind) && std::memcmp(&record, &m_report, sizeof record) == 0 &&
        GetRowCount() > GetFixedRowCount()) {
        return kUnchanged;
    }
    SetStockRecord(record);
    auto* frame = dynamic_cast<CKxChildFrame*>(GetActiveChildFrame());
    if (frame == nullptr) return 1;
    ResetRowStocks();
    LoadColumnTitleMap(&record);
    int count = 0;
    int pending = -1;
    RowStockList listed = GetRowStocks();
    CZelMainBase* main = frame->MainLink().GetMainObject();
    // The main object answers in one of two ways: a returned array of count stocks, or a null
    // pointer with the stocks put into the list. The branches below tell these apart, and a count
    // below 1 means no stocks.
    CStockInfo* stocks = main->GetStocks(&record, count, &listed, &pending);
    const WORD market = record.stockCode.marketType;
    // The server ranks the growth board with the Shenzhen A shares.
    if (IsSortStale() && SortsWithGrowthBoard(market)) AppendGrowthBoard(*main, listed);
    m_rowStocks.Assign(std::move(listed));
    SetPendingRow(pending);
    if (stocks != nullptr || count < 1) {
        if (stocks != nullptr && count >= 1) {
            LoadRowStockArray(stocks, count);
        } else {
            ClearRowStocks();
        }
    } else {
        // Only market 0x4501 passes: the mask leaves 0x4500 and the low digit is 1. The index is
        // added as a last row, and left out when it is not found.
        if ((market & 0xFFF0) == kIndexFuturesMarket && (market & 0xF) == 1) {
            if (CStockInfo* index = FindStock(kIndexFuturesCode, 0, 1, FALSE)) AppendRowStock(index);
        }
        // Hidden codes are dropped only on this path, where the rows came as a list, and before
        // ReloadRows so that the layout counts the rows that remain.
        RemoveHiddenRows(market);
    }
    ReloadRows();
    // The sort of the page before must not carry over; a ranking report gets its starting sort
    // here, after its rows exist.
    ResetSortState();
    return CKxGridTable::ApplyPageInfo(record, extra);
}

// The market type is the only thing set in the cleared record, so the whole board is asked for.
// The board's own count and pending row are not passed back, which leaves those of the caller's
// list as they were.
void CGridTableReport::AppendGrowthBoard(CZelMainBase& main, RowStockList& rows) {
    ViewParamBlock growth;
    growth.Clear();
    growth.stockCode.marketType = kGrowthBoardMarket;
    int count = 0;
    RowStockList board;
    main.GetStocks(&growth, count, &board, nullptr);
    rows.insert(rows.end(), board.begin(), board.end());
}

void CGridTableReport::RemoveHiddenRows(WORD marketType) {
    const auto hides = [this, marketType](const CStockInfo* stock) {
        // Null entries are kept; only a stock that is there can be judged by its market and code.
        if (stock == nullptr) return false;
        const CString code = stock->code.GetCode();
        if (stock->code.marketType == 0 || code.IsEmpty()) return true;
        return std::any_of(m_hiddenCodes.begin(), m_hiddenCodes.end(), [&](const HiddenCodeList& list) {
            if (static_cast<WORD>(list.marketType) != marketType) return false;
            return std::any_of(list.prefixes.begin(), list.prefixes.end(), [&](const CString& prefix) {
                // Every code starts with an empty prefix, so without this check a stray comma in
                // the setting would hide the whole market.
                return !prefix.IsEmpty() && code.str().starts_with(prefix.str());
            });
        });
    };
    m_rowStocks.RemoveIf(hides);
}

void CGridTableReport::LoadColumnTitleMap(const PageInfo* record) {
    auto& texts = GetHeaderTexts();
    // Cleared before anything else, so that no title of the market shown before survives when this
    // one has no section.
    texts.clear();
    if (record == nullptr) return;
    CString key;
    // The type is sign-extended on its way to int, so 0x8101 prints as "ffff8101" and the last
    // four digits are cut out. No zeros are filled in: 0x0101 gives "101", which is too short for
    // the market match below.
    key.Format("%0x", static_cast<int>(static_cast<short>(record->stockCode.marketType)));
    key = key.Right(4);
    key.MakeUpper();
    CString block;
    if (IsListKind(record->secondWord & kReportKindMask)) {
        block = record->GetText();
        block.MakeUpper();
    }
    const CString file = GetAppPath(kPathSetting) + kColumnTitleFile;
    std::vector<CString> sections;
    // With no section given, the call yields the names of the sections instead of the keys of one.
    IniReadSectionKeys(nullptr, sections, file);
    if (sections.empty()) return;
    CString chosen = key.GetLength() > 3 ? ChooseMarketSection(sections, key) : CString();
    // The block name is tried only when no section fits the market, so a market section takes
    // precedence.
    if (chosen.IsEmpty() && !block.IsEmpty()) chosen = ChooseBlockSection(sections, block);
    if (chosen.IsEmpty()) return;
    std::vector<CString> fields;
    IniReadSectionKeys(chosen, fields, file);
    for (const CString& field : fields) {
        CString text;
        if (!IniReadString(chosen, field, text, file)) continue;
        // The keys are field numbers; when one appears twice, the first text stays.
        texts.try_emplace(static_cast<WORD>(std::atoi(field.GetString())), text);
    }
}

void CGridTableReport::OnColumnMoved() {
    CString scheme;
    GetReportTabTitles(scheme, CString());
    if (SavedSchemeFields(scheme).empty()) return;
    std::vector<WORD> fields;
    for (int column = 0; column < GetColumnCount(); ++column) {
        // The fields are read in the order now on screen; a column without an item has no field to
        // save and is passed over.
        if (const GridItem* item = GetColumnItem(column)) fields.push_back(item->fieldId);
    }
    SaveSchemeFields(scheme, fields);
    SaveTabHeader(scheme);
}

BOOL CGridTableReport::IsMarkCell(CDC* dc, int row, int column, const CRect& rect, const GridItem& item,
                                  GridItem* columnItem) {
    if (row != 0 || column != 0 || columnItem == nullptr || columnItem->fieldId != kSerialField) {
        return CKxGridTable::IsMarkCell(dc, row, column, rect, item, columnItem);
    }
    CImageList* images = GetPublicFormulaObjects().GetImageList();
    // Image numbers start at 0, so the list needs at least ten images for number 9 to exist.
    if (images != nullptr && images->GetImageCount() > kSerialMarkImage) {
        // Centres the image: in a cell from 100 to 140 the left edge is 100 + (40 - 16) / 2 = 112.
        const CPoint at(rect.left + (rect.Width() - kMarkImageSize) / 2, rect.top + (rect.Height() - kMarkImageSize) / 2);
        ImageList_DrawEx(*images, kSerialMarkImage, dc->GetSafeHdc(), at.x, at.y, kMarkImageSize, kMarkImageSize, CLR_NONE,
                         CLR_DEFAULT, ILD_TRANSPARENT);
    }
    return TRUE;
}

void CGridTableReport::OnColumnsChanged(const CString& scheme) {
    DeleteColumnItems(-1, -1);
    // Taken before the columns are rebuilt. The ranked field counts only while a sort column is
    // set; -1 leaves the scheme's columns as they are.
    const int remembered = GetSortColumn() >= 0 ? m_serverSortField : -1;
    CString current = scheme;
    if (current.IsEmpty()) GetReportTabTitles(current, CString());
    m_savedScheme = current;
    const std::vector<WORD> saved = SavedSchemeFields(current);
    if (!saved.empty()) {
        // A scheme without saved fields gets the built-in columns instead, and the default
        // scheme's name is then saved as the current one.
        for (const WORD field : saved) AddFieldColumn(field);
    } else {
        SaveTabHeader(kReportDefaultScheme);
        for (const WORD field : kReportDefaultColumns) AddFieldColumn(field);
    }
    // The ranked field goes to the first place after the fixed columns, which is also where
    // SortByRankingField and ResetSortState put the sort column.
    if (remembered != -1) ReplaceFieldColumn(m_fixedItemCount, static_cast<WORD>(remembered));
    CKxGridTable::OnColumnsChanged(current);
}

void CGridTableReport::ReloadRows() { SetupGrid(GridSetup::Layout(GridSetup::kRows)); }

void CGridTableReport::CopyRowStocks(CKxGridTable* other) {
    // Copying from itself would gain nothing, and a null grid leaves the rows as they are.
    if (other == nullptr || other == this) return;
    m_rowStocks.Assign(other->GetRowStocks());
}

void CGridTableReport::ResetSortState() {
    CKxGridTable::ResetSortState();
    // A linked ranking report is never left unsorted: right after the reset it gets the first
    // ranking field, with sort order 0, at the first column that is not fixed.
    if ((m_report.pageWord & 0xFFFF) == pageword::kRankingTable) {
        SetSortColumn(GetFixedColumnCount());
        m_serverSortField = kLinkedRankingField;
        SetSortOrder(0);
    }
}

void CGridTableReport::SendRequests(int first, int last, int flag, int extra) {
    // A sort asks for its sorted page; when that builds nothing, the sort
    // request falls back to this cycle, which then sends the plain one.
    if (!m_bSortRequest && GetSortColumn() >= 0 && GetColumnItem(GetSortColumn()) != nullptr) {
        // Set around the call because the request may come back into this method; with the flag
        // still off it would start the same sort request again and never end.
        m_bSortRequest = true;
        RequestNow(GetSortColumn(), -1, TRUE);
        m_bSortRequest = false;
        return;
    }
    CKxGridTable::SendRequests(first, last, flag, extra);
}

void CGridTableReport::OnHeaderClick(GridCellId cell, int order) {
    if (!IsValidCell(cell.row, cell.column)) return;
    // The rows on screen are one page of the whole list: sorting them among
    // themselves would show a page that is not the sorted list's. The
    // sorted page is asked for instead (a local sort of the list or the
    // server's).
    const HCURSOR old = ::SetCursor(LoadCursor(HINSTANCE(), IDC_WAIT));
    // The order is taken first because the request below reads the sort column it sets.
    TakeHeaderOrder(cell.column, order);
    InvalidateGrid();
    RequestNow(GetSortColumn(), -1, TRUE);
    ::SetCursor(old);
}

void CGridTableReport::OnPageChanged() {
    // Without a sort the plain request goes straight to the base; with one, the method above turns
    // the page change into a request for the sorted page.
    if (GetSortColumn() < 0) {
        CKxGridTable::SendRequests(-1, -1, 1, 0);
        return;
    }
    SendRequests(-1, -1, 1, 0);
}

void CGridTableReport::SortByRankingField(int fieldId) {
    // Sort column and field must be set before OnColumnsChanged, which reads both to decide
    // whether and where the ranked field is put in.
    SetSortColumn(GetFixedColumnCount());
    m_serverSortField = fieldId;
    OnColumnsChanged(m_savedScheme);
    // The grid takes the rebuilt columns; its rows stay.
    SetColumnCount(static_cast<int>(m_columnItems.size()));
    SetFixedColumnCount(m_fixedItemCount);
    // Each item carries its own column number, which has to agree with its place in the list after
    // the rebuild.
    for (std::size_t column = 0; column < m_columnItems.size(); ++column) {
        m_columnItems[column]->column = static_cast<int>(column);
    }
    FitColumnToText(GetFixedColumnCount(), TRUE);
    InvalidateGrid();
    RequestNow(GetSortColumn(), -1, TRUE);
}

void CGridTableReport::OnRankingCommand(int commandId) {
    for (const RankingMenuEntry& entry : ReadRankingMenuItems()) {
        const RankingMenuItem& item = entry.item;
        if (item.commandA == commandId) {
            // An entry may carry one command for each order. Command A alone gives order 0,
            // command B gives 1, and an entry with the same number for both gives 1.
            SetSortOrder(item.commandB == commandId ? 1 : 0);
        } else if (item.commandB == commandId) {
            SetSortOrder(1);
        } else {
            continue;
        }
        if (CanSortColumn(0, GetFixedColumnCount())) SortByRankingField(item.fieldId);
        // The first entry that carries the command ends the search, even when the column cannot be
        // sorted.
        return;
    }
}

int CGridTableReport::NextRankingField(int direction) const {
    const std::vector<RankingMenuEntry> entries = ReadRankingMenuItems();
    const int count = static_cast<int>(entries.size());
    const auto at = std::find_if(entries.begin(), entries.end(), [this](const RankingMenuEntry& entry) {
        return entry.item.fieldId == m_serverSortField;
    });
    // This also covers an empty menu, so the remainder below is never taken by zero.
    if (at == entries.end()) return -1;
    const int index = static_cast<int>(at - entries.begin());
    // Adding count - 1 steps back without going negative: with five entries, index 0 becomes 4 for
    // direction 0, and index 4 becomes 0 otherwise.
    const int next = direction == 0 ? (index + count - 1) % count : (index + 1) % count;
    return entries[static_cast<std::size_t>(next)].item.fieldId;
}

int CGridTableReport::RankingKeyField(int direction) const {
    if ((m_report.pageWord & 0xFFFF) == pageword::kRankingTable) {
        const int* begin = std::begin(kLinkedRankingCycle);
        const int count = static_cast<int>(std::size(kLinkedRankingCycle));
        const int* at = std::find(begin, std::end(kLinkedRankingCycle), m_serverSortField);
        if (at != std::end(kLinkedRankingCycle)) {
            const int index = static_cast<int>(at - begin);
            // From 10057, direction 0 gives index (0 + 6 - 1) % 6 = 5, field 10071, and direction
            // 1 gives index 1, field 10070. A field outside the cycle falls through to the menu's
            // orders.
            return begin[direction == 0 ? (index + count - 1) % count : (index + 1) % count];
        }
    }
    return NextRankingField(direction);
}

void CGridTableReport::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    UINT key = nChar;
    // The star typed on the main keyboard arrives as "8" with Shift held, and is treated like the
    // star of the number pad.
    if (key == '8' && (::GetKeyState(VK_SHIFT) & 0x8000) != 0) key = kStarKey;
    int field = -1;
    if (m_serverSortField != -1 && key == kStarKey) field = RankingKeyField(0);
    if (m_serverSortField != -1 && (key == kDivideKey || key == kSlashKey)) field = RankingKeyField(1);
    if (field == -1) {
        // The key goes on as it was received, not as translated above. This is also the way of the
        // ranking keys while no server sort is set or its field is in no ranking.
        CKxGridTable::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    SortByRankingField(field);
}

WORD CGridTableReport::ClearSortState(UINT) { return CancelSort() ? 1 : 0; }

int CGridTableReport::DrawChangedValue(int row, int column, const CString& text, const GridCellStyle& style) {
    CRect cell;
    if (style.color == nullptr || GetSafeHwnd() == nullptr || !GetCellRect(row, column, cell)) return 1;
    CString shown = text;
    shown.Remove('+');
    shown.Remove('-');
    CClientDC dc(this);
    CFont* font = style.font != nullptr ? style.font->GetFont() : nullptr;
    CFont* old = font != nullptr ? dc.SelectObject(font) : nullptr;
    CRect place = cell;
    // The left edge moves in so that only the text's width is filled: in a cell from 100 to 160, a
    // text 35 wide starts at 125. A text wider than the cell keeps the cell's left edge.
    place.left = std::max(cell.left, cell.right - dc.GetTextExtent(shown).cx);
    dc.FillSolidRect(&place, style.color->GetColor());
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(style.color->GetInverseColor());
    dc.DrawText(shown, &place, DT_RIGHT | DT_SINGLELINE | DT_VCENTER);
    // The font belongs to the style, so it is taken out of the device context before that is
    // released.
    if (old != nullptr) dc.SelectObject(old);
    return 1;
}
