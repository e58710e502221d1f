/*
 * Turns the fields of an editor window into a CExpression, compiles it and saves it. Both the test
 * and OK go through Compiled, which has FromFields and AddParameterRow build a fresh formula, so
 * the stored one is untouched until everything has passed. OnOK then either copies the result into
 * the stored formula or adds it to the store, and asks the library to write it out. A fault on the
 * way leaves the window open with a message.
 */
#include "outside/compman/detail/CFormulaEditorWnd.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <optional>

#include "formula/CExpression.h"
#include "formula/CFormulaMap.h"
#include "formula/CNumericValue.h"
#include "formula/CompileError.h"
#include "outside/compman/detail/CompManLibrary.h"
#include "outside/compman/detail/CompileErrorText.h"
#include "outside/compman/detail/FormulaStore.h"
#include "platform/base/GbkText.h"
#include "platform/controls/ComboBoxConstants.h"
#include "platform/controls/EditConstants.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowDataApi.h"

namespace {

// Letters, digits, "_" and Chinese characters, not starting with a digit.
bool IsFormulaName(const CString& name) {
    // Steps by whole characters, because the second byte of a Chinese character can equal an ASCII
    // letter. Small letters are refused, so callers convert to capitals first.
    const std::string_view text = name.str();
    if (text.empty() || (text[0] >= '0' && text[0] <= '9')) return false;
    for (std::size_t at = 0; at < text.size(); at += plat::GbkCharLength(text, at)) {
        const char c = text[at];
        const bool ascii = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!ascii && plat::GbkCharLength(text, at) != 2) return false;
    }
    return true;
}

// The number a field holds, nullopt for none or anything else.
std::optional<double> FieldNumber(const CString& text) {
    if (text.IsEmpty()) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(text.GetString(), &end);
    if (end == nullptr || *end != '\0') return std::nullopt;
    return value;
}

CString NumberText(double value) {
    CString text;
    text.Format("%g", value);
    return text;
}

int KindIndex(int kind) {
    // The kind box is taken to list the kinds in the order of kKinds, so the index serves as its
    // row; an unknown kind selects the first.
    const auto& kinds = compman::FormulaStore::kKinds;
    const auto found = std::find(std::begin(kinds), std::end(kinds), kind);
    return found != std::end(kinds) ? static_cast<int>(found - std::begin(kinds)) : 0;
}

}  // namespace

BEGIN_MESSAGE_MAP(CFormulaEditorWnd, CCompManDialog)
    ON_COMMAND(kCheckId, &CFormulaEditorWnd::OnCheck)
END_MESSAGE_MAP()

CFormulaEditorWnd::CFormulaEditorWnd(compman::FormulaStore& store, CExpression* formula, int kind)
    : store_(store), formula_(formula), kind_(formula != nullptr ? formula->GetKind() : kind) {}

BOOL CFormulaEditorWnd::OnInitDialog() {
    CCompManDialog::OnInitDialog();
    FillFields();
    return TRUE;
}

CString CFormulaEditorWnd::FieldText(int id) const {
    CString text;
    GetDlgItemText(id, text);
    return text.Trim();
}

void CFormulaEditorWnd::FillFields() {
    SendDlgItemMessage(kKindId, CB_SETCURSEL, static_cast<WPARAM>(KindIndex(kind_)));
    if (formula_ == nullptr) {
        SetWindowText("新建公式");
        return;
    }
    SetDlgItemText(kNameId, formula_->GetName());
    LockIdentity();
    SetDlgItemText(kDescriptionId, formula_->GetDescription());
    SetDlgItemText(kSourceId, formula_->GetSource());
    SetDlgItemText(kNotesId, formula_->GetComment());
    const CFormulaMap* parameters = formula_->ParameterMap();
    if (parameters == nullptr) return;
    int row = 0;
    for (CObject* object : parameters->Order()) {
        auto* parameter = dynamic_cast<CNumericValue*>(object);
        if (parameter == nullptr || row >= kParameterRows) continue;
        // Two zero bounds stand for no range and leave both fields empty, the reverse of what
        // AddParameterRow stores.
        const bool ranged = parameter->GetBound1() != 0.0 || parameter->GetBound2() != 0.0;
        SetDlgItemText(kParameterNameId + row, parameters->KeyOf(object));
        SetDlgItemText(kParameterMinId + row, ranged ? NumberText(parameter->GetBound1()) : CString());
        SetDlgItemText(kParameterMaxId + row, ranged ? NumberText(parameter->GetBound2()) : CString());
        SetDlgItemText(kParameterDefaultId + row, NumberText(parameter->GetValue(nullptr)));
        ++row;
    }
}

// A stored formula keeps its name and kind: they are its key.
void CFormulaEditorWnd::LockIdentity() {
    SetWindowText("修改公式 - " + formula_->GetName());
    SendDlgItemMessage(kNameId, EM_SETREADONLY, TRUE);
    GetDlgItem(kKindId)->EnableWindow(FALSE);
}

void CFormulaEditorWnd::ShowMessage(const CString& text) { SetDlgItemText(kMessageId, text); }

bool CFormulaEditorWnd::AddParameterRow(CExpression& formula, int row) {
    CString name = FieldText(kParameterNameId + row);
    name.MakeUpper();
    const CString min = FieldText(kParameterMinId + row);
    const CString max = FieldText(kParameterMaxId + row);
    const CString initial = FieldText(kParameterDefaultId + row);
    CString fault;
    const int shown = row + 1;
    // The tests build on one another: the range test reads the numbers without checking because
    // the test before it has proved them to be numbers. The duplicate test sees the earlier rows,
    // as they are already in formula. With 1 and 10 as bounds, a default of 20 is refused and 10
    // is accepted.
    if (name.IsEmpty()) {
        // A wholly empty row is accepted, so gaps between parameters are allowed.
        if (min.IsEmpty() && max.IsEmpty() && initial.IsEmpty()) return true;
        fault.Format("第%d个参数没有名称", shown);
    } else if (!IsFormulaName(name)) {
        fault.Format("第%d个参数的名称只能由字母、数字、下划线和汉字组成,且不能以数字开头", shown);
    } else if (formula.ParameterMap() != nullptr && formula.ParameterMap()->Lookup(name) != nullptr) {
        fault.Format("参数 %s 重复", name.GetString());
    } else if (!FieldNumber(initial) || min.IsEmpty() != max.IsEmpty() ||
               (!min.IsEmpty() && (!FieldNumber(min) || !FieldNumber(max)))) {
        fault.Format("第%d个参数的缺省值必须是数字,最小值和最大值都是数字或者都不填", shown);
    } else if (!min.IsEmpty() && (*FieldNumber(min) > *FieldNumber(initial) || *FieldNumber(initial) > *FieldNumber(max))) {
        fault.Format("第%d个参数的缺省值必须在最小值和最大值之间", shown);
    }
    if (!fault.IsEmpty()) {
        ShowMessage(fault);
        GotoDlgCtrl(GetDlgItem(kParameterNameId + row));
        return false;
    }
    // Without a range both bounds are 0.
    auto parameter = std::make_unique<CNumericValue>();
    parameter->SetNumbers(static_cast<float>(FieldNumber(max).value_or(0.0)),
                          static_cast<float>(FieldNumber(min).value_or(0.0)), static_cast<float>(*FieldNumber(initial)));
    formula.AddParameter(name, std::move(parameter));
    return true;
}

std::unique_ptr<CExpression> CFormulaEditorWnd::FromFields() {
    CString name = FieldText(kNameId);
    name.MakeUpper();
    if (name.IsEmpty() || !IsFormulaName(name)) {
        ShowMessage("公式名称只能由字母、数字、下划线和汉字组成,且不能以数字开头");
        GotoDlgCtrl(GetDlgItem(kNameId));
        return nullptr;
    }
    const CString source = FieldText(kSourceId);
    if (source.IsEmpty()) {
        ShowMessage("请输入公式内容");
        GotoDlgCtrl(GetDlgItem(kSourceId));
        return nullptr;
    }
    const int kindIndex = static_cast<int>(SendDlgItemMessage(kKindId, CB_GETCURSEL));
    auto formula = std::make_unique<CExpression>();
    formula->SetName(name);
    // With no kind selected the box returns -1, which the clamp turns into the first kind.
    formula->SetKind(static_cast<std::uint8_t>(compman::FormulaStore::kKinds[std::clamp(kindIndex, 0, 3)]));
    formula->SetDescription(FieldText(kDescriptionId));
    formula->SetComment(FieldText(kNotesId));
    formula->SetSource(source);
    for (int row = 0; row < kParameterRows; ++row) {
        if (!AddParameterRow(*formula, row)) return nullptr;
    }
    return formula;
}

std::unique_ptr<CExpression> CFormulaEditorWnd::Compiled() {
    std::unique_ptr<CExpression> formula = FromFields();
    if (formula == nullptr) return nullptr;
    const bool failed = formula->CompileAndCount() > 0;
    if (failed) {
        const CompileError& error = CompileErrors().front();
        ShowMessage(compman::DescribeCompileError(error));
        if (error.start >= 0) {
            GotoDlgCtrl(GetDlgItem(kSourceId));
            // An error without an end marks just a point: start 7 and end -1 select 7 to 7. An end
            // of -1 sent as it is would select up to the end of the text.
            SendDlgItemMessage(kSourceId, EM_SETSEL, static_cast<WPARAM>(error.start),
                               std::max(error.start, error.end));
        }
    }
    // The error list outlives this formula, so it is emptied on success and failure alike, and
    // only here, because error refers into it.
    ClearCompileErrors();
    return failed ? nullptr : std::move(formula);
}

bool CFormulaEditorWnd::Check() {
    // The compiled formula is thrown away; the test leaves the store as it was.
    if (Compiled() == nullptr) return false;
    ShowMessage("测试通过!");
    return true;
}

void CFormulaEditorWnd::OnOK() {
    std::unique_ptr<CExpression> edited = Compiled();
    if (edited == nullptr) return;
    CExpression* saved = formula_;
    if (saved != nullptr) {
        // The formula's own marks (a common indicator...) stay.
        const std::uint32_t flags = saved->GetFlags();
        // Copied in place, so pointers to the stored formula held elsewhere stay good. The copy
        // may bring other flags: clearing every bit outside the old ones and setting the old ones
        // again gives back exactly the old value, 5 staying 5 even if the copy brought 2.
        saved->CopyFrom(*edited);
        saved->ClearFlags(~flags);
        saved->SetFlags(flags);
    } else {
        // Add gives null for a name already taken; the fields still hold the input, so the next OK
        // builds the formula anew.
        saved = store_.Add(std::move(edited));
        if (saved == nullptr) {
            ShowMessage("已经有同名的公式");
            GotoDlgCtrl(GetDlgItem(kNameId));
            return;
        }
        // Kept before the file is written: if writing fails, the next OK updates this formula,
        // where adding it again would meet its own name.
        formula_ = saved;
        LockIdentity();
    }
    if (!CompManLibrary::Instance().FormulaSaved(*saved)) {
        ShowMessage("公式已修改,但无法写入用户公式文件");
        return;
    }
    DestroyWindow();
}
