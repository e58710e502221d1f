/*
 * Supplies the column, title strip and run control logic shared by the analysis reports. Columns
 * are built from title and formula pairs when the window is created, and become grid columns when
 * ApplyColumnFormats puts them behind the four fixed ones. Buttons on the title strip change the
 * range, the interval or the formulas; a new range or interval then goes through Restart. A run
 * begins with HandOutParams, which sets the running flag and gives out the address of a record
 * pointing into this object. Until that flag is cleared, settings are refused and the window is
 * destroyed only after the job has been stopped and waited for.
 */
#include "grid/CGridReportAnalysisBase.h"

#include <cstring>

#include "comm/CMarketTable.h"
#include "comm/MarketCategoryNames.h"
#include "comm/MarketTables.h"
#include "foundation/ClassRoleApi.h"
#include "foundation/DateTime.h"
#include "formula/CSelectCondition.h"
#include "formula/CompManRequest.h"
#include "frame/CompileDataState.h"
#include "frame/FrameServices.h"
#include "grid/AnalysisFrameApi.h"
#include "grid/AnalysisReportCodes.h"
#include "grid/CDlgSelDatetime.h"
#include "grid/ColumnDefApi.h"
#include "grid/ReportColumn.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/afx/MessageMap.h"
#include "shell/CCompManLib.h"
#include "shell/CSuperTitle.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "views/PageParts.h"
#include "platform/win/WindowApi.h"

IMPLEMENT_DYNCREATE(CGridReportAnalysisBase, CKxGridTable)
REGISTER_CLASS_ROLE(CGridReportAnalysisBase, ClassRole::kAnalysisGrid);

BEGIN_MESSAGE_MAP(CGridReportAnalysisBase, CKxGridTable)
    ON_WM_CREATE()
    ON_MESSAGE(CGridReportAnalysisBase::kBarCommand, &CGridReportAnalysisBase::OnBarCommandMessage)
    ON_REGISTERED_MESSAGE(g_msgCompileData, &CGridReportAnalysisBase::OnCompileDataMessage)
    ON_COMMAND_RANGE(29919, 29921, &CGridReportAnalysisBase::OnSettingsMenuCommand)
END_MESSAGE_MAP()

namespace {

constexpr WORD kShanghaiTable = 0x1100;
// Byte offset of the third 32-bit word; the word is copied with memcpy, so the block needs no
// particular alignment or declared member there.
constexpr std::size_t kCommandWordOffset = 8;
// The indicator choices and the screening windows of the formula manager.
struct ChooserRequest {
    int command;
    std::uint16_t type;
    const char* prompt;
};
// An entry with a prompt opens a chooser showing that prompt; one without opens a screening
// window, which needs the command and a handle slot instead.
constexpr ChooserRequest kChooserRequests[] = {
    {29864, 0x0900, nullptr}, {29865, 0x0910, nullptr},           {29866, 0x0920, nullptr},
    {29867, 0x0930, nullptr}, {29870, 0x0721, "请选择技术指标"}, {29871, 0x0731, "请选择添加技术指标"},
};

// The default columns and the quote fields whose formats they borrow.
struct DefaultColumn {
    const char* title;
    const char* formula;
    WORD field;
};
// The title is also the key by which BorrowedDefinition finds the quote field, compared as exact
// text, so a column with any other title gets the default flags and no borrowed format.
constexpr DefaultColumn kDefaultColumns[] = {
    {"开盘价", "OPEN", 10048}, {"收盘价", "CLOSE", 10059}, {"最低价", "LOW", 10054},
    {"最高价", "HIGH", 10053}, {"成交量", "VOL", 10051},   {"成交额", "AMOUNT", 10067},
};
constexpr int kDefaultColumnFlags = ColumnDef::kNumberTypes | ColumnDef::kAutoSign | DefaultCellMask;

// The definition of the quote field whose formats a column of the title
// borrows; null for other titles.
const ColumnDef* BorrowedDefinition(const CString& title) {
    for (const DefaultColumn& column : kDefaultColumns) {
        if (title == column.title) return FindColumnDef(column.field);
    }
    return nullptr;
}

}  // namespace

int CGridReportAnalysisBase::GetColumnFlagsByTitle(const CString& title) const {
    const ColumnDef* def = BorrowedDefinition(title);
    // A definition that exists but has no style set is treated like a missing one.
    if (def == nullptr || def->columnStyle == ColumnDef::kNotSet) return kDefaultColumnFlags;
    return def->columnStyle | ColumnDef::kAbsoluteSort;
}

int CGridReportAnalysisBase::GetColumnDecimalsByTitle(const CString& title) const {
    const ColumnDef* def = BorrowedDefinition(title);
    // Unlike the flags, an unset format is passed on as it is, so callers have to accept kNotSet.
    return def != nullptr ? def->titleFormat : ColumnDef::kNotSet;
}

CGridReportAnalysisBase::CGridReportAnalysisBase() {
    // Shown page by page: only the rows of the page shown hold texts.
    SetPaged(TRUE);
    const CMarketTable* table = GetMarketTable(kShanghaiTable);
    const int date = table != nullptr ? table->marketImage.header.tradeDate : 0;
    // Without a trade date both the interval and the range stay unset, and the range label has no
    // names to show.
    if (date <= 0) return;
    m_params.first = GetPrevTradingDate(date);
    for (const int type : analysis::kDefaultMarkets) m_range.push_back({analysis::MarketName(type), type});
}

CGridReportAnalysisBase::~CGridReportAnalysisBase() = default;

int CGridReportAnalysisBase::CommandWordOf(const ViewParamBlock& params) {
    std::int32_t word = 0;
    std::memcpy(&word, reinterpret_cast<const char*>(&params) + kCommandWordOffset, sizeof word);
    return word;
}

void CGridReportAnalysisBase::SetCommandWord(ViewParamBlock& params, int command) {
    const std::int32_t word = command;
    std::memcpy(reinterpret_cast<char*>(&params) + kCommandWordOffset, &word, sizeof word);
}

int CGridReportAnalysisBase::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CKxGridTable::OnCreate(lpCreateStruct) == -1) return -1;
    // BuildColumns is virtual: called here, it reaches the derived report's override, which a call
    // from this class's constructor would not.
    BuildColumns();
    return 0;
}

void CGridReportAnalysisBase::AddColumn(const CString& title, const CString& formula, bool withArgument) {
    m_columns.push_back(std::make_unique<ReportColumn>(title, formula, withArgument));
    // The list keeps raw pointers into the heap objects, which stay put when m_columns grows;
    // whoever clears m_columns must clear the list with it, as BuildColumns does.
    m_columnList.push_back(&m_columns.back()->Definition());
}

void CGridReportAnalysisBase::BuildColumns() {
    m_columns.clear();
    m_columnList.clear();
    for (const DefaultColumn& column : kDefaultColumns) AddColumn(column.title, column.formula, false);
}

void CGridReportAnalysisBase::OnColumnsChanged(const CString& scheme) {
    // All columns are removed and made again in order: fixed fields first, then the shown ones.
    // Each insertion goes to the end, which is why back() below is the column just made.
    DeleteColumnItems(-1, -1);
    m_fixedItemCount = 0;
    for (const WORD field : {kSerialField, kMineField, kCodeField, kNameField}) AddFieldColumn(field);
    for (const auto& [field, title] : m_shownColumns) {
        InsertFieldColumn(static_cast<WORD>(field), static_cast<int>(m_columnItems.size()));
        GridItem& item = *m_columnItems.back();
        item.text = title;
        *item.mask = GetColumnFlagsByTitle(title);
    }
    CKxGridTable::OnColumnsChanged(scheme);
}

void CGridReportAnalysisBase::RelayoutGrid() {
    // Sort column and order are read before the layout and put back after it, so rebuilding the
    // columns does not lose them.
    const int sortColumn = GetSortColumn();
    const BYTE order = GetSortOrder();
    SetupGrid(GridSetup::Layout(GridSetup::kColumns | GridSetup::kRows));
    SetSortColumn(sortColumn);
    SetSortOrder(order);
    ApplyColumnWidths();
    UpdateScrollBars();
    RedrawPage(GetCurrentPageRange());
}

void CGridReportAnalysisBase::ReplaceShownColumns(std::vector<std::pair<int, CString>> columns) {
    m_shownColumns = std::move(columns);
    for (const auto& [field, title] : m_shownColumns) {
        // The definition found by field id is changed in place before the relayout. A field
        // without one keeps its place among the shown columns and is merely not adjusted here. The
        // width is the title's length plus one, clamped: a title of length 6 asks for 7.
        if (ColumnDef* def = FindColumnDef(static_cast<WORD>(field))) {
            def->title = title;
            def->columnStyle = GetColumnFlagsByTitle(title);
            // Unset (-1), the format is filled in as the column is made.
            def->titleFormat = GetColumnDecimalsByTitle(title);
            def->width = ColumnDef::ClampWidth(title.GetLength() + 1);
        }
    }
    RelayoutGrid();
}

void CGridReportAnalysisBase::ApplyColumnFormats(const std::vector<std::pair<int, CString>>* columns) {
    // New columns are appended to a copy of those already shown, and untitled ones are dropped.
    // Nothing is compared, so a field passed again gets a second entry.
    std::vector<std::pair<int, CString>> shown = m_shownColumns;
    if (columns == nullptr) {
        for (const auto& column : m_columns) {
            if (!column->Title().IsEmpty()) shown.emplace_back(column->FieldId(), column->Title());
        }
    } else {
        for (const auto& column : *columns) {
            if (!column.second.IsEmpty()) shown.push_back(column);
        }
    }
    ReplaceShownColumns(std::move(shown));
    BuildKindCache();
    InvalidateGrid();
}

void CGridReportAnalysisBase::SetStockRecord(const PageInfo& record) {
    CKxGridTable::SetStockRecord(record);
    m_command = CommandWordOf(record);
}

BOOL CGridReportAnalysisBase::GetSortRequestScope(PageInfo& record, WORD fieldId, int& count, WORD& scope) {
    (void)record, (void)fieldId, (void)scope;
    // Only the data rows count; the other arguments are left as the caller set them.
    count = m_rowStocks.Count() - GetFixedRowCount();
    return TRUE;
}

void CGridReportAnalysisBase::SendRequests(int first, int last, int flag, int extra) {
    const GridItem* sorted = GetColumnItem(GetSortColumn());
    // When the sort column's field is not the server's current sort field, a request for that
    // column replaces the ordinary one for the rows.
    if (sorted != nullptr && sorted->fieldId != GetServerSortField()) {
        RequestNow(GetSortColumn(), -1, FALSE);
        return;
    }
    CKxGridTable::SendRequests(first, last, flag, extra);
}

// --- The title strip.

void CGridReportAnalysisBase::SetBarText(int id, const CString& text) {
    // The strip is looked up anew on each call, through the active child frame; with no page
    // there, or another kind of title bar, the text is dropped.
    PageParts* page = ActivePage(GetActiveChildFrame());
    auto* title = page != nullptr ? dynamic_cast<CSuperTitle*>(page->TitleBar()) : nullptr;
    if (title != nullptr) title->SetControlText(id, text);
}

CString CGridReportAnalysisBase::GetRangeText() const {
    CString text = "股票:";
    for (std::size_t i = 0; i < m_range.size(); ++i) {
        if (i > 0) text += ",";
        text += m_range[i].name;
    }
    return text;
}

// Storing appends the list to the range instead of replacing it, while the label shows just the
// list passed. The button handlers pass false because m_range already holds the new choice.
void CGridReportAnalysisBase::SetRange(const std::vector<NameValuePair>& list, bool store) {
    CString text = "股票:";
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0) text += ",";
        text += list[i].name;
    }
    // The list may be the range itself.
    if (store) {
        // A vector must not insert from iterators into itself, so the names are taken from a copy.
        const std::vector<NameValuePair> copy = list;
        m_range.insert(m_range.end(), copy.begin(), copy.end());
    }
    SetBarText(kRangeLabel, text);
}

void CGridReportAnalysisBase::ShowTimeRange() {
    CString text;
    // Here second is the start and first the end of the interval. A start of 20240115 splits into
    // 20240115 / 10000 = 2024, 202401 % 100 = 1 and 15. With no start, the end date alone is
    // shown.
    if (m_params.second > 0) {
        text.Format("时间：从%d年%d月%d日 到 ", m_params.second / 10000, m_params.second / 100 % 100,
                    m_params.second % 100);
    } else {
        text = "时间：";
    }
    const int end = GetDateOfTime(DateToTime(m_params.first));
    CString shown;
    shown.Format("%s%04d年%02d月%02d日", text.GetString(), end / 10000, end / 100 % 100, end % 100);
    SetBarText(kTimeLabel, shown);
}

LRESULT CGridReportAnalysisBase::OnBarCommandMessage(WPARAM wParam, LPARAM lParam) { return OnBarCommand(wParam, lParam); }

LRESULT CGridReportAnalysisBase::OnBarCommand(WPARAM id, LPARAM arg) {
    (void)arg;
    switch (static_cast<int>(id)) {
    case kMarketButton: OnMarketButton(); break;
    case kDateButton: OnDateButton(); break;
    case kAddButton: OnIndicatorButton(29871); break;
    case kChangeButton: OnIndicatorButton(29870); break;
    case kBaseButton: OnBaseButton(); break;
    case kSelectButton: OnSelectButton(); break;
    case kCategoryButton: OnCategoryButton(); break;
    // Other ids are tried as chooser commands, so 29865 opens its screening window; an id not in
    // the table does nothing.
    default: ChooseIndicator(static_cast<int>(id)); break;
    }
    return 0;
}

void CGridReportAnalysisBase::OnMarketButton() {
    // Cleared first because it is tested right after the call: only a range delivered before
    // selectRange returns counts, and otherwise the report stays untouched.
    m_rangeChosen = false;
    GetFrameServices().selectRange(this);
    if (!m_rangeChosen) return;
    SetRange(m_range, false);
    Restart();
}

void CGridReportAnalysisBase::OnDateButton() {
    // The dialog works on the members themselves through pointers; only the labels and the restart
    // wait for OK.
    CDlgSelDatetime dialog(this, &m_params, &m_range);
    if (dialog.DoModal() != IDOK) return;
    ShowTimeRange();
    SetRange(m_range, false);
    Restart();
}

void CGridReportAnalysisBase::ChooseIndicator(int command) {
    for (const ChooserRequest& chooser : kChooserRequests) {
        if (chooser.command != command) continue;
        CompManRequest request(chooser.type);
        if (chooser.prompt != nullptr) {
            request.first = const_cast<char*>(chooser.prompt);
        } else {
            // The screening window writes its handle into the frames' slot.
            request.second = &GetCompileDataState().screeningWindow;
            request.reserved1 = static_cast<std::uint32_t>(command);
        }
        if (CCompManLib* library = GetCompManLib()) library->OpenExpress(0, &request);
        return;
    }
}

int CGridReportAnalysisBase::OnSettingsCommand(UINT id) {
    (void)id;
    if (!IsRunning()) return 1;
    ::MessageBox(m_hWnd, kRunningRefusal, kRefusalCaption, MB_OK | MB_ICONWARNING);
    return -1;
}

// --- Runs.

LRESULT CGridReportAnalysisBase::HandOutParams(std::uint16_t flags) {
    m_running = 1;
    // The conditions are listed as raw pointers and the record holds addresses, not copies. The
    // range, the columns and the selected formulas must therefore stay unchanged and alive while
    // the job runs.
    m_conditionList.clear();
    for (const auto& formula : m_selected) m_conditionList.push_back(formula.get());
    for (const auto& column : m_columns) column->PrepareRun();
    m_params.range = &m_range;
    m_params.columns = &m_columnHolder;
    m_params.columnConditions = &m_conditionList;
    m_params.flags = flags;
    return reinterpret_cast<LRESULT>(&m_params);
}

// This only empties the report and starts no run; CGridPhaseReport has its own override.
void CGridReportAnalysisBase::Restart() { ClearReport(); }

void CGridReportAnalysisBase::ClearReport() {
    DeleteNonFixedRows();
    ClearResults(true, -1);
    SetupGrid(GridSetup::Layout(GridSetup::kColumns));
}

bool CGridReportAnalysisBase::MayClose() {
    if (!IsRunning() || !::IsWindow(m_hWnd)) return true;
    // The job reads the grid's columns: the grid goes only once it left.
    if (SendToActiveFrame(kStopJobRequest, 0) == 0 || !WaitForJobEnd()) return false;
    ClearRunning();
    return true;
}

// FALSE means the window still exists because the job goes on, so the caller must not delete the
// grid.
BOOL CGridReportAnalysisBase::DestroyWindow() { return MayClose() ? CKxGridTable::DestroyWindow() : FALSE; }
