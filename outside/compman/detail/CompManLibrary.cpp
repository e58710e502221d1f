/*
 * Serves the program's requests about formulas from one shared library object. OpenExpress and
 * OnMessage look up the stored formula a request means and open the matching window, dialog or
 * import. Windows are held in slots that may outlast their window, so each use goes through Living
 * or Made. Changes to formulas end in FormulasChanged, which tells the program first and then
 * refreshes the library's own open lists. Reset closes the windows before it empties the tables
 * and the store they work on.
 */
#include "outside/compman/detail/CompManLibrary.h"

#include <algorithm>

#include "formula/CExpression.h"
#include "formula/CompManRequest.h"
#include "formula/CompileError.h"
#include "formula/KeyboardSpiritInput.h"
#include "messages/RegisteredMessages.h"
#include "outside/compman/CompManEntries.h"
#include "outside/compman/PageKeyRecord.h"
#include "outside/compman/detail/CAlarmSystemWnd.h"
#include "outside/compman/detail/CBlockStatisticsWnd.h"
#include "outside/compman/detail/CScreeningWnd.h"
#include "outside/compman/detail/CFormulaEditorWnd.h"
#include "outside/compman/detail/CFormulaManagerWnd.h"
#include "outside/compman/detail/CFormulaNotesWnd.h"
#include "outside/compman/detail/CFormulaValuesWnd.h"
#include "outside/compman/detail/CFormulaParamsDlg.h"
#include "outside/compman/detail/CFormulaPickerDlg.h"
#include "outside/compman/detail/CFormulaTreeWnd.h"
#include "outside/compman/detail/CKeyboardSpiritWnd.h"
#include "platform/afx/CWinThread.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/controls/TreeViewConstants.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowApi.h"

namespace {

// The kind byte of an import's flags: a formula file that arrived from the
// server (0x11) or was downloaded (0x12); 0x8000 imports without asking.
constexpr DWORD kImportFileKind = 0x11;
constexpr DWORD kImportDownloadKind = 0x12;
constexpr DWORD kImportSilently = 0x8000;

// Pickers are 0x07xx; their low digit is the mask of the kinds offered.
// The indicator-sort report's two (0x072x, 0x073x) hand the pick over as
// its commands "replace the indicators" and "add an indicator"; the others
// put it in place of a chart figure's formula.
constexpr std::uint16_t kPickerTypes = 0x0700;
// A type of 0x0723 splits into 0x0700 (a picker), 0x0020 (replace the sort report's indicators)
// and 3 (the mask of kinds offered).
constexpr std::uint16_t kSortReplacePicker = 0x0020;
constexpr std::uint16_t kSortAddPicker = 0x0030;
constexpr WPARAM kSortReplaceIndicators = 29870;
constexpr WPARAM kSortAddIndicator = 29871;
constexpr WPARAM kDragFormulaInPlace = 0x1003;
constexpr UINT kFormulaTreeId = 32810;

// The object while its window lives.
template <class Window>
Window* Living(const std::unique_ptr<Window>& window) {
    // A window can be destroyed while its slot still holds the object, so a non-null pointer alone
    // does not prove that it can be used.
    return window != nullptr && ::IsWindow(window->m_hWnd) ? window.get() : nullptr;
}

// The window of the slot; a new one, made from its template for the owner,
// when the slot has none. Null when it cannot be made.
template <class Window, class... Args>
Window* Made(std::unique_ptr<Window>& slot, HWND owner, Args&&... args) {
    // A living window is returned as it is and the owner and arguments are ignored, so callers
    // pass the current data again through Open, Show or Bring.
    if (Window* living = Living(slot)) return living;
    slot = std::make_unique<Window>(std::forward<Args>(args)...);
    if (slot->Create(Window::kTemplate, CWnd::FromHandle(owner))) return slot.get();
    // Leaves the slot empty after a failed creation, so no object without a window stays behind.
    slot.reset();
    return nullptr;
}

LRESULT HandleResult(const CWnd* window) { return window != nullptr ? static_cast<LRESULT>(window->m_hWnd.value) : 0; }

}  // namespace

CompManLibrary& CompManLibrary::Instance() {
    // Never destroyed: its windows may outlive the window system at exit.
    static CompManLibrary* library = new CompManLibrary();
    return *library;
}

CompManLibrary::CompManLibrary() : search_(markets_, commands_, store_) {}

CompManLibrary::~CompManLibrary() = default;

// Answers 0 for a null request, an unknown type or a request that could not be met. The meaning of
// first, second and the reserved fields depends on the type.
LRESULT CompManLibrary::OpenExpress(LONG_PTR code, CompManRequest* request) {
    if (request == nullptr) return 0;
    CExpression* formula = nullptr;
    switch (request->type) {
        case kCompManEditFormula:
            // The request's formula serves only to find the stored one of the same name and kind;
            // the editor works on the stored object.
            formula = StoredFormula(request->second);
            return formula != nullptr && OpenEditor(formula, 0, OwnerOf(*request)) != nullptr ? 1 : 0;
        case kCompManFormulaNotes:
            formula = StoredFormula(request->second);
            return formula != nullptr ? ShowNotes(*formula, OwnerOf(*request)) : 0;
        case kCompManFormulaParameters:
            formula = StoredFormula(request->second);
            return formula != nullptr ? AdjustParameters(*formula, OwnerOf(*request)) : 0;
        case kCompManKeyboardCodes: return SetKeyboardCodes(code, *request);
        case kCompManKeyboardSpirit: return code == kCompManSpiritCode ? OpenSpirit(*request) : 0;
        case kCompManImportFormulas: {
            const DWORD kind = request->reserved1 & 0xFF;
            if ((kind != kImportFileKind && kind != kImportDownloadKind) || request->first == nullptr) return 0;
            const bool ask = (request->reserved1 & kImportSilently) == 0;
            // ImportFile's -1 for an unreadable file becomes 0, so the caller sees the same answer
            // as for a cancelled import or one that took nothing.
            return std::max(0, ImportFile(static_cast<LPCSTR>(request->first), ask, OwnerOf(*request)));
        }
        case kCompManQuickNewFormula:
            return OpenEditor(nullptr, CExpression::kTechnical, OwnerOf(*request)) != nullptr ? 1 : 0;
        case kCompManIndicatorsChanged:
            FormulasChanged(nullptr);
            return 1;
        case kCompManFormulaTree: return OpenFormulaTree(*request);
        case kCompManChooseFormula: return PickFormula(*request);
        case kCompManAlarmSystem: return OpenAlarm(*request);
        case kCompManScreening: return OpenScreening(*request);
        default: return (request->type & 0xFF00) == kPickerTypes ? PickFormula(*request) : 0;
    }
}

// Falls back to the application's main window while no live program window has been named; the
// result may be null.
HWND CompManLibrary::ProgramWindow() const {
    if (::IsWindow(programWindow_)) return programWindow_;
    const CWnd* main = AfxGetMainWnd();
    return main != nullptr ? main->m_hWnd : HWND();
}

// Works in two ways: a choose request gets the picked formula back in its second field, while a
// picker request has it sent to the owner as a message. Both answer 1 after a pick.
LRESULT CompManLibrary::PickFormula(CompManRequest& request) {
    const bool choose = request.type == kCompManChooseFormula;
    const int kinds = choose ? CExpression::kTechnical : static_cast<int>(request.type & 0x0F);
    // Cleared before the dialog, so that a cancelled choice leaves null rather than the caller's
    // old value.
    if (choose) request.second = nullptr;
    if (kinds == 0) return 0;
    const HWND owner = OwnerOf(request);
    CFormulaPickerDlg picker(store_, kinds, static_cast<LPCSTR>(request.first), CWnd::FromHandle(owner));
    if (picker.DoModal() != IDOK || picker.Picked() == nullptr) return 0;
    if (choose) {
        request.second = picker.Picked();
        return 1;
    }
    // The owner may have been destroyed while the modal dialog was open.
    if (!::IsWindow(owner)) return 1;
    const auto picked = reinterpret_cast<LPARAM>(picker.Picked());
    switch (request.type & 0x00F0) {
        case kSortReplacePicker: ::SendMessage(owner, g_msgCompileData, kSortReplaceIndicators, picked); break;
        case kSortAddPicker: ::SendMessage(owner, g_msgCompileData, kSortAddIndicator, picked); break;
        default: ::SendMessage(owner, g_msgCompileDragData, kDragFormulaInPlace, picked); break;
    }
    return 1;
}

// second is the navigator bar (a CWnd) the tree goes into.
LRESULT CompManLibrary::OpenFormulaTree(const CompManRequest& request) {
    auto* bar = static_cast<CWnd*>(request.second);
    if (bar == nullptr || !::IsWindow(bar->m_hWnd)) return 0;
    auto tree = std::make_unique<CFormulaTreeWnd>(store_, compman::FormulaStore::kAllKinds, true);
    const DWORD style = WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS;
    // On failure the local pointer frees the tree, and trees_ is left unchanged.
    if (!tree->Create(style, CRect(0, 0, 0, 0), bar, kFormulaTreeId)) return 0;
    tree->Refresh();
    // Trees whose bar has taken their window down are let go only here, when another tree is
    // added.
    std::erase_if(trees_, [](const auto& held) { return Living(held) == nullptr; });
    return HandleResult(trees_.emplace_back(std::move(tree)).get());
}

LRESULT CompManLibrary::OpenAlarm(const CompManRequest& request) {
    // A second request reuses the living window; Bring then hands it the owner of this request.
    CAlarmSystemWnd* alarm = Made(alarm_, OwnerOf(request), store_);
    if (alarm != nullptr) alarm->Bring(OwnerOf(request));
    return HandleResult(alarm);
}

CBlockStatisticsWnd* CompManLibrary::OpenBlockStatistics(HWND owner) {
    CBlockStatisticsWnd* statistics = Made(statistics_, owner);
    if (statistics != nullptr) statistics->Open(owner);
    return statistics;
}

CFormulaValuesWnd* CompManLibrary::OpenFormulaValues(const CExpression& formula, HWND owner) {
    CFormulaValuesWnd* values = Made(values_, owner);
    if (values != nullptr) values->Open(formula, owner);
    return values;
}

LRESULT CompManLibrary::OpenScreening(const CompManRequest& request) {
    CScreeningWnd* screening = Made(screening_, OwnerOf(request), store_);
    // For this type reserved1 carries the opening command and second the address that receives the
    // window's handle.
    if (screening != nullptr) screening->Open(OwnerOf(request), request.reserved1, static_cast<HWND*>(request.second));
    return HandleResult(screening);
}

// The handle named in reserved2 counts only while it is a live window; otherwise the program's
// window becomes the owner.
HWND CompManLibrary::OwnerOf(const CompManRequest& request) const {
    const HWND named(request.reserved2);
    return ::IsWindow(named) ? named : ProgramWindow();
}

// Reads the name and kind through the given pointer, which must therefore still point to a
// formula. Null comes back for null or when the store has no match.
CExpression* CompManLibrary::StoredFormula(const void* given) {
    const auto* formula = static_cast<const CExpression*>(given);
    return formula != nullptr ? store_.Find(formula->GetName(), formula->GetKind()) : nullptr;
}

// The word in first depends on the code: for the market order it is the number of entries in
// second, with null counting as 0. For a page record 1 removes the page, and null or another value
// adds it.
LRESULT CompManLibrary::SetKeyboardCodes(LONG_PTR code, const CompManRequest& request) {
    const auto* word = static_cast<const std::int32_t*>(request.first);
    if (code == kCompManMarketOrderCode) {
        markets_.SetOrder(static_cast<const KeyboardMarketEntry*>(request.second), word != nullptr ? *word : 0);
        return 1;
    }
    const auto* record = static_cast<const PageKeyRecord*>(request.second);
    if (record == nullptr) return 0;
    if (word != nullptr && *word == 1) return commands_.RemovePage(*record) ? 1 : 0;
    return commands_.AddPage(*record) ? 1 : 0;
}

CKeyboardSpiritWnd* CompManLibrary::Spirit() const { return Living(spirit_); }

CFormulaManagerWnd* CompManLibrary::Manager() const { return Living(manager_); }

CFormulaNotesWnd* CompManLibrary::Notes() const { return Living(notes_); }

CAlarmSystemWnd* CompManLibrary::Alarm() const { return Living(alarm_); }

// Returns a separate list, so a caller can destroy editor windows while walking it without
// disturbing editors_.
std::vector<CFormulaEditorWnd*> CompManLibrary::Editors() const {
    std::vector<CFormulaEditorWnd*> editors;
    for (const auto& editor : editors_) {
        if (Living(editor) != nullptr) editors.push_back(editor.get());
    }
    return editors;
}

LRESULT CompManLibrary::OpenSpirit(const CompManRequest& request) {
    const auto* input = static_cast<const KeyboardSpiritInput*>(request.second);
    // The request must name a live window, since the popup is placed by its owner's rectangle.
    if (input == nullptr || !::IsWindow(input->window)) return 0;
    // Created without an owner window, as the same popup later serves other owners.
    CKeyboardSpiritWnd* spirit = Made(spirit_, HWND(), search_);
    if (spirit != nullptr) spirit->Open(*input, static_cast<LPCSTR>(request.first));
    return HandleResult(spirit);
}

// Mode 2 only names the program's window and reads the formulas; any
// other mode shows the manager, with the formulas of the kind when given.
LRESULT CompManLibrary::OpenCompile(HWND window, LONG_PTR kind, LONG_PTR mode) {
    // Mode 2 replaces even a live program window; other modes name one only when none is alive.
    if (::IsWindow(window) && (mode == 2 || !::IsWindow(programWindow_))) programWindow_ = window;
    store_.List(0);  // reads the user's formulas now
    if (mode == 2) return 1;
    CFormulaManagerWnd* manager = Made(manager_, window, store_);
    if (manager == nullptr) return 0;
    manager->SetRequestWindow(window);
    manager->ShowWindow(SW_SHOW);
    manager->SetActiveWindow();
    // Kind 0 leaves the tree's selection as it is.
    if (kind != 0) manager->Tree().SelectKind(static_cast<int>(kind));
    return HandleResult(manager);
}

// Editors whose windows are gone are let go here, never while one of them
// may be running.
CFormulaEditorWnd* CompManLibrary::OpenEditor(CExpression* formula, int kind, HWND owner) {
    // A stored formula has at most one editor, which is brought forward when asked for again. A
    // null formula means a new one and opens another editor each time.
    for (CFormulaEditorWnd* editor : Editors()) {
        if (formula != nullptr && editor->Formula() == formula) {
            editor->SetActiveWindow();
            return editor;
        }
    }
    std::erase_if(editors_, [](const auto& editor) { return Living(editor) == nullptr; });
    std::unique_ptr<CFormulaEditorWnd> editor;
    // The local slot is empty, so Made creates a window here every time; the editor joins editors_
    // only once that has worked.
    if (Made(editor, owner, store_, formula, kind) == nullptr) return nullptr;
    editor->ShowWindow(SW_SHOW);
    // Only the owning pointer moves, so the returned address stays valid when editors_ grows.
    return editors_.emplace_back(std::move(editor)).get();
}

LRESULT CompManLibrary::ShowNotes(CExpression& formula, HWND owner) {
    CFormulaNotesWnd* notes = Made(notes_, owner, formula);
    // Needed for a reused window, which was constructed with an earlier formula.
    if (notes != nullptr) notes->Show(formula);
    return HandleResult(notes);
}

// Answers 1 when a value changed.
LRESULT CompManLibrary::AdjustParameters(CExpression& formula, HWND owner) {
    if (CFormulaParamsDlg::ParametersOf(formula).empty()) {
        ::MessageBox(owner, "指标 " + formula.GetName() + " 没有可以调整的参数", "调整指标参数",
                     MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    CFormulaParamsDlg dialog(formula, CWnd::FromHandle(owner));
    // Pressing OK without changing a value counts as no change, so nothing is stored or announced.
    if (dialog.DoModal() != IDOK || !dialog.Changed()) return 0;
    FormulaSaved(formula);
    return 1;
}

// The answer tells whether the store kept the formula; the windows are told of the change either
// way.
bool CompManLibrary::FormulaSaved(const CExpression& formula) {
    const bool kept = store_.Keep(formula);
    FormulasChanged(&formula);
    return kept;
}

bool CompManLibrary::RemoveFormula(const CExpression& formula) {
    if (store_.IsBuiltIn(formula)) return false;
    // Editors and notes hold the formula by address, so their windows must go before the store
    // removes it.
    for (CFormulaEditorWnd* editor : Editors()) {
        if (editor->Formula() == &formula) editor->DestroyWindow();
    }
    if (CFormulaNotesWnd* notes = Notes(); notes != nullptr && notes->Formula() == &formula) notes->DestroyWindow();
    if (!store_.Remove(formula)) return false;
    // Null is passed because the reference may no longer be used after the removal.
    FormulasChanged(nullptr);
    return true;
}

// Answers the number of formulas taken, 0 when the user cancels and -1 when the file cannot be
// read. With ask false no message box appears.
int CompManLibrary::ImportFile(const CString& path, bool ask, HWND owner) {
    constexpr char kCaption[] = "导入公式";
    CString error;
    std::optional<compman::FormulaList> formulas = compman::FormulaFile::Read(path, error);
    if (!formulas) {
        if (ask) ::MessageBox(owner, error, kCaption, MB_OK | MB_ICONWARNING);
        return -1;
    }
    // Stays true for a silent import, so imported formulas then replace those of the same name.
    bool replace = true;
    // Counted before the import, which moves the list away.
    const int clashes = store_.Clashes(*formulas);
    if (ask && clashes > 0) {
        CString question;
        question.Format("有%d个公式与现有的公式同名,是否用导入的公式替换它们?", clashes);
        const int answer = ::MessageBox(owner, question, kCaption, MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL) return 0;
        // Yes replaces the existing formulas and No passes false; Cancel has already returned
        // above with nothing imported.
        replace = answer == IDYES;
    }
    const int taken = store_.Import(std::move(*formulas), replace);
    // A failed save changes only the closing message: the imported formulas stay in the store and
    // are still counted in the answer.
    const bool saved = store_.Save();
    FormulasChanged(nullptr);
    if (ask) {
        CString outcome;
        outcome.Format(saved ? "导入了%d个公式" : "导入了%d个公式,但无法写入用户公式文件", taken);
        ::MessageBox(owner, outcome, kCaption, MB_OK | MB_ICONINFORMATION);
    }
    return taken;
}

// The formula is the one that changed, or null when the change is not tied to a single one, as
// after an import or a removal.
void CompManLibrary::FormulasChanged(const CExpression* formula) {
    const HWND program = ProgramWindow();
    // With its own number, as the charts recalculate on it.
    if (::IsWindow(program)) {
        ::SendMessage(program, g_msgCompileUpdateData, g_msgCompileUpdateData, reinterpret_cast<LPARAM>(formula));
    }
    if (CFormulaManagerWnd* manager = Manager()) manager->Tree().Refresh();
    // Hidden windows stay alive: they list the change for their next showing.
    if (CScreeningWnd* screening = Living(screening_)) screening->ListFormulas();
    if (CAlarmSystemWnd* alarm = Alarm()) alarm->ListFormulas();
    for (const auto& tree : trees_) {
        if (Living(tree) != nullptr) tree->Refresh();
    }
}

std::vector<CCompManDialog*> CompManLibrary::Dialogs() const {
    std::vector<CCompManDialog*> dialogs{Spirit(), Manager(), Notes(), Alarm(), Living(screening_), Living(statistics_),
                                         Living(values_)};
    for (CFormulaEditorWnd* editor : Editors()) dialogs.push_back(editor);
    // The accessors give null for windows that are not alive; these are dropped so that callers
    // can use each entry unchecked.
    std::erase(dialogs, nullptr);
    return dialogs;
}

void CompManLibrary::SetColors(const COLORREF* colors) {
    // Null returns to no colors of the library's own; otherwise the array must hold at least two
    // entries. The member is set before the dialogs are told to apply it.
    colors_ = colors != nullptr ? std::make_unique<compman::LibraryColors>(colors[0], colors[1]) : nullptr;
    for (CCompManDialog* dialog : Dialogs()) dialog->ApplyColors();
}

// A message of the program: "Compile Drag Data" with code 0x100A tells of
// a formula whose common-indicator mark changed; with the address of a
// text it asks to make the text the source of the formula given, which it
// answers with 1 when the text compiles (and is kept) and 0 otherwise.
// Other codes answer 0.
LRESULT CompManLibrary::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    constexpr WPARAM kCommonMarkChanged = 0x100A;
    // The codes are small numbers; no text lies this low.
    constexpr WPARAM kLowestTextAddress = 0x10000;
    if (message != g_msgCompileDragData) return 0;
    if (wParam == kCommonMarkChanged) {
        FormulasChanged(reinterpret_cast<const CExpression*>(lParam));
        return 1;
    }
    // Since wParam carries either a code or an address, its size decides: 0x1002 is a code and
    // answers 0, while 0x10000 and above is read as text.
    if (wParam < kLowestTextAddress) return 0;
    CExpression* formula = StoredFormula(reinterpret_cast<const void*>(lParam));
    if (formula == nullptr) return 0;
    // Kept as a copy, because SetSource overwrites the text that must come back when compiling
    // reports errors.
    const CString previous = formula->GetSource();
    formula->SetSource(reinterpret_cast<LPCSTR>(wParam));
    if (formula->CompileAndCount() > 0) {
        ClearCompileErrors();
        formula->SetSource(previous);
        return 0;
    }
    FormulaSaved(*formula);
    return 1;
}

CExpression* CompManLibrary::FindExpression(LPCSTR name) {
    if (name == nullptr) return nullptr;
    CString upper(name);
    // Names are looked up trimmed and in upper case, so " macd " finds "MACD".
    upper.Trim();
    upper.MakeUpper();
    return store_.Find(upper, 0);
}

HWND CompManLibrary::ShowExpression(LPCSTR name, HWND owner) {
    CExpression* formula = FindExpression(name);
    return formula != nullptr ? HWND(static_cast<DWORD>(ShowNotes(*formula, owner))) : HWND();
}

// Destroys the window objects themselves, so pointers obtained earlier from Spirit, Editors or the
// other accessors are invalid afterwards.
void CompManLibrary::CloseWindows() {
    editors_.clear();
    trees_.clear();
    spirit_.reset();
    manager_.reset();
    notes_.reset();
    alarm_.reset();
    screening_.reset();
    statistics_.reset();
    values_.reset();
}

void CompManLibrary::Reset() {
    // The windows must go first: several were constructed with store_ and the spirit with search_,
    // which was built on the tables cleared below.
    CloseWindows();
    programWindow_ = HWND();
    colors_.reset();
    markets_.SetOrder(nullptr, 0);
    commands_ = compman::SpiritCommandTable();
    store_.Reset();
}
