#pragma once
// The formula manager library's state behind its entry points: the
// formula store, the keyboard spirit's markets and commands, the program
// window that hears of formula changes, and the windows it opened. One per
// process, used on the user-interface thread.

#include <memory>
#include <vector>

#include "outside/compman/detail/FormulaStore.h"
#include "outside/compman/detail/LibraryColors.h"
#include "outside/compman/detail/SpiritCommandTable.h"
#include "outside/compman/detail/SpiritMarkets.h"
#include "outside/compman/detail/SpiritSearch.h"
#include "platform/base/Handle.h"
#include "platform/base/WinTypes.h"

class CAlarmSystemWnd;
class CBlockStatisticsWnd;
class CFormulaValuesWnd;
class CScreeningWnd;
class CCompManDialog;
class CExpression;
class CFormulaEditorWnd;
class CFormulaManagerWnd;
class CFormulaNotesWnd;
class CFormulaTreeWnd;
class CKeyboardSpiritWnd;
struct CompManRequest;

class CompManLibrary {
public:
    static CompManLibrary& Instance();

    // The entry points (CompManEntries.h).
    LRESULT OpenExpress(LONG_PTR code, CompManRequest* request);
    LRESULT OpenCompile(HWND window, LONG_PTR kind, LONG_PTR mode);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    CExpression* FindExpression(LPCSTR name);
    HWND ShowExpression(LPCSTR name, HWND owner);
    // colors: eight pairs of (background, text); the library's windows
    // take the first pair, or their own look again for null.
    void SetColors(const COLORREF* colors);
    // Destroys every window of the library.
    void CloseWindows();
    // The state of a freshly loaded library: no windows, market order,
    // page codes or program window, the formulas read again when next used.
    void Reset();

    compman::FormulaStore& Store() { return store_; }
    // The colours the program handed over, null for none.
    const compman::LibraryColors* Colors() const { return colors_.get(); }
    // The program's window that hears of changed formulas and gets the
    // formulas picked in the navigator's trees; the application's main
    // window until the program names one.
    HWND ProgramWindow() const;
    // The windows open now, or null.
    CKeyboardSpiritWnd* Spirit() const;
    CFormulaManagerWnd* Manager() const;
    CFormulaNotesWnd* Notes() const;
    CAlarmSystemWnd* Alarm() const;
    std::vector<CFormulaEditorWnd*> Editors() const;

    // Opens an editor on a formula of the store, or for a new formula of
    // the kind when formula is null; an editor open on that formula comes
    // to the front instead. Null when it cannot be made.
    CFormulaEditorWnd* OpenEditor(CExpression* formula, int kind, HWND owner);
    // Keeps a saved formula as the user's and tells the program and the
    // manager; false when the user's file cannot be written.
    bool FormulaSaved(const CExpression& formula);
    // Removes a user formula and closes its editors and notes.
    bool RemoveFormula(const CExpression& formula);
    // Imports a formula file. When ask is set the user chooses what
    // happens to names already held and is told the outcome (owner: the
    // message boxes' owner); otherwise they are replaced silently. The
    // number taken, -1 when the file cannot be read.
    int ImportFile(const CString& path, bool ask, HWND owner);
    // The block statistics over the block tree of the owner (a page
    // frame). Null when it cannot be made.
    CBlockStatisticsWnd* OpenBlockStatistics(HWND owner);
    // The values of the formula's lines, computed by the owner (a page
    // frame). Null when it cannot be made.
    CFormulaValuesWnd* OpenFormulaValues(const CExpression& formula, HWND owner);

private:
    CompManLibrary();
    ~CompManLibrary();

    LRESULT OpenSpirit(const CompManRequest& request);
    LRESULT SetKeyboardCodes(LONG_PTR code, const CompManRequest& request);
    LRESULT AdjustParameters(CExpression& formula, HWND owner);
    LRESULT ShowNotes(CExpression& formula, HWND owner);
    // The pickers: 0x0801 answers in the request, 0x07xx to the owner.
    LRESULT PickFormula(CompManRequest& request);
    LRESULT OpenFormulaTree(const CompManRequest& request);
    LRESULT OpenAlarm(const CompManRequest& request);
    // second is the program's slot for the window's handle, reserved1 the
    // command that opened it.
    LRESULT OpenScreening(const CompManRequest& request);
    // The dialogs of the library whose windows live.
    std::vector<CCompManDialog*> Dialogs() const;
    // The store's formula of a request's formula (by name and kind).
    CExpression* StoredFormula(const void* given);
    // The window a request names as its owner, else the program's.
    HWND OwnerOf(const CompManRequest& request) const;
    // Tells the program ("Compile Update Data") and refreshes the windows
    // that list formulas.
    void FormulasChanged(const CExpression* formula);

    compman::FormulaStore store_;
    compman::SpiritMarkets markets_;
    compman::SpiritCommandTable commands_;
    compman::SpiritSearch search_;
    // The program's window that hears of changed formulas.
    HWND programWindow_{};
    // The windows' objects outlive their windows until replaced.
    std::unique_ptr<CKeyboardSpiritWnd> spirit_;
    std::unique_ptr<CFormulaManagerWnd> manager_;
    std::unique_ptr<CFormulaNotesWnd> notes_;
    std::unique_ptr<CAlarmSystemWnd> alarm_;
    std::unique_ptr<CScreeningWnd> screening_;
    std::unique_ptr<CBlockStatisticsWnd> statistics_;
    std::unique_ptr<CFormulaValuesWnd> values_;
    std::vector<std::unique_ptr<CFormulaEditorWnd>> editors_;
    // The formula trees of the navigator bars.
    std::vector<std::unique_ptr<CFormulaTreeWnd>> trees_;
    std::unique_ptr<compman::LibraryColors> colors_;
};
