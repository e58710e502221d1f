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

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "formula/EvalValue.h"
#include "formula/FormulaBlockStep.h"

class CExpression;
class CExpressionNode;
class CObject;
class FormulaLineResult;
class FormulaSeries;

class FormulaBlockPlan {
public:
    // Elements per block at most. A statement of many series takes smaller
    // blocks, down to kMinBlockSize, so that the blocks of its series stay
    // in the second-level cache together (kCachedElements in all, 384 KiB);
    // every block size divides kBlockSize. Blocks the size of the
    // first-level cache are too short: each step's pass over a block
    // starts its series' streams from memory again, and every start waits
    // for memory before the processor's prefetching takes the stream up.
    static constexpr int kBlockSize = 8192;
    static constexpr int kMinBlockSize = 256;
    static constexpr int kCachedElements = 49152;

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

    class LineRun;
    // The same taken apart, for lines computed block by block together
    // (FormulaLineChain): the names and arguments evaluated and a whole
    // new line sized, the blocks left to the caller. Null, with line and
    // extra as they were, when this evaluation goes the whole-series way.
    std::unique_ptr<LineRun> StartLine(CExpression& expression, const EvalValue& record, FormulaLineResult& line,
                                       int start, int end, EvalValue* extra);
    // Whether expression's statement evaluates symbol, one of its
    // variables, before the blocks run (in a period or a weight), when
    // its line has to be complete.
    bool ReadsBeforeBlocks(const CExpression& expression, const CObject* symbol) const;

private:
    struct Node;
    class Run;

    // fuse: whether calls that one step computes together become that
    // step (see FormulaAverageCrossStep).
    FormulaBlockPlan(const CExpressionNode& root, bool fuse);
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

// A line's calculation by a plan, block by block in order.
class FormulaBlockPlan::LineRun {
public:
    ~LineRun();
    LineRun(const LineRun&) = delete;
    LineRun& operator=(const LineRun&) = delete;

    // The elements of the run.
    int Count() const;
    // The longest blocks that keep the run's series in the first-level
    // cache together.
    int BlockLength() const;
    // The elements that the outputs of blocks of block elements take, and
    // placing them in memory of that many.
    std::size_t Room(int block) const;
    void Place(double* memory, int block);
    // The statement's reads of upstream's line know from now on which of
    // its elements have a value as upstream's blocks told.
    void Follow(const LineRun& upstream);
    // Computes elements [first, first + count) into the line, after those
    // before them.
    void ComputeBlock(int first, int count);
    // Whether follower's statement is one step over this line that can
    // compute its blocks in one loop with this statement's last step (two
    // recursive averages, their chains side by side).
    bool RunsWith(const LineRun& follower) const;
    // ComputeBlock of this run and follower's in that loop.
    void ComputeBlockWith(LineRun& follower, int first, int count);
    // Ends the run after its last block: false, with a whole new line
    // freed, when the whole-series way has to compute the line.
    bool Finish();
    // Ends the run before its last block: a whole new line is freed.
    void Abandon();

private:
    friend class FormulaBlockPlan;

    LineRun(FormulaBlockPlan& plan, CExpression& expression, const EvalValue& record, FormulaLineResult& line,
            int start, int end, EvalValue* extra);
    // Evaluates names and arguments and sizes the line; false when the
    // plan's steps cannot take them (prepared false) or the line is read.
    bool Start(bool& prepared);
    // Computes every block.
    bool ComputeAll();
    // Whether every block is computed in place into the line alone.
    bool TakesInPlace() const;

    EvalValue record_;
    std::unique_ptr<Run> run_;
    FormulaLineResult& line_;
    int start_;
    int end_;
    EvalValue* extra_;
    bool wholeLine_ = false;
    // The elements the line takes, as the whole-series road copies them.
    int first_ = 0;
    int last_ = 0;
    // The line's values when blocks it takes whole are computed in place.
    double* direct_ = nullptr;
    FormulaSeries* extraSeries_ = nullptr;
};
