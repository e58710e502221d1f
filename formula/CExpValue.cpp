/*
 * Implements a symbol that stands for either a formula expression or a selection scheme, with the
 * kHoldsScheme flag deciding which. Values and lines go through GetCompiledExpression, which
 * compiles on first use. CalculateLine also remembers where the line's values lie, and CExpression
 * reads them from there when another expression names this variable. Unload gives up what can be
 * computed again, while Reset drops the content itself.
 */
#include "formula/CExpValue.h"

#include "formula/CExpression.h"
#include "formula/CFormulaMap.h"
#include "formula/FormulaLineResult.h"
#include "formula/FormulaMarkers.h"
#include "formula/SelectionScheme.h"
#include "platform/core/CArchive.h"
#include "platform/core/CArchiveException.h"

IMPLEMENT_SERIAL(CExpValue, CValue, 1)

namespace {

// What follows the presence byte of a stored symbol.
enum class StoredSymbolObject : BYTE { None = 0, Expression = 1, Scheme = 2 };

}  // namespace

CExpValue::CExpValue() : CValue(kExpValue) {}

CExpValue::~CExpValue() = default;

void CExpValue::SetExpression(std::unique_ptr<CExpression> expression) { expression_ = std::move(expression); }

// The flag is set even for a null scheme, so readers of the scheme must still test the pointer.
void CExpValue::SetScheme(std::unique_ptr<SelectionScheme> scheme) {
    AddFlags(kHoldsScheme);
    scheme_ = std::move(scheme);
}

double CExpValue::GetValue(EvalValue* record) {
    if (HoldsScheme()) return -1.0;
    CExpression* expression = GetCompiledExpression();
    if (expression == nullptr || expression->Root() == nullptr) return kFormulaInvalid;
    return expression->Evaluate(expression->Root(), record);
}

int CExpValue::CalculateLine(FormulaLineResult* line, int start, int end, EvalValue* record) {
    CExpression* expression = GetCompiledExpression();
    if (expression == nullptr) return 0;
    const int calculated = expression->CalculateLine(line, start, end, record);
    // Only the address of the values is kept. The line must outlive its use through this symbol,
    // or Unload or Reset must clear the address first.
    if (line != nullptr) SetLineValues(&line->values, line->Count(), start, end);
    return calculated;
}

void CExpValue::Compile() {
    if (!HoldsScheme() && expression_ != nullptr) expression_->Compile();
}

CExpression* CExpValue::GetExpression() { return HoldsScheme() ? nullptr : expression_.get(); }

CExpression* CExpValue::GetCompiledExpression() {
    CExpression* expression = GetExpression();
    if (expression == nullptr || expression->IsCompiled()) return expression;
    // A formula that refers to itself finds itself still compiling.
    if (expression->IsCompiling()) return nullptr;
    // Zero errors alone are not enough: an empty source compiles without an error but yields no
    // tree, so IsCompiled is asked as well.
    return expression->CompileAndCount() == 0 && expression->IsCompiled() ? expression : nullptr;
}

void CExpValue::Unload() {
    if (HoldsScheme()) return;
    // The expression keeps its source, so the next GetCompiledExpression can compile it again.
    if (expression_ != nullptr) expression_->Unload();
    SetLineValues(nullptr, 0, 0, 0);
    parameters_.reset();
}

void CExpValue::Reset() {
    SetLineValues(nullptr, 0, 0, 0);
    parameters_.reset();
    if (HoldsScheme()) {
        scheme_.reset();
        // The symbol keeps its kind when emptied: a scheme symbol stays one, with "5" as its key,
        // and is stored as None.
        SetFlags(kHoldsScheme);
    } else {
        expression_.reset();
        SetFlags(kExpValue);
    }
}

CString CExpValue::GetKeyName() const {
    if (HoldsScheme()) return scheme_ != nullptr ? CString("5") + scheme_->name : CString("5");
    return expression_ != nullptr ? expression_->GetKeyName() : CString();
}

int CExpValue::FindText(const CString& text, std::uint32_t flags) {
    CExpression* expression = GetExpression();
    return expression != nullptr ? expression->FindText(text, nullptr, flags) : 0;
}

void CExpValue::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // The byte written first tells the reader which object follows. A missing object, or an
        // expression marked kNotStored, leaves just the None byte.
        if (HoldsScheme() && scheme_ != nullptr) {
            ar << static_cast<BYTE>(StoredSymbolObject::Scheme);
            scheme_->Serialize(ar);
        } else if (!HoldsScheme() && expression_ != nullptr && !expression_->TestFlags(CExpression::kNotStored)) {
            ar << static_cast<BYTE>(StoredSymbolObject::Expression);
            expression_->Serialize(ar);
        } else {
            ar << static_cast<BYTE>(StoredSymbolObject::None);
        }
        return;
    }
    BYTE stored = 0;
    ar >> stored;
    switch (static_cast<StoredSymbolObject>(stored)) {
        case StoredSymbolObject::None:
            break;
        case StoredSymbolObject::Expression:
            EnsureExpression()->Serialize(ar);
            break;
        case StoredSymbolObject::Scheme:
            // An existing scheme is loaded in place, so pointers from GetScheme stay valid.
            if (scheme_ == nullptr) SetScheme(std::make_unique<SelectionScheme>());
            scheme_->Serialize(ar);
            break;
        default:
            AfxThrowArchiveException(CArchiveException::badSchema);
    }
}

CExpression* CExpValue::EnsureExpression() {
    if (expression_ == nullptr) expression_ = std::make_unique<CExpression>();
    return expression_.get();
}

void CExpValue::CopyExpression(const CExpression& source) {
    if (!HoldsScheme()) EnsureExpression()->CopyFrom(source);
}

void CExpValue::ImportExpression(const FormulaDescription& record) {
    if (!HoldsScheme()) EnsureExpression()->FillFromRecord(record);
}

void CExpValue::AddParameter(std::unique_ptr<CValue> symbol) {
    if (HoldsScheme() || symbol == nullptr) return;
    if (parameters_ == nullptr) parameters_ = std::make_unique<CFormulaMap>();
    CString key;
    // The number is the count before the insertion: the first attribute becomes PARAM0, the second
    // PARAM1.
    key.Format("PARAM%i", parameters_->Count());
    parameters_->SetAt(key, std::move(symbol), 0);
}

void CExpValue::SetLineValues(FormulaSeries* values, int count, int start, int end) {
    lineValues_ = values;
    lineCount_ = count;
    start_ = start;
    end_ = end;
}
