/*
 * Compiles formula text into an expression tree by recursive descent. Compile reads statements,
 * and each level of binary operators is one method that gets its operands from the next tighter
 * level through Binary. Names outside single quotes are resolved while parsing, and declarations
 * are evaluated as soon as they are read, so the expression being compiled changes during the
 * parse, not just at its end. The methods share pos_, which the reading methods move forward and
 * the Match methods leave alone. A null node without a posted error means that nothing fitting was
 * found; the caller decides whether that is an error.
 */
#include "formula/FormulaParser.h"

#include <array>
#include <string_view>
#include <vector>

#include "formula/CExpValue.h"
#include "formula/CExpression.h"
#include "formula/CExpressionNode.h"
#include "formula/CFormulaMap.h"
#include "formula/CValue.h"
#include "formula/CompileError.h"
#include "formula/EvalValue.h"
#include "formula/FormulaOp.h"
#include "formula/FormulaText.h"

namespace {

using FormulaSymbol = FormulaLexer::Symbol;

// The request word of a data source that serves a library function.
constexpr std::uint16_t kFormulaStockFunctionRequest = 0x412;

constexpr const char* kFormulaNumberBeforeColon = "\" %s \"为非法字符! (\" %s \"前面必须有字母)";
constexpr const char* kFormulaHasErrors = "公式\" %s \"里有错误,具体到\" %s \"查看! ";
constexpr const char* kFormulaLacksLine = "公式\" %s \"里无\" %s \"变量! %s";
constexpr const char* kFormulaArgumentCount = "\" %s \"函数参数错误! %s";

struct FormulaMathFunction {
    const char* name;
    std::uint8_t op;
};
// Names are compared exactly with a normalised name. The size must equal the number of rows, since
// a larger one would add rows with a null name.
constexpr std::array<FormulaMathFunction, 11> kFormulaMathFunctions{{
    {"SIN", FormulaOp::Sin}, {"COS", FormulaOp::Cos}, {"EXP", FormulaOp::Exp}, {"SQRT", FormulaOp::Sqrt},
    {"LOGX", FormulaOp::Logx}, {"TG", FormulaOp::Tg}, {"CTG", FormulaOp::Ctg}, {"ASIN", FormulaOp::Asin},
    {"ACOS", FormulaOp::Acos}, {"ATG", FormulaOp::Atg}, {"ATAN", FormulaOp::Atg},
}};

std::uint8_t FormulaMathFunctionOp(const CString& name) {
    for (const auto& function : kFormulaMathFunctions) {
        if (name == function.name) return function.op;
    }
    return 0;
}

// The formula kinds a quoted reference names with a piece ending in ".".
int FormulaKindKeyword(const CString& piece) {
    if (piece == "TECH") return CExpression::kTechnical;
    if (piece == "SYSTEM") return CExpression::kSystem;
    if (piece == "EXPLORER") return CExpression::kScreening;
    if (piece == "KCOLOR") return CExpression::kColouredKLine;
    return 0;
}

// NameOperand returns such a childless node for a name before ":" or ":=". Assignment then wraps
// it in a node of the same operator that has both children, so a finished declaration no longer
// passes this test.
bool IsDeclaredName(const CExpressionNode& node) {
    return (node.op == FormulaOp::Variable || node.op == FormulaOp::Line) && node.Left() == nullptr &&
           node.Right() == nullptr;
}

std::unique_ptr<CExpressionNode> MakeFormulaNode(std::uint8_t op, std::uint8_t flags = 0,
                                                 const CString& text = CString()) {
    auto node = std::make_unique<CExpressionNode>(op);
    node->flags = flags;
    node->text = text;
    return node;
}

std::unique_ptr<CExpressionNode> MakeFormulaConstant(double value) {
    auto node = MakeFormulaNode(FormulaOp::Constant);
    node->constant = value;
    return node;
}

}  // namespace

FormulaParser::FormulaParser(CExpression& expression)
    : expression_(expression), lexer_(expression.source_.str()) {}

// The outer levels post an error of their own only while this is false, so the first, innermost
// error is not followed by vaguer ones.
bool FormulaParser::Stopped() const { return HasCompileErrors(); }

bool FormulaParser::Skip() { return !Stopped() && lexer_.SkipWhitespace(pos_); }

int FormulaParser::SourceLength() const { return static_cast<int>(lexer_.Text().size()); }

CString FormulaParser::Rest() const {
    // A double-byte character cut off at the end leaves the position past it.
    std::size_t from = static_cast<std::size_t>(pos_);
    return CString(from < lexer_.Text().size() ? lexer_.Text().substr(from) : std::string_view());
}

// Returns -1 on success and otherwise the position where parsing ended, and keeps the same number
// in parsePosition_. root_ is set only on success.
int FormulaParser::Compile() {
    pos_ = 0;
    NodePtr tree = Statements();
    if (tree && !Skip()) tree.reset();
    // Statements ends at the first text it cannot use, so "1)" gives a tree for 1 and error -1013
    // for the rest.
    if (tree && lexer_.At(pos_) != '\0') {
        PostCompileError(-1013, pos_, SourceLength(), Rest());
        tree.reset();
    }
    if (!tree) {
        if (!Stopped()) PostCompileError(-1034, pos_, SourceLength(), Rest());
        expression_.parsePosition_ = pos_;
        return pos_;
    }
    expression_.root_ = std::move(tree);
    // A source without ";" never reaches CompleteStatement, so the anonymous line of a lone
    // expression is made here.
    if (expression_.Variables() == nullptr && expression_.root_->op != FormulaOp::Statements) {
        MakeAnonymousLine(expression_.root_.get());
    }
    expression_.parsePosition_ = -1;
    return -1;
}

// The tree leans left: "1;2;3" becomes ((1;2);3). The first statement is completed when the ";"
// after it is read, a later one as soon as it is parsed; the operator test keeps the joined node
// from being completed again.
FormulaParser::NodePtr FormulaParser::Statements() {
    NodePtr node = Sequence();
    for (;;) {
        if (!Skip()) return nullptr;
        int width = lexer_.Match(FormulaSymbol::Semicolon, pos_);
        // Absurdly many statements leave the rest as text left over.
        if (width == 0 || (node && node->Depth() >= kMaxTreeDepth)) return node;
        if (node && node->op != FormulaOp::Statements) CompleteStatement(node.get());
        auto statements = MakeFormulaNode(FormulaOp::Statements);
        statements->SetLeft(std::move(node));
        pos_ += width;
        // Null is allowed here: the source may end in ";", and text that starts no statement is
        // left for Compile to report.
        NodePtr next = Sequence();
        if (next) CompleteStatement(next.get());
        if (Stopped()) return nullptr;
        statements->SetRight(std::move(next));
        node = std::move(statements);
    }
}

// Evaluates the statement during compilation with a record that asks for error reports, so a
// statement that parsed can still stop the compilation.
void FormulaParser::CompleteStatement(const CExpressionNode* statement) {
    if (Stopped()) return;
    MakeAnonymousLine(statement);
    EvalValue record(EvalValue::kReportErrors | EvalValue::kCompiling);
    expression_.Evaluate(statement, &record);
}

// Gives a statement without a declaration a line of its own, on a copy of the tree because the
// statement itself stays in the main tree. The names run NONE, NONE(1), NONE(2): each name already
// taken leads to the next number.
void FormulaParser::MakeAnonymousLine(const CExpressionNode* statement) {
    if (CExpressionNode::HasOperator(statement, {FormulaOp::Variable, FormulaOp::Line})) return;
    auto child = std::make_unique<CExpression>();
    child->SetParent(&expression_, statement->Copy());
    auto value = std::make_unique<CExpValue>();
    value->AddFlags(CValue::kOutputLine | CValue::kAnonymousLine);
    value->SetExpression(std::move(child));
    CString name("NONE");
    for (int i = 1; expression_.FindVariable(name) != nullptr; ++i) name.Format("%s(%i)", "NONE", i);
    expression_.AddVariable(name, std::move(value));
}

// Parses one level of left-associative operators: next reads the operands, match recognises the
// operators. Each pass makes the tree so far the left child of a new node, so 10-3-2 becomes
// (10-3)-2, which is 5.
FormulaParser::NodePtr FormulaParser::Binary(Level next, Matcher match) {
    NodePtr left = (this->*next)();
    for (;;) {
        if (!left || !Skip()) return nullptr;
        // A declared name waits for its right side at the assignment level.
        if (IsDeclaredName(*left)) return left;
        OperatorMatch found = (this->*match)();
        if (found.code == 0) return left;
        int at = pos_;
        pos_ += found.width;
        auto node = MakeFormulaNode(found.code);
        node->SetLeft(std::move(left));
        // At the depth limit the right side is not read, and the operator is reported as if its
        // operand were missing, as "1+" is with -1014.
        NodePtr right = node->Depth() < kMaxTreeDepth ? (this->*next)() : nullptr;
        if (!right) {
            if (!Stopped()) PostCompileError(found.error, at, SourceLength(), found.text);
            return nullptr;
        }
        node->SetRight(std::move(right));
        left = std::move(node);
    }
}

FormulaParser::NodePtr FormulaParser::Sequence() {
    return Binary(&FormulaParser::Assignment, &FormulaParser::MatchComma);
}

// Joins a declared name and its value in one node. The value is read at the Or level, so a comma
// ends it: in "A:1,2" A is 1, and the 2 stands beside the declaration.
FormulaParser::NodePtr FormulaParser::Assignment() {
    NodePtr name = Or();
    if (!name || !IsDeclaredName(*name)) return name;
    bool variable = name->op == FormulaOp::Variable;
    int at = pos_;
    auto declaration = MakeFormulaNode(name->op);
    declaration->SetLeft(std::move(name));
    NodePtr value = Or();
    if (!value) {
        if (!Stopped()) PostCompileError(variable ? -1028 : -1029, at, SourceLength(), variable ? ":=" : ":");
        return nullptr;
    }
    declaration->SetRight(std::move(value));
    Declare(*declaration);
    return Stopped() ? nullptr : std::move(declaration);
}

// kDeclaring is set for this one evaluation and cleared afterwards, so later evaluations of the
// same node find it unset. parsePosition_ is brought up to date first, so it is current during the
// evaluation.
void FormulaParser::Declare(CExpressionNode& declaration) {
    declaration.flags |= CExpressionNode::kDeclaring;
    expression_.parsePosition_ = pos_;
    expression_.Evaluate(&declaration, nullptr);
    declaration.flags &= ~CExpressionNode::kDeclaring;
}

// From here down each level binds tighter than the one before: 1 OR 2 AND 3>4+5*6 groups as 1 OR
// (2 AND (3>(4+(5*6)))).
FormulaParser::NodePtr FormulaParser::Or() { return Binary(&FormulaParser::And, &FormulaParser::MatchOr); }

FormulaParser::NodePtr FormulaParser::And() {
    return Binary(&FormulaParser::Comparison, &FormulaParser::MatchAnd);
}

// Comparisons chain to the left like the other operators: 1<5<3 is (1<5)<3, not a range test.
FormulaParser::NodePtr FormulaParser::Comparison() {
    return Binary(&FormulaParser::Additive, &FormulaParser::MatchComparison);
}

FormulaParser::NodePtr FormulaParser::Additive() {
    return Binary(&FormulaParser::Multiplicative, &FormulaParser::MatchAdditive);
}

FormulaParser::NodePtr FormulaParser::Multiplicative() {
    return Binary(&FormulaParser::Power, &FormulaParser::MatchMultiplicative);
}

// Power is left-associative too: 2^3^2 is (2^3)^2 = 64.
FormulaParser::NodePtr FormulaParser::Power() {
    return Binary(&FormulaParser::Prefix, &FormulaParser::MatchPower);
}

// The recursion of the grammar passes through here, whether it comes from brackets, signs or
// function arguments, so the limit bounds the stack. At the limit the result is null without a
// posted error, just as when no operand is found.
FormulaParser::NodePtr FormulaParser::Nested(Level level) {
    if (nesting_ >= kMaxNesting) return nullptr;
    ++nesting_;
    NodePtr node = (this->*level)();
    --nesting_;
    return node;
}

// "!" binds tighter than "^", since Power takes its operands here: !2^3 is (!2)^3. It may be
// repeated, and the operand goes to the right child while the left one stays null.
FormulaParser::NodePtr FormulaParser::Prefix() {
    if (!Skip()) return nullptr;
    if (lexer_.At(pos_) != '!') return Nested(&FormulaParser::Primary);
    int at = pos_++;
    NodePtr operand = Nested(&FormulaParser::Prefix);
    if (!operand) {
        if (!Stopped()) PostCompileError(-1030, at, SourceLength(), "!");
        return nullptr;
    }
    auto node = MakeFormulaNode(FormulaOp::Not);
    node->SetRight(std::move(operand));
    return node;
}

FormulaParser::NodePtr FormulaParser::Primary() {
    if (!Skip()) return nullptr;
    if (int width = lexer_.UnaryMinusWidth(pos_)) {
        // The minus takes the whole additive expression that follows.
        pos_ += width;
        // So -2+3 is -1*(2+3) = -5.
        NodePtr operand = Additive();
        if (!operand) return nullptr;
        auto node = MakeFormulaNode(FormulaOp::Multiply);
        node->SetLeft(MakeFormulaConstant(-1.0));
        node->SetRight(std::move(operand));
        return node;
    }
    if (int width = lexer_.Match(FormulaSymbol::LeftParen, pos_)) {
        return Enclosed(width, FormulaSymbol::RightParen, -1021, "(");
    }
    // Two bars in a row are the OR operator, so only a single bar opens an absolute value.
    int bar = lexer_.Match(FormulaSymbol::Bar, pos_);
    if (bar != 0 && lexer_.Match(FormulaSymbol::Bar, pos_ + bar) == 0) return AbsoluteValue(bar);
    return Operand();
}

// Reads up to the closing sign. An empty pair is no error here: the closing sign is consumed and
// null returned, which lets a call be written with "()". A missing closing sign is reported at the
// opening one.
FormulaParser::NodePtr FormulaParser::Enclosed(int width, FormulaLexer::Symbol close, int error, const char* text) {
    int at = pos_;
    pos_ += width;
    NodePtr inner = Sequence();
    if (!Skip()) return nullptr;
    int closing = lexer_.Match(close, pos_);
    if (closing == 0) {
        PostCompileError(error, at, SourceLength(), text);
        return nullptr;
    }
    pos_ += closing;
    return inner;
}

FormulaParser::NodePtr FormulaParser::AbsoluteValue(int width) {
    NodePtr inner = Enclosed(width, FormulaSymbol::Bar, -1023, "|");
    if (!inner) return nullptr;
    auto node = MakeFormulaNode(FormulaOp::Absolute);
    node->SetLeft(std::move(inner));
    return node;
}

// Null without an error says that no operand starts here. Calls depend on this: they try to read
// arguments after the name and take null as none.
FormulaParser::NodePtr FormulaParser::Operand() {
    if (!Skip()) return nullptr;
    if (lexer_.StartsNumber(pos_)) return NumberOperand();
    if (lexer_.StartsIdentifier(pos_)) return NameOperand();
    if (int width = lexer_.Match(FormulaSymbol::DoubleQuote, pos_)) return QuotedReference(width);
    if (int width = lexer_.Match(FormulaSymbol::SingleQuote, pos_)) return LateBoundName(width);
    return nullptr;
}

FormulaParser::NodePtr FormulaParser::NumberOperand() {
    int start = pos_;
    pos_ = lexer_.ScanNumber(pos_);
    // Copied before Skip moves pos_ past the blanks.
    CString text(lexer_.Text().substr(start, pos_ - start));
    NodePtr node = MakeFormulaConstant(FormulaLexer::NumberValue(text.str()));
    if (!Skip()) return nullptr;
    if (lexer_.Match(FormulaSymbol::Colon, pos_) != 0) {
        CString message;
        message.Format(kFormulaNumberBeforeColon, text, text);
        PostCompileError(-1012, start, pos_, message);
        return nullptr;
    }
    return node;
}

// Tries a declaration first, then a math function, then whatever name resolution finds, so "SIN:1"
// declares a line called SIN. A declaration keeps the raw spelling, while the other cases use the
// normalised name.
FormulaParser::NodePtr FormulaParser::NameOperand() {
    int start = pos_;
    int end = lexer_.ScanIdentifier(pos_);
    CString raw(lexer_.Text().substr(start, end - start));
    CString name = NormaliseFormulaName(raw.str());
    // The word operators belong to the levels above.
    if (name == "AND" || name == "OR" || name == "并且" || name == "或") return nullptr;
    // Moved only after the test above, so that MatchAnd and MatchOr still find the word when a
    // call without arguments stands before it.
    pos_ = end;
    if (!Skip()) return nullptr;
    if (int colon = lexer_.Match(FormulaSymbol::Colon, pos_)) {
        pos_ += colon;
        // The "=" counts only directly after the colon; with a blank between them, ":" declares a
        // line.
        int equal = lexer_.Match(FormulaSymbol::Equal, pos_);
        pos_ += equal;
        if (equal != 0 && !Skip()) return nullptr;
        return MakeFormulaNode(equal != 0 ? FormulaOp::Variable : FormulaOp::Line, CExpressionNode::kOwnsText, raw);
    }
    if (std::uint8_t op = FormulaMathFunctionOp(name)) {
        auto node = MakeFormulaNode(op);
        // Takes one primary, so SIN(1)+2 adds 2 to the sine, and SIN 2^3 is (SIN 2)^3.
        node->SetLeft(Nested(&FormulaParser::Primary));
        return Stopped() ? nullptr : std::move(node);
    }
    Reference reference;
    reference.name = name;
    reference.start = start;
    reference.end = end;
    return Resolve(reference);
}

// Returns the position of the closing quote or -1. It steps by character width, so the second byte
// of a double-byte character is not taken for a quote.
int FormulaParser::QuoteEnd(int pos, FormulaLexer::Symbol quote) const {
    for (; lexer_.At(pos) != '\0'; pos += lexer_.CharWidth(pos)) {
        if (lexer_.Match(quote, pos) != 0) return pos;
    }
    return -1;
}

// Makes a name node without looking the name up. An unclosed quote gives null with pos_ unmoved
// and no error, which leaves the report to the callers.
FormulaParser::NodePtr FormulaParser::LateBoundName(int width) {
    int start = pos_ + width;
    int end = QuoteEnd(start, FormulaSymbol::SingleQuote);
    if (end < 0) return nullptr;
    pos_ = end + lexer_.Match(FormulaSymbol::SingleQuote, end);
    return MakeFormulaNode(FormulaOp::Name, CExpressionNode::kOwnsText | CExpressionNode::kBoundLate,
                           NormaliseFormulaPiece(lexer_.Text().substr(start, end - start)));
}

FormulaParser::NodePtr FormulaParser::QuotedReference(int width) {
    int start = pos_ + width;
    int end = QuoteEnd(start, FormulaSymbol::DoubleQuote);
    if (end < 0) {
        PostCompileError(-1036, start, SourceLength());
        return nullptr;
    }
    Reference reference = ReadQuotedPieces(start, end);
    pos_ = end + lexer_.Match(FormulaSymbol::DoubleQuote, end);
    if (reference.periodMode && !IsPeriodKeyword(reference.target.str())) {
        PostCompileError(-1038, start, end, reference.target);
        return nullptr;
    }
    bool formulaKind = reference.kind > 0;
    // A kind word keeps its own kind only when neither stock nor period is given. With a stock it
    // becomes kTechnical, and without a kind word, or with FUN, the kind is -1. The remaining
    // cases use kTechnical.
    if (reference.stockMode) {
        reference.kind = formulaKind ? CExpression::kTechnical : -1;
    } else if (reference.periodMode || !formulaKind) {
        reference.kind = CExpression::kTechnical;
    }
    reference.start = start;
    reference.end = end;
    return Resolve(reference);
}

// Splits at ".", "$" and "#" and hands each piece over with the sign that ends it; the last piece
// has none. "A.B#X" gives A with ".", B with "#" and X with null, that is name A, line B and
// target X.
FormulaParser::Reference FormulaParser::ReadQuotedPieces(int start, int end) const {
    Reference reference;
    reference.kind = 0;
    int pieceStart = start;
    for (int pos = start; pos < end;) {
        int width = 0;
        FormulaSymbol delimiter = FormulaSymbol::Dot;
        for (FormulaSymbol symbol : {FormulaSymbol::Dot, FormulaSymbol::Dollar, FormulaSymbol::Hash}) {
            if (width == 0 && (width = lexer_.Match(symbol, pos)) != 0) delimiter = symbol;
        }
        if (width == 0) {
            pos += lexer_.CharWidth(pos);
            continue;
        }
        AddQuotedPiece(reference, Piece(pieceStart, pos), &delimiter);
        pos += width;
        pieceStart = pos;
    }
    AddQuotedPiece(reference, Piece(pieceStart, end), nullptr);
    return reference;
}

CString FormulaParser::Piece(int start, int end) const {
    return NormaliseFormulaPiece(lexer_.Text().substr(start, end - start));
}

// The sign after a piece decides its role, so a kind word counts as one only before ".". A plain
// piece fills the name first and then the line, and a last piece that finds both filled becomes
// the target: "A.B.C" is name A, line B, target C.
void FormulaParser::AddQuotedPiece(Reference& reference, const CString& piece, const FormulaSymbol* delimiter) {
    CString& nameOrLine = reference.name.IsEmpty() ? reference.name : reference.lineName;
    if (delimiter == nullptr) {
        if (reference.periodMode) {
            reference.target = piece;
        } else if (reference.name.IsEmpty() || reference.lineName.IsEmpty()) {
            nameOrLine = piece;
        } else {
            reference.target = piece;
        }
    } else if (*delimiter == FormulaSymbol::Dollar) {
        reference.target = piece;
        reference.stockMode = true;
    } else if (*delimiter == FormulaSymbol::Hash) {
        nameOrLine = piece;
        reference.periodMode = true;
    } else if (piece == "FUN") {
        reference.kind = -1;
        reference.stockMode = true;
    } else if (int kind = FormulaKindKeyword(piece)) {
        reference.kind = kind;
    } else {
        nameOrLine = piece;
    }
}

// ResolveName reports through code what it found, and code picks the node to build. A null value
// or a code outside the listed ones ends in error -1010 over the text of the name.
FormulaParser::NodePtr FormulaParser::Resolve(const Reference& reference) {
    int code = CExpression::kNotFound;
    auto* value = dynamic_cast<CValue*>(expression_.ResolveName(reference.name, code, reference.kind));
    if (value != nullptr) {
        switch (code) {
            case CExpression::kFormula:
                return FormulaReference(reference, *value);
            case CExpression::kFunction:
                return FunctionCall(reference, *value);
            case CExpression::kPredefined:
                return PredefinedName(reference);
            case CExpression::kVariable:
            case CExpression::kParameter:
                return MakeFormulaNode(FormulaOp::Name, CExpressionNode::kOwnsText, reference.name);
            default:
                break;
        }
    }
    PostCompileError(-1010, reference.start, reference.end, reference.name);
    return nullptr;
}

// A bar field of another stock reads that stock's bars, as a function
// called for it does.
FormulaParser::NodePtr FormulaParser::PredefinedName(const Reference& reference) {
    auto node = MakeFormulaNode(FormulaOp::Name, CExpressionNode::kOwnsText, reference.name);
    if (!reference.stockMode) return node;
    return OtherSource(reference, kFormulaStockFunctionRequest, std::move(node));
}

// Checks the formula and the wanted line before reading arguments, then makes a separate instance
// of the formula for these arguments, so that two references with different arguments do not share
// one.
FormulaParser::NodePtr FormulaParser::FormulaReference(const Reference& reference, CValue& formula) {
    CExpression* referenced = formula.GetCompiledExpression();
    CString message;
    if (referenced == nullptr) {
        message.Format(kFormulaHasErrors, reference.name, reference.name);
    } else if (!reference.lineName.IsEmpty() && referenced->FindVariable(reference.lineName) == nullptr) {
        message.Format(kFormulaLacksLine, reference.name, reference.lineName, referenced->GetDescription());
    }
    if (!message.IsEmpty()) {
        PostCompileError(-1037, -1, -1, message);
        return nullptr;
    }
    NodePtr argumentTree = Nested(&FormulaParser::Primary);
    if (Stopped()) return nullptr;
    std::vector<CExpressionNode*> arguments;
    const CFormulaMap* parameters = referenced->ParameterMap();
    if (argumentTree && parameters != nullptr && parameters->Count() > 0) {
        arguments = CExpressionNode::CollectArguments(argumentTree.get());
    }
    auto instance = std::make_unique<CExpression>();
    instance->Instantiate(&expression_, *referenced, arguments);
    instance->SetName(reference.name);
    auto line = std::make_shared<CExpressionNode::FormulaLine>();
    line->value = std::make_unique<CExpValue>();
    line->value->SetExpression(std::move(instance));
    line->lineName = reference.lineName;
    auto node = MakeFormulaNode(FormulaOp::FormulaLine, CExpressionNode::kOwnsText | CExpressionNode::kOwnsLine,
                                reference.name);
    node->line = std::move(line);
    node->arguments = std::move(arguments);
    node->SetLeft(std::move(argumentTree));
    // Here the source hangs below the formula node with no call of its own. For functions and
    // predefined names it is the other way round: the source node is on top and holds the call.
    if (reference.stockMode || reference.periodMode) node->SetRight(OtherSource(reference, 0, nullptr));
    return node;
}

FormulaParser::NodePtr FormulaParser::FunctionCall(const Reference& reference, CValue& function) {
    const FormulaFunction* descriptor = function.Function();
    std::size_t parameterCount = descriptor != nullptr ? static_cast<std::size_t>(descriptor->parameterCount) : 0;
    bool variable = function.TestFlags(CValue::kVariableArguments) != 0;
    NodePtr argumentTree = Nested(&FormulaParser::Primary);
    if (Stopped()) return nullptr;
    std::vector<CExpressionNode*> arguments;
    // With at most one parameter the tree is not split. An argument given to a function without
    // parameters still counts as one, so the check below rejects it.
    if (argumentTree && (variable || parameterCount > 1)) {
        arguments = CExpressionNode::CollectArguments(argumentTree.get());
    } else if (argumentTree) {
        arguments.push_back(argumentTree.get());
    }
    // With parameterCount 2, a function with variable arguments accepts 2 or more, and any other
    // exactly 2.
    if (variable ? arguments.size() < parameterCount : arguments.size() != parameterCount) {
        CString message;
        message.Format(kFormulaArgumentCount, reference.name, descriptor != nullptr ? descriptor->description : CString());
        PostCompileError(-1012, pos_, SourceLength(), message);
        return nullptr;
    }
    auto node = MakeFormulaNode(FormulaOp::Call, CExpressionNode::kOwnsText | CExpressionNode::kOwnsCall,
                                reference.name);
    node->call = std::make_shared<CExpressionNode::FunctionCall>();
    // A plain pointer to the function's object, which must outlive the tree; CallsLibraryFunction
    // compares this address with the table's entry.
    node->call->function = &function;
    node->arguments = std::move(arguments);
    // arguments holds plain pointers into this tree. Moving the tree changes its owner, not the
    // nodes' addresses, so they stay valid while this child is kept.
    node->SetLeft(std::move(argumentTree));
    if (reference.stockMode) return OtherSource(reference, kFormulaStockFunctionRequest, std::move(node));
    return node;
}

FormulaParser::NodePtr FormulaParser::OtherSource(const Reference& reference, std::uint16_t requestKind,
                                                  NodePtr call) {
    auto node = MakeFormulaNode(FormulaOp::OtherSource, CExpressionNode::kOwnsText | CExpressionNode::kOwnsSource,
                                reference.target);
    node->source = std::make_shared<CExpressionNode::DataSource>();
    node->source->requestKind = requestKind;
    // period and code are both filled from target, whichever of the two it names. The code takes
    // at most six characters; the node's text keeps the whole target.
    node->source->period = PeriodCode(reference.target.str());
    node->source->code = reference.target.Left(6);
    node->SetRight(std::move(call));
    return node;
}

// The Match methods only look at pos_ and return a width, which Binary adds. An empty result has
// code 0 and ends the level.
FormulaParser::OperatorMatch FormulaParser::MatchComma() const {
    int width = lexer_.Match(FormulaSymbol::Comma, pos_);
    if (width == 0) return {};
    return {FormulaOp::Sequence, width, -1025, CString(static_cast<TCHAR>(FormulaOp::Sequence))};
}

// Compares the whole identifier, so a name like ORDER is not read as OR. The result is a length in
// bytes, 0 for no match.
int FormulaParser::MatchKeyword(const char* ascii, const char* chinese) const {
    if (!lexer_.StartsIdentifier(pos_)) return 0;
    int end = lexer_.ScanIdentifier(pos_);
    std::string_view word = lexer_.Text().substr(pos_, end - pos_);
    return NormaliseFormulaName(word) == ascii || word == chinese ? end - pos_ : 0;
}

// A single bar gives no match, which leaves it to close an absolute value.
FormulaParser::OperatorMatch FormulaParser::MatchOr() const {
    int first = lexer_.Match(FormulaSymbol::Bar, pos_);
    int second = first != 0 ? lexer_.Match(FormulaSymbol::Bar, pos_ + first) : 0;
    int width = second != 0 ? first + second : MatchKeyword("OR", "或");
    if (width == 0) return {};
    return {FormulaOp::Or, width, -1026, "||"};
}

FormulaParser::OperatorMatch FormulaParser::MatchAnd() const {
    int width = lexer_.At(pos_) == '&' && lexer_.At(pos_ + 1) == '&' ? 2 : MatchKeyword("AND", "并且");
    if (width == 0) return {};
    return {FormulaOp::And, width, -1027, "&&"};
}

// Reads one or two characters: for "<=" first is 1 and equal is 1, which gives LessEqual with
// width 2. "<>" and "!=" both give NotEqual, and "==" means the same as "=".
FormulaParser::OperatorMatch FormulaParser::MatchComparison() const {
    int first = 0;
    FormulaSymbol symbol = FormulaSymbol::Less;
    for (FormulaSymbol candidate : {FormulaSymbol::Less, FormulaSymbol::Greater, FormulaSymbol::Equal, FormulaSymbol::Bang}) {
        if (first == 0 && (first = lexer_.Match(candidate, pos_)) != 0) symbol = candidate;
    }
    if (first == 0) return {};
    int equal = lexer_.Match(FormulaSymbol::Equal, pos_ + first);
    int greater = lexer_.Match(FormulaSymbol::Greater, pos_ + first);
    std::uint8_t code = FormulaOp::Equal;
    switch (symbol) {
        case FormulaSymbol::Less:
            code = equal != 0 ? FormulaOp::LessEqual : greater != 0 ? FormulaOp::NotEqual : FormulaOp::Less;
            break;
        case FormulaSymbol::Greater:
            code = equal != 0 ? FormulaOp::GreaterEqual : FormulaOp::Greater;
            break;
        case FormulaSymbol::Bang:
            code = equal != 0 ? FormulaOp::NotEqual : FormulaOp::Bang;
            break;
        default:
            break;
    }
    // A second character is taken only when it is "=" or ">".
    int second = equal + greater;
    return {code, first + second, -1024, CString(static_cast<TCHAR>(code))};
}

// Each operator has its own error code, which Binary posts when the right operand is missing: "1-"
// gives -1015.
FormulaParser::OperatorMatch FormulaParser::MatchAdditive() const {
    if (int width = lexer_.Match(FormulaSymbol::Plus, pos_)) return {FormulaOp::Plus, width, -1014, "+"};
    if (int width = lexer_.Match(FormulaSymbol::Minus, pos_)) return {FormulaOp::Minus, width, -1015, "-"};
    return {};
}

FormulaParser::OperatorMatch FormulaParser::MatchMultiplicative() const {
    if (int width = lexer_.Match(FormulaSymbol::Star, pos_)) return {FormulaOp::Multiply, width, -1016, "*"};
    if (int width = lexer_.Match(FormulaSymbol::Slash, pos_)) return {FormulaOp::Divide, width, -1017, "/"};
    return {};
}

// The width is fixed at 1 because just this one-byte sign is accepted.
FormulaParser::OperatorMatch FormulaParser::MatchPower() const {
    if (lexer_.At(pos_) != '^') return {};
    return {FormulaOp::Power, 1, -1018, "^"};
}
