#pragma once
// Recursive descent over a formula source into an expression tree, from
// the loosest binding level (statements) to the tightest (primaries).
// Declarations are registered in the expression as they are met; the
// first compile error stops every level.

#include <cstdint>
#include <memory>

#include "formula/FormulaLexer.h"
#include "platform/base/CString.h"

class CExpression;
class CExpressionNode;
class CValue;

class FormulaParser {
public:
    // Parenthesised, prefixed or called primaries nest at most this deep,
    // and trees grow at most this tall; deeper text is incomplete text.
    static constexpr int kMaxNesting = 100;
    static constexpr int kMaxTreeDepth = 2000;

    explicit FormulaParser(CExpression& expression);

    // Parses the whole source into the expression's tree: -1 on success,
    // else the position where parsing stopped.
    int Compile();

private:
    using NodePtr = std::unique_ptr<CExpressionNode>;

    // An operator found at the parse position.
    struct OperatorMatch {
        std::uint8_t code = 0;
        int width = 0;
        int error = 0;          // posted when the right operand is missing
        CString text;           // the error's text
    };
    using Level = NodePtr (FormulaParser::*)();
    using Matcher = OperatorMatch (FormulaParser::*)() const;

    // Resolution context of an operand: a quoted reference may name a
    // line, a stock or a period.
    struct Reference {
        CString name;
        CString lineName;
        CString target;  // the stock code or period text
        // The kind to resolve with (-1: plain names); while the pieces of
        // a quoted reference are read, 0 means no kind was named.
        int kind = -1;
        bool stockMode = false;
        bool periodMode = false;
        // Where the reference stands in the source, for its errors.
        int start = -1;
        int end = -1;
    };

    bool Skip();
    bool Stopped() const;
    int SourceLength() const;
    // The source from the parse position on.
    CString Rest() const;
    NodePtr Binary(Level next, Matcher match);
    // Runs a level one nesting deeper; nothing beyond kMaxNesting.
    NodePtr Nested(Level level);

    NodePtr Statements();
    NodePtr Sequence();
    NodePtr Assignment();
    NodePtr Or();
    NodePtr And();
    NodePtr Comparison();
    NodePtr Additive();
    NodePtr Multiplicative();
    NodePtr Power();
    NodePtr Prefix();
    NodePtr Primary();
    NodePtr Operand();

    OperatorMatch MatchComma() const;
    OperatorMatch MatchOr() const;
    OperatorMatch MatchAnd() const;
    OperatorMatch MatchComparison() const;
    OperatorMatch MatchAdditive() const;
    OperatorMatch MatchMultiplicative() const;
    OperatorMatch MatchPower() const;
    // Width of the keyword at the parse position when it is one of the
    // two forms, else 0.
    int MatchKeyword(const char* ascii, const char* chinese) const;

    // The expression sequence after an opening of width, up to its close;
    // without the close, error with text.
    NodePtr Enclosed(int width, FormulaLexer::Symbol close, int error, const char* text);
    NodePtr AbsoluteValue(int width);
    NodePtr NumberOperand();
    NodePtr NameOperand();
    NodePtr QuotedReference(int width);
    // Cuts the quoted text [start, end) at ".", "$" and "#".
    Reference ReadQuotedPieces(int start, int end) const;
    CString Piece(int start, int end) const;
    static void AddQuotedPiece(Reference& reference, const CString& piece, const FormulaLexer::Symbol* delimiter);
    NodePtr LateBoundName(int width);
    NodePtr Resolve(const Reference& reference);
    NodePtr PredefinedName(const Reference& reference);
    NodePtr FormulaReference(const Reference& reference, CValue& formula);
    NodePtr FunctionCall(const Reference& reference, CValue& function);
    // A node reading call (or, for a formula line, nothing) from the
    // stock or period the reference names.
    NodePtr OtherSource(const Reference& reference, std::uint16_t requestKind, NodePtr call);
    // The end of the quoted text starting at pos, or -1 without a
    // closing quote of the kind.
    int QuoteEnd(int pos, FormulaLexer::Symbol quote) const;

    // A statement that declares nothing becomes an anonymous output line
    // and is evaluated once, which checks it and attaches its attributes.
    void CompleteStatement(const CExpressionNode* statement);
    void MakeAnonymousLine(const CExpressionNode* statement);
    void Declare(CExpressionNode& declaration);

    CExpression& expression_;
    FormulaLexer lexer_;
    int pos_ = 0;
    int nesting_ = 0;
};
