/*
 * Holds a formula's source and descriptive texts, compiles the source to a tree and evaluates that
 * tree for single values or whole lines. CalculateLine first tries a block plan made from the tree
 * and falls back to Evaluate, which dispatches each node to its operator handler or, without one,
 * resolves it as a name. Names are sought in the built-in tables, the expression's own variables
 * and parameters, then in its parent. A new source or a refill discards the tree and what was
 * built from it, so the next use has to compile again.
 */
#include "formula/CExpression.h"

#include <algorithm>
#include <array>
#include <exception>

#include "formula/CExpValue.h"
#include "formula/CFormulaMap.h"
#include "formula/CKxDataSource.h"
#include "formula/CNumericValue.h"
#include "formula/CompileError.h"
#include "formula/EvalValue.h"
#include "formula/FormulaBlockPlan.h"
#include "formula/FormulaDataContext.h"
#include "formula/FormulaDescription.h"
#include "formula/FormulaLineResult.h"
#include "formula/FormulaMarkers.h"
#include "formula/FormulaNameTables.h"
#include "formula/FormulaOp.h"
#include "formula/FormulaOperatorTable.h"
#include "formula/FormulaParser.h"
#include "formula/FormulaText.h"
#include "platform/core/CArchive.h"

IMPLEMENT_DYNCREATE(CExpression, CExpressionBase)

namespace {

// Written at the head of each stored formula; Serialize treats version 1 specially when loading.
constexpr LONG kExpressionArchiveVersion = 2;

// Nested evaluations of this thread.
thread_local int formulaEvaluationDepth = 0;

// Counts one nesting level for as long as it lives. The destructor also runs when an exception
// passes through, so a failure caught in CalculateLine does not leave the thread's depth too high.
class FormulaEvaluationDepthGuard {
public:
    FormulaEvaluationDepthGuard() { ++formulaEvaluationDepth; }
    ~FormulaEvaluationDepthGuard() { --formulaEvaluationDepth; }
    FormulaEvaluationDepthGuard(const FormulaEvaluationDepthGuard&) = delete;
    FormulaEvaluationDepthGuard& operator=(const FormulaEvaluationDepthGuard&) = delete;
};

// A series result into line: a whole new line takes it all (and extra a
// copy), else the elements of [start, end) that the series has.
void StoreLineSeries(FormulaLineResult& line, const EvalValue& record, int start, int end, EvalValue* extra,
                     bool wholeLine) {
    const FormulaSeries& series = *record.Series();
    const int count = record.Count();
    if (!wholeLine) {
        // The end is cut to what the series has: for the range 95 to 100 and a series of 98
        // values, elements 95, 96 and 97 are copied and the rest of the line stays.
        line.values.CopyElements(series, start, std::min(count, end));
        return;
    }
    if (extra != nullptr) {
        extra->SetSeries(count, kFormulaInvalid);
        if (extra->Series() != nullptr) extra->Series()->CopyElements(series, count);
    }
    line.Resize(count, 0);
    if (!line.IsEmpty()) line.values.CopyElements(series, count);
}

struct ExpressionTextField {
    std::uint32_t flag;
    const CString CExpression::*text;
    const char* label;
};

// The names under which the formula's numeric parameters are stored.
std::vector<std::pair<CString, const CNumericValue*>> StoredNumericParameters(const CFormulaMap* parameters) {
    std::vector<std::pair<CString, const CNumericValue*>> stored;
    if (parameters == nullptr) return stored;
    for (const CObject* object : parameters->Order()) {
        const auto* numeric = dynamic_cast<const CNumericValue*>(object);
        // Parameters bound to argument expressions are not numeric values and drop out at the
        // cast; numeric output lines are left out by their flag.
        if (numeric != nullptr && numeric->TestFlags(CValue::kOutputLine) == 0) {
            stored.emplace_back(parameters->KeyOf(object), numeric);
        }
    }
    return stored;
}

CString NormalisedSymbolName(const CString& name) { return NormaliseFormulaName(name.str()); }

}  // namespace

CExpression::CExpression() = default;

CExpression::~CExpression() = default;

CString CExpression::GetKeyName() const { return CFormulaMap::KindPrefix(kind_) + name_; }

// The tree, plan and variables belong to the old text and go with it; the parameters stay.
void CExpression::SetSource(const CString& source) {
    source_ = source;
    DropCompiledState();
}

// An expression without a map of its own, such as an argument, shows its parent's parameters.
CFormulaMap* CExpression::ParameterMap() const {
    if (parameters_ != nullptr) return parameters_.get();
    return parent_ != nullptr ? parent_->ParameterMap() : nullptr;
}

void CExpression::AddParameter(const CString& name, std::unique_ptr<CValue> value) {
    CString key = NormalisedSymbolName(name);
    if (key.IsEmpty() || value == nullptr) return;
    if (parameters_ == nullptr) parameters_ = std::make_unique<CFormulaMap>();
    parameters_->Set(key, std::move(value));
}

void CExpression::AddVariable(const CString& name, std::unique_ptr<CValue> value) {
    CString key = NormalisedSymbolName(name);
    if (key.IsEmpty() || value == nullptr) return;
    if (variables_ == nullptr) variables_ = std::make_unique<CFormulaMap>();
    variables_->Set(key, std::move(value));
}

CValue* CExpression::FindVariable(const CString& name) const {
    if (variables_ == nullptr) return nullptr;
    return dynamic_cast<CValue*>(variables_->Lookup(NormalisedSymbolName(name)));
}

CValue* CExpression::LastVariable() const {
    if (variables_ == nullptr || variables_->Order().empty()) return nullptr;
    return dynamic_cast<CValue*>(variables_->Order().back());
}

// Makes this an expression with a ready tree inside parent, taking over the parent's flags and
// kind. It has no need of a source, since the tree comes from the caller.
void CExpression::SetParent(CExpression* parent, std::unique_ptr<CExpressionNode> tree) {
    plan_.reset();
    root_.reset();
    if (variables_ != nullptr) variables_->Clear();
    if (parameters_ != nullptr) parameters_->Clear();
    parent_ = parent;
    if (parent != nullptr) {
        flags_ = parent->flags_;
        kind_ = parent->kind_;
    }
    root_ = std::move(tree);
}

// The fields are raised to upper case but the text is not, so the caller must pass it in upper
// case. Flags 0x600 search the name, then the description; the first hit ends the search and
// returns 1.
int CExpression::FindText(const CString& text, CString* description, std::uint32_t flags) const {
    static const std::array<ExpressionTextField, 5> fields{{
        {0x200, &CExpression::name_, "公式全名"},
        {0x400, &CExpression::description_, "公式描述"},
        {0x800, &CExpression::comment_, "公式注释"},
        {0x1000, &CExpression::parameterHelp_, "参数精灵"},
        {0x2000, &CExpression::source_, "公式表达式"},
    }};
    for (const auto& field : fields) {
        if ((flags & field.flag) == 0) continue;
        CString searched = this->*field.text;
        searched.MakeUpper();
        if (searched.Find(text) < 0) continue;
        if (description != nullptr) {
            *description = (field.flag == 0x200 ? GetKeyName() : this->*field.text) + field.label;
        }
        return 1;
    }
    return 0;
}

// Joins the values in the map's order, so parameters 5, 10 and 20 give "5,10,20".
CString CExpression::ParameterValuesText(const CExpression& expression) {
    CString text;
    const CFormulaMap* parameters = expression.ParameterMap();
    if (parameters == nullptr) return text;
    for (CObject* object : parameters->Order()) {
        auto* value = dynamic_cast<CValue*>(object);
        if (value == nullptr) continue;
        if (!text.IsEmpty()) text += ",";
        text.AppendFormat("%d", TruncateFormulaValue(value->GetValue(nullptr)));
    }
    return text;
}

CString CExpression::FirstLineParameterText() const {
    if (variables_ == nullptr) return CString();
    bool hasLine = false;
    for (const CObject* object : variables_->Order()) {
        const auto* value = dynamic_cast<const CValue*>(object);
        hasLine = hasLine || (value != nullptr && value->TestFlags(CValue::kOutputLine) != 0);
    }
    auto* first = variables_->Order().empty() ? nullptr : dynamic_cast<CValue*>(variables_->Order().front());
    CExpression* expression = first != nullptr ? first->GetExpression() : nullptr;
    return hasLine && expression != nullptr ? ParameterValuesText(*expression) : CString();
}

// A text of one byte or none is left alone; "MA5" becomes "MA5;", and a text that already ends in
// a semicolon does not get another.
void CExpression::EnsureFinalSemicolon(CString& text) {
    const std::string& bytes = text.str();
    if (bytes.size() <= 1 || bytes.back() == ';') return;
    if (bytes.compare(bytes.size() - 2, 2, "；") == 0) return;
    text += ";";
}

void CExpression::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // The semicolon goes into a copy, so storing does not change the source in memory.
        CString source = source_;
        EnsureFinalSemicolon(source);
        ar << kExpressionArchiveVersion << kind_ << name_ << textAfterName_ << source << description_ << comment_
           << parameterHelp_ << textAfterHelp_ << disabledPeriods_ << managerOptions_ << flags_;
        auto stored = StoredNumericParameters(parameters_.get());
        ar << static_cast<LONG>(stored.size());
        for (auto& [name, parameter] : stored) {
            ar << name;
            const_cast<CNumericValue*>(parameter)->Serialize(ar);
        }
        return;
    }
    LONG version = 0;
    ar >> version >> kind_ >> name_ >> textAfterName_ >> source_ >> description_ >> comment_ >> parameterHelp_ >>
        textAfterHelp_ >> disabledPeriods_ >> managerOptions_ >> flags_;
    // The two fields are read for either version to keep the archive position right, but version 1
    // values are replaced by the defaults.
    if (version == 1) {
        disabledPeriods_ = 0;
        managerOptions_ = kDefaultManagerOptions;
    }
    // Must come before the parameters are read, as it would discard them, and it keeps old
    // parameters from mixing with the loaded ones.
    DropFilledState();
    LONG count = 0;
    ar >> count;
    for (LONG i = 0; i < count; ++i) {
        CString name;
        ar >> name;
        auto parameter = std::make_unique<CNumericValue>();
        parameter->Serialize(ar);
        AddParameter(name, std::move(parameter));
    }
}

void CExpression::ClearManagerFields() {
    textAfterName_.Empty();
    textAfterHelp_.Empty();
    disabledPeriods_ = 0;
    managerOptions_ = 0;
}

void CExpression::DropCompiledState() {
    // The plan is built from the nodes of the tree, so it must not outlast it.
    plan_.reset();
    root_.reset();
    variables_.reset();
    parsePosition_ = 0;
}

void CExpression::DropFilledState() {
    DropCompiledState();
    parameters_.reset();
    override_ = nullptr;
}

// Turns each parameter into a plain numeric one, whatever its class was, so the copy shares no
// objects with the source.
void CExpression::AddNumericParametersFrom(const CFormulaMap* parameters) {
    if (parameters == nullptr) return;
    for (CObject* object : parameters->Order()) {
        auto* value = dynamic_cast<CValue*>(object);
        if (value == nullptr) continue;
        auto parameter = std::make_unique<CNumericValue>();
        parameter->CopyNumbers(*value);
        AddParameter(parameters->KeyOf(object), std::move(parameter));
    }
}

void CExpression::CopyFrom(const CExpression& source) {
    // Copying onto itself would drop the parameters before they could be read.
    if (&source == this) return;
    kind_ = source.kind_;
    flags_ = source.flags_;
    name_ = source.name_;
    description_ = source.description_;
    comment_ = source.comment_;
    parameterHelp_ = source.parameterHelp_;
    textAfterName_ = source.textAfterName_;
    textAfterHelp_ = source.textAfterHelp_;
    source_ = source.source_;
    disabledPeriods_ = source.disabledPeriods_;
    managerOptions_ = source.managerOptions_;
    DropFilledState();
    AddNumericParametersFrom(source.parameters_.get());
}

// The name is not touched, and a text missing from the record keeps its present value. The
// parameters are always replaced. Types 3 and 4 share one kind and differ only in the flag, 8 or
// 16.
void CExpression::FillFromRecord(const FormulaDescription& record) {
    flags_ = 0;
    switch (record.type) {
        case 3:
        case 4:
            kind_ = kTechnical;
            flags_ = record.type == 3 ? 8 : 16;
            break;
        case 5:
            kind_ = kColouredKLine;
            break;
        case 1:
            kind_ = kSystem;
            break;
        case 0:
            kind_ = kScreening;
            break;
        default:
            kind_ = 0;
            break;
    }
    if (record.source) source_ = *record.source;
    if (record.description) description_ = *record.description;
    if (record.comment) comment_ = *record.comment;
    if (record.parameterHelp) parameterHelp_ = *record.parameterHelp;
    ClearManagerFields();
    DropFilledState();
    for (const auto& parameter : record.parameters) {
        if (parameter.name.IsEmpty()) continue;
        auto value = std::make_unique<CNumericValue>();
        value->SetNumbers(parameter.numbers[0], parameter.numbers[1], parameter.numbers[2]);
        AddParameter(parameter.name, std::move(value));
    }
}

// Turns this into a private copy of a formula for one call. Arguments are bound to parameters by
// position, and parameters without an argument take the formula's own numbers: with three
// parameters and one argument, the first becomes an expression and the other two stay numeric. The
// source is only copied here, not compiled.
void CExpression::Instantiate(CExpression* parent, const CExpression& referenced,
                              const std::vector<CExpressionNode*>& arguments) {
    kind_ = referenced.kind_;
    flags_ = referenced.flags_;
    source_ = referenced.source_;
    name_.Empty();
    description_.Empty();
    comment_.Empty();
    parameterHelp_.Empty();
    ClearManagerFields();
    DropFilledState();
    const CFormulaMap* formulaParameters = referenced.ParameterMap();
    if (formulaParameters == nullptr) return;
    const auto& order = formulaParameters->Order();
    for (std::size_t i = 0; i < order.size(); ++i) {
        CString name = formulaParameters->KeyOf(order[i]);
        if (i >= arguments.size() || arguments[i] == nullptr) {
            auto parameter = std::make_unique<CNumericValue>();
            if (auto* value = dynamic_cast<CValue*>(order[i])) parameter->CopyNumbers(*value);
            AddParameter(name, std::move(parameter));
            continue;
        }
        auto argument = std::make_unique<CExpression>();
        // With the caller as parent, names inside the argument resolve where the call was written.
        // The flags are set afterwards because SetParent overwrites them with the parent's.
        argument->SetParent(parent, arguments[i]->Copy());
        argument->SetFlags(kArgumentExpression);
        auto value = std::make_unique<CExpValue>();
        value->AddFlags(CValue::kArgument);
        value->SetExpression(std::move(argument));
        AddParameter(name, std::move(value));
    }
}

int CExpression::Compile() {
    // Argument expressions have a tree but no source. Returning here keeps that tree, which the
    // next step would discard.
    if (source_.IsEmpty()) return 0;
    DropCompiledState();
    compiling_ = true;
    int result = FormulaParser(*this).Compile();
    compiling_ = false;
    return result;
}

// Clears earlier errors first, so the count covers this compilation alone.
int CExpression::CompileAndCount() {
    ClearCompileErrors();
    Compile();
    return static_cast<int>(CompileErrors().size());
}

void CExpression::Unload() { DropCompiledState(); }

double CExpression::Evaluate(const CExpressionNode* node, EvalValue* result) {
    if (node == nullptr || node->op == 0) {
        if (result == nullptr || result->TestFlags(EvalValue::kReportErrors) != 0) PostCompileError(-1000);
        return kFormulaInvalid;
    }
    // The depth is counted per thread across all expressions, because a name can lead into another
    // formula's tree. At the limit the value is invalid, and no error is posted.
    if (formulaEvaluationDepth >= kMaxEvaluationDepth) return kFormulaInvalid;
    FormulaEvaluationDepthGuard depth;
    return EvaluateNode(*node, result);
}

double CExpression::EvaluateNode(const CExpressionNode& node, EvalValue* result) {
    EvalValue left(result);
    EvalValue right(result);
    double leftValue = kFormulaInvalid;
    double rightValue = kFormulaInvalid;
    FormulaOperator handler = FormulaOperatorTable::Instance().Get(node.op);
    // An operator without a handler is taken as a name.
    if (handler == nullptr) return EvaluateName(node, result);
    return handler(node, result, *this, leftValue, rightValue, left, right);
}

double CExpression::EvaluateName(const CExpressionNode& node, EvalValue* result) {
    bool report = result == nullptr || result->TestFlags(EvalValue::kReportErrors) != 0;
    if (node.text.IsEmpty()) {
        if (report) PostCompileError(-1032);
        return kFormulaInvalid;
    }
    int code = kNotFound;
    auto* value = dynamic_cast<CValue*>(ResolveName(node.text, code, -1));
    if (value == nullptr) {
        if (report) PostCompileError(-1003);
        return kFormulaInvalid;
    }
    // Built-in names and parameters compute their value themselves. A variable is read from the
    // line last calculated through it, so that line must be calculated before the ones that use
    // it; otherwise the result is invalid.
    if (code != kVariable) return value->GetValue(result);
    auto* computed = dynamic_cast<CExpValue*>(value);
    FormulaSeries* series = computed != nullptr ? computed->LineValues() : nullptr;
    int count = computed != nullptr ? computed->LineCount() : 0;
    if (series == nullptr || count < 1 || value->TestFlags(CValue::kExpValue) == 0) return kFormulaInvalid;
    if (result == nullptr) return kFormulaInvalid;
    // Single-bar evaluation gets the number itself. Otherwise the record borrows the whole series
    // without copying, and the marker tells the caller to look there.
    if (result->TestFlags(EvalValue::kSingleBar) != 0 && result->barIndex >= 0 && result->barIndex < count) {
        return (*series)[result->barIndex];
    }
    result->BorrowSeries(series, count);
    return kFormulaSeriesMarker;
}

// Returns -1 only when there is no tree; an invalid value still counts as success and arrives in
// result.
int CExpression::EvaluateRoot(double& result, EvalValue* record) {
    if (root_ == nullptr) return -1;
    result = Evaluate(root_.get(), record);
    return 0;
}

// Returns 0 only when it cannot start: no line, a negative start or no tree. A failed evaluation
// still returns 1, so the return value does not prove that the line was filled.
int CExpression::CalculateLine(FormulaLineResult* line, int start, int end, EvalValue* extra) {
    if (line == nullptr || start < 0 || root_ == nullptr) return 0;
    EvalValue record;
    PrepareLineRecord(record, *line, start, end);
    double value = kFormulaInvalid;
    try {
        // The plan stores its results in the line itself; when it declines, the tree is evaluated
        // over the same record.
        if (CalculateLineInBlocks(*line, record, start, end, extra)) return 1;
        value = Evaluate(root_.get(), &record);
    } catch (const std::exception&) {
        // Out of memory deep inside: the line keeps what it had.
        return 1;
    }
    line->SetStyleBits(record.TestFlags(EvalValue::kResultMark));
    // An empty line with the range 0 to 0 asks for everything and is sized to the result. Other
    // calls update a range: 95 to 100 on a line of 100 values touches only the last five.
    const bool wholeLine = line->IsEmpty() && start == 0 && end == 0;
    if (record.Series() == nullptr) {
        // A series marker without a series is a failed evaluation.
        if (TruncateFormulaValue(value) == 0x7FFFFFFF || value == kFormulaSeriesMarker) return 1;
        if (!wholeLine) {
            // A single number fills just the requested range, leaving earlier bars as they were.
            line->values.AssignRange(start, end, value);
            return 1;
        }
        // A constant line spans the bars, so that later names can borrow it.
        CKxDataSource* source = FormulaDataSourceOf(&record);
        record.SetSeries(source != nullptr ? source->Count() : 0, value);
        if (record.Series() == nullptr) return 1;
    }
    StoreLineSeries(*line, record, start, end, wholeLine ? extra : nullptr, wholeLine);
    return 1;
}

void CExpression::PrepareLineRecord(EvalValue& record, const FormulaLineResult& line, int start, int end) {
    record.start = start;
    record.end = end;
    record.lineContext = line.contextWord;
    record.lineOwner = static_cast<std::uint32_t>(line.ownerWord);
}

bool CExpression::CalculateLineInBlocks(FormulaLineResult& line, const EvalValue& record, int start, int end,
                                        EvalValue* extra) {
    FormulaBlockPlan* plan = LinePlan();
    if (plan == nullptr) return false;
    FormulaEvaluationDepthGuard depth;
    return plan->CalculateLine(*this, record, line, start, end, extra);
}

// The plan is made on first use and kept until the tree is replaced. At the depth limit there is
// none, which sends CalculateLine to Evaluate and its own depth check.
FormulaBlockPlan* CExpression::LinePlan() {
    if (root_ == nullptr || formulaEvaluationDepth >= kMaxEvaluationDepth) return nullptr;
    if (plan_ == nullptr) plan_ = std::make_unique<FormulaBlockPlan>(*root_);
    return plan_.get();
}

bool CExpression::NamesVariable(const CExpressionNode* tree, const CObject* symbol) const {
    if (tree == nullptr) return false;
    int code = kNotFound;
    // ResolveName has to run before code is read, as it fills it in. Comparing the object found,
    // not the text, means a variable hidden by a built-in name does not count.
    if (tree->op == FormulaOp::Name && ResolveName(tree->text, code, -1) == symbol && code == kVariable) return true;
    return NamesVariable(tree->Left(), symbol) || NamesVariable(tree->Right(), symbol);
}

CObject* CExpression::GetDataSource() const { return override_ != nullptr ? override_->source.get() : nullptr; }

CObject* CExpression::ResolveName(const CString& name, int& code, int kind) const {
    CString key = name;
    key.MakeUpper();
    // A given kind searches the formula library alone. On a miss code keeps its old value, so the
    // caller has to test the returned pointer.
    if (kind != -1) {
        CFormulaMap* formulas = GlobalFormulaNames().formulas;
        CObject* formula = formulas != nullptr ? formulas->LookupFormula(key, kind) : nullptr;
        if (formula != nullptr) code = kFormula;
        return formula;
    }
    const FormulaNameTables& tables = GlobalFormulaNames();
    // The order decides between equal names: a built-in name wins over a variable, and a variable
    // over a parameter.
    const std::array<std::pair<const CFormulaMap*, int>, 4> maps{{
        {tables.predefined, kPredefined},
        {tables.functions, kFunction},
        {variables_.get(), kVariable},
        {parameters_.get(), kParameter},
    }};
    for (const auto& [map, mapCode] : maps) {
        if (CObject* found = map != nullptr ? map->Lookup(key) : nullptr) {
            code = mapCode;
            return found;
        }
    }
    // The parent is asked last, so an expression's own symbols hide the parent's. The code
    // returned is that of the map where the name was found, at whatever level.
    if (parent_ != nullptr) return parent_->ResolveName(key, code, -1);
    code = kNotFound;
    return nullptr;
}
