/*
 * Numbers the operators of expression nodes in one byte, which also indexes the 256 entries of the
 * handler table, so each code must be distinct. 0 has to stay free: the parser's matchers return
 * it for "no operator".
 */
#pragma once
// Operator codes of expression tree nodes.

#include <cstdint>

struct FormulaOp {
    static constexpr std::uint8_t Not = 33;           // prefix "!"
    // -X is stored as a product with the constant -1 on the left.
    static constexpr std::uint8_t Multiply = 42;      // also carries a unary minus
    static constexpr std::uint8_t Plus = 43;
    static constexpr std::uint8_t Minus = 45;
    static constexpr std::uint8_t Divide = 47;
    static constexpr std::uint8_t Less = 60;
    static constexpr std::uint8_t Equal = 61;
    static constexpr std::uint8_t Greater = 62;
    static constexpr std::uint8_t Constant = 64;
    static constexpr std::uint8_t Power = 94;
    static constexpr std::uint8_t Name = 96;          // resolved when evaluated
    static constexpr std::uint8_t Absolute = 124;
    // The functions from here to Atg keep their argument in the left child.
    static constexpr std::uint8_t Sin = 151;
    static constexpr std::uint8_t Cos = 152;
    static constexpr std::uint8_t Exp = 153;
    static constexpr std::uint8_t Sqrt = 154;
    static constexpr std::uint8_t Logx = 155;
    static constexpr std::uint8_t Tg = 156;
    static constexpr std::uint8_t Ctg = 157;
    static constexpr std::uint8_t Asin = 158;
    static constexpr std::uint8_t Acos = 159;
    static constexpr std::uint8_t Atg = 160;
    static constexpr std::uint8_t GreaterEqual = 161;
    static constexpr std::uint8_t LessEqual = 162;
    static constexpr std::uint8_t NotEqual = 163;
    static constexpr std::uint8_t Or = 164;
    static constexpr std::uint8_t And = 165;
    static constexpr std::uint8_t Statements = 166;   // ";"
    static constexpr std::uint8_t Sequence = 167;     // ","
    // A Variable or Line node without children is a name still waiting for its value.
    static constexpr std::uint8_t Variable = 168;     // ":="
    static constexpr std::uint8_t Line = 169;         // ":"
    static constexpr std::uint8_t Call = 170;         // a library function
    static constexpr std::uint8_t FormulaLine = 171;  // FORMULA.LINE
    // The right child is the call to make there, or null below a FormulaLine node.
    static constexpr std::uint8_t OtherSource = 172;  // another stock or period
    static constexpr std::uint8_t Bang = 255;         // "!" between two operands
};
