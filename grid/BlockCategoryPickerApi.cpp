/*
 * Creates the dialog class registered for a role, runs it and copies out its answer, reaching the
 * one object through two dynamic_casts.
 */
#include "grid/BlockCategoryPickerApi.h"

#include <memory>

#include "foundation/ClassRoleApi.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/core/CRuntimeClass.h"
#include "widgets/CZelBaseDialog.h"

namespace {


}  // namespace

bool RunBlockCategoryPicker(CWnd* owner, CString& chosen) {
    const CRuntimeClass* pickerClass = ClassOfRole(ClassRole::kBlockCategoryPicker);
    std::unique_ptr<CObject> object(pickerClass != nullptr ? pickerClass->CreateObject() : nullptr);
    auto* dialog = dynamic_cast<CZelBaseDialog*>(object.get());
    auto* choice = dynamic_cast<BlockCategoryChoice*>(object.get());
    if (dialog == nullptr || choice == nullptr) return false;
    dialog->m_pParentWnd = owner;
    if (dialog->DoModal() != IDOK) return false;
    // Written only after OK, so on a false return the caller's string keeps its value.
    chosen = choice->ChosenCategory();
    return true;
}
