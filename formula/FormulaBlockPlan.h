#pragma once
// A statement evaluated block by block. Evaluating a tree one operator at
// a time over whole series streams every intermediate series through
// memory; here every step of the statement computes one cache-sized block
// before the next block starts, steps that carry state (recursive and
// window functions) keep it from block to block, identical subtrees are
// evaluated once, and the result goes straight into its line.
//
// The plan is made once per compiled statement. It applies when the
// statement holds only constants, names, element-wise operators and
// library functions that have block steps; an evaluation that meets what
// the steps do not take (single results, series of different lengths,
// a line reading itself) goes the whole-series way instead, with the same
// results.

#include <memory>
#include <optional>
#include <vector>

#include "formula/FormulaBlockStep.h"

class CExpression;
class CExpressionNode;
class EvalValue;
class FormulaLineResult;

class FormulaBlockPlan {
public:
    // Elements per block at most. A statement of many series takes smaller
    // blocks, down to kMinBlockSize, so that the blocks of its series stay
    // in the first-level cache together (kCachedElements in all); every
    // block size divides kBlockSize.
    static constexpr int kBlockSize = 1024;
    static constexpr int kMinBlockSize = 256;
    static constexpr int kCachedElements = 4096;

    explicit FormulaBlockPlan(const CExpressionNode& root) : FormulaBlockPlan(root, true) {}
    ~FormulaBlockPlan();
    FormulaBlockPlan(const FormulaBlockPlan&) = delete;
    FormulaBlockPlan& operator=(const FormulaBlockPlan&) = delete;

    bool IsUsable() const { return root_ >= 0; }

    // Computes the statement into line over [start, end) as
    // CExpression::CalculateLine does, names and arguments evaluated by
    // expression under record. False, with line and extra as they were,
    // when this evaluation has to go the whole-series way.
    bool CalculateLine(CExpression& expression, const EvalValue& record, FormulaLineResult& line, int start, int end,
                       EvalValue* extra);

private:
    struct Node;
    class Run;

    // fuse: whether calls that one step computes together become that
    // step (see FormulaAverageCrossStep).
    FormulaBlockPlan(const CExpressionNode& root, bool fuse);
    // CalculateLine by this plan's steps; prepared: whether they took the
    // names and arguments.
    bool CalculateHere(CExpression& expression, const EvalValue& record, FormulaLineResult& line, int start, int end,
                       EvalValue* extra, bool& prepared);

    // The node of tree (an identical one built before, if any); -1 when
    // the tree holds something without a block step.
    int Build(const CExpressionNode* tree);
    // The node built before for an identical tree; -1 when none.
    int Find(const CExpressionNode* tree) const;
    // The node of an arithmetic tree whose products with constants fuse
    // into one step (see FormulaFusedArithmeticStep); none when nothing
    // fuses.
    std::optional<int> BuildFused(const CExpressionNode& tree);
    int BuildStep(const CExpressionNode& tree, const std::vector<const CExpressionNode*>& inputs,
                  const std::vector<const CExpressionNode*>& values, std::unique_ptr<FormulaBlockStep> step,
                  bool elementWise);

    // Children first, so that each node's inputs come before it.
    std::vector<Node> nodes_;
    int root_ = -1;
    bool running_ = false;
    bool fuse_;
    // With fused steps: the plan without them, for the runs they refuse.
    std::unique_ptr<FormulaBlockPlan> unfused_;
};
