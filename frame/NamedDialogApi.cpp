/*
 * Creates dialogs from their run-time class names, hands them their input through optional
 * interfaces found by dynamic_cast, then runs them modally or keeps them as one modeless window
 * per class. A modal dialog lives for one call; the modeless ones stay in a map keyed by class
 * name, which owns them until ReleaseNamedSingletons. The overloads that take a role look up its
 * class name and go the same way.
 */
#include "frame/NamedDialogApi.h"

#include <map>
#include <memory>
#include <string>

#include "platform/afx/CDialog.h"
#include "platform/core/CRuntimeClass.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"

namespace {

// Null for a null or unregistered name; an object that is not a CDialog is deleted on the way out.
std::unique_ptr<CDialog> MakeDialog(LPCSTR className) {
    CRuntimeClass* runtimeClass = className != nullptr ? CRuntimeClass::FromName(className) : nullptr;
    if (runtimeClass == nullptr) return nullptr;
    std::unique_ptr<CObject> object(runtimeClass->CreateObject());
    auto* dialog = dynamic_cast<CDialog*>(object.get());
    if (dialog == nullptr) return nullptr;
    // Ownership moves to the CDialog pointer; without the release both pointers would delete the
    // object.
    object.release();
    return std::unique_ptr<CDialog>(dialog);
}

// An entry can hold null: a failed creation in ShowNamedSingleton leaves its key behind.
std::map<std::string, std::unique_ptr<CDialog>>& Singletons() {
    static std::map<std::string, std::unique_ptr<CDialog>> singletons;
    return singletons;
}

INT_PTR RunDialogOnStock(LPCSTR className, CWnd* parent, int mode, CStockInfo* stock) {
    std::unique_ptr<CDialog> dialog = MakeDialog(className);
    if (!dialog) return -1;
    if (auto* moded = dynamic_cast<NamedDialogMode*>(dialog.get())) moded->SetDialogMode(mode);
    if (auto* records = dynamic_cast<NamedDialogStock*>(dialog.get()); records != nullptr && stock != nullptr) {
        records->ShowStock(stock);
    }
    // CreateObject passes no constructor arguments, so the parent is set on the member that
    // DoModal reads.
    dialog->m_pParentWnd = parent;
    return dialog->DoModal();
}

}  // namespace

INT_PTR RunNamedDialog(LPCSTR className, CWnd* parent, int mode) { return RunDialogOnStock(className, parent, mode, nullptr); }

INT_PTR RunNamedColumnsDialog(LPCSTR className, CWnd* parent, const CString& group, const CString& title,
                              const std::vector<NamedDialogColumn>* columns) {
    std::unique_ptr<CDialog> dialog = MakeDialog(className);
    if (!dialog) return -1;
    if (auto* columnsDialog = dynamic_cast<NamedDialogColumns*>(dialog.get())) {
        columnsDialog->SetColumns(group, title, columns);
    }
    dialog->m_pParentWnd = parent;
    return dialog->DoModal();
}

bool RunNamedPoolOperation(LPCSTR className, LPCSTR blockName) {
    std::unique_ptr<CDialog> dialog = MakeDialog(className);
    // A dynamic_cast of null gives null, so one test covers both an unregistered class and one
    // without the operation.
    auto* pool = dynamic_cast<NamedDialogPool*>(dialog.get());
    if (pool == nullptr) return false;
    pool->FillPool(blockName);
    return true;
}

HWND NamedSingletonWindow(LPCSTR className) {
    const auto found = Singletons().find(className);
    if (found == Singletons().end() || !found->second || !::IsWindow(found->second->m_hWnd)) return HWND();
    return found->second->m_hWnd;
}

void ReleaseNamedSingletons() {
    auto& singletons = Singletons();
    // Takes the first entry until none is left instead of iterating, so entries added or removed
    // while a window is destroyed do no harm.
    while (!singletons.empty()) {
        // Taken out first: a window that goes finds no entry of its own.
        const std::unique_ptr<CDialog> dialog = std::move(singletons.extract(singletons.begin()).mapped());
        if (dialog && ::IsWindow(dialog->m_hWnd)) dialog->DestroyWindow();
    }
}

bool IsNamedSingletonShown(LPCSTR className) { return NamedSingletonWindow(className) != HWND(); }

CWnd* ShowNamedSingleton(LPCSTR className, CWnd* parent) {
    std::unique_ptr<CDialog>& kept = Singletons()[className];
    if (kept && ::IsWindow(kept->m_hWnd)) {
        // A live window without this interface falls through to the plain ShowWindow below.
        if (auto* again = dynamic_cast<NamedDialogReshow*>(kept.get())) {
            again->Reshow();
            return kept.get();
        }
    } else {
        // The assignment also deletes an old object whose window has gone.
        kept = MakeDialog(className);
        if (!kept || !kept->Create(kept->m_lpszTemplateName, parent)) {
            kept.reset();
            return nullptr;
        }
    }
    kept->ShowWindow(SW_SHOW);
    return kept.get();
}

INT_PTR RunNamedDialog(ClassRole role, CWnd* parent, int mode) { return RunNamedDialog(ClassNameOfRole(role), parent, mode); }

INT_PTR RunNamedStockDialog(ClassRole role, CWnd* parent, int mode, CStockInfo* stock) {
    return RunDialogOnStock(ClassNameOfRole(role), parent, mode, stock);
}

INT_PTR RunNamedColumnsDialog(ClassRole role, CWnd* parent, const CString& group, const CString& title,
                              const std::vector<NamedDialogColumn>* columns) {
    return RunNamedColumnsDialog(ClassNameOfRole(role), parent, group, title, columns);
}

CWnd* ShowNamedSingleton(ClassRole role, CWnd* parent) {
    const LPCTSTR className = ClassNameOfRole(role);
    // A null name has to stop here: the map's std::string key cannot be made from null.
    return className != nullptr ? ShowNamedSingleton(className, parent) : nullptr;
}

bool IsNamedSingletonShown(ClassRole role) {
    const LPCTSTR className = ClassNameOfRole(role);
    return className != nullptr && IsNamedSingletonShown(className);
}
