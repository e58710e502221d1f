/*
 * Shows a report with one row per stock block and computes its columns from fresh quotes of the
 * member stocks. A worker thread reads the block files into m_refresh and posts its progress to
 * OnCompileData, which takes the blocks over on the grid's side. RunOrLoad then either shows the
 * saved report or requests quotes for every distinct member. CopyNowData stores the answer, the
 * frame is told to run the calculation with the parameters from HandOutBlockParams, and the
 * results come back through OnCompileData. When the job ends, the rows are filled and the report
 * is saved. The blocks and quotes live in the shared BlockReportData, while m_waiting and one
 * timer guard the wait for the answer.
 */
#include "grid/CGridBlockReport.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <new>
#include <string_view>

#include "comm/BlockFileReaders.h"
#include "comm/FieldIds.h"
#include "comm/FinanceData.h"
#include "comm/MarketAttributes.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "comm/QuoteFields.h"
#include "comm/RequestIndexApi.h"
#include "comm/StockLookup.h"
#include "foundation/AppPath.h"
#include "foundation/BlockFolder.h"
#include "foundation/CPublicData.h"
#include "foundation/ClassRoleApi.h"
#include "foundation/RunLog.h"
#include "formula/CalcJobRecords.h"
#include "formula/DragDataRecord.h"
#include "frame/CommRequestApi.h"
#include "frame/CompileDataState.h"
#include "grid/AnalysisFrameApi.h"
#include "grid/BlockCategoryPickerApi.h"
#include "grid/BlockReportData.h"
#include "grid/ColumnDefApi.h"
#include "grid/ReportColumn.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CWinThread.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/afx/MessageMap.h"
#include "platform/net/CommEvent.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/UnsyncedWrites.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowApi.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "widgets/CDlgProgress.h"

IMPLEMENT_DYNCREATE(CGridBlockReport, CGridReportAnalysisBase)
REGISTER_CLASS_ROLE(CGridBlockReport, ClassRole::kBlockReport);

BEGIN_MESSAGE_MAP(CGridBlockReport, CGridReportAnalysisBase)
    ON_WM_TIMER()
    ON_COMMAND_RANGE(29935, 29936, &CGridBlockReport::OnSettingsMenuCommand)
END_MESSAGE_MAP()

namespace {

constexpr char kPickerAllBlocks[] = "全部板块股";
constexpr char kReportPrompt[] = "报表分析提示";
constexpr char kOfflineRefusal[] = "对不起，只有在线的情况下才能运行此功能！";
constexpr char kNoBlockFilesText[] = "对不起，没有板块定义文件。\n请用数据下载功能更新板块数据后再执行本功能！";
constexpr char kTimeoutText[] = "对不起，网络等待超时。请检查网络连接状态！";
constexpr char kDisconnectedText[] = "对不起，与服务器的连接断开。请连接成功后再使用本功能！";
constexpr char kStartFailure[] = "启动更新板块线程失败...";
constexpr char kStartFailureCaption[] = "板块分析提示";
constexpr char kRefreshingBlocks[] = "正在刷新板块数据...";
constexpr char kRefreshingQuotes[] = "正在刷新行情数据...";
constexpr char kPreparingGrid[] = "正在初始化表格...";
constexpr char kQuoteLogError[] = "打开热门板块行情日志文件错误";
// A line of "TextHq.dat" is "代码:%s \t最新价: %d \t开盘价: %d \t金额: %.3f
// \t总手: %d\r\n" of code, last, open, amount and volume, written piece by
// piece: a report of thousands of stocks writes them at every answer.
constexpr std::string_view kQuoteLineParts[] = {"代码:", " \t最新价: ", " \t开盘价: ", " \t金额: ", " \t总手: ", "\r\n"};
// Bytes reserved for each line before the log is built. It is an estimate only: longer lines just
// make the string grow.
constexpr std::size_t kQuoteLineRoom = 96;
constexpr char kBlockReportSource[] = "GridBlockReport";
constexpr int kRefreshStopMode = 4;
constexpr int kBlockFilesKind = 243;

// Request 0x0202: header, field masks, the listed codes.
constexpr std::uint16_t kListedCodes = 0x0800;
constexpr BYTE kServerKindOne = 4;
// The shortest packet TakeQuotesPart accepts; shorter ones are turned away before their type and
// key are read.
constexpr LONG kLeastAnswer = 16;

// A column borrows its format flags and its decimals from quote fields.
struct ColumnSpec {
    // The title is also the key by which SpecOf finds the entry, so it must be unique in the
    // table.
    const char* title;
    const char* formula;
    int kind;
    // The quote field whose stored flags the column uses. With kNoField, or when no flags are
    // stored for it, defaultFlags joined with DefaultCellMask apply.
    WORD flagsField;
    int defaultFlags;
    // The quote field whose decimals the column uses; kNoField leaves the decimals to the base
    // class.
    WORD decimalsField;
};
constexpr WORD kNoField = 0;
// The order matters: BuildColumns numbers the entries upwards from kFirstColumnField, so the first
// entry gets that id and the eighth gets kFirstColumnField + 7. Moving or inserting an entry
// shifts the ids of those after it.
constexpr ColumnSpec kColumns[] = {
    {"涨幅(%)", "BK_ZHANGDIEFUDU", CGridReportAnalysisBase::kKindSigned, 10057, 0x60800, 10057},
    {"权涨幅(%)", "BK_Q_ZHANGDIEFUDU", CGridReportAnalysisBase::kKindSigned, 10057, 0x60800, 10057},
    {"成交量", "BK_Vol", CGridReportAnalysisBase::kKindNumber, 10051, 0x10100, 10051},
    {"成交金额", "BK_Amount", CGridReportAnalysisBase::kKindNumber, 10067, 0x10100, 10067},
    {"成交比率(%)", "BK_Deal", CGridReportAnalysisBase::kKindNumber, kNoField, 0x10100, 10122},
    {"换手率(%)", "BK_HuanShouLv", CGridReportAnalysisBase::kKindNumber, 10122, 0x10100, 10122},
    {"市盈率(%)", "BK_ShiYing", CGridReportAnalysisBase::kKindNumber, 10124, 0x10100, 10124},
    {"领涨股票", "BK_LingZhang", CGridReportAnalysisBase::kKindNumber, kNoField, 0x10100, kNoField},
    {"领跌股票", "BK_LingDie", CGridReportAnalysisBase::kKindNumber, kNoField, 0x10100, kNoField},
    {"股票数", "BK_Num", CGridReportAnalysisBase::kKindInteger, kNoField, 0x10100, kNoField},
};

// Returns null for a title that is not a block column, which the callers take as the sign to ask
// the base class. The pointer leads into a constant table and stays valid.
const ColumnSpec* SpecOf(const CString& title) {
    for (const ColumnSpec& spec : kColumns) {
        if (title == spec.title) return &spec;
    }
    return nullptr;
}

CString SettingsFile(const char* name) {
    CString path;
    path.Format("%s%s", GetAppPath(kPathSetting).GetString(), name);
    return path;
}

void WriteFailure(int line, const char* text) { WriteErrorLine(kLogModuleMain, kBlockReportSource, line, text); }

// The format's line with the system's text of the last error.
void WriteFileFailure(int line, const char* format) {
    // The format must hold exactly one %s. errno is read here, so nothing that could change it may
    // come between the failed file operation and this call.
    CString text;
    text.Format(format, std::strerror(errno));
    WriteFailure(line, text);
}

// A finance figure, 0 for a missing one.
double FigureOrZero(double value) { return std::trunc(value) == kMissingValue ? 0.0 : value; }

// The figures of the stock's finance record the block columns use.
void TakeFinance(NowQuoteRecord& record) {
    // Zeroed first, so that the early return for a stock without a finance record leaves zeros and
    // not what the record held before.
    record.circulatingShares = 0.0;
    record.earningsPerShare = 0.0;
    const FinanceRecord* finance = FindFinanceRecord(&record.code);
    if (finance == nullptr) return;
    record.circulatingShares = FigureOrZero(GetCirculatingShares(finance->values, &record.code));
    record.earningsPerShare = FigureOrZero(GetQuoteFieldValue(finance->values, kFieldEarningsPerShare));
}

void AppendNumber(std::string& out, std::int32_t value) {
    // The longest value, -2147483648, takes 11 characters, so the conversion cannot run out of
    // room. No terminator is needed, as the returned pointer marks the end.
    char digits[16];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

// As "%.3f" gives it: the exact value rounded to three places, ties to
// even. A float times 1000 is exact in a double, so rounding that to an
// integer rounds the same, without a general formatter.
void AppendAmount(std::string& out, float amount) {
    const double thousandths = std::fabs(static_cast<double>(amount)) * 1000.0;
    char digits[64];
    // The negated test sends NaN down this path too, along with infinities and amounts too large
    // for the integer below. 64 characters are enough, since the largest float has 39 digits
    // before the point.
    if (!(thousandths < 1e18)) {
        out.append(digits, std::to_chars(digits, digits + sizeof digits, static_cast<double>(amount), std::chars_format::fixed, 3).ptr);
        return;
    }
    // An amount of 1234.5 becomes 1234500 and is written as 1234 and 500. A tie such as 0.0625
    // becomes 62.5, which the default rounding mode takes to the even 62, giving 0.062.
    const auto whole = static_cast<std::uint64_t>(std::nearbyint(thousandths));
    // The sign is taken from the float and not from the rounded number, so a small negative amount
    // such as -0.0001 gives -0.000, as the printf format does.
    if (std::signbit(amount)) out += '-';
    out.append(digits, std::to_chars(digits, digits + sizeof digits, whole / 1000).ptr);
    const auto fraction = static_cast<unsigned>(whole % 1000);
    // The three digits are written one by one to keep leading zeros: a fraction of 62 gives .062.
    const char places[] = {'.', static_cast<char>('0' + fraction / 100), static_cast<char>('0' + fraction / 10 % 10),
                           static_cast<char>('0' + fraction % 10)};
    out.append(places, sizeof places);
}

// The parts alternate with the five figures, so a change to kQuoteLineParts needs the matching
// change here.
void AppendQuoteLine(std::string& out, const NowQuoteRecord& record) {
    out += kQuoteLineParts[0];
    out += record.code.CodeView();
    out += kQuoteLineParts[1];
    AppendNumber(out, record.last);
    out += kQuoteLineParts[2];
    AppendNumber(out, record.open);
    out += kQuoteLineParts[3];
    AppendAmount(out, record.amount);
    out += kQuoteLineParts[4];
    AppendNumber(out, record.volume);
    out += kQuoteLineParts[5];
}

// A set of stock records by address, open-addressed in one array: the
// blocks list tens of thousands of members, mostly the same few thousand.
class StockPointerSet {
public:
    // There are at least twice as many slots as records, so a free slot always remains and the
    // search in Insert ends. The count is a power of two: at most 5000 records give 10000, rounded
    // up to 16384 slots, and a shift of 64 - 14 = 50. Inserting more distinct records than
    // announced would break this, as the array does not grow.
    explicit StockPointerSet(std::size_t most) : m_slots(std::bit_ceil(std::max<std::size_t>(most * 2, 16))) {
        m_shift = 64 - std::countr_zero(m_slots.size());
    }

    // Whether the record was not in the set yet.
    bool Insert(const CStockInfo* stock) {
        const std::size_t mask = m_slots.size() - 1;
        // Record addresses share their low bits through alignment. The multiplication spreads the
        // differences into the high bits, and the shift keeps just as many of those as are needed
        // to number the slots.
        std::size_t at = static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(stock) * 0x9E3779B97F4A7C15ULL) >> m_shift);
        for (;; at = (at + 1) & mask) {
            // Null marks a free slot, so a null record cannot be stored; GetExclusiveStock filters
            // those out before it calls.
            if (m_slots[at] == stock) return false;
            if (m_slots[at] == nullptr) {
                m_slots[at] = stock;
                return true;
            }
        }
    }

private:
    std::vector<const CStockInfo*> m_slots;
    int m_shift = 0;
};

}  // namespace

// What the refresh worker reads: every system block with its stocks, and
// the category names.
struct CGridBlockReport::RefreshResult {
    // Filled by the worker and moved out by TakeRefresh after kRefreshDone. The grid must not read
    // it while the worker is still running.
    std::vector<BlockReportData::BlockFile> blocks;
    std::vector<CString> categories;
};

CGridBlockReport::CGridBlockReport() : m_state(*this) {
    // The first run therefore looks for the saved report before it asks for quotes.
    m_command = kShowCommand;
}

CGridBlockReport::~CGridBlockReport() {
    // A refresh still running ends before the grid it writes to.
    if (m_refresh != nullptr) CDlgProgress::s_bCalculationRunning = FALSE;
    Stop();
}

// --- Columns.

void CGridBlockReport::BuildColumns() {
    m_columns.clear();
    m_columnList.clear();
    int field = kFirstColumnField;
    for (const ColumnSpec& spec : kColumns) {
        AddColumn(spec.title, spec.formula, false);
        m_columns.back()->SetFieldId(field++);
    }
    // The kinds follow from the columns alone.
    BuildKindCache();
}

// Only kinds other than kKindNumber are entered, which are the two signed columns and the integer
// one. It depends on the field ids, so BuildColumns calls it after numbering the columns.
void CGridBlockReport::BuildKindCache() {
    m_kindCache.clear();
    m_amountField = -1;
    for (const auto& column : m_columns) {
        const ColumnSpec* spec = SpecOf(column->Title());
        if (spec != nullptr && spec->kind != kKindNumber) m_kindCache[column->FieldId()] = spec->kind;
    }
}

int CGridBlockReport::GetColumnFlagsByTitle(const CString& title) const {
    const ColumnSpec* spec = SpecOf(title);
    if (spec == nullptr) return CGridReportAnalysisBase::GetColumnFlagsByTitle(title);
    // The flags stored for the borrowed quote field come first. A missing entry or the value -1
    // counts as not set and falls through to the defaults.
    if (spec->flagsField != kNoField) {
        if (const int* flags = GetColumnFlags(spec->flagsField); flags != nullptr && *flags != -1) return *flags;
    }
    return DefaultCellMask | spec->defaultFlags;
}

int CGridBlockReport::GetColumnDecimalsByTitle(const CString& title) const {
    const ColumnSpec* spec = SpecOf(title);
    if (spec != nullptr && spec->decimalsField != kNoField) {
        if (const int* decimals = GetColumnTitleFormat(spec->decimalsField)) return *decimals;
    }
    return CGridReportAnalysisBase::GetColumnDecimalsByTitle(title);
}

// Rebuilds the column items from nothing: the serial number and name come first, then
// m_shownColumns in its order. The scheme is only passed on to the base class.
void CGridBlockReport::OnColumnsChanged(const CString& scheme) {
    DeleteColumnItems(-1, -1);
    m_fixedItemCount = 0;
    for (const WORD field : {kSerialField, kNameField}) AddFieldColumn(field);
    for (const auto& [field, title] : m_shownColumns) {
        InsertFieldColumn(static_cast<WORD>(field), static_cast<int>(m_columnItems.size()));
        // The item was inserted at the end, so back() is the one just made.
        GridItem& item = *m_columnItems.back();
        item.text = title;
        *item.mask = GetColumnFlagsByTitle(title);
    }
    CKxGridTable::OnColumnsChanged(scheme);
}

CString CGridBlockReport::GetRangeText() const {
    CString text;
    text.Format("股票:%s", m_category.IsEmpty() ? kAllBlocks : m_category.GetString());
    return text;
}

// --- "Compile Data".

LRESULT CGridBlockReport::OnCompileData(WPARAM wParam, LPARAM lParam) {
    switch (wParam) {
    case kRefreshCommand:
    case kShowCommand:
        // The sign of lParam separates two uses of the same codes: zero or more asks for the job's
        // parameters, a negative value starts a refresh of the block files.
        if (lParam >= 0) return HandOutBlockParams();
        // Remembered for RunOrLoad, which acts on it only after the worker has finished.
        m_command = static_cast<int>(wParam);
        StartRefreshThread();
        return 1;
    case kCalcItemDone:
        if (const auto* progress = reinterpret_cast<const CalcProgressRecord*>(lParam)) {
            const CalcValueBlock* value = progress->value;
            // A progress record without a value or stock ends here and does not reach the base
            // class; a null lParam does.
            if (value == nullptr || value->stock == nullptr) return 1;
            m_state.SetBlockResult(*value->stock);
        }
        return CGridReportAnalysisBase::OnCompileData(wParam, lParam);
    case kCalcJobEnded: {
        // The job computed every block: the rows are the category's.
        FillRows();
        const LRESULT result = CGridReportAnalysisBase::OnCompileData(wParam, lParam);
        // SaveAs also marks the report as loaded, so a later show finds the results in memory and
        // does not read the file over them.
        SaveAs();
        return result == 0 ? 0 : 1;
    }
    case kCalcColumnsAdded:
        // The columns keep their own ids and are laid out already.
        return 1;
    case kRefreshDone:
        // The new blocks must be in place before the base class handles the message, since what
        // follows from it works on them.
        TakeRefresh();
        return CGridReportAnalysisBase::OnCompileData(wParam, lParam);
    case kRefreshProgress:
        // The worker sends the position in thousandths because a message carries integers: 0.85 is
        // posted as 850 and turned back here.
        SetProgress(static_cast<double>(lParam) / 1000.0);
        return 1;
    case kNoBlockFiles:
        ::MessageBox(m_hWnd, kNoBlockFilesText, kReportPrompt, MB_OK | MB_ICONWARNING);
        EndRefresh();
        return 1;
    case kRefreshStopped:
        // RunOrLoad also calls this case directly when it sends no request, so the progress window
        // and the running flag are cleaned up in one place.
        EndRefresh();
        return CGridReportAnalysisBase::OnCompileData(wParam, lParam);
    default: return CGridReportAnalysisBase::OnCompileData(wParam, lParam);
    }
}

// Returns the address of m_params, which stays valid as long as the grid does and is overwritten
// by the next call. The blocks and quotes are pointers into the shared BlockReportData, not
// copies.
LRESULT CGridBlockReport::HandOutBlockParams() {
    SetBarText(kRangeLabel, GetRangeText());
    for (const auto& column : m_columns) column->PrepareRun();
    BlockReportData& data = GetBlockReportData();
    // Of the earlier flags only kReaderOption survives; everything else is replaced by the mark of
    // a block report.
    m_params.flags = static_cast<std::uint16_t>((m_params.flags & AnalysisParams::kReaderOption) | AnalysisParams::kBlockReport);
    m_params.range = nullptr;
    m_params.blocks = &data.Blocks();
    m_params.members = &data.NowData();
    m_params.second = 0;
    m_params.columns = &m_columnHolder;
    m_params.columnConditions = nullptr;
    return reinterpret_cast<LRESULT>(&m_params);
}

// --- The refresh of the block definitions.

void CGridBlockReport::StartRefreshThread() {
    // A worker that has ended but whose blocks are not taken yet is still
    // this report's refresh: taking them restarts the report.
    if (CDlgProgress::s_bCalculationRunning || m_refresh != nullptr) return;
    CloseProgress();
    CWnd* frame = ActiveAnalysisFrame();
    // A reference to the shared slot, so the assignment below is what SetProgress and
    // CloseProgress later find.
    CDlgProgress*& slot = GetCompileDataState().jobProgress;
    slot = new CDlgProgress(0, &slot, frame, FALSE);
    CDlgProgress* dialog = slot;
    dialog->EnableStop(FALSE);
    if (CWnd* main = AfxGetMainWnd()) dialog->CenterWindow(main);
    dialog->m_status.SetWindowText(kRefreshingBlocks);
    dialog->m_nStopMode = kRefreshStopMode;
    dialog->ShowWindow(SW_SHOW);
    // Set before the worker starts, so a second refresh cannot slip in.
    CDlgProgress::s_bCalculationRunning = TRUE;
    // Must exist before the thread starts, as ReadBlocks uses it without a check.
    m_refresh = std::make_unique<RefreshResult>();
    if (StartThread(&CGridBlockReport::UpdateThreadProc, this)) return;
    // No worker is running in this branch, so the result can be dropped at once. EndRefresh lowers
    // the running flag again, without which no later refresh could start.
    m_refresh.reset();
    SetProgress(1.0);
    EndRefresh();
    ::MessageBox(m_hWnd, kStartFailure, kStartFailureCaption, MB_OK | MB_ICONWARNING);
}

DWORD CGridBlockReport::UpdateThreadProc(LPVOID parameter) {
    static_cast<CGridBlockReport*>(parameter)->ReadBlocks();
    return 1;
}

// The worker: it never touches a window, and tells the grid by posting.
void CGridBlockReport::ReadBlocks() {
    // The window handle is read once at the start, and the posts go to this copy.
    const HWND grid = m_hWnd;
    auto post = [grid](WPARAM code, double position = 0.0) {
        ::PostMessage(grid, g_msgCompileData, code, static_cast<LPARAM>(position * 1000.0));
    };
    RefreshResult& result = *m_refresh;
    std::vector<CString> names;
    GetPublicData()->FillBlockList(kBlockFilesKind, &names);
    if (!CDlgProgress::s_bCalculationRunning) return post(kRefreshStopped);
    post(kRefreshProgress, 0.05);
    // The self-selected block is always listed: no other block file means
    // no block data.
    if (std::all_of(names.begin(), names.end(), [](const CString& name) { return name == kSelfBlockName; })) {
        // This is reached for an empty list as well, so beyond this point there is at least one
        // block besides the self-selected one.
        return post(kNoBlockFiles);
    }
    const double count = static_cast<double>(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The flag is the only way to stop the worker, and it is looked at between files: a file
        // being read is finished first.
        if (!CDlgProgress::s_bCalculationRunning) return post(kRefreshStopped);
        std::vector<CStockInfo*> stocks;
        ReadBlockFile(&stocks, names[i], FALSE, nullptr, nullptr);
        result.blocks.emplace_back(names[i], std::vector<const CStockInfo*>(stocks.begin(), stocks.end()));
        // The files take the bar from 0.05 towards 0.70. With 100 names, index 50 gives 0.05 +
        // 0.65 * 0.5 = 0.375.
        post(kRefreshProgress, 0.05 + 0.65 * static_cast<double>(i) / count);
    }
    // With null in place of a section the call yields the category names. GetCurrentCategory makes
    // the same call with one of those names to get the blocks of that category.
    GetPublicData()->ReadSectionKeys(nullptr, result.categories, GetBlockFolderFile(kSystemBlockDefinitions),
                                     GetBlockFolderFile(kUserBlockDefinitions));
    if (!CDlgProgress::s_bCalculationRunning) return post(kRefreshStopped);
    post(kRefreshProgress, 0.85);
    // Lowered before the post, so the grid handles kRefreshDone with the flag already down. Until
    // then the filled m_refresh keeps a second refresh out.
    CDlgProgress::s_bCalculationRunning = FALSE;
    post(kRefreshDone);
}

void CGridBlockReport::TakeRefresh() {
    Stop();
    // EndRefresh may have dropped the result while the message was still in the queue.
    if (m_refresh == nullptr) return;
    // Moving the result out leaves m_refresh null, which allows the next refresh.
    const std::unique_ptr<RefreshResult> refresh = std::move(m_refresh);
    GetBlockReportData().SetBlocks(std::move(refresh->blocks));
    // The categories are rebuilt together with the blocks because their cached lists are indexes
    // into the block list just replaced. Each starts without a list and gets one when first used.
    // Pointers from GetCurrentCategory are invalid after this.
    m_categories.clear();
    m_categories.push_back(std::make_unique<BlockCategory>(BlockCategory{kAllBlocks, std::nullopt}));
    for (const CString& name : refresh->categories) {
        m_categories.push_back(std::make_unique<BlockCategory>(BlockCategory{name, std::nullopt}));
    }
    InvalidateGrid();
}

// The order matters: the running flag is lowered and Stop is called before m_refresh, which the
// worker writes to, is freed.
void CGridBlockReport::EndRefresh() {
    CloseProgress();
    CDlgProgress::s_bCalculationRunning = FALSE;
    Stop();
    m_refresh.reset();
}

void CGridBlockReport::SetProgress(double position, const char* text) {
    CDlgProgress* dialog = GetCompileDataState().jobProgress;
    // The window may be closed already, so callers can report progress without checking for it. A
    // null text leaves the status line as it is.
    if (!IsLiveDialog(dialog)) return;
    if (text != nullptr) dialog->m_status.SetWindowText(text);
    dialog->SetPos(static_cast<float>(position));
}

void CGridBlockReport::CloseProgress() {
    CDlgProgress*& dialog = GetCompileDataState().jobProgress;
    if (IsLiveDialog(dialog)) dialog->DestroyWindow();
    // The slot is emptied even if the window was gone, so repeated calls do no harm.
    dialog = nullptr;
}

// --- Categories and rows.

CGridBlockReport::BlockCategory* CGridBlockReport::GetCurrentCategory() {
    // The name is compared without regard to case. Before the first refresh m_categories may still
    // be empty, and the result is then null.
    const auto found = std::find_if(m_categories.begin(), m_categories.end(),
                                    [this](const auto& category) { return category->name.CompareNoCase(m_category) == 0; });
    if (found == m_categories.end()) return nullptr;
    BlockCategory& category = **found;
    if (category.blocks.has_value()) return &category;
    std::vector<CString> names;
    if (category.name == kAllBlocks) {
        GetPublicData()->FillBlockList(kBlockFilesKind, &names);
    } else {
        GetPublicData()->ReadSectionKeys(category.name, names, GetBlockFolderFile(kSystemBlockDefinitions),
                                         GetBlockFolderFile(kUserBlockDefinitions));
    }
    // The list is set before the search, so a category without any known block is remembered as
    // empty and not read again at every call.
    category.blocks.emplace();
    for (const CString& name : names) {
        // A name for which no block was read is left out. The indexes hold only until TakeRefresh
        // replaces the blocks.
        if (const int index = GetBlockReportData().FindBlockIndex(name); index >= 0) category.blocks->push_back(index);
    }
    return &category;
}

void CGridBlockReport::FillRows() {
    const BlockCategory* category = GetCurrentCategory();
    if (category == nullptr && IsOnline()) {
        // The block definitions are not read yet: the whole report again.
        ActiveAnalysisFrame()->PostMessage(WM_COMMAND, kRefreshCommand, 0);
        return;
    }
    std::vector<CStockInfo*> rows;
    if (category != nullptr) {
        const ReportBlockList& blocks = GetBlockReportData().Blocks();
        for (const int index : *category->blocks) {
            // Each row is the special-market stock that bears the block's name; a block without
            // such a stock gets no row.
            if (CStockInfo* stock = FindSpecialMarketStock(blocks[static_cast<std::size_t>(index)]->name, kFindByName)) {
                rows.push_back(stock);
            }
        }
    }
    ResetRowStocks();
    for (CStockInfo* stock : rows) m_rowStocks.Append(stock);
    RelayoutGrid();
}

bool CGridBlockReport::IsOnline() const { return ActiveAnalysisFrame() != nullptr && GetCommStatus() != 0; }

void CGridBlockReport::Restart() {
    SetBarText(kRangeLabel, GetRangeText());
    // The whole run shares one bar: the worker ends at 0.85, these steps lead through about 0.867
    // and 0.883 to 0.9, GetExclusiveStock goes on to 0.95, and the arriving answer covers the
    // rest.
    SetProgress(13.0 / 15.0, kPreparingGrid);
    DeleteNonFixedRows();
    SetProgress(53.0 / 60.0);
    FillRows();
    SetProgress(0.9);
    m_shownColumns.clear();
    ApplyColumnFormats(nullptr);
    RunOrLoad();
}

// Decides between a request and the results at hand. A refresh command needs a connection and
// always asks; a show command asks only when online and without a valid report. Offline, a show
// command displays whatever could be loaded, without a message.
void CGridBlockReport::RunOrLoad() {
    const bool online = IsOnline();
    bool request = false;
    if (m_command == kRefreshCommand) {
        if (!online) {
            ::MessageBox(m_hWnd, kOfflineRefusal, kReportPrompt, MB_OK | MB_ICONWARNING);
            OnCompileData(kRefreshStopped, 0);
            // Nothing was calculated: the table shows no results, and the
            // saved report is read again when next shown.
            ClearResults(false, -1);
            m_stateLoaded = 0;
            FillRows();
            return;
        }
        request = true;
    } else {
        // OpenFrom sets m_stateLoaded only after a complete read, so a failed one leaves it 0 and
        // the next line turns to a request when online.
        if (m_stateLoaded == 0) OpenFrom();
        request = online && !(m_stateLoaded != 0 && m_state.IsValid());
    }
    if (!request) {
        OnCompileData(kRefreshStopped, 0);
        FillRows();
        return;
    }
    // The refresh command is used up here; otherwise the next restart, such as a change of
    // category, would ask for all quotes again.
    m_command = kShowCommand;
    const std::vector<CStockInfo*> stocks = GetExclusiveStock();
    if (ActiveAnalysisFrame() == nullptr) {
        OnCompileData(kRefreshStopped, 0);
        return;
    }
    // Set before sending, since OnAnswer ignores any answer that arrives while it is 0.
    m_waiting = 1;
    SendQuoteRequest(stocks);
}

void CGridBlockReport::OnCategoryButton() {
    CString chosen;
    // A cancelled picker leaves the category and the report as they are.
    if (!RunBlockCategoryPicker(this, chosen)) return;
    // The picker's first row is this report's category of every block.
    m_category = chosen == kPickerAllBlocks ? CString(kAllBlocks) : chosen;
    Restart();
}

void CGridBlockReport::ClearResults(bool clearRows, int mode) {
    CGridReportAnalysisBase::ClearResults(clearRows, mode);
    // The block results are kept in m_state besides what the base class holds, so both have to be
    // cleared together.
    m_state.ClearBlocks();
}

// --- The now data.

std::vector<CStockInfo*> CGridBlockReport::GetExclusiveStock() {
    const ReportBlockList& blocks = GetBlockReportData().Blocks();
    std::vector<CStockInfo*> stocks;
    try {
        std::size_t members = 0;
        // The sum counts a stock once for every block it belongs to. It is therefore an upper
        // limit for the distinct stocks, which is what the set needs.
        for (const ReportBlock* block : blocks) members += block->members.size();
        StockPointerSet seen(members);
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            for (const CStockInfo* stock : blocks[i]->members) {
                // A stock in several blocks is kept at its first appearance. This order becomes
                // the order of the request, on which CopyNowData relies for its quick lookup.
                if (stock != nullptr && seen.Insert(stock)) stocks.push_back(const_cast<CStockInfo*>(stock));
            }
            // With 200 blocks, the hundredth brings the bar to 0.9 + 0.05 * 100 / 200 = 0.925.
            SetProgress(0.9 + 0.05 * static_cast<double>(i + 1) / static_cast<double>(blocks.size()));
        }
    } catch (const std::bad_alloc&) {
        WriteFailure(__LINE__, "CGridBlockReport::GetExclusiveStock() -- malloc momery fail...");
        return {};
    }
    return stocks;
}

std::string CGridBlockReport::BuildNowDataRequest(const std::vector<CStockInfo*>& stocks, BYTE requestIndex, DWORD key) {
    // The request holds its count as a signed 16-bit number, so at most 32767 stocks are asked for
    // and the rest are left out.
    const std::size_t count = std::min<std::size_t>(stocks.size(), 0x7FFF);
    RequestHeader header;
    header.type = kPacketFieldQuotes;
    header.requestIndex = requestIndex;
    header.route = kServerKindOne;
    header.key = key;
    if (count > 0) header.code = stocks.front()->code;
    header.count = static_cast<std::int16_t>(count + 2);
    PacketWriter out(header);
    out.Reserve(fieldquotelayout::kCodesAt + count * sizeof(StockCode) + sizeof(std::uint32_t));
    out.Put(FieldQuoteRequest{kBasicQuoteMask, 0, kListedCodes, static_cast<std::int16_t>(count)});
    for (std::size_t i = 0; i < count; ++i) out.Put(stocks[i]->code);
    out.Zeros(sizeof(std::uint32_t));
    return out.Take();
}

std::string CGridBlockReport::GetRequestData(const std::vector<CStockInfo*>* stocks, BYTE requestIndex) {
    // Packets are built only while SendQuoteRequest has opened this gate; any other call gets an
    // empty string.
    if (m_requestAllowed == 0) return {};
    std::vector<CStockInfo*> all;
    if (stocks == nullptr || stocks->empty()) {
        all = GetExclusiveStock();
        if (all.empty()) return {};
        // Points to the local list, which lives until the function returns.
        stocks = &all;
    }
    try {
        // The window handle serves as the key, by which TakeQuotesPart recognises the answers
        // meant for this grid.
        std::string packet = BuildNowDataRequest(*stocks, requestIndex, m_hWnd.value);
        // Kept in request order, so that CopyNowData can match the entries of the answer by
        // position.
        m_requestedStocks.assign(stocks->begin(), stocks->end());
        return packet;
    } catch (const std::bad_alloc&) {
        WriteFailure(__LINE__, "CGridBlockReport::GetRequestData() -- malloc momery fail...");
        return {};
    }
}

void CGridBlockReport::SendQuoteRequest(const std::vector<CStockInfo*>& stocks) {
    const BYTE index = NextRequestIndex(1);
    m_requestAllowed = 1;
    const std::string packet = GetRequestData(&stocks, index);
    m_requestAllowed = 0;
    SetProgress(0.95, kRefreshingQuotes);
    if (!packet.empty()) SendRequest(packet.data(), static_cast<int>(packet.size()), 0, 1);
    // The timer is started even when no packet could be built. It then closes the progress window
    // and ends the wait, which nothing else would do.
    SetTimer(TimerId(), kAnswerWait, nullptr);
}

bool CGridBlockReport::TakeQuotesPart(const PacketReader& part, LONG total) {
    if (part.Length() < static_cast<std::size_t>(kLeastAnswer) || part.Type() != kPacketFieldQuotes ||
        part.Key() != m_hWnd.value) {
        return false;
    }
    // Receiving fills the last twentieth of the bar: 60000 of 120000 bytes give 0.975. An unknown
    // total of 0 is skipped to avoid dividing by it.
    if (total > 0) SetProgress(0.95 + 0.05 * static_cast<double>(part.Length()) / static_cast<double>(total));
    // Every accepted part stops the timer and OnAnswerArriving starts it again, so the limit
    // applies to the gap between parts and not to the whole answer.
    KillTimer(TimerId());
    return true;
}

void CGridBlockReport::OnAnswerArriving(const PacketReader& part, LONG total) {
    if (TakeQuotesPart(part, total)) SetTimer(TimerId(), kAnswerWait, nullptr);
}

void CGridBlockReport::OnAnswer(const PacketReader& answer) {
    if (!TakeQuotesPart(answer, static_cast<LONG>(answer.Length()))) return;
    CloseProgress();
    // After a timeout m_waiting is 0, and an answer that comes late is dropped here.
    if (m_waiting != 0) ProcessNowData(answer);
}

int CGridBlockReport::ProcessNowData(const PacketReader& answer) {
    m_waiting = 0;
    // The quotes must be stored before the frame is told to run, because the job's parameters
    // point at this data.
    CopyNowData(answer);
    ClearResults(true, -1);
    SendToActiveFrame(kShowCommand, 0);
    m_running = 1;
    return 1;
}

int CGridBlockReport::CopyNowData(const PacketReader& answer) {
    BlockReportData& data = GetBlockReportData();
    data.StartNowData();
    // The records the answer says it holds, as far as the packet holds them.
    const std::size_t area = answer.Get<std::uint32_t>(fieldquotelayout::kLengthAt);
    const auto entries =
        answer.Records<BasicFieldQuoteEntry>(fieldquotelayout::kEntriesAt, area / sizeof(BasicFieldQuoteEntry));
    const std::size_t count = entries.size();
    std::string lines;
    lines.reserve(count * kQuoteLineRoom);
    // An answer lists a market's shares together: its price unit is read
    // from the market tables once for them.
    WORD unitMarket = 0;
    int priceUnit = 0;
    int result = 1;
    for (std::size_t i = 0; i < count; ++i) {
        const BasicFieldQuoteEntry entry = entries[i];
        const StockCode code = entry.code;
        NowQuoteRecord* record = data.NowRecordFor(code);
        if (record == nullptr) {
            WriteFailure(__LINE__, "CGridBlockReport::CopyNowData() -- malloc momery fail...");
            result = -1;
            // Leaves the loop and not the function, so EndNowData still matches StartNowData and
            // the log gets the records taken so far.
            break;
        }
        // The answer lists the asked stocks in their order: each is looked
        // up only when it is not the one asked for there.
        const CStockInfo* known = i < m_requestedStocks.size() && m_requestedStocks[i]->code == code
                                      ? m_requestedStocks[i]
                                      : FindStockByCode(&code, FALSE);
        record->code = code;
        // A stock the tables do not know gets a reference price of 0.
        record->referencePrice = known != nullptr ? known->referencePrice : 0;
        record->open = entry.open;
        record->last = entry.last;
        // The answer counts shares; the report counts lots, as the tables do.
        record->lotSize = std::max(GetLotSize(&code, 0), 1);
        // The lot size is at least 1, so the division is defined. 12345 shares in lots of 100 are
        // stored as 123 lots.
        record->volume = entry.volume / record->lotSize;
        record->amount = entry.amount;
        // The 0 forces a lookup for the first entry; after that the tables are asked again only
        // when the market type changes.
        if (priceUnit == 0 || code.marketType != unitMarket) {
            unitMarket = code.marketType;
            priceUnit = GetPriceUnitOfType(unitMarket);
        }
        record->priceDivisor = priceUnit;
        TakeFinance(*record);
        AppendQuoteLine(lines, *record);
    }
    data.EndNowData();
    // The file is written anew at every answer: it is not flushed to disk.
    const plat::UnsyncedWrites remade;
    // A log that cannot be written is only noted in the run log and does not change the result.
    if (!plat::ReplaceFileContents(SettingsFile(kQuoteLogFile).str(), lines)) WriteRunLog(kQuoteLogError);
    return result;
}

// --- The saved report.

bool CGridBlockReport::SaveAs(const CString* path) {
    // Set whether or not the file can be written: the results in memory are current either way.
    m_stateLoaded = 1;
    // Stamped before saving, so that the file carries the stamp too.
    m_state.Stamp();
    const bool saved = m_state.Save(path != nullptr ? *path : SettingsFile(kStateFile));
    if (!saved) WriteFileFailure(__LINE__, "CGridBlockReport::SaveAs other Exception: %s");
    return saved;
}

bool CGridBlockReport::OpenFrom(const CString* path) {
    const ArchiveLoad read = m_state.Load(path != nullptr ? *path : SettingsFile(kStateFile));
    // Only a damaged file is logged. Any other incomplete read returns false quietly and leaves
    // m_stateLoaded unchanged, so a later show tries again.
    if (read == ArchiveLoad::Damaged) WriteFileFailure(__LINE__, "CGridBlockReport::OpenFrom other Exception: %s");
    if (read != ArchiveLoad::Whole) return false;
    m_stateLoaded = 1;
    return true;
}

// --- Sorting, keys, commands.

void CGridBlockReport::SortByField(int field) {
    // There is nothing to sort with only fixed rows, and a click on the serial number column is
    // ignored.
    if (m_rowStocks.Count() <= GetFixedRowCount() || field == kSerialField) return;
    // These two columns hold stock names, so they are compared as text like the name and code; all
    // others are compared by value.
    if (field == kLeadingRiserField || field == kLeadingFallerField) {
        SortByText(field, true);
    } else if (field == kNameField || field == kCodeField) {
        SortByText(field, false);
    } else {
        SortByValue(field, false);
    }
}

void CGridBlockReport::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    const bool control = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
    // These keys are swallowed here and do not reach the base class. The high bit tested above
    // tells whether Ctrl is held down.
    if (nChar == VK_F1 || nChar == VK_F2 || nChar == VK_F5 || nChar == VK_F10 || (control && nChar == 'P')) return;
    CGridReportAnalysisBase::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CGridBlockReport::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == TimerId()) {
        // Stopped before the message box, whose own message loop would otherwise let the timer
        // fire again behind it. The wait is also ended first, so an answer arriving meanwhile is
        // not processed.
        KillTimer(TimerId());
        CloseProgress();
        m_waiting = 0;
        ::MessageBox(m_hWnd, IsOnline() ? kTimeoutText : kDisconnectedText, kReportPrompt, MB_OK | MB_ICONWARNING);
    }
    CGridReportAnalysisBase::OnTimer(nIDEvent);
}

int CGridBlockReport::OnSettingsCommand(UINT id) {
    // Handled before the base class sees the command. For the others a negative result of the base
    // class ends the handling.
    if (id == kOpenLeadingRiser || id == kOpenLeadingFaller) {
        OpenLeadingStock(id == kOpenLeadingRiser ? kLeadingRiserField : kLeadingFallerField);
        return 1;
    }
    if (CGridReportAnalysisBase::OnSettingsCommand(id) < 0) return -1;
    if (id == kChooseCategory) OnCategoryButton();
    return 1;
}

void CGridBlockReport::OpenLeadingStock(int field) {
    const GridCellId focus = GetFocusCell();
    // A focus on a fixed row belongs to no block and leaves the name empty, which ends the call
    // below.
    const CStockInfo* block = focus.row >= GetFixedRowCount() ? GetRowStock(focus.row) : nullptr;
    const CString name = block != nullptr ? GetResultText(block, field) : CString();
    if (name.IsEmpty()) return;
    CStockInfo* stock = FindStock(name, 0, kFindByName | kFindNoCurrent, FALSE);
    CWnd* frame = ActiveAnalysisFrame();
    if (stock == nullptr || frame == nullptr) return;
    DragDataRecord record;
    record.SetStockCode(&stock->code);
    // The record is a local, which is enough because SendMessage returns only after the frame has
    // handled it.
    frame->SendMessage(g_msgCompileDragData, 0x1000, reinterpret_cast<LPARAM>(&record));
}
