/*
 * Opens the formula editor through the entry points of the formula manager module, looked up by
 * name at run time. One entry finds the MACD expression, and the other takes it in a request
 * together with the owner window's handle. The editor's handle is not stored: Window() finds it
 * through the owner.
 */
#include "app/SnapshotFormulaEditor.h"

#include "app/SnapshotWindowApi.h"
#include "formula/CExpression.h"
#include "formula/CompManRequest.h"
#include "formula/FormulaLibrary.h"
#include "outside/compman/CompManEntries.h"
#include "platform/core/LibraryApi.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowTreeApi.h"

SnapshotFormulaEditor::SnapshotFormulaEditor() : library_(std::make_unique<FormulaLibrary>()) {
    library_->Install();
    owner_ = CreateSnapshotWindow("JolenStarFormulaOwner", "", WS_OVERLAPPEDWINDOW, 400, 200);
    const HMODULE module = LoadLibrary(kCompManModule);
    const auto find = reinterpret_cast<KxFindExpressionProc>(GetProcAddress(module, kKxFindExpressionEntry));
    const auto open = reinterpret_cast<ZelOpenExpressProc>(GetProcAddress(module, kZelOpenExpressEntry));
    if (find == nullptr || open == nullptr) return;
    CompManRequest request(kCompManEditFormula);
    request.second = find("MACD");
    request.reserved2 = owner_.value;
    open(0, &request);
}

// Destroying an owner also destroys the windows it owns, so the editor closes here. library_ is
// released after this body has run, when the editor is gone.
SnapshotFormulaEditor::~SnapshotFormulaEditor() { DestroyWindow(owner_); }

// The editor is the window the owner owns.
HWND SnapshotFormulaEditor::Window() const { return GetWindow(owner_, GW_ENABLEDPOPUP); }
