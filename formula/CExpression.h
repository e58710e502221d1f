#pragma once
// One formula: its source and descriptive texts, kind and flags, its
// parameters, the variables and output lines compiling it declared, and
// its expression tree. Child expressions hold the statements of anonymous
// lines, declarations and arguments; they see their parent's variables
// and parameters.

#include <cstdint>
#include <memory>
#include <vector>

#include "formula/CExpressionBase.h"
#include "formula/CExpressionNode.h"
#include "platform/base/CString.h"

class CFormulaMap;
class CValue;
class FormulaBlockPlan;
class FormulaLineResult;
struct FormulaDescription;

class CExpression : public CExpressionBase {
    DECLARE_DYNCREATE(CExpression)
public:
    // Formula kinds.
    static constexpr std::uint8_t kTechnical = 1;
    static constexpr std::uint8_t kScreening = 2;
    static constexpr std::uint8_t kSystem = 4;
    static constexpr std::uint8_t kColouredKLine = 8;
    // Flag bits.
    static constexpr std::uint32_t kCommonIndicator = 0x1;
    static constexpr std::uint32_t kNotStored = 0x8000;
    static constexpr std::uint32_t kArgumentExpression = 0x4000000;
    // The formula manager's options of a new formula.
    static constexpr std::uint16_t kDefaultManagerOptions = 0x40;

    // Name resolution results.
    enum ResolveCode { kNotFound = 0, kFormula = 1, kPredefined = 2, kFunction = 3, kVariable = 4, kParameter = 6 };

    CExpression();
    ~CExpression() override;

    const CString& GetName() const { return name_; }
    void SetName(const CString& name) { name_ = name; }
    // The kind character followed by the name.
    CString GetKeyName() const;
    const CString& GetSource() const { return source_; }
    // A new source: the expression is compiled again when next needed.
    void SetSource(const CString& source);
    const CString& GetDescription() const { return description_; }
    void SetDescription(const CString& text) { description_ = text; }
    const CString& GetComment() const { return comment_; }
    void SetComment(const CString& text) { comment_ = text; }
    const CString& GetParameterHelp() const { return parameterHelp_; }
    void SetParameterHelp(const CString& text) { parameterHelp_ = text; }

    std::uint8_t GetKind() const { return kind_; }
    void SetKind(std::uint8_t kind) { kind_ = kind; }
    std::uint32_t GetFlags() const { return flags_; }
    void SetFlags(std::uint32_t bits) { flags_ |= bits; }
    void ClearFlags(std::uint32_t bits) { flags_ &= ~bits; }
    std::uint32_t TestFlags(std::uint32_t mask) const { return flags_ & mask; }
    // The chart periods in which the formula may not be used: bit 0x2 for
    // period 1 up to bit 0x200 for period 9.
    std::uint16_t GetDisabledPeriods() const { return disabledPeriods_; }

    CExpression* GetParent() const { return parent_; }
    // Variables and output lines declared here, or null.
    CFormulaMap* Variables() const { return variables_.get(); }
    // The own parameters, else the parent's; may be null.
    CFormulaMap* ParameterMap() const;
    const CExpressionNode* Root() const { return root_.get(); }
    int ParsePosition() const { return parsePosition_; }
    bool IsCompiled() const { return root_ != nullptr || parsePosition_ == -1; }
    bool IsCompiling() const { return compiling_; }

    // Names are stored normalised and upper-cased; an older value of the
    // name is deleted. Empty names and null values are not stored.
    void AddParameter(const CString& name, std::unique_ptr<CValue> value);
    void AddVariable(const CString& name, std::unique_ptr<CValue> value);
    CValue* FindVariable(const CString& name) const;
    // The most recently declared variable or line, or null.
    CValue* LastVariable() const;
    // Makes this a child of parent holding tree, with no symbols of its own.
    void SetParent(CExpression* parent, std::unique_ptr<CExpressionNode> tree);

    // Searches text in the fields selected by flags (0x200 name, 0x400
    // description, 0x800 comment, 0x1000 parameter help, 0x2000 source),
    // each upper-cased; description receives the field found and its label.
    int FindText(const CString& text, CString* description, std::uint32_t flags) const;
    // The parameter values of expression as integers: "12,26,9".
    static CString ParameterValuesText(const CExpression& expression);
    // The parameter values text of the first output line's expression.
    CString FirstLineParameterText() const;
    // Appends ";" to a text of two or more characters not ending in one.
    static void EnsureFinalSemicolon(CString& text);

    void Serialize(CArchive& ar) override;
    virtual void CopyFrom(const CExpression& source);
    virtual void FillFromRecord(const FormulaDescription& record);
    // Becomes a copy of referenced whose parameters take the argument
    // trees, evaluated in parent, in order; missing arguments keep the
    // formula's own values.
    virtual void Instantiate(CExpression* parent, const CExpression& referenced,
                             const std::vector<CExpressionNode*>& arguments);

    // Parses the source: -1 on success, 0 for an empty source, else the
    // position where parsing stopped. Errors go to the compile-error list.
    int Compile();
    // Clears the error list, compiles, and returns the number of errors.
    int CompileAndCount();
    // Drops the tree and the declared symbols, so the next use compiles.
    void Unload();

    // Evaluations nested deeper than this (formulas that refer to each
    // other without end) give the invalid marker.
    static constexpr int kMaxEvaluationDepth = 1000;

    double Evaluate(const CExpressionNode* node, EvalValue* result) override;
    // -1 without a tree, else 0 with the root's value in result.
    int EvaluateRoot(double& result, EvalValue* record);
    // Computes the expression into line over [start, end): a series result
    // is copied in, a single value fills the range. A whole new line (no
    // values, start and end 0) takes the result's length, a single value
    // the data source's bar count; extra, when given, then receives a copy
    // of the series. Returns 1 after computing, 0 without a line, with a
    // negative start or without a tree.
    int CalculateLine(FormulaLineResult* line, int start, int end, EvalValue* extra);
    // The record of an evaluation into line over [start, end): its range
    // and the data source the line names.
    static void PrepareLineRecord(EvalValue& record, const FormulaLineResult& line, int start, int end);
    CObject* GetDataSource() const override;
    // Set while a call for another stock or period runs.
    void SetDataSourceOverride(CExpressionNode::DataSource* source) { override_ = source; }
    CExpressionNode::DataSource* DataSourceOverride() const { return override_; }
    // The symbol of a name: kind -1 for plain names (predefined, library
    // function, variable, parameter, then the parent's), any other kind
    // for a formula of the formula library. code receives the ResolveCode;
    // it is left unchanged when a formula is not found.
    CObject* ResolveName(const CString& name, int& code, int kind) const;
    // Whether tree holds a name of symbol, one of the variables it sees.
    bool NamesVariable(const CExpressionNode* tree, const CObject* symbol) const;
    // The plan that computes the line block by block, made on first use;
    // null inside evaluations nested too deep.
    FormulaBlockPlan* LinePlan();

private:
    friend class FormulaParser;

    void DropCompiledState();
    // Before a load, copy, fill or instantiation: no symbols, tree or
    // data-source override.
    void DropFilledState();
    void ClearManagerFields();
    double EvaluateName(const CExpressionNode& node, EvalValue* result);
    // CalculateLine block by block; false when the statement goes the
    // whole-series way.
    bool CalculateLineInBlocks(FormulaLineResult& line, const EvalValue& record, int start, int end, EvalValue* extra);
    double EvaluateNode(const CExpressionNode& node, EvalValue* result);
    void AddNumericParametersFrom(const CFormulaMap* parameters);

    std::unique_ptr<CFormulaMap> variables_;
    std::unique_ptr<CFormulaMap> parameters_;
    CExpression* parent_ = nullptr;
    CString source_;
    int parsePosition_ = 0;
    std::unique_ptr<CExpressionNode> root_;
    // Made on first use from root_, dropped with it.
    std::unique_ptr<FormulaBlockPlan> plan_;
    CString name_;
    CString description_;
    CString comment_;
    CString parameterHelp_;
    // Two texts and a word of options that the formula manager keeps with
    // a formula, named by their place in the stored form; the program only
    // stores and copies them.
    CString textAfterName_;
    CString textAfterHelp_;
    std::uint16_t disabledPeriods_ = 0;
    std::uint16_t managerOptions_ = kDefaultManagerOptions;
    std::uint8_t kind_ = 0;
    std::uint32_t flags_ = 0x10;
    CExpressionNode::DataSource* override_ = nullptr;
    // Set while compiling, so a formula that refers to itself fails
    // instead of compiling itself again.
    bool compiling_ = false;
};
