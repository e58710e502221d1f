#pragma once
// The formula editor: a formula's name, description, kind, up to six
// numeric parameters (name, minimum, maximum, default; a parameter without
// a range leaves both bounds empty), its source and its usage notes. "测试公式" compiles what the fields say and shows the first
// error with its position selected in the source; "确定" saves a formula
// that compiles into the formula store and closes; a wrong field keeps the
// editor open with what was typed. The name and kind of a stored formula
// stay. Modeless; the library owns the object.

#include <memory>

#include "outside/compman/detail/CCompManDialog.h"

class CExpression;

namespace compman {
class FormulaStore;
}

class CFormulaEditorWnd : public CCompManDialog {
public:
    static constexpr UINT kTemplate = 5203;
    static constexpr int kNameId = 1001;
    static constexpr int kDescriptionId = 1002;
    static constexpr int kKindId = 1003;
    static constexpr int kParameterRows = 6;
    // Row r of the parameters: its name, minimum, maximum and default.
    static constexpr int kParameterNameId = 1011;
    static constexpr int kParameterMinId = 1021;
    static constexpr int kParameterMaxId = 1031;
    static constexpr int kParameterDefaultId = 1041;
    static constexpr int kSourceId = 1050;
    static constexpr int kNotesId = 1051;
    static constexpr int kMessageId = 1052;
    static constexpr int kCheckId = 1060;

    // formula: a formula of the store, or null for a new one of the kind.
    CFormulaEditorWnd(compman::FormulaStore& store, CExpression* formula, int kind);

    CExpression* Formula() const { return formula_; }
    // Compiles the fields; shows the outcome. True when they compile.
    bool Check();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override { DestroyWindow(); }
    void OnCheck() { Check(); }

    DECLARE_MESSAGE_MAP()

private:
    void FillFields();
    void LockIdentity();
    // The formula the fields describe, compiled; null with the fault shown.
    std::unique_ptr<CExpression> Compiled();
    std::unique_ptr<CExpression> FromFields();
    // The parameters of row r; false with the fault shown.
    bool AddParameterRow(CExpression& formula, int row);
    void ShowMessage(const CString& text);
    CString FieldText(int id) const;

    compman::FormulaStore& store_;
    CExpression* formula_;
    int kind_;
};
