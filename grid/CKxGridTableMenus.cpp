// The table's right-click menus: the page's table menu, the column scheme
// menu of a header cell, and the column set-up commands of the header.
#include <cstdlib>
#include <vector>

#include "foundation/AppPath.h"
#include "foundation/ClassRoleApi.h"
#include "foundation/IniFile.h"
#include "frame/NamedDialogApi.h"
#include "grid/CGridTableReport.h"
#include "grid/CKxGridTable.h"
#include "grid/ColumnDefApi.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/MenuStructs.h"
#include "platform/controls/DialogConstants.h"
#include "platform/win/InputApi.h"
#include "platform/win/WindowApi.h"
#include "views/CViewCutPage.h"
#include "views/PageParts.h"

namespace {

// Answers a right click on the table: a header cell leads to the column scheme menu, any other
// place to the page's menu. OnRightRelease stores the header's column in m_clickedColumn before
// the menu runs, because the WM_COMMAND that follows carries only an id and OnColumnSetupCommand
// takes the column from there. Column schemes are sections of one settings file, and a scheme's
// place in that file decides its command id.
constexpr UINT kSchemeMenu = 26016;
constexpr UINT kFirstSchemeCommand = 27448;
// The range holds exactly kMostSchemes ids, 27448 to 27467 being 20; the two have to change
// together.
constexpr UINT kLastSchemeCommand = 27467;
constexpr UINT kLastSchemeCheck = 27468;
constexpr int kMostSchemes = 20;
constexpr int kSummaryTitles = 3;
constexpr UINT kShortTableMenuRequest = 31906;
constexpr char kSchemeFile[] = "TableColGroup.cfg";
constexpr UINT kChooseFieldsCommand = 27442;
constexpr UINT kFormatColumnCommand = 27443;
constexpr int kFieldGroupsTemplate = 10002;

// The alignment bits of a cell's format: left, centre, right.
constexpr int kAlignmentBits = 0x3;

CString SchemeFilePath() { return GetAppPath(kPathSetting) + kSchemeFile; }

// The field ids of the scheme, in file order (the first field of each
// value).
std::vector<WORD> SchemeFields(const CString& scheme) {
    std::vector<CString> entries;
    IniReadSectionValues(scheme, entries, SchemeFilePath());
    std::vector<WORD> fields;
    // atoi stops at the first character that is no digit: "35,8" gives 35, and a value that does
    // not start with a number gives 0.
    for (const CString& entry : entries) fields.push_back(static_cast<WORD>(std::atoi(entry.GetString())));
    return fields;
}

}  // namespace

// Takes client coordinates. The view is activated before any menu opens, and a header click ends
// here even when ShowSchemeMenu decides to show nothing.
void CKxGridTable::OnRightRelease(UINT, CPoint point) {
    CViewCutPage* view = GetParentPageView();
    if (view != nullptr) ActivateInFrame(view);
    const GridCellId cell = HitTest(point, TRUE);
    if (IsValidCell(cell.row, cell.column) && cell.row < GetFixedRowCount()) {
        m_clickedColumn = cell.column;
        ShowSchemeMenu(point.x, point.y, GetItemText(cell.row, cell.column));
        return;
    }
    if (view != nullptr && ::IsWindow(view->m_hWnd)) {
        CPoint cursor;
        ::GetCursorPos(&cursor);
        // This menu is placed in screen coordinates, hence the cursor rather than the client
        // point. A table with nothing below its header asks for the short menu.
        view->ShowTableContextMenu(GetRowCount() > GetFixedRowCount() ? 0 : kShortTableMenuRequest, cursor);
        return;
    }
    ShowContextMenu(point.x, point.y, cell);
}

// The message's own point is passed over for the cursor, turned into the client coordinates
// OnRightRelease expects; a menu called up by key therefore also opens at the mouse.
void CKxGridTable::OnContextMenu(CWnd*, CPoint point) {
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    (void)point;
    OnRightRelease(0, cursor);
}

void CKxGridTable::ShowContextMenu(int x, int y, GridCellId) {
    // A table of a right-hand panel shows its page's menu.
    CWnd* panel = GetParent();
    // The page is looked up two levels up, from the parent of the panel that holds the table.
    CViewCutPage* view = panel != nullptr ? ViewOfPage(PageOfWindow(panel->GetParent())) : nullptr;
    if (view == nullptr) return;
    CPoint point(x, y);
    ClientToScreen(&point);
    view->ScreenToClient(&point);
    view->ShowPageContextMenu(0, point, 0);
}

void CKxGridTable::ShowSchemeMenu(int x, int y, const CString& headerText) {
    (void)headerText;
    if (dynamic_cast<CGridTableReport*>(this) == nullptr) return;
    // No scheme menu while a cell is edited in place.
    if (CWnd* focus = CWnd::GetFocus(); focus != nullptr && focus != this && IsChild(focus)) return;
    CMenu menu;
    if (!menu.LoadMenu(kSchemeMenu)) return;
    CMenu* popup = menu.GetSubMenu(0);
    if (popup == nullptr) return;
    FillSchemeMenu(popup);
    CPoint screen(x, y);
    ClientToScreen(&screen);
    // TPM_RETURNCMD makes the menu return the choice instead of sending a command, so it is sent
    // here; 0 means the menu was closed without one.
    const UINT chosen = popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, screen.x, screen.y, this);
    if (chosen != 0) SendMessage(WM_COMMAND, chosen, 0);
}

void CKxGridTable::FillSchemeMenu(CMenu* menu) {
    const CString current = GetDefaultTabHeader();
    std::vector<CString> schemes;
    // With no section given, the names of the sections themselves come back, and each is a scheme.
    IniReadSectionKeys(nullptr, schemes, SchemeFilePath());
    int checked = -1;
    for (int i = 0; i < static_cast<int>(schemes.size()) && i < kMostSchemes; ++i) {
        CString label;
        label.Format("%s:%s", schemes[i].GetString(), SummariseFieldList(schemes[i]).GetString());
        // The id is the scheme's position added to the first command, so the third scheme gets
        // 27450; OnColumnSetupCommand reverses this.
        menu->AppendMenu(MF_STRING, kFirstSchemeCommand + i, label);
        if (schemes[i].CompareNoCase(current) == 0) checked = i;
    }
    if (checked >= 0) {
        menu->CheckMenuRadioItem(kFirstSchemeCommand, kLastSchemeCheck, kFirstSchemeCommand + checked, MF_BYCOMMAND);
    }
}

// Fields without a column definition are passed over and do not use up one of the three titles.
// The dots go by the number of fields listed: five known fields give the first three titles and
// "...".
CString CKxGridTable::SummariseFieldList(const CString& scheme) {
    const std::vector<WORD> fields = SchemeFields(scheme);
    CString summary;
    int titles = 0;
    for (WORD field : fields) {
        if (titles == kSummaryTitles) break;
        const ColumnDef* def = FindColumnDef(field);
        if (def == nullptr) continue;
        if (titles++ > 0) summary += ",";
        summary += def->title;
    }
    if (fields.size() > kSummaryTitles) summary += "...";
    return summary;
}

// Commands on a column work on m_clickedColumn, the header cell last right-clicked, so each checks
// that the column is still there.
void CKxGridTable::OnColumnSetupCommand(UINT id) {
    const int column = m_clickedColumn;
    switch (id) {
    case 27433:
    case 27434:
        if (!IsValidCell(0, column)) return;
        SetSortColumn(column);
        OnHeaderClick(GridCellId{0, column}, id == 27433 ? 1 : 0);
        return;
    case 27435: ChangeGridLines(kHorzLines, "1,横向表格线"); return;
    case 27436: ChangeGridLines(kVertLines, "2,纵向表格线"); return;
    case 27437: ChangeGridLines(kBothLines, "3,纵横表格线"); return;
    case 27438: ChangeGridLines(kNoLines | kFlatFixedCells, "4,无表格线"); return;
    case 27439: AlignColumn(column, 0); return;
    // The alignment values do not follow the order of the commands: 2 is right and 1 is centre.
    case 27440: AlignColumn(column, 2); return;
    case 27441: AlignColumn(column, 1); return;
    case kChooseFieldsCommand: ChooseFields(); return;
    case kFormatColumnCommand: FormatColumns(column); return;
    case 27470: GetPrinter().PrintGrid(); return;
    default: break;
    }
    // Keeps the subtraction below from wrapping round for an id under the first scheme command.
    if (id < kFirstSchemeCommand || id > kLastSchemeCommand) return;
    std::vector<CString> schemes;
    // The file is read again, so the position names the scheme the menu showed only while the
    // sections keep their order. 27450 gives position 2, and a position past the end does nothing.
    IniReadSectionKeys(nullptr, schemes, SchemeFilePath());
    const auto position = static_cast<std::size_t>(id - kFirstSchemeCommand);
    if (position < schemes.size() && !schemes[position].IsEmpty()) SelectColumnScheme(schemes[position]);
}

void CKxGridTable::ChooseFields() {
    if (RunNamedDialog(ClassRole::kFieldChooser, this, kFieldGroupsTemplate) != IDOK) return;
    // The group the table shows may have been edited: shown again.
    const CString scheme = GetDefaultTabHeader();
    if (!scheme.IsEmpty()) SelectColumnScheme(scheme);
}

// The dialog's result is picked up from the column definitions, not from the list handed to it:
// after OK, titles, widths and colours are copied from there to the table's columns. Cancelling
// leaves the columns as they are.
void CKxGridTable::FormatColumns(int column) {
    const GridItem* clicked = GetColumnItem(column);
    if (clicked == nullptr) return;
    std::vector<NamedDialogColumn> columns;
    for (const std::unique_ptr<GridItem>& item : m_columnItems) columns.push_back({item->fieldId, item->text});
    if (RunNamedColumnsDialog(ClassRole::kColumnFormat, this, GetColumnGroupName(clicked->fieldId), clicked->text, &columns) !=
        IDOK) {
        return;
    }
    for (const std::unique_ptr<GridItem>& item : m_columnItems) {
        const ColumnDef* def = item->GetColumnDef();
        // A column without a definition keeps its present look.
        if (def == nullptr) continue;
        if (item->text != def->title) item->text = def->title;
        SetColumnCharWidth(item->fieldId, def->width, 0, FALSE);
        item->textColor = ColumnTextColor(def);
    }
    InvalidateGrid();
}

void CKxGridTable::ChangeGridLines(unsigned lines, const char* styleText) {
    SetGridLines(lines);
    // The grid's style option keeps the choice for the grids that load
    // their style from it.
    SaveCellStyle(styleText);
}

// Works through the first row below the header, so without such a row nothing changes. Only the
// two alignment bits are replaced: format 0x26 set to centre becomes 0x24 and then 0x25.
void CKxGridTable::AlignColumn(int column, int alignment) {
    const int row = GetFixedRowCount();
    if (!IsValidCell(row, column)) return;
    SetCellFormat(row, column, (GetCellFormat(row, column) & ~kAlignmentBits) | alignment);
    InvalidateGrid();
}
