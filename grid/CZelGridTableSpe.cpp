/*
 * Shows one ranking of a market as a grid of name, price and ranked value under a painted title.
 * BindRanking chooses the ranking; while its kind is 0 no request is built and no data is taken.
 * BuildRankingRequest asks for as many rows as fit, and OnRankingData keeps only an answer of the
 * bound kind, rebuilds the rows and writes their texts. Keys and clicks hand the focus cell from
 * one such grid to another through MoveFocusFrom.
 */
#include "grid/CZelGridTableSpe.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "comm/CStockInfo.h"
#include "comm/MarketAttributes.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "comm/RequestHeader.h"
#include "comm/StockCode.h"
#include "comm/StockLookup.h"
#include "foundation/CPublicData.h"
#include "foundation/ClassRoleApi.h"
#include "foundation/ValueText.h"
#include "frame/CKxChildFrame.h"
#include "platform/base/CRect.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/TextConstants.h"
#include "platform/win/InputApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowApi.h"
#include "shell/MainFrameApi.h"
#include "messages/RegisteredMessages.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "views/BlockMenuApi.h"
#include "views/CViewMulti.h"
#include "views/MenuTextApi.h"
#include "widgets/CZelMenu.h"

IMPLEMENT_DYNCREATE(CZelGridTableSpe, CKxGridTable)
REGISTER_CLASS_ROLE(CZelGridTableSpe, ClassRole::kSelectionGrid);

namespace {

// These ids name the three columns: OnColumnsChanged adds them, and the cell texts are written by
// field, not by column position.
constexpr WORD kRankingNameField = 10047;
constexpr WORD kRankingPriceField = 10049;
constexpr WORD kRankingValueField = 10067;
// The ranking whose values are amounts, drawn as the value column's own.
constexpr WORD kAmountRanking = 0x0100;
// The request: the rankings of every kind of the market.
constexpr WORD kAllRankings = 0x01FF;
constexpr WORD kTwoMarketBit = 0x40;
constexpr WORD kTwoMarketRanking = 0x1301;
// The kinds whose value is a percentage, and those shown in the stock's
// price decimals (the changes); the others have two.
constexpr WORD kPercentKinds = 0x07F;
// Lies wholly inside kPercentKinds: kind 0x001 is a percentage in the stock's decimals, 0x010 a
// percentage with two, 0x080 a plain value with two.
constexpr WORD kPriceDecimalKinds = 0x00F;
constexpr short kValueDecimals = 2;
constexpr int kValueDivisor = 100;
// "报表标题条文本".
constexpr int kTitleColourItem = 128;
constexpr UINT kOpenRowKey = VK_F5;
// The double click that the table's keys send: it opens the focus row's
// stock, where one at the title row's point would open nothing.
constexpr WPARAM kKeyDoubleClick = VK_RETURN;
// RefreshRow: fill the row whatever it showed.
constexpr UINT kRefillRow = 0x1;
// CollectStocks: the stocks whose pushes the grid wants.
constexpr int kVisibleStocks = 2;
// A row cut off by this much still counts as shown.
constexpr int kShownCutOff = 4;
constexpr UINT kRankingMenu = 26030;
constexpr char kAddToBlockItem[] = "加入到板块";
constexpr int kBlockListKind = 243;
constexpr char kBlocksFile[] = "block.def";
// TrackFramePopupMenu: the command goes to the frame.
constexpr UINT kFrameMenuFlags = 0x801;
// The key record a pane hands its splitter ("ZEL_PARENT_MSG").
constexpr UINT kPaneKeyKind = 256;

bool IsPaneKey(UINT key) {
    return key == VK_TAB || key == VK_LEFT || key == VK_UP || key == VK_RIGHT || key == VK_DOWN;
}

// Shared by all grids of this class: the latest request sets it, and every answer is cut to it.
int g_requestedRows = CZelGridTableSpe::kDefaultRows;

}  // namespace

CZelGridTableSpe::CZelGridTableSpe() = default;

CZelGridTableSpe::~CZelGridTableSpe() = default;

int CZelGridTableSpe::RequestedRows() { return g_requestedRows; }

// Empties the grid down to its single fixed row, the title's, so no stock of the former ranking
// stays on show until new data comes.
void CZelGridTableSpe::BindRanking(int cell, WORD kind) {
    m_nCell = cell;
    m_wKind = kind;
    GridSetup setup;
    setup.flags = GridSetup::kColumns | GridSetup::kRows;
    setup.rowCount = 1;
    setup.fixedRowCount = 1;
    ResetRowStocks();
    SetupGrid(setup);
    InvalidateGrid();
}

// The scheme does not choose the columns here: all are removed and the three ranking columns put
// back before the base class goes on.
void CZelGridTableSpe::OnColumnsChanged(const CString& scheme) {
    DeleteColumnItems(-1, -1);
    for (const WORD field : {kRankingNameField, kRankingPriceField, kRankingValueField}) AddFieldColumn(field);
    CKxGridTable::OnColumnsChanged(scheme);
}

void CZelGridTableSpe::OnAnswer(const PacketReader& answer) { (void)answer; }

int CZelGridTableSpe::GetDefaultRowHeight(int row) const {
    (void)row;
    return kRowHeight;
}

unsigned CZelGridTableSpe::LoadCellStyle() { return kStretchColumns | kNoLines; }

// One row is taken off for the title. The half pixel makes an exact fit count as one less: were
// kRowHeight 20, a client of 200 would give 9 - 1 = 8 rows and one of 201 would give 9. A client
// too small for a single row falls back on the default count.
int CZelGridTableSpe::VisibleRankingRows() const {
    CRect client;
    GetClientRect(&client);
    const int rows = static_cast<int>((client.Height() - 0.5) / kRowHeight) - 1;
    return rows > 0 ? rows : kDefaultRows;
}

// An empty string means there is nothing to ask, as no ranking is bound.
std::string CZelGridTableSpe::BuildRankingRequest(BYTE requestIndex, WORD market) {
    if (m_wKind == 0) return std::string();
    // The bit replaces the whole market, not just a part: 0x1140 becomes 0x1301.
    if ((market & kTwoMarketBit) != 0) market = kTwoMarketRanking;
    g_requestedRows = VisibleRankingRows();
    RequestHeader header;
    header.type = kPacketRanking81;
    header.requestIndex = requestIndex;
    header.key = static_cast<DWORD>(m_hWnd.value);
    header.code.marketType = market;
    header.count = rankinglayout::kRequestUnits;
    PacketWriter request(header);
    request.Put(RankingRequest{market, static_cast<std::int16_t>(g_requestedRows), kAllRankings});
    // Pads the packet with zeros up to its fixed size.
    request.Zeros(rankinglayout::kRequestSize - request.Size());
    return request.Take();
}

// The length is checked before the kind is read, so a short part is dropped unread. Data of
// another kind leaves the grid as it is.
void CZelGridTableSpe::OnRankingData(const BYTE* part, int length) {
    const PacketReader answer(part, length);
    if (m_wKind == 0 || !answer.Holds(0, rankinglayout::kRecordsAt) || answer.Get<WORD>(rankinglayout::kKindsAt) != m_wKind) {
        return;
    }
    const int count = std::min(static_cast<int>(answer.Get<std::int16_t>(rankinglayout::kCountAt)), g_requestedRows);
    ResetRowStocks();
    struct Ranked {
        CStockInfo* stock;
        std::int32_t price;
        std::int32_t value;
    };
    // The records are collected first, because the cells can be written only after SetupGrid has
    // made the rows. Skipped records leave no gap: the row stocks and this list grow together.
    std::vector<Ranked> rows;
    for (const RankingRecord& record : answer.Records<RankingRecord>(rankinglayout::kRecordsAt, count)) {
        const StockCode& code = record.code;
        if (code.marketType == 0) continue;
        CStockInfo* stock = FindStock(code.GetCode(), code.marketType, 1, FALSE);
        if (stock == nullptr) continue;
        AppendRowStock(stock);
        rows.push_back({stock, record.price, record.value});
    }
    GridSetup setup;
    // Only the rows are set up anew; the columns from BindRanking stay.
    setup.flags = GridSetup::kRows;
    SetupGrid(setup);
    const int first = GetFixedRowCount();
    // A focus cell is set only if this grid has the frame's focus and its old cell is no longer
    // valid, so fresh data neither moves a valid cell nor marks a second grid.
    CKxChildFrame* frame = GetParentChildFrame();
    if (frame != nullptr && frame->GetFocusView() == this && !rows.empty() &&
        !IsValidCell(GetFocusCell().row, GetFocusCell().column)) {
        SetFocusCell(first, GetFixedColumnCount());
    }
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const int row = first + static_cast<int>(index);
        RefreshRow(row, rows[index].stock, kRefillRow);
        WriteRankingCells(row, *rows[index].stock, rows[index].price, rows[index].value);
    }
    // The texts are written with kFitWidth, so the columns are stretched after the last of them.
    StretchColumns();
    InvalidateGrid();
}

void CZelGridTableSpe::WriteRankingCells(int row, const CStockInfo& stock, int price, int value) {
    const int close = stock.referencePrice;
    const int unit = std::max(GetPriceUnit(&stock.code), 1);
    const auto decimals = static_cast<short>(GetRecordPriceDecimals(&stock));
    // A price of 0 shows the reference price instead. The unit was raised to at least 1 above, so
    // a unit of 0 never reaches the formatting.
    SetCellText(row, kRankingPriceField, FormatIntText(price != 0 ? price : close, close, unit, decimals, 0), kByField | kFitWidth,
                nullptr);
    const short valueDecimals = (m_wKind & kPriceDecimalKinds) != 0 ? decimals : kValueDecimals;
    const int flags = (m_wKind & kPercentKinds) != 0 ? kValueTextPercent : 0;
    SetCellText(row, kRankingValueField, FormatIntText(value, 0, kValueDivisor, valueDecimals, flags), kByField | kFitWidth,
                nullptr);
}

// The title is painted over the fixed row after the base class has drawn, covering the column
// headers across the full width. An unbound grid keeps the plain drawing. The DC's text colour and
// mode are put back at the end.
void CZelGridTableSpe::DrawGrid(CDC* dc, int xOffset, int block) {
    CKxGridTable::DrawGrid(dc, xOffset, block);
    if (m_wKind == 0) return;
    CRect band;
    GetClientRect(&band);
    band.bottom = band.top + GetFixedRowHeight();
    dc->FillSolidRect(&band, GetGridBackgroundColor());
    const ColorItem* colour = GetPublicData()->GetColorItem(kTitleColourItem);
    const COLORREF oldColour = dc->SetTextColor(colour != nullptr ? colour->colour : RGB(255, 255, 0));
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    dc->DrawText(CViewMulti::GetRankingTitle(m_nCell), &band, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldColour);
}

int CZelGridTableSpe::DrawCell(CDC* dc, int row, int column, const CRect& rect, BOOL erase, int kind,
                               GridItem* columnItem, int* format, CFont* font, CFont* linkFont,
                               const GridFlash* flash) {
    const GridItem* header = GetHeaderItem(column);
    // Applies to data rows of the value column alone; the amount ranking goes on with its column's
    // own item.
    if (m_wKind != kAmountRanking && row >= GetFixedRowCount() && header != nullptr && header->fieldId == kRankingValueField) {
        // An item of no field has no column definition.
        GridItem textOnly;
        return CKxGridTable::DrawCell(dc, row, column, rect, erase, kind, &textOnly, format, font, linkFont, flash);
    }
    return CKxGridTable::DrawCell(dc, row, column, rect, erase, kind, columnItem, format, font, linkFont, flash);
}

// Tab and the arrows are offered to the parent first; a non-zero reply means it took the key.
// Otherwise the base class moves the cell within this grid.
void CZelGridTableSpe::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (nChar == kOpenRowKey) {
        SendMessage(WM_LBUTTONDBLCLK, kKeyDoubleClick, 0);
        return;
    }
    if (IsPaneKey(nChar)) {
        // May live on the stack, since SendMessage returns only after the parent has dealt with
        // it.
        MSG key{};
        key.hwnd = m_hWnd;
        key.message = WM_KEYDOWN;
        key.wParam = nChar;
        key.lParam = static_cast<LPARAM>(kPaneKeyKind);
        CWnd* splitter = GetParent();
        if (splitter != nullptr &&
            splitter->SendMessage(g_msgParent, static_cast<WPARAM>(m_hWnd.value), reinterpret_cast<LPARAM>(&key)) != 0) {
            return;
        }
    }
    CKxGridTable::OnKeyDown(nChar, nRepCnt, nFlags);
}

GridCellRange CZelGridTableSpe::GetVisibleCellRange(CRect* rect) const {
    GridCellRange range = CKxGridTable::GetVisibleCellRange(rect);
    const int height = GetRowHeight(range.minRow);
    // Guards the division below against a row of no height.
    if (height <= 0) return range;
    CRect grid;
    GetGridRect(grid);
    // With rows and title of 20, first row 1 and bottom 200, (200 - 20 - 20 + 4) / 20 is 8, so row
    // 9 is the last. At 196 it is still 9, with four pixels cut off; at 195 it is 8. The row count
    // caps the result.
    range.maxRow = std::min(range.minRow + (grid.bottom - height - GetFixedRowHeight() + kShownCutOff) / height,
                            GetRowCount() - 1);
    return range;
}

// In this mode every data row with a stock is added, scrolled into view or not. The result is the
// size of the whole list, including what it held before.
int CZelGridTableSpe::CollectStocks(StockRecordList& stocks, int mode) {
    if (mode != kVisibleStocks) return CKxGridTable::CollectStocks(stocks, mode);
    for (int row = GetFixedRowCount(); row < GetRowCount(); ++row) {
        if (CStockInfo* stock = GetRowStock(row)) stocks.push_back(stock);
    }
    return static_cast<int>(stocks.size());
}

// Moves the focus cell and the window focus from one ranking grid to another; 1 means it happened.
// Anything else than two different live grids of this class, or an old grid without a valid focus
// cell, gives 0 and changes nothing.
int CZelGridTableSpe::MoveFocusFrom(CZelGridTableSpe* to, CWnd* from, UINT key) {
    auto* old = dynamic_cast<CZelGridTableSpe*>(from);
    if (GetActiveChildFrame() == nullptr || to == nullptr || old == nullptr || to == old || !::IsWindow(to->m_hWnd) ||
        !::IsWindow(old->m_hWnd)) {
        return 0;
    }
    const GridCellId focus = old->GetFocusCell();
    if (!old->IsValidCell(focus.row, focus.column)) return 0;
    // Down leaves only from the last data row and Up only from the first, so in between they stay
    // within the grid. The other keys leave from any row.
    if (old->HasDataRows()) {
        if (key == VK_DOWN && focus.row != old->LastDataRow()) return 0;
        if (key == VK_UP && focus.row != old->GetFixedRowCount()) return 0;
    }
    // The cell is cleared before its row is redrawn, so the row loses its focus mark.
    old->SetFocusCell(-1, -1);
    old->DrawRows(nullptr, focus.row, focus.row, FALSE, 0);
    // Key 0 stands for a mouse click, where the base class has already dealt with the clicked
    // cell. For keys, Up enters at the last data row and Down at the first; the others keep the
    // row, so row 9 entering a grid of 6 rows goes to its last data row.
    if (key != 0) {
        int row = focus.row;
        if (key == VK_UP) {
            row = to->LastDataRow();
        } else if (key == VK_DOWN) {
            row = to->GetFixedRowCount();
        } else if (to->HasDataRows() && row >= to->GetRowCount()) {
            row = to->LastDataRow();
        }
        // A target without such a cell, an empty one for instance, still gets the window focus
        // below.
        if (to->IsValidCell(row, focus.column)) {
            if (!to->IsCellVisible(row, focus.column)) to->ScrollToCell(row, focus.column, -1, -1);
            to->DrawRows(nullptr, row, row, TRUE, 0);
            to->SetFocusCell(row, focus.column);
        }
    }
    old->InvalidateGrid();
    to->InvalidateGrid();
    to->SetFocus();
    return 1;
}

BOOL CZelGridTableSpe::TakePaneFocus(CWnd* from, UINT key) { return MoveFocusFrom(this, from, key); }

void CZelGridTableSpe::OnLButtonDown(UINT nFlags, CPoint point) {
    CKxGridTable::OnLButtonDown(nFlags, point);
    PageFrame* frame = GetActiveChildFrame();
    if (frame == nullptr) return;
    // The former focus view must be read before SetFocusView replaces it, or MoveFocusFrom would
    // have no old grid to clear.
    CWnd* old = frame->GetFocusView();
    frame->SetFocusView(this);
    MoveFocusFrom(this, old, 0);
}

void CZelGridTableSpe::OnRightRelease(UINT nFlags, CPoint point) {
    (void)nFlags, (void)point;
    CZelMenu menu;
    if (!menu.LoadMenu(kRankingMenu)) return;
    CMenu* popup = menu.GetSubMenu(0);
    auto* frame = dynamic_cast<CWnd*>(GetActiveChildFrame());
    if (popup == nullptr || frame == nullptr) return;
    // The category popups live until the menu is done.
    std::vector<std::unique_ptr<CMenu>> subMenus;
    // The block list is built into the submenu only if its text is found; the rest of the menu
    // works without it.
    if (CMenu* blocks = FindSubMenuByText(popup, kAddToBlockItem)) {
        BuildBlockMenu(nullptr, blocks, kAddToBlockCommand, &subMenus, kBlockListKind, FALSE, nullptr, nullptr,
                       kBlocksFile);
    }
    CPoint cursor;
    ::GetCursorPos(&cursor);
    // The choice comes back as a result, with 0 for a dismissed menu, and is then sent to the
    // frame as a normal command.
    const UINT chosen = TrackFramePopupMenu(frame->GetSafeHwnd(), popup->GetSafeHmenu(), cursor.x, cursor.y, kFrameMenuFlags);
    if (chosen != 0) frame->SendMessage(WM_COMMAND, chosen, 0);
}
