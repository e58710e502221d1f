/*
 * Runs the page view's tools: each command looks up the view's current table, region, stock or
 * linked pane and hands it to a dialog or library. Dialogs are created by class role and used only
 * after a cast confirms the expected interface, so a role that yields nothing usable ends the
 * command quietly. The trading library, the big-order dialog and the data editor live in function
 * statics and are therefore shared by all views of the process. The export and statistics dialogs
 * are made afresh for each run and destroyed afterwards.
 */
#include "views/PageToolCommands.h"

#include <memory>

#include "chart/core/ChartRequestRecords.h"
#include "chart/core/CKxDrawObj.h"
#include "chart/kline/CCutTechAnalysis.h"
#include "chart/kline/CDrawTechKLine.h"
#include "chart/kline/IntervalStats.h"
#include "chart/trend/CCutStockTrend.h"
#include "chart/trend/TrendIntervalStats.h"
#include "foundation/ApplicationProfile.h"
#include "foundation/ClassRoleApi.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CCmdUI.h"
#include "platform/afx/CDialog.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/afx/MessageMap.h"
#include "platform/core/CRuntimeClass.h"
#include "platform/sys/AppProfile.h"
#include "platform/sys/CFile.h"
#include "platform/sys/CFileStatus.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "shell/CTradeWindowLib.h"
#include "views/CPageTableWnd.h"
#include "views/CViewCutPage.h"
#include "views/ExportFileChoice.h"
#include "views/IntervalStatisticsWindow.h"
#include "widgets/CZelBaseDialog.h"

namespace {

constexpr UINT kTradeWindowCommand = 30018;
constexpr UINT kExportCommand = 30040;
constexpr UINT kMassDataCommand = 28408;
constexpr UINT kIntervalStatisticsCommand = 30065;

constexpr UINT kMassDataDialog = 10152;
// Day-based K-line periods: the day and longer, and the multi-day period
// unless the profile counts it in minutes.
constexpr int kFirstDayPeriod = 6;
// With the first day period this bounds 6 to 8; periods 1 to 5 are minute-based, and any other
// value is settled by the profile.
constexpr int kLastDayPeriod = 8;
constexpr char kMultiPeriodSection[] = "多日线天数";
constexpr char kMultiPeriodKey[] = "多周期类型";

// A new object of the role's class when the program has it.
template <typename Kind>
std::unique_ptr<Kind> MakeOfRole(ClassRole role) {
    // Owns the object until its type is proven, so an object of the wrong class is destroyed on
    // the early return.
    std::unique_ptr<CObject> object(CreateObjectOfRole(role));
    if (dynamic_cast<Kind*>(object.get()) == nullptr) return nullptr;
    // Ownership is released only after the cast has been seen to succeed; releasing first would
    // leak an object that does not match.
    return std::unique_ptr<Kind>(dynamic_cast<Kind*>(object.release()));
}

// The big-order dialog of the process, made on first use.
std::unique_ptr<CDialog>& MassDataDialog() {
    static std::unique_ptr<CDialog> dialog;
    return dialog;
}

// The data editor of the process; it clears the slot when it goes.
CZelBaseDialog*& DataEditorSlot() {
    // Held as a plain pointer because the running editor owns itself; null means that none is
    // open.
    static CZelBaseDialog* editor = nullptr;
    return editor;
}
constexpr int kOwnExportKind = 2;
// Yes and No with the warning icon.
constexpr UINT kExportQuestionStyle = 0x34;

// The file and kind the user chose in the export dialog; empty when the
// dialog is missing or did not end with OK.
CString ChooseExportFile(int formats, int* kind) {
    // The same object is seen through two interfaces: CDialog runs it, ExportFileChoice carries
    // the formats in and the choice out.
    std::unique_ptr<CDialog> dialog = MakeOfRole<CDialog>(ClassRole::kExportDialog);
    auto* choice = dynamic_cast<ExportFileChoice*>(dialog.get());
    if (choice == nullptr) return CString();
    choice->SetFormats(formats);
    if (dialog->DoModal() != IDOK) return CString();
    *kind = choice->GetExportKind();
    // The caller's kind has been written by now, and only on this path; after a cancel it keeps
    // its earlier value.
    return choice->GetExportFileName();
}

// The trading library of the process, loaded on first use and kept with
// the window it made.
std::unique_ptr<CTradeWindowLib>& TradeWindowLibrary() {
    static std::unique_ptr<CTradeWindowLib> library;
    return library;
}

}  // namespace

BEGIN_MESSAGE_MAP(PageToolCommands, CCmdTarget)
    ON_COMMAND(kTradeWindowCommand, &PageToolCommands::ToggleTradeWindow)
    ON_COMMAND(kExportCommand, &PageToolCommands::ExportPageData)
    ON_COMMAND(kMassDataCommand, &PageToolCommands::ShowMassDataDialog)
    ON_COMMAND(kIntervalStatisticsCommand, &PageToolCommands::OnIntervalStatisticsCommand)
    ON_UPDATE_COMMAND_UI(kIntervalStatisticsCommand, &PageToolCommands::OnUpdateIntervalStatisticsCommand)
END_MESSAGE_MAP()

void PageToolCommands::ToggleTradeWindow() {
    std::unique_ptr<CTradeWindowLib>& library = TradeWindowLibrary();
    // A live window is only toggled. A missing library or a dead handle falls through to the
    // creation below.
    if (library && ::IsWindow(library->m_hWndTrade)) {
        const HWND window = library->m_hWndTrade;
        ::ShowWindow(window, ::IsWindowVisible(window) ? SW_HIDE : SW_SHOW);
        return;
    }
    // The pane becomes the parent of the trading window, so without one nothing is loaded.
    CViewCutPage* pane = m_view.GetLinkedRightView();
    if (pane == nullptr) return;
    if (!library) library = std::make_unique<CTradeWindowLib>();
    // The library object stays in the static even when loading fails, so the next command tries
    // again with the same object.
    if (library->Load()) library->CreateJyWindow(pane->m_hWnd, 0);
}

// Asks two questions in turn and returns the name only if both are confirmed. The kind may already
// be set when the second answer is No, so callers must test the returned name, not the kind.
CString PageToolCommands::AskExportFile(int formats, int* kind) {
    const CString file = ChooseExportFile(formats, kind);
    if (file.IsEmpty()) return file;
    CFileStatus status;
    CString question;
    // GetStatus succeeds only for an existing file, which picks the overwrite wording; otherwise
    // the plain confirmation is shown.
    question.Format(CFile::GetStatus(file, status) ? "文件：%s已存在，确定要覆盖吗？" : "确定输出文件到：%s吗？", file.GetString());
    return ::MessageBox(m_view.m_hWnd, question, "确认提示", kExportQuestionStyle) == IDYES ? file : CString();
}

void PageToolCommands::ExportPageData() {
    int kind = 0;
    const CString file = AskExportFile(ExportFileChoice::kAllFormats, &kind);
    if (file.IsEmpty()) return;
    CWnd* owner = m_view.GetParent();
    // The page's own table takes precedence over the chart region, whatever kind was chosen.
    if (m_view.HasOwnTableWindow()) {
        m_view.GetTableWindow()->ExportTable(file, kind, owner);
    } else if (CKxDrawObj* region = m_view.GetCurrentRegion()) {
        // For a chart region, kind 2 goes to the view's own export and every other kind to the
        // region itself.
        if (kind == kOwnExportKind) {
            m_view.ExportOwnData(file, kind, owner);
        } else {
            region->ExportData(file, kind, &m_view);
        }
    }
}

void PageToolCommands::PlaceTradeWindow(const RECT* rect) {
    std::unique_ptr<CTradeWindowLib>& library = TradeWindowLibrary();
    // A hidden window is left alone, so a new layout does not bring it back; showing it again is
    // up to ToggleTradeWindow.
    if (!library || !::IsWindow(library->m_hWndTrade) || !::IsWindowVisible(library->m_hWndTrade)) return;
    if (rect == nullptr) {
        ::ShowWindow(library->m_hWndTrade, SW_HIDE);
        return;
    }
    CRect place(*rect);
    // MoveWindow needs device units, so the copy is converted and the caller's rectangle stays
    // unchanged.
    m_view.LPtoDP(&place);
    ::MoveWindow(library->m_hWndTrade, place.left, place.top, place.Width(), place.Height(), TRUE);
}

int PageToolCommands::OpenDataEditor(DataEditRequest* request) {
    if (request == nullptr) return 0;
    CZelBaseDialog*& slot = DataEditorSlot();
    if (slot == nullptr) {
        std::unique_ptr<CZelBaseDialog> editor = MakeOfRole<CZelBaseDialog>(ClassRole::kDataEditor);
        if (!editor) return 0;
        // The slot is filled before the window is created and must be emptied again on failure, as
        // the unique_ptr then destroys the editor.
        slot = editor.get();
        // The slot is a function static, so its address stays valid for as long as the editor may
        // need to clear it.
        editor->SetOwnerSlot(&slot);
        if (!editor->CreateModeless()) {
            slot = nullptr;
            return 0;
        }
        // From here the editor deletes itself when its window goes.
        editor.release();
    }
    // Sent on every successful pass, for a new editor and for one already open, so the single
    // window learns which region is asking now.
    slot->SendMessage(g_msgCompileData, 0, reinterpret_cast<LPARAM>(request->owner));
    request->window = slot->m_hWnd;
    return 1;
}

void PageToolCommands::ShowMassDataDialog() {
    std::unique_ptr<CDialog>& dialog = MassDataDialog();
    if (!dialog) {
        dialog = MakeOfRole<CDialog>(ClassRole::kMassData);
        // A failed creation empties the static, so the next command starts over instead of finding
        // a dialog without a window.
        if (!dialog || !dialog->Create(kMassDataDialog, &m_view)) {
            dialog.reset();
            return;
        }
    }
    if (!::IsWindow(dialog->m_hWnd)) return;
    if (auto* animated = dynamic_cast<CZelBaseDialog*>(dialog.get())) {
        animated->AnimateShowWindow(SW_SHOW);
    } else {
        dialog->ShowWindow(SW_SHOW);
    }
}

// Sorts a period in three steps: 5 is FALSE and 7 is TRUE at once, while 0 or 9 depends on the
// profile. There a stored value of 0, a missing entry or a missing profile counts as days.
BOOL PageToolCommands::IsDayBasedPeriod(int period) {
    if (period >= 1 && period < kFirstDayPeriod) return FALSE;
    if (period >= kFirstDayPeriod && period <= kLastDayPeriod) return TRUE;
    const plat::AppProfile* profile = GetApplicationProfile();
    return profile == nullptr || profile->GetProfileInt(kMultiPeriodSection, kMultiPeriodKey, 0) == 0 ? TRUE : FALSE;
}

// Chooses the form from the region's type and fills the window before it runs. A marked request
// needs a K-line or trend region with an interval; an unmarked one on anything but a K-line region
// needs only a stock. The result 1 says that the dialog was run, not how it was closed.
int PageToolCommands::ShowIntervalStatistics(CKxBase* object, BOOL marked) {
    std::unique_ptr<CDialog> dialog = MakeOfRole<CDialog>(ClassRole::kIntervalStatistics);
    auto* window = dynamic_cast<IntervalStatisticsWindow*>(dialog.get());
    if (window == nullptr) return 0;
    CStockInfo* stock = m_view.GetCurrentStockInfo();
    if (auto* region = dynamic_cast<CCutTechAnalysis*>(object)) {
        CDrawTechKLine* figure = region->GetFigure(CCutTechAnalysis::kMainFigureId);
        IntervalStats interval;
        // Checked before the bars are handed over, so the K-line form gets at least one bar.
        if (figure == nullptr || figure->GetBars() == nullptr || figure->GetBarCount() < 1) return 0;
        if (marked && figure->GetIntervalStats(&interval) == 0) return 0;
        window->SetKLineForm(stock, figure->GetBars(), figure->GetBarCount(), IsDayBasedPeriod(region->GetPeriod()));
        // K-line intervals fill the first pair and leave the times 0; trend intervals do the
        // reverse.
        if (marked) window->SetInterval(interval.from, interval.to, 0, 0);
    } else if (auto* trend = dynamic_cast<CCutStockTrend*>(object); trend != nullptr && marked) {
        TrendIntervalStats interval;
        if (trend->GetIntervalStats(&interval) == 0) return 0;
        window->SetTrendForm(stock);
        window->SetInterval(0, 0, interval.startTime, interval.endTime);
    } else if (marked || stock == nullptr) {
        return 0;
    } else {
        window->SetTrendForm(stock);
    }
    // The dialog was made by role without a parent, so the view is set as its owner before the
    // modal run.
    dialog->m_pParentWnd = &m_view;
    dialog->DoModal();
    return 1;
}

void PageToolCommands::OnIntervalStatisticsCommand() { ShowIntervalStatistics(m_view.GetCurrentRegion(), FALSE); }

void PageToolCommands::OnUpdateIntervalStatisticsCommand(CCmdUI* pCmdUI) {
    // Tests the stock alone, so the command can be enabled and still show nothing, for example
    // when a K-line region has no bars.
    pCmdUI->Enable(m_view.GetCurrentStockInfo() != nullptr ? TRUE : FALSE);
}
