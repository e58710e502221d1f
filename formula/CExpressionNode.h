#pragma once
// One node of a compiled formula's expression tree. Children are owned;
// reference records (a called function, a referenced formula line, the
// data source of another stock or period) are shared with copies of the
// node, so a copied tree never outlives what it refers to.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/base/CString.h"

class CExpValue;
class CObject;
class CStockInfo;
class CValue;

class CExpressionNode {
public:
    // Flag bits.
    static constexpr std::uint8_t kOwnsText = 0x01;
    static constexpr std::uint8_t kDeclaring = 0x02;
    static constexpr std::uint8_t kOwnsCall = 0x04;
    static constexpr std::uint8_t kOwnsLine = 0x08;
    static constexpr std::uint8_t kOwnsSource = 0x10;
    static constexpr std::uint8_t kBoundLate = 0x20;

    // A library function called by an op-170 node.
    struct FunctionCall {
        CValue* function = nullptr;  // belongs to the library function table
    };
    // A line of another formula, op 171.
    struct FormulaLine {
        FormulaLine();
        ~FormulaLine();
        std::unique_ptr<CExpValue> value;  // holds the instantiated formula
        CString lineName;                  // empty: the formula's last line
    };
    // Another stock or period, op 172: what the data source asks for and
    // the data source once created.
    struct DataSource {
        DataSource();
        ~DataSource();
        std::uint16_t requestKind = 0;
        int period = 9;
        CString code;
        std::unique_ptr<CObject> source;
        // A block column's member stocks, handed to its column function.
        const std::vector<const CStockInfo*>* members = nullptr;
    };

    CExpressionNode() = default;
    explicit CExpressionNode(std::uint8_t op) : op(op) {}
    CExpressionNode(const CExpressionNode&) = delete;
    CExpressionNode& operator=(const CExpressionNode&) = delete;

    const CExpressionNode* Left() const { return left_.get(); }
    const CExpressionNode* Right() const { return right_.get(); }
    CExpressionNode* Left() { return left_.get(); }
    CExpressionNode* Right() { return right_.get(); }
    void SetLeft(std::unique_ptr<CExpressionNode> node);
    void SetRight(std::unique_ptr<CExpressionNode> node);
    std::unique_ptr<CExpressionNode> TakeLeft();
    // Levels of nodes below and including this one.
    int Depth() const { return depth_; }

    // A deep copy: op, flags (without the ownership bits of references),
    // text, constant and arguments; reference records are shared.
    std::unique_ptr<CExpressionNode> Copy() const;
    // Whether the tree holds a node with one of the codes.
    static bool HasOperator(const CExpressionNode* node, std::initializer_list<std::uint8_t> codes);
    // The arguments of an argument tree: the items of a "," tree in order,
    // or the node itself.
    static std::vector<CExpressionNode*> CollectArguments(CExpressionNode* node);

    std::uint8_t op = 0;
    std::uint8_t flags = 0;
    double constant = 0.0;  // op 64
    CString text;           // a name, stock code or period (flag 0x01)
    std::shared_ptr<FunctionCall> call;
    std::shared_ptr<FormulaLine> line;
    std::shared_ptr<DataSource> source;
    // The arguments of a function call or formula line: nodes of the left
    // subtree.
    std::vector<CExpressionNode*> arguments;

private:
    void UpdateDepth();
    std::unique_ptr<CExpressionNode> CopyMapped(
        std::vector<std::pair<const CExpressionNode*, CExpressionNode*>>& copies) const;

    std::unique_ptr<CExpressionNode> left_;
    std::unique_ptr<CExpressionNode> right_;
    int depth_ = 1;
};
