/*
 * Makes the block wizard from its runtime class name, runs it modally and returns the chosen name,
 * or an empty string when the class is not registered, lacks a needed base or is cancelled.
 */
#include "views/BlockWizardApi.h"

#include <memory>

#include "platform/afx/MessageBoxApi.h"
#include "platform/core/CRuntimeClass.h"
#include "widgets/CZelBaseDialog.h"

namespace {

constexpr char kBlockWizardClass[] = "QORBlockWIZDlg";

}  // namespace

CString RunBlockWizard(CWnd* parent) {
    const CRuntimeClass* wizardClass = CRuntimeClass::FromName(kBlockWizardClass);
    std::unique_ptr<CObject> object(wizardClass != nullptr ? wizardClass->CreateObject() : nullptr);
    // Both pointers view the one object that the unique_ptr owns, so neither may outlive this
    // function.
    auto* dialog = dynamic_cast<CZelBaseDialog*>(object.get());
    auto* result = dynamic_cast<BlockWizardResult*>(object.get());
    if (dialog == nullptr || result == nullptr) return {};
    dialog->m_pParentWnd = parent;
    return dialog->DoModal() == IDOK ? result->ChosenBlockName() : CString();
}
